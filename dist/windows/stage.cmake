# Gathers what a Windows player downloads of one game into one folder, the same for the zip
# and the installer (cmake -DINPUT=FILE -P stage.cmake). INPUT, written by
# cmake/windows_packaging.cmake, sets:
#   STAGE        the folder to fill (emptied of anything it no longer needs)
#   EXE          the program; STRIP, when set, strips the copy of its symbols
#   DATA         folders copied under their own names beside the program, each only if present
#   TEXTS        DEST|SOURCE|WHAT: text files copied with Windows line ends, SOURCE either a
#                file or TARBALL::MEMBER, a file inside an upstream tarball's top folder; WHAT
#                says what a licence covers, in the readme's list of the licences/ files
#   OPTIONAL_TEXTS  FOLDER|DEST|SOURCE|WHAT: the same, copied only when the data folder FOLDER
#                is shipped (the fonts' licence, when the build left fonts beside the program)
#   README_TEMPLATE   the readme, its @VARIABLES@ filled in here (the licence list last)
#   LIST         the sorted list of the staged files, relative to STAGE's parent (the zip's)
#   NSIS_INSTALL, NSIS_UNINSTALL   the installer's File lines and the uninstaller's Delete lines
#   STAMP        rewritten only when a staged file changed, so the packages after it are made
#                again only then
cmake_minimum_required(VERSION 3.25)
include(${INPUT})

function(text_of source var)
  if(source MATCHES "^(.*)::(.*)$")
    set(tarball ${CMAKE_MATCH_1})
    set(member ${CMAKE_MATCH_2})
    # The tarball's top folder is named after its version: read it from the first entry.
    execute_process(COMMAND tar -tf ${tarball} COMMAND head -n 1
      OUTPUT_VARIABLE first OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "/.*" "" top "${first}")
    execute_process(COMMAND tar -xOf ${tarball} ${top}/${member}
      OUTPUT_VARIABLE text RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed OR text STREQUAL "")
      message(FATAL_ERROR "cannot read ${member} from ${tarball}: ${why}")
    endif()
  else()
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "the licence text ${source} is missing")
    endif()
    file(READ ${source} text)
  endif()
  # Notepad before Windows 10 shows a file with bare line feeds as one line.
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Writes only when the bytes differ, so unchanged files keep their times.
function(write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  get_filename_component(dir ${path} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${path} "${content}")
endfunction()

set(wanted "")  # every file the stage holds, relative to STAGE

# The program.
get_filename_component(exe_name ${EXE} NAME)
file(MAKE_DIRECTORY ${STAGE})
if(STRIP)
  execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}.exe.tmp ${EXE} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${EXE}")
  endif()
  file(COPY_FILE ${STAGE}.exe.tmp ${STAGE}/${exe_name} ONLY_IF_DIFFERENT)
  file(REMOVE ${STAGE}.exe.tmp)
else()
  file(COPY_FILE ${EXE} ${STAGE}/${exe_name} ONLY_IF_DIFFERENT)
endif()
list(APPEND wanted ${exe_name})

# The art and fonts, as the build left them beside the program.
set(present_data "")
foreach(dir IN LISTS DATA)
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(name ${dir} NAME)
  list(APPEND present_data ${name})
  file(GLOB_RECURSE files RELATIVE ${dir} ${dir}/*)
  foreach(f IN LISTS files)
    file(MAKE_DIRECTORY ${STAGE}/${name})
    get_filename_component(sub ${STAGE}/${name}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${sub})
    file(COPY_FILE ${dir}/${f} ${STAGE}/${name}/${f} ONLY_IF_DIFFERENT)
    list(APPEND wanted ${name}/${f})
  endforeach()
endforeach()

# Licences, then the readme that lists them.
set(VX_WIN_LICENCE_LIST "")
foreach(entry IN LISTS TEXTS OPTIONAL_TEXTS)
  string(REPLACE "|" ";" fields "${entry}")
  list(FIND OPTIONAL_TEXTS "${entry}" optional)
  if(optional GREATER -1)
    list(POP_FRONT fields when)
    if(NOT when IN_LIST present_data)
      continue()
    endif()
  endif()
  list(GET fields 0 dest)
  list(GET fields 1 source)
  list(GET fields 2 what)
  text_of("${source}" text)
  write_if_changed(${STAGE}/${dest} "${text}")
  list(APPEND wanted ${dest})
  if(dest MATCHES "^licences/")
    string(REPLACE "/" "\\" win_dest "${dest}")
    string(APPEND VX_WIN_LICENCE_LIST "  ${win_dest}\n      ${what}\n")
  endif()
endforeach()
file(READ ${README_TEMPLATE} readme)
string(CONFIGURE "${readme}" readme @ONLY)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
write_if_changed(${STAGE}/README.txt "${readme}")
list(APPEND wanted README.txt)

# Whatever an earlier build staged and this one does not (art since renamed, ...) goes.
file(GLOB_RECURSE present RELATIVE ${STAGE} ${STAGE}/*)
foreach(f IN LISTS present)
  if(NOT f IN_LIST wanted)
    file(REMOVE ${STAGE}/${f})
  endif()
endforeach()

# The same modes whatever the umask: the zip's entries carry them.
list(SORT wanted)
file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE ${STAGE} ${STAGE}/*)
foreach(d IN LISTS dirs)
  if(IS_DIRECTORY ${STAGE}/${d})
    file(CHMOD ${STAGE}/${d} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
foreach(f IN LISTS wanted)
  if(f STREQUAL exe_name)
    file(CHMOD ${STAGE}/${f} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${STAGE}/${f} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
# Empty folders left by removed files go too, deepest first.
list(SORT dirs ORDER DESCENDING)
foreach(d IN LISTS dirs)
  file(GLOB left ${STAGE}/${d}/*)
  if(IS_DIRECTORY ${STAGE}/${d} AND NOT left)
    file(REMOVE_RECURSE ${STAGE}/${d})
  endif()
endforeach()

# The zip's list of entries: sorted, so the archive does not depend on the file system's order.
get_filename_component(top ${STAGE} NAME)
set(list_text "")
foreach(f IN LISTS wanted)
  string(APPEND list_text "${top}/${f}\n")
endforeach()
write_if_changed(${LIST} "${list_text}")

# The installer's lists. NSIS reads '$' as the start of a variable: a literal one is "$$".
set(install "")
set(uninstall "")
set(folders "")
set(current_dir "-")
foreach(f IN LISTS wanted)
  string(REPLACE "$" "$$" nsis_f "${f}")
  string(REPLACE "/" "\\" win_f "${nsis_f}")
  get_filename_component(dir "${nsis_f}" DIRECTORY)
  string(REPLACE "/" "\\" dir "${dir}")
  if(NOT dir STREQUAL current_dir)
    set(current_dir "${dir}")
    if(dir STREQUAL "")
      string(APPEND install "SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install "SetOutPath \"$INSTDIR\\${dir}\"\n")
      # Every folder on the way, so the uninstaller can remove each once it is empty.
      set(walk "${dir}")
      while(NOT walk STREQUAL "")
        list(APPEND folders "${walk}")
        string(FIND "${walk}" "\\" cut REVERSE)
        if(cut LESS 0)
          set(walk "")
        else()
          string(SUBSTRING "${walk}" 0 ${cut} walk)
        endif()
      endwhile()
    endif()
  endif()
  string(APPEND install "File \"${STAGE}/${nsis_f}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${win_f}\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)  # a folder's subfolders sort after it: removed first
foreach(d IN LISTS folders)
  string(APPEND uninstall "RMDir \"$INSTDIR\\${d}\"\n")
endforeach()
write_if_changed(${NSIS_INSTALL} "${install}")
write_if_changed(${NSIS_UNINSTALL} "${uninstall}")

# One line per staged file with its hash: the packages are remade when this changes.
set(summary "")
foreach(f IN LISTS wanted)
  file(SHA256 ${STAGE}/${f} sum)
  string(APPEND summary "${sum}  ${f}\n")
endforeach()
write_if_changed(${STAMP} "${summary}")
