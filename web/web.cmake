# The browser build (emcmake cmake): WebAssembly with threads. The program runs on
# a thread of its own (its blocking waits stay as they are) and its worker pool
# as further threads, started as the page begins from its number of cores.
add_compile_options(-pthread -include ${CMAKE_SOURCE_DIR}/web/bit_cast.h)
# Growing memory shared between threads costs JavaScript's access to it a little;
# the program touches it from JavaScript only for frames and files.
add_link_options(-pthread -Wno-pthreads-mem-growth -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sMAXIMUM_MEMORY=2GB
                 -sEXIT_RUNTIME=1 -sPROXY_TO_PTHREAD
                 "-sPTHREAD_POOL_SIZE=(typeof navigator!=='undefined'&&navigator.hardwareConcurrency||4)+1")
# The SSE2 kernels, through the compiler's SSE headers, on WebAssembly's 128-bit
# vectors.
set_source_files_properties(${CMAKE_SOURCE_DIR}/fractal/set_sse2.cpp
                            PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")

# The page's table of menus and keys, from the one the manual page is made from.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/menus.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/menus.txt menu_rows REGEX "^[^#]")
set(ORVI_MENUS_HTML "")
foreach(row ${menu_rows})
  string(REPLACE "&" "&amp;" row "${row}")
  string(REPLACE "<" "&lt;" row "${row}")
  string(REPLACE ">" "&gt;" row "${row}")
  string(REPLACE "\t" "</td><td>" row "${row}")
  string(APPEND ORVI_MENUS_HTML "<tr><td>${row}</td></tr>\n")
endforeach()

# A program as a page loads it, with the page's files (web/FILES...) beside it:
# the page reaches the files through FS and calls the backend's exports. The
# pages are given the version and the table of menus and keys.
function(orvi_web_page target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=web,worker -sEXPORTED_RUNTIME_METHODS=FS)
  foreach(file ${ARGN})
    if(file MATCHES "[.]html$")
      configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} @ONLY)
    else()
      configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
    endif()
  endforeach()
endfunction()

# A program run under node (the tests, and the program for scripted runs in
# scripts/web.sh test), with the host's files.
function(orvi_web_node target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS=1
                      "-sPTHREAD_POOL_SIZE=require('os').cpus().length+1"
                      --pre-js ${CMAKE_SOURCE_DIR}/web/node_alive.js)
endfunction()
