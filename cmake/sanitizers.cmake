# The sanitizer tree (configured with -DVX_SANITIZE=ON, scripts/build.sh --sanitize builds it in
# build-asan/): every program, library and test is built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the first report ends the program. The fuzz targets carry the
# same sanitizers in the ordinary tree already and the benchmarks measure nothing worth having
# under them, so this tree leaves both out.
option(VX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (no fuzz targets, no benchmarks)" OFF)
if(NOT VX_SANITIZE)
  return()
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# How the sanitizers run: one file of KEY=VALUE lines in the build tree, read by CTest before any
# test starts (through the include below) and by scripts/soak.sh. A report exits with code 86, a
# code no program of ours uses, so a test that expects exit code 1 (a missing file) cannot
# mistake a report for the failure it waits for. Leaks that lie in system libraries are
# suppressed by name in cmake/lsan.supp, each with its reason; tools/keep_modules keeps the
# libraries that programs unload (Mesa's driver) in place, so their memory is neither reported
# as lost nor left without a name.
# VX_NO_LEAK_CHECK=1 in CTest's environment turns the leak check off (the test command does so
# for the unit tests: LeakSanitizer's exit-time tracer now and then crashes on its own in the GL
# test programs, while the driver's threads wind down; the real programs keep the check in the
# end-to-end and soak runs).
set(VX_SANITIZER_ENV_FILE ${CMAKE_BINARY_DIR}/sanitizer.env)
set(vx_suppressions ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
file(WRITE ${VX_SANITIZER_ENV_FILE}
  "ASAN_OPTIONS=exitcode=86:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1\n"
  "LSAN_OPTIONS=exitcode=86:suppressions=${vx_suppressions}:print_suppressions=0\n"
  "UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1\n"
  "LD_PRELOAD=${CMAKE_BINARY_DIR}/tools/keep_modules/libkeep_modules.so\n")
file(WRITE ${CMAKE_BINARY_DIR}/sanitizer_env.cmake
  "file(STRINGS \"${VX_SANITIZER_ENV_FILE}\" lines)\n"
  "foreach(line IN LISTS lines)\n"
  "  string(FIND \"\${line}\" \"=\" at)\n"
  "  string(SUBSTRING \"\${line}\" 0 \${at} key)\n"
  "  math(EXPR at \"\${at} + 1\")\n"
  "  string(SUBSTRING \"\${line}\" \${at} -1 value)\n"
  "  set(ENV{\${key}} \"\${value}\")\n"
  "endforeach()\n"
  "if(\"\$ENV{VX_NO_LEAK_CHECK}\" STREQUAL \"1\")\n"
  "  set(ENV{ASAN_OPTIONS} \"\$ENV{ASAN_OPTIONS}:detect_leaks=0\")\n"
  "endif()\n")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_BINARY_DIR}/sanitizer_env.cmake)
