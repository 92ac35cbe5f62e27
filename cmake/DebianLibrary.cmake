# add_debian_library(<name> <source package> <library file> <cmake args>...)
#
# A static library built with this tree's own compilers and flags from the
# orig tarball of a Debian source package, which scripts/install-deps.sh
# fetches into FITS_DEBIAN_SOURCES, and installed into the tree's
# third-party/ folder. It becomes the interface target <name>, which adds
# the library, its headers and zlib. FITS_THIRD_PARTY_ARGS holds what a
# tree adds to every such build (the Windows build: where its zlib is).
include(ExternalProject)

set(FITS_DEBIAN_SOURCES ${CMAKE_SOURCE_DIR}/build/debian-sources CACHE PATH
  "Where the orig tarballs of the Debian source packages the build compiles are")
set(third_party ${CMAKE_BINARY_DIR}/third-party)
# Position-independent, since they are linked into the module, a shared object.
set(third_party_common_args
  -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${third_party}
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND third_party_common_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()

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
    CMAKE_ARGS ${third_party_common_args} ${FITS_THIRD_PARTY_ARGS} ${ARGN}
    BUILD_BYPRODUCTS ${third_party}/lib/${library})
  file(MAKE_DIRECTORY ${third_party}/include)
  # The archive as a library of its own that needs zlib, so that the linker
  # meets zlib after it whoever else links zlib before.
  add_library(${name}_archive STATIC IMPORTED)
  set_target_properties(${name}_archive PROPERTIES
    IMPORTED_LOCATION ${third_party}/lib/${library}
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${third_party}/include)
  target_link_libraries(${name} INTERFACE ${name}_archive)
  add_dependencies(${name} ${name}_build)
endfunction()
