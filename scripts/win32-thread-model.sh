#!/usr/bin/env bash
# win32-thread-model.sh COMPILER [ARG...]: runs the win32 thread-model
# flavour of one of Debian's mingw compilers in place of its posix flavour
# (i686-w64-mingw32-g++-posix becomes i686-w64-mingw32-g++-win32), with the
# same arguments. CMake puts it before the compiler of the Windows module's
# targets (cmake/win32.cmake).
set -euo pipefail
compiler=$1
shift
exec "${compiler%-posix}-win32" "$@"
