# The program's sources, for the project and for the fuzz targets (tests/fuzz/),
# which build the same files with their own compiler and sanitizers. ORVI_TOP is
# the source tree's top folder.
#   ORVI_SYSTEM_SOURCES  every subsystem folder: the program less the platform
#                        (host/, whose layers host/CMakeLists.txt builds), with the
#                        deep engine, which links MPFR and GMP, but in the browser
#   ORVI_OPTIONS_SOURCES the executable's command line (main/)
set(ORVI_SYSTEM_FOLDERS shared input core fractal navigation palette files display timing image)
# The deep engine needs MPFR, which the browser build has not: there its views
# stay with the doubles (web/deep_absent.cpp).
if(NOT EMSCRIPTEN)
  list(APPEND ORVI_SYSTEM_FOLDERS deep)
endif()
set(ORVI_SYSTEM_SOURCES)
foreach(folder ${ORVI_SYSTEM_FOLDERS})
  file(GLOB sources CONFIGURE_DEPENDS ${ORVI_TOP}/${folder}/*.cpp)
  list(APPEND ORVI_SYSTEM_SOURCES ${sources})
endforeach()
if(EMSCRIPTEN)
  list(FILTER ORVI_SYSTEM_SOURCES EXCLUDE REGEX "/core/deep_line\\.cpp$")
  list(APPEND ORVI_SYSTEM_SOURCES ${ORVI_TOP}/web/deep_absent.cpp)
endif()
set(ORVI_OPTIONS_SOURCES ${ORVI_TOP}/main/options.cpp ${ORVI_TOP}/main/folder.cpp)
