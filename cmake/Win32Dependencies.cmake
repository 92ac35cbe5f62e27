# The libraries of the Windows build, all built with its own toolchain:
# libpng from the orig tarball of Debian's source package (CFITSIO, which
# every tree builds so, is in the top-level CMakeLists.txt); zlib from
# Debian's mingw package; GoogleTest from the sources Debian's googletest
# package installs. They take the targets' names the other builds find, so
# the layers link them alike. Windows programs run under wine, in a prefix
# of this tree, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine)

set(mingw_zlib /usr/i686-w64-mingw32/lib/libz.a)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${mingw_zlib})
# The static zlib rather than its import library.
set(FITS_THIRD_PARTY_ARGS
  -DZLIB_LIBRARY=${mingw_zlib}
  -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include)

add_debian_library(win32_png libpng1.6 libpng16.a
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF)
add_library(PNG::PNG ALIAS win32_png)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
