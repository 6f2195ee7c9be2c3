# The program's sources, for the project and for the fuzz targets (tests/fuzz/),
# which build the same files with their own compiler and sanitizers. ORVI_TOP is
# the source tree's top folder.
#   ORVI_SYSTEM_SOURCES  every subsystem folder: the program less the platform
#                        (host/, whose layers host/CMakeLists.txt builds)
#   ORVI_OPTIONS_SOURCES the executable's command line (main/)
set(ORVI_SYSTEM_FOLDERS shared input core fractal navigation palette files display timing image)
set(ORVI_SYSTEM_SOURCES)
foreach(folder ${ORVI_SYSTEM_FOLDERS})
  file(GLOB sources CONFIGURE_DEPENDS ${ORVI_TOP}/${folder}/*.cpp)
  list(APPEND ORVI_SYSTEM_SOURCES ${sources})
endforeach()
set(ORVI_OPTIONS_SOURCES ${ORVI_TOP}/main/options.cpp ${ORVI_TOP}/main/folder.cpp)
