# The hardening every Debian package gets, for the release build's own code: the games, their
# libraries and tests, and the tools that paint the art (tools/, settings/, arcade/, gunner/).
#
#   position-independent executables        POSITION_INDEPENDENT_CODE, -fPIE / -pie
#   -fstack-protector-strong                stack canaries in functions with arrays or locals
#                                           whose address is taken
#   -D_FORTIFY_SOURCE=2                     glibc's checked string and memory calls (it needs
#                                           optimisation, so debug builds go without)
#   -Wl,-z,relro -Wl,-z,now                 full RELRO: every symbol bound at start, the GOT
#                                           read-only from then on
#   -Wl,-z,noexecstack                      no executable stack
#
# The flags come from dpkg-buildflags where it is present, so that a distribution's own choice
# (its vendor defaults, /etc/dpkg/buildflags.conf, DEB_BUILD_MAINT_OPTIONS, DEB_*FLAGS_APPEND)
# is what the build uses; "hardening=+all" is only the starting point it can override, because
# Debian leaves bindnow off unless asked. Without dpkg-buildflags the same flags are written out.
#
# The sanitizer tree, the fuzz targets (their fuzz twins of the libraries included) and the
# benchmarks' own programs keep their own flags: vx_add() hardens a component only where
# VX_HARDEN_HERE is set, which the top-level CMakeLists.txt does around the three folders above.
#
# The release tree also maps its source and build folders to fixed names in everything the
# compiler writes (debug information, __FILE__), so the programs' build ids, and so the
# packages, do not depend on where the tree was checked out or built. A debugger finds the
# sources when started in the source folder. The sanitizer tree packs nothing and keeps the
# real paths in its reports.

include(CheckPIESupported)

if(VX_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(vx_harden_default OFF)
else()
  set(vx_harden_default ON)
endif()
option(VX_HARDEN "Build the games and tools with the distribution's hardening flags" ${vx_harden_default})

set(VX_HARDEN_C_OPTIONS "")
set(VX_HARDEN_CXX_OPTIONS "")
set(VX_HARDEN_LINK_OPTIONS "")

if(VX_HARDEN AND WIN32)
  # The Windows programs: stack canaries, and the PE flags for address-space randomisation
  # (64-bit, relocatable) and a non-executable stack and heap (DEP).
  set(VX_HARDEN_C_OPTIONS -fstack-protector-strong)
  set(VX_HARDEN_CXX_OPTIONS -fstack-protector-strong)
  set(VX_HARDEN_LINK_OPTIONS -fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat
    -Wl,--high-entropy-va)
  message(STATUS "Hardening flags: Windows (stack protector, ASLR, DEP)")
elseif(VX_HARDEN)
  find_program(VX_DPKG_BUILDFLAGS dpkg-buildflags)
  if(VX_DPKG_BUILDFLAGS)
    set(vx_maint "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
    string(STRIP "${vx_maint}" vx_maint)
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${vx_maint}"
          ${VX_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
      endif()
      separate_arguments(vx_${kind} UNIX_COMMAND "${flags}")
      # Its folder map (reproducible=+fixfilepath) names the folder it ran in; the maps below
      # name both of the tree's folders instead.
      list(FILTER vx_${kind} EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=")
    endforeach()
    message(STATUS "Hardening flags from dpkg-buildflags (DEB_BUILD_MAINT_OPTIONS=${vx_maint})")
  else()
    set(vx_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(vx_CFLAGS -O2 -fstack-protector-strong -Wformat -Werror=format-security)
    set(vx_CXXFLAGS ${vx_CFLAGS})
    set(vx_LDFLAGS -Wl,-z,relro -Wl,-z,now)
    message(STATUS "Hardening flags: dpkg-buildflags is absent, the project's own list")
  endif()
  set(VX_HARDEN_C_OPTIONS ${vx_CPPFLAGS} ${vx_CFLAGS})
  set(VX_HARDEN_CXX_OPTIONS ${vx_CPPFLAGS} ${vx_CXXFLAGS})
  set(VX_HARDEN_LINK_OPTIONS ${vx_LDFLAGS} -Wl,-z,noexecstack)

  check_pie_supported(LANGUAGES C CXX)
endif()

# The folder maps. The build folder may lie inside the source folder, so its longer prefix must
# be the one that matches: clang tries the longer of two nested prefixes first, GCC the map
# given last, so it comes last.
set(VX_PREFIX_MAP_OPTIONS
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
if(NOT VX_SANITIZE AND NOT WIN32)
  add_compile_options(${VX_PREFIX_MAP_OPTIONS})
  # clang 14 does not apply the maps to the names it gives lambdas in the debug information
  # ("lambda at FILE:LINE"); the compiler sees the source folder's paths relative to the build
  # folder instead, ahead of any launcher given (ccache).
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/scripts/relative_paths.sh
      ${CMAKE_SOURCE_DIR} $CACHE{CMAKE_${lang}_COMPILER_LAUNCHER})
  endforeach()
endif()

# Gives one target the hardening flags (vx_add calls it where VX_HARDEN_HERE is set).
function(vx_harden target)
  if(NOT VX_HARDEN)
    return()
  endif()
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:C>:${VX_HARDEN_C_OPTIONS}>"
    "$<$<COMPILE_LANGUAGE:CXX>:${VX_HARDEN_CXX_OPTIONS}>")
  target_link_options(${target} PRIVATE ${VX_HARDEN_LINK_OPTIONS})
endfunction()
