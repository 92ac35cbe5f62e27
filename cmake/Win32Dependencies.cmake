# The libraries of the Windows build, all built with its own toolchain:
# CFITSIO and libpng from the orig tarballs of Debian's source packages,
# which scripts/install-deps.sh fetches into FITS_DEBIAN_SOURCES; zlib from
# Debian's mingw package; GoogleTest from the sources Debian's googletest
# package installs. They take the targets' names the other builds find, so
# the layers link them alike. Windows programs run under wine, in a prefix
# of this tree, made on first use.
include(ExternalProject)

set(FITS_DEBIAN_SOURCES ${CMAKE_SOURCE_DIR}/build/debian-sources CACHE PATH
  "Where the Debian source packages of the Windows build's libraries are")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine)

set(third_party ${CMAKE_BINARY_DIR}/third-party)
set(mingw_zlib /usr/i686-w64-mingw32/lib/libz.a)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${mingw_zlib})
# The same toolchain, and the static zlib rather than its import library.
set(third_party_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${third_party}
  -DZLIB_LIBRARY=${mingw_zlib}
  -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include)

# add_debian_library(<name> <source package> <library file> <cmake args>...)
function(add_debian_library name package library)
  file(GLOB tarball ${FITS_DEBIAN_SOURCES}/${package}_*.orig.tar.*)
  list(LENGTH tarball found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "No single orig tarball of Debian's ${package} in ${FITS_DEBIAN_SOURCES}; "
      "scripts/install-deps.sh fetches it")
  endif()
  ExternalProject_Add(${name}_build
    URL ${tarball}
    PREFIX ${third_party}/build/${name}
    CMAKE_ARGS ${third_party_args} ${ARGN}
    BUILD_BYPRODUCTS ${third_party}/lib/${library})
  file(MAKE_DIRECTORY ${third_party}/include)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${third_party}/include)
  target_link_libraries(${name} INTERFACE ${third_party}/lib/${library} ZLIB::ZLIB)
  add_dependencies(${name} ${name}_build)
endfunction()

# CFITSIO goes into the module, so the module's compiler builds it: one that
# defines no _REENTRANT, so that CFITSIO takes no POSIX locks.
add_debian_library(win32_cfitsio cfitsio libcfitsio.a -DBUILD_SHARED_LIBS=OFF -DUSE_CURL=OFF
  -DCMAKE_C_COMPILER_LAUNCHER=${FITS_MODULE_COMPILER_LAUNCHER})
add_library(PkgConfig::CFITSIO ALIAS win32_cfitsio)
add_debian_library(win32_png libpng1.6 libpng16.a
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF)
add_library(PNG::PNG ALIAS win32_png)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
