# The one recipe for every component of the tree: vx_add(KIND NAME ...).
#
#   vx_add(LIBRARY name SOURCES ... [LIBS ...] [PRIVATE_LIBS ...] [INCLUDE_ROOT dir] [INCLUDES dir...] [FUZZ])
#   vx_add(PROGRAM name SOURCES ... [LIBS ...] [OUTPUT_DIR dir] [EXCLUDE_FROM_ALL])
#   vx_add(MODULE  name SOURCES ... [LIBS ...])          an LD_PRELOAD module, never sanitized
#   vx_add(TEST    name SOURCES ... [LIBS ...] [WORKING_DIRECTORY dir])   GoogleTest, label unit
#   vx_add(FUZZER  name SOURCES ... [LIBS ...] [SEEDS dir...])            libFuzzer, label fuzz
#   vx_platform_files(VAR LINUX files... WINDOWS files...)   the files of this tree's platform
#
# Options every kind takes:
#   SOURCES      the files, named one by one (no globs: a file is in the build because a line
#                says so; vx_check_sources() at the end of the configure step names any .cpp of
#                ours that no component lists)
#   THIRD_PARTY  those of SOURCES that are third-party single-header implementations: compiled
#                without our warnings
#   DEFINITIONS  private compile definitions
#   DEPENDS      targets to build first (generated art a test reads, ...)
#   OPTIMIZED    -O2 even in debug builds (the art generators' noise loops)
#   WINDOWS_API  those of SOURCES that include <windows.h> (the Win32 sides of the platform
#                units): in the Windows tree they read the OpenGL headers as <windows.h> has
#                them, not with the stand-ins vx::opengl defines (cmake/platform.cmake)
#
# Where VX_HARDEN_HERE is set (tools/, settings/, arcade/, gunner/), every component but a fuzz target
# and the fuzz twins gets the distribution's hardening flags (cmake/hardening.cmake).
#
# Every component gets the project's warnings (errors in our own code) and its include root:
# the folder its headers are included from, by default its own folder, PUBLIC for libraries.
# Every test gets SHARED_CORPUS, the one configured path of the real-world sample files, and
# testing/ (shared_corpus.h: the fixture that skips when they are absent) on its include path.
#
# A LIBRARY with FUZZ has a twin, NAME_fuzz, built from the same sources with the fuzz targets'
# sanitizers; a FUZZER links the twins of the readers it drives, so no fuzz target names a
# library's sources again. The twins exist only in the ordinary tree (the sanitizer tree has no
# fuzz targets).

include(GoogleTest)

set(VX_WARNINGS -Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND VX_WARNINGS -Wno-gnu-zero-variadic-macro-arguments)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 (the Windows cross compiler) warns of overlapping copies inside std::string's own
  # operator+ once it is inlined at -O2 (GCC bug 105651, fixed in 13): a false alarm about the
  # standard library, not about our code.
  list(APPEND VX_WARNINGS -Wno-restrict)
endif()
set(VX_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -g -O1)

function(vx_add kind name)
  cmake_parse_arguments(ARG "FUZZ;EXCLUDE_FROM_ALL;OPTIMIZED"
    "INCLUDE_ROOT;OUTPUT_DIR;WORKING_DIRECTORY"
    "SOURCES;THIRD_PARTY;WINDOWS_API;LIBS;PRIVATE_LIBS;INCLUDES;DEFINITIONS;DEPENDS;SEEDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vx_add(${kind} ${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "vx_add(${kind} ${name}): no SOURCES")
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(exclude "")
  if(ARG_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()

  if(kind STREQUAL "LIBRARY")
    add_library(${name} STATIC ${exclude} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT} ${ARG_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(ARG_FUZZ AND NOT VX_SANITIZE)
      vx_fuzz_twin(${name} "${ARG_SOURCES}" "${ARG_INCLUDE_ROOT};${ARG_INCLUDES}"
        "${ARG_LIBS};${ARG_PRIVATE_LIBS}")
    endif()
  elseif(kind STREQUAL "PROGRAM")
    add_executable(${name} ${exclude} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${ARG_INCLUDE_ROOT} ${ARG_INCLUDES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(ARG_OUTPUT_DIR)
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
    endif()
  elseif(kind STREQUAL "MODULE")
    # Loaded with LD_PRELOAD into programs built with or without the sanitizers.
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -fno-sanitize=all)
    target_link_options(${name} PRIVATE -fno-sanitize=all)
  elseif(kind STREQUAL "TEST")
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${ARG_INCLUDE_ROOT} ${ARG_INCLUDES}
      ${CMAKE_SOURCE_DIR}/testing)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE SHARED_CORPUS="${VX_SHARED_CORPUS}")
    if(NOT ARG_WORKING_DIRECTORY)
      set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    # A parameterised case is named by its generator (the 4th argument of
    # INSTANTIATE_TEST_SUITE_P); NO_PRETTY_VALUES keeps CTest from appending the parameter's
    # printed bytes (addresses among them) to that name.
    # In the Windows tree the cases are listed when CTest runs (under Wine), not at build time.
    set(discovery "")
    if(VX_WINDOWS)
      set(discovery DISCOVERY_MODE PRE_TEST)
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
      DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${discovery} PROPERTIES LABELS unit)
  elseif(kind STREQUAL "FUZZER")
    # Runs 30 seconds in the test command over a fresh corpus seeded from SEEDS and from the
    # target's kept corpus (corpus/ beside its CMakeLists.txt, grown by long runs: see
    # fuzz/README.md), so it starts from the coverage already reached; a finding fails the test.
    # The runner passes over a seed folder that is absent (the shared corpus, in a bare clone).
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${ARG_INCLUDE_ROOT} ${ARG_INCLUDES})
    target_compile_options(${name} PRIVATE ${VX_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
        ${CMAKE_SOURCE_DIR}/scripts/run_fuzzer.sh $<TARGET_FILE:${name}>
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus ${ARG_SEEDS} ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  else()
    message(FATAL_ERROR "vx_add: unknown kind ${kind} (LIBRARY, PROGRAM, MODULE, TEST, FUZZER)")
  endif()

  target_compile_options(${name} PRIVATE ${VX_WARNINGS})
  if(VX_HARDEN_HERE AND NOT kind STREQUAL "FUZZER")
    vx_harden(${name})
  endif()
  if(ARG_OPTIMIZED)
    target_compile_options(${name} PRIVATE -O2)
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(ARG_THIRD_PARTY)
    set_property(SOURCE ${ARG_THIRD_PARTY} APPEND PROPERTY COMPILE_OPTIONS -w)
  endif()
  if(ARG_WINDOWS_API AND VX_WINDOWS)
    set_property(SOURCE ${ARG_WINDOWS_API} APPEND PROPERTY COMPILE_OPTIONS
      -UWINGDIAPI -UAPIENTRY -UCALLBACK)
  endif()
  vx_claim_sources(${ARG_SOURCES})
endfunction()

# The fuzz twin of a library: same sources and include root, the fuzz targets' sanitizers, and
# linked to the twins of the libraries it uses where they have one (resolved at generate time,
# so a twin may name a library defined later).
function(vx_fuzz_twin name sources includes libs)
  add_library(${name}_fuzz STATIC EXCLUDE_FROM_ALL ${sources})
  target_include_directories(${name}_fuzz PUBLIC ${includes})
  target_compile_options(${name}_fuzz PRIVATE ${VX_WARNINGS} ${VX_FUZZ_FLAGS})
  foreach(lib IN LISTS libs)
    if(lib STREQUAL "")
      continue()
    endif()
    target_link_libraries(${name}_fuzz PUBLIC
      "$<IF:$<TARGET_EXISTS:${lib}_fuzz>,${lib}_fuzz,${lib}>")
  endforeach()
endfunction()

# vx_platform_files(VAR LINUX files... WINDOWS files...): VAR becomes the files of the platform
# this tree is built for (the Linux or the Windows side of a platform unit); the other side's are
# recorded as part of the tree, so vx_check_sources() knows them in the Linux tree.
function(vx_platform_files var)
  cmake_parse_arguments(ARG "" "" "LINUX;WINDOWS" ${ARGN})
  if(VX_WINDOWS)
    set(${var} ${ARG_WINDOWS} PARENT_SCOPE)
    vx_claim_sources(${ARG_LINUX})
  else()
    set(${var} ${ARG_LINUX} PARENT_SCOPE)
    vx_claim_sources(${ARG_WINDOWS})
  endif()
endfunction()

# Every source a component lists, by absolute path, for vx_check_sources().
function(vx_claim_sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY VX_CLAIMED_SOURCES ${path})
  endforeach()
endfunction()

# Fails the configure step when a .cpp of ours under the given folders is in no component: a
# new file, a test above all, is built or the build says so.
function(vx_check_sources)
  get_property(claimed GLOBAL PROPERTY VX_CLAIMED_SOURCES)
  set(unclaimed "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    foreach(path IN LISTS found)
      if(NOT path IN_LIST claimed)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
        string(APPEND unclaimed "\n  ${rel}")
      endif()
    endforeach()
  endforeach()
  if(unclaimed)
    message(FATAL_ERROR "These sources are in no component; list each in the SOURCES of a "
      "vx_add() call in its folder's CMakeLists.txt:${unclaimed}")
  endif()
endfunction()
