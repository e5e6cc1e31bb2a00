# The Windows downloads of both games (the Windows tree only; included after both games'
# folders, so the targets VxGloam and ridgegun exist):
#
#   cmake --build build-windows --target windows_packages
#
# writes into build-windows/packages/, per game:
#   <Game>-<version>-windows-x64.zip        the portable game: unpacked anywhere, it runs
#   <Game>-<version>-windows-x64-setup.exe  the installer (NSIS): Program Files, Start menu,
#                                           Apps and Features, an uninstaller
# Both hold the same files, gathered by dist/windows/stage.cmake into build-windows/windows/:
# the program (its icon, version information and manifest built in here), its art, README.txt,
# LICENSE.txt and the licences of every library the program carries, copied at build time from
# the libraries' own files (the upstream tarballs in the library cache, the MinGW-w64 and font
# packages' copyright files).

enable_language(RC)
find_program(VX_MAKENSIS makensis REQUIRED)  # Debian's nsis package
find_program(VX_ZIP zip REQUIRED)  # Debian's zip package

set(VX_WIN_DIST ${CMAKE_SOURCE_DIR}/dist/windows)
set(VX_WIN_OUT ${CMAKE_BINARY_DIR}/windows)
set(VX_WIN_PACKAGES ${CMAKE_BINARY_DIR}/packages)

# Version information wants four numbers.
string(REGEX MATCHALL "[0-9]+" vx_win_numbers "${VX_PACKAGE_VERSION}")
list(APPEND vx_win_numbers 0 0 0 0)
list(SUBLIST vx_win_numbers 0 4 vx_win_numbers)
list(JOIN vx_win_numbers "," VX_WIN_VERSION_COMMAS)
list(JOIN vx_win_numbers "." VX_WIN_VERSION_DOTTED)
string(SUBSTRING "${VX_RELEASE_DATE}" 0 4 VX_WIN_YEAR)

# The upstream tarball a library of the cache was built from: the prefix folder is named
# <library>-<Debian version>, the tarball <source package>_<upstream version>.orig.tar.*,
# in the cache's sources/ folder beside it (scripts/build-windows.sh).
function(vx_win_tarball var library package)
  foreach(prefix IN LISTS VX_WINDOWS_PREFIX)
    get_filename_component(name ${prefix} NAME)
    if(name MATCHES "^${library}-(.*)$")
      string(REGEX REPLACE "\\+jpeg.*$" "" version "${CMAKE_MATCH_1}")  # FLTK's names its jpeg
      string(REGEX REPLACE "-[^-]*$" "" version "${version}")           # the Debian revision
      get_filename_component(cache ${prefix} DIRECTORY)
      file(GLOB found ${cache}/sources/${package}_${version}.orig.tar.*)
      list(FILTER found EXCLUDE REGEX "\\.asc$")
      if(found)
        list(GET found 0 found)
        set(${var} ${found} PARENT_SCOPE)
        return()
      endif()
      message(FATAL_ERROR "The upstream tarball of ${library} ${version} is not in ${cache}/sources/: "
        "its licence goes into the Windows packages (scripts/build-windows.sh fetches it)")
    endif()
  endforeach()
  message(FATAL_ERROR "No ${library} among VX_WINDOWS_PREFIX (${VX_WINDOWS_PREFIX})")
endfunction()
vx_win_tarball(vx_win_sdl2 sdl2 libsdl2)
vx_win_tarball(vx_win_freetype freetype freetype)
vx_win_tarball(vx_win_jpeg libjpeg-turbo libjpeg-turbo)
vx_win_tarball(vx_win_fltk fltk fltk1.3)

# The licence of the fonts a game ships in fonts/ beside its program, when it ships any: the
# Liberation fonts are copied from Debian's fonts-liberation, whose copyright file holds it.
set(vx_win_font_licence_default /usr/share/doc/fonts-liberation/copyright)
set(VX_WIN_FONT_LICENCE ${vx_win_font_licence_default} CACHE FILEPATH
  "Copyright file of the Liberation fonts the games ship in fonts/ (the package they come from)")

# Every program carries the MinGW-w64 runtime, winpthreads and GCC's runtime libraries
# (cmake/mingw-w64-x86_64.cmake links them in statically).
set(vx_win_runtime_licences
  "licences/MinGW-w64.txt|/usr/share/doc/mingw-w64-x86-64-dev/copyright|the MinGW-w64 C runtime and winpthreads (mostly ZPL 2.1, public domain and BSD/MIT-style)"
  "licences/GCC-runtime.txt|/usr/share/doc/g++-mingw-w64-x86-64-posix/copyright|libgcc and libstdc++ (GPL 3 with the GCC Runtime Library Exception)"
  "licences/GPL-3.txt|/usr/share/common-licenses/GPL-3|the GNU General Public License 3, which the exception above refers to")
set(vx_win_freetype_licences
  "licences/FreeType-LICENSE.txt|${vx_win_freetype}::LICENSE.TXT|FreeType: which licence applies (used here under the FreeType License)"
  "licences/FreeType-FTL.txt|${vx_win_freetype}::docs/FTL.TXT|the FreeType License. Portions of this software are copyright (C) 2022 The FreeType Project (www.freetype.org). All rights reserved.")
set(vx_win_font_licences
  "fonts|licences/Liberation-fonts.txt|${VX_WIN_FONT_LICENCE}|the Liberation fonts in the fonts folder")

# vx_win_game(TARGET NAME DESCRIPTION ... DATA folders... LICENCES entries...)
#   NAME         the game's name, for the player and the folder under %APPDATA%
#   DESCRIPTION  a line saying what it is (version information, shortcut, installer)
#   IDENTITY     the manifest's assembly name
#   ICON_NAME    the name of the PNG icons tools/*_art paints into build-windows/icons/
#   DATA         the folders of the program's files beside it (those absent are left out)
#   LICENCES     the licence texts, as stage.cmake takes them
function(vx_win_game target)
  cmake_parse_arguments(ARG "" "NAME;DESCRIPTION;IDENTITY;ICON_NAME;ICON_TARGET" "DATA;LICENCES" ${ARGN})
  set(out ${VX_WIN_OUT}/${target})

  # The icon: every painted size an icon entry can hold (256 pixels at most).
  set(pngs "")
  foreach(size 256 128 64 48 32)
    list(APPEND pngs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${ARG_ICON_NAME}.png)
  endforeach()
  set(ico ${out}/${target}.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ico_pack ${ico} ${pngs}
    DEPENDS ico_pack ${ARG_ICON_TARGET} ${pngs}
    COMMENT "Packing ${ARG_NAME}'s Windows icon"
    VERBATIM)
  add_custom_target(${target}_windows_icon DEPENDS ${ico})

  # Resources: icon, version information, manifest.
  set(VX_WIN_PRODUCT ${ARG_NAME})
  set(VX_WIN_DESCRIPTION ${ARG_DESCRIPTION})
  set(VX_WIN_IDENTITY ${ARG_IDENTITY})
  set(VX_WIN_EXE_BASE ${target})
  set(VX_WIN_EXE ${target}.exe)
  set(VX_WIN_ICO ${ico})
  set(VX_WIN_MANIFEST ${out}/${target}.manifest)
  configure_file(${VX_WIN_DIST}/app.manifest.in ${VX_WIN_MANIFEST} @ONLY)
  configure_file(${VX_WIN_DIST}/game.rc.in ${out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${target}.rc)
  set_source_files_properties(${out}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${ico};${VX_WIN_MANIFEST}")
  add_dependencies(${target} ${target}_windows_icon)

  # The staged folder, gathered again at every build of the packages (cheap); the stamp
  # changes only when a staged file did, and the zip and installer are remade only then.
  set(stage_root ${out}/stage)
  set(stage ${stage_root}/${target})
  set(stamp ${out}/stage.sha256)
  set(list ${out}/zip-entries.txt)
  set(install_nsh ${out}/install.nsh)
  set(uninstall_nsh ${out}/uninstall.nsh)
  set(texts "LICENSE.txt|${CMAKE_SOURCE_DIR}/LICENSE|" ${ARG_LICENCES} ${vx_win_runtime_licences})
  set(input "set(STAGE [[${stage}]])\nset(EXE [[$<TARGET_FILE:${target}>]])\n"
    "set(STRIP [[${CMAKE_STRIP}]])\nset(DATA [[${ARG_DATA}]])\nset(TEXTS [[${texts}]])\n"
    "set(OPTIONAL_TEXTS [[${vx_win_font_licences}]])\n"
    "set(README_TEMPLATE [[${VX_WIN_DIST}/${target}.README.txt.in]])\n"
    "set(VX_PACKAGE_VERSION [[${VX_PACKAGE_VERSION}]])\nset(VX_RELEASE_DATE [[${VX_RELEASE_DATE}]])\n"
    "set(LIST [[${list}]])\nset(NSIS_INSTALL [[${install_nsh}]])\n"
    "set(NSIS_UNINSTALL [[${uninstall_nsh}]])\nset(STAMP [[${stamp}]])\n")
  string(JOIN "" input ${input})
  file(GENERATE OUTPUT ${out}/stage-input.cmake CONTENT "${input}")
  add_custom_target(${target}_windows_stage
    COMMAND ${CMAKE_COMMAND} -DINPUT=${out}/stage-input.cmake -P ${VX_WIN_DIST}/stage.cmake
    BYPRODUCTS ${stamp} ${list} ${install_nsh} ${uninstall_nsh}
    COMMENT "Gathering ${ARG_NAME}'s Windows files"
    VERBATIM)
  add_dependencies(${target}_windows_stage ${target})

  file(MAKE_DIRECTORY ${VX_WIN_PACKAGES})
  set(base ${ARG_NAME}-${VX_PACKAGE_VERSION}-windows-x64)
  # The zip: sorted entries, modes fixed by the stage, every time the release date's, and no
  # extra fields (-X: owner, access and change times), so it depends on the files alone.
  set(zip ${VX_WIN_PACKAGES}/${base}.zip)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}.part
    COMMAND sh -c "xargs -d '\\n' touch -d \"$1 00:00:00\" < \"$2\" && \"$4\" -X -D -q -9 \"$3\" -@ < \"$2\""
      sh ${VX_RELEASE_DATE} ${list} ${zip}.part ${VX_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rename ${zip}.part ${zip}
    DEPENDS ${stamp} ${list}
    WORKING_DIRECTORY ${stage_root}
    COMMENT "Zipping ${base}.zip"
    VERBATIM)
  set(setup ${VX_WIN_PACKAGES}/${base}-setup.exe)
  add_custom_command(OUTPUT ${setup}
    COMMAND ${VX_MAKENSIS} -V2 -INPUTCHARSET UTF8
      -DGAME=${ARG_NAME} -DEXE=${target}.exe -DVERSION=${VX_PACKAGE_VERSION}
      -DVERSION4=${VX_WIN_VERSION_DOTTED} "-DDESCRIPTION=${ARG_DESCRIPTION}" -DICON=${ico}
      -DSTAGE=${stage} -DFILES=${install_nsh} -DUNFILES=${uninstall_nsh} -DOUTFILE=${setup}.part
      ${VX_WIN_DIST}/installer.nsi
    COMMAND ${CMAKE_COMMAND} -E rename ${setup}.part ${setup}
    DEPENDS ${stamp} ${install_nsh} ${uninstall_nsh} ${ico} ${VX_WIN_DIST}/installer.nsi
    COMMENT "Making ${base}-setup.exe"
    VERBATIM)
  add_custom_target(${target}_windows_packages DEPENDS ${zip} ${setup})
  add_dependencies(${target}_windows_packages ${target}_windows_stage)
  add_dependencies(windows_packages ${target}_windows_packages)

  # Installs, plays and uninstalls the installer in a fresh Wine prefix, and plays the game
  # unpacked from the zip (dist/windows/e2e/).
  add_test(NAME windows_package_e2e_${target}
    COMMAND ${VX_WIN_DIST}/e2e/package_e2e.sh ${ARG_NAME} ${target}.exe ${zip} ${setup}
      ${CMAKE_BINARY_DIR}/windows-e2e/${target})
  set_tests_properties(windows_package_e2e_${target} PROPERTIES LABELS e2e
    FIXTURES_REQUIRED windows_packages RUN_SERIAL TRUE TIMEOUT 600)
endfunction()

add_custom_target(windows_packages)
# The e2e tests check the packages of this build: made first, as a test of their own.
add_test(NAME windows_packages_build
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target windows_packages)
set_tests_properties(windows_packages_build PROPERTIES LABELS e2e
  FIXTURES_SETUP windows_packages RUN_SERIAL TRUE TIMEOUT 1200)

if(VX_BUILD_ARCADE)
  vx_win_game(VxGloam NAME VxGloam
    DESCRIPTION "a top-down arcade game: hold a gun emplacement against tanks"
    IDENTITY VxGloam.VxGloam ICON_NAME vxgloam ICON_TARGET arcade_icon
    DATA ${CMAKE_BINARY_DIR}/arcade/data ${CMAKE_BINARY_DIR}/arcade/fonts
    LICENCES
      "licences/SDL2.txt|${vx_win_sdl2}::LICENSE.txt|SDL2, windows, input and OpenGL set-up (zlib licence)"
      ${vx_win_freetype_licences})
endif()
if(VX_BUILD_GUNNER)
  vx_win_game(ridgegun NAME ridgegun
    DESCRIPTION "first-person rocket gunnery over the sea, in 3D"
    IDENTITY VxGloam.ridgegun ICON_NAME ridgegun ICON_TARGET gunner_icon
    DATA ${CMAKE_BINARY_DIR}/gunner/models ${CMAKE_BINARY_DIR}/gunner/textures
      ${CMAKE_BINARY_DIR}/gunner/fonts
    LICENCES
      "licences/FLTK.txt|${vx_win_fltk}::COPYING|FLTK, the dialog and windows (LGPL 2 with FLTK's exceptions, static linking among them). FLTK is copyright Bill Spitzak and others."
      "licences/libjpeg-turbo.txt|${vx_win_jpeg}::LICENSE.md|libjpeg-turbo, the JPEG reader (IJG licence, BSD 3-clause and zlib licences)"
      "licences/libjpeg-turbo-IJG.txt|${vx_win_jpeg}::README.ijg|the IJG licence of libjpeg-turbo's libjpeg part. This software is based in part on the work of the Independent JPEG Group."
      ${vx_win_freetype_licences}
      "licences/stb_image.txt|/usr/share/doc/libstb-dev/copyright|stb_image, the TGA reader (public domain or MIT)"
      "licences/GLM.txt|/usr/share/doc/libglm-dev/copyright|GLM, the mathematics (MIT)")
endif()
