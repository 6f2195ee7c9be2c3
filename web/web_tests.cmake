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
# Each test starts node and the thread pool afresh (seconds a test): CI runs the
# suites that prove what the browser build must keep, the kernels' bits on
# WebAssembly's vectors and threads, the files' bytes and the drawing, minus
# the tests that read the console back (node's own console ends when a test
# puts its handle aside), call the system's decoders, or compute their expected
# orbit in long double (80 bits on x86, 128 on WebAssembly: another orbit there).
set(ORVI_WEB_SUITES Fractal*:PolarLanes.*:SpeedIdentity.*:SpeedStream.*:Files*:HostGfx*:MachineScript*:RenderDriver.*)
set(ORVI_WEB_LEFT_OUT
  FractalPolar.ModulusRoundedBelowZeroIsNotAnEscape
  FilesBmp.EightBitFileOf345By240 FilesBmp.TrueColourFileOf345By240
  FilesBmp.SixteenBitScreenSavesWhatItShows FilesBmp.ThirtyTwoColourFileHasAllPaletteEntries
  FilesBmp.SixteenColourScreenTakesTheScreensColours FilesBmp.EachFailedAllocationEndsTheSaveCleanly
  FilesIff.FivePlanesOf320By256 FilesIff.WidthOfNoWholeWordKeepsThePadBitsClear
  FilesIff.TrueColourScreenIsRefused FilesIff.EachFailedAllocationEndsTheSaveCleanly
  FilesPrm.UnusableFilesChangeNothing FilesPrm.MissingOrUnreadableFileChangesNothing
  FilesPrm.SaveThatCannotCreateTheFileSaysSo FilesPrm.FailedBufferAllocationChangesNothing
  FilesSession.LoadParmWithoutAFileKeepsTheView FilesSession.LoadParmOfADamagedFileKeepsTheView
  MachineScript.AMenuNameNotShownPicksNothing)
list(JOIN ORVI_WEB_LEFT_OUT ":" ORVI_WEB_LEFT_OUT)
set(ORVI_WEB_TEST_FILTER "${ORVI_WEB_SUITES}:-${ORVI_WEB_LEFT_OUT}")
