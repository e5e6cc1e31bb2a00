# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). The DEB generator writes
# SOURCE_DATE_EPOCH as the time of every archive member; without it each member would carry
# the time of the build. scripts/source_date_epoch.sh takes the variable from the caller when
# it is set, else the last commit's time, so two builds of one commit write the same times.
execute_process(
  COMMAND ${CPACK_VX_SOURCE_DIR}/scripts/source_date_epoch.sh ${CPACK_VX_SOURCE_DIR}
  OUTPUT_VARIABLE vx_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE vx_status)
if(NOT vx_status EQUAL 0 OR NOT vx_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No SOURCE_DATE_EPOCH for the packages (${vx_status}: ${vx_epoch})")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${vx_epoch})

# The DEB generator gives the outer archive's members the modes of the files it wrote them
# from, so another umask gives other bytes; every packing command of the project sets 022.
execute_process(COMMAND sh -c umask OUTPUT_VARIABLE vx_umask OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT vx_umask STREQUAL "0022")
  message(WARNING "cpack runs under umask ${vx_umask}: the packages will differ from those "
    "packed under umask 022 (scripts/package.sh and the tests use 022)")
endif()
