# cmake -DFILE=path -P write_if_missing.cmake : writes "0" to FILE unless it exists.
if(NOT EXISTS "${FILE}")
  file(WRITE "${FILE}" "0")
endif()
