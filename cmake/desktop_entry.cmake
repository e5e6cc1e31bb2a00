# desktop_entry.cmake - run at install time (install(CODE) in packaging.cmake): installs a game's
# menu entry into share/applications, naming its launcher to suit the prefix.
#   VX_ENTRY_SOURCE  the entry in dist/ (Exec= names the launcher alone)
#   VX_ENTRY_BINDIR  the launchers' folder under the prefix (games)
#
# Under /usr the launcher is on every PATH and the entry keeps its bare name, as the Debian
# package wants. Under another prefix (/usr/local, ~/.local, /opt/...) a desktop session's PATH
# need not hold that prefix's games/ folder, so the entry names the launcher by its full path:
# quoted, with the entry format's escapes, when the path holds anything but plain characters.
get_filename_component(name "${VX_ENTRY_SOURCE}" NAME)
get_filename_component(launcher "${VX_ENTRY_SOURCE}" NAME_WE)
set(destination "${CMAKE_INSTALL_PREFIX}/share/applications")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${VX_ENTRY_SOURCE}")
  return()
endif()

set(exec "${CMAKE_INSTALL_PREFIX}/${VX_ENTRY_BINDIR}/${launcher}")
if(NOT exec MATCHES "^[A-Za-z0-9_./+,:@~-]+$")
  # Inside quotes \ " ` $ take a backslash, and the file's own string escape doubles every
  # backslash again; % is doubled for the field codes.
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  foreach(char "\"" "`" "$")
    string(REPLACE "${char}" "\\\\${char}" exec "${exec}")
  endforeach()
  string(REPLACE "%" "%%" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
file(READ "${VX_ENTRY_SOURCE}" entry)
string(REGEX MATCH "\nExec=[^\n]*" line "${entry}")
string(REPLACE "${line}" "\nExec=${exec}" entry "${entry}")
# Written under a scratch folder first, so that file(INSTALL) puts it in place (honouring
# DESTDIR) and lists it in the install manifest like every other file.
string(RANDOM LENGTH 12 scratch)
set(scratch "/tmp/vx-desktop-entry-${scratch}")
file(WRITE "${scratch}/${name}" "${entry}")
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${scratch}/${name}")
file(REMOVE_RECURSE "${scratch}")
