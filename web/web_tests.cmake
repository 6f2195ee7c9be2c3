# The program's tests in the browser build, run under node (the emulator of the
# cross build): GoogleTest from Debian's sources, the host's real files through
# node. Left out: what injects Linux faults (mounts, limits, /proc), runs the
# native executable, or decodes with zlib or the system's picture decoders.
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(ORVI_WEB_UNTESTED
  ${CMAKE_CURRENT_SOURCE_DIR}/test_core_failures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_files_failures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_host_machine_screenshot.cpp)
file(GLOB ORVI_WEB_FAULT_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/test_faults_*.cpp)
list(APPEND ORVI_WEB_UNTESTED ${ORVI_WEB_FAULT_TESTS})
set(ORVI_WEB_TEST_FILTER "*")
