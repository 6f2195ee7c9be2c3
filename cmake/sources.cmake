# The program's sources, for the project and for the fuzz targets (tests/fuzz/),
# which build the same files with their own compiler and sanitizers. ORVI_TOP is
# the source tree's top folder.
#   ORVI_SYSTEM_SOURCES  every subsystem folder: the program less the host layer
#   ORVI_HOST_SOURCES    the host layer less the executable's own files: the entry
#                        point and --version, which asks the program's render driver
set(ORVI_SYSTEM_FOLDERS core fractal navigation palette files display timing image)
set(ORVI_SYSTEM_SOURCES)
foreach(folder ${ORVI_SYSTEM_FOLDERS})
  file(GLOB sources CONFIGURE_DEPENDS ${ORVI_TOP}/${folder}/*.cpp)
  list(APPEND ORVI_SYSTEM_SOURCES ${sources})
endforeach()
file(GLOB ORVI_HOST_SOURCES CONFIGURE_DEPENDS ${ORVI_TOP}/host/*.cpp)
list(REMOVE_ITEM ORVI_HOST_SOURCES ${ORVI_TOP}/host/entry.cpp ${ORVI_TOP}/host/version.cpp)
# One shown backend a build: the browser's (web_*.cpp, PNG in stored blocks) under
# emscripten, SDL's and zlib's everywhere else.
if(EMSCRIPTEN)
  list(FILTER ORVI_HOST_SOURCES EXCLUDE REGEX "/(sdl_[^/]*|png_zlib)\\.cpp$")
else()
  list(FILTER ORVI_HOST_SOURCES EXCLUDE REGEX "/(web_[^/]*|png_stored)\\.cpp$")
endif()
