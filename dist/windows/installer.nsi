; The installer of one game, made by cmake/windows_packaging.cmake:
;   makensis -DGAME=VxGloam -DEXE=VxGloam.exe -DVERSION=0.1.0 -DVERSION4=0.1.0.0
;            -DDESCRIPTION=... -DICON=game.ico -DSTAGE=folder -DFILES=install.nsh
;            -DUNFILES=uninstall.nsh -DOUTFILE=setup.exe installer.nsi
; It installs the staged folder (the zip's contents) into Program Files, adds a Start-menu
; shortcut and an entry in Apps and Features, and writes an uninstaller that removes exactly
; the files it installed. The player's folder (%APPDATA%\<game>: best score, settings) is never
; touched: it survives an uninstall and a reinstall. Silent with /S, interactive otherwise.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; The installed files get the time of the installation, not the build machine's: the same
; staged files give the same installer.
SetDateSave off
ManifestDPIAware true

!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${GAME}"
!define PUBLISHER "The VxGloam and ridgegun authors"

Name "${GAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${GAME}"
; A reinstall or an update goes where the last installation went.
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
BrandingText "${GAME} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${GAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${GAME} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "The VxGloam and ridgegun authors. MIT licence."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This will install ${GAME} ${VERSION}, ${DESCRIPTION}.$\r$\n$\r$\nYour best scores and settings from an earlier installation are kept.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${GAME} needs a 64-bit version of Windows." /SD IDOK
    Abort
  ${EndIf}
  ; The 64-bit registry, where Apps and Features of a 64-bit program looks.
  SetRegView 64
FunctionEnd

Section "${GAME}"
  SetShellVarContext all
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the game in its folder, where it finds its art.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${GAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
    SW_SHOWNORMAL "" "${DESCRIPTION}"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${GAME}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$\"$INSTDIR\${EXE}$\",0"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  ; Only what the installer put there: anything else in the folder (the player's own files,
  ; another program's) stays, and so does the folder then.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${GAME}.lnk"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
