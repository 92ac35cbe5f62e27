# Toolchain for the Windows build: a PE32 module and a Windows host, made by
# Debian's i686-w64-mingw32 cross compilers. The host and the tests take the
# posix thread model, whose std::thread the host's PNG encoder runs on; its
# threads library is linked in statically like the rest of the runtime. SSE2
# maths matches the i386 reference build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# <windows.h> without its rarely used parts; the C++ runtime already keeps
# it from defining min and max. Paths under the project's folder are written
# relative to it, so that no file names the folder it was built in and two
# builds of one commit in different folders give the same bytes; the
# libraries the Windows build compiles itself lie in its tree too.
get_filename_component(fits_project_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -DWIN32_LEAN_AND_MEAN -ffile-prefix-map=${fits_project_root}/=")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -DWIN32_LEAN_AND_MEAN -ffile-prefix-map=${fits_project_root}/=")
# The C and C++ runtimes are linked in, so that the files depend on system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The module and everything linked into it (its layers, CFITSIO) are built by
# the win32 thread-model flavour of the same compilers instead: its runtime
# takes its locks from Win32 itself, while the posix flavour's needs the
# threads library, which keeps a TLS slot and handles of every load of a
# module after the module is unloaded. ModuleLayer.cmake puts this before
# the compiler of those targets.
set(FITS_MODULE_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/../scripts/win32-thread-model.sh)
