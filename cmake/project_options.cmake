# Warnings are errors in our own code; third-party headers come in as system headers.
function(vx_project_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-gnu-zero-variadic-macro-arguments)
endfunction()

# A GoogleTest executable registered with CTest. Extra arguments are sources.
# Tests run with the build's ready-to-run folder for their game as working directory
# unless WORKING_DIRECTORY is given.
function(vx_add_gtest name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vx_project_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# A libFuzzer target: the fuzz driver plus the library sources it exercises, all built
# with AddressSanitizer and UndefinedBehaviorSanitizer. The test runs it for 30 seconds
# over a fresh corpus seeded from the given folders and from the target's kept corpus
# (corpus/ beside its CMakeLists.txt, grown by long runs: see fuzz/README.md), so it starts
# from the coverage already reached; any finding fails the test.
function(vx_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;SEEDS;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all -g -O1)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(existing_seeds "")
  foreach(dir IN LISTS ARG_SEEDS ITEMS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    if(EXISTS "${dir}")
      list(APPEND existing_seeds "${dir}")
    endif()
  endforeach()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      ${CMAKE_SOURCE_DIR}/scripts/run_fuzzer.sh $<TARGET_FILE:${name}>
      ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus ${existing_seeds})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order. Folders
# whose names match SKIP_WHEN_NO_GUNNER are left out when ridgegun is not built.
function(vx_add_subfolders)
  cmake_parse_arguments(ARG "" "SKIP_WHEN_NO_GUNNER" "" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(ARG_SKIP_WHEN_NO_GUNNER AND child MATCHES "${ARG_SKIP_WHEN_NO_GUNNER}" AND NOT VX_BUILD_GUNNER)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
