# The Debian package: scripts/package.sh builds orvi_VERSION_ARCH.deb from the
# install rules. Its dependencies are what dpkg-shlibdeps finds the executable
# linked against, so they follow the build machine's libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvi developers <orvi-developers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explorer of escape-time fractals of the Mandelbrot family")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orvi draws z^n + c for integer and fractional powers line by line and takes
your commands between two lines: zoom with a rubber-band box, magnify, reduce
and restore the view, change the maximum count and the power, and step through
six colour orders. It saves BMP and IFF ILBM images and the view as a parameter
file, and renders headless for images larger than the screen.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Zoom videos are piped to ffmpeg, which the rest of the program never needs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS ffmpeg)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
