# Cross-compiling the GUI-free core and its tests for Windows x64 with
# Debian's mingw-w64 (the POSIX-thread compiler: GoogleTest needs std::mutex).
# The tests run under Wine: its odbc32 hands ODBC calls to the host's
# unixODBC, so they reach the same SQLite ODBC driver as the Linux tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One self-contained executable per test: no DLLs to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
# Keep the runtime (libstdc++, winpthread) static to the end of the link line.
set(CMAKE_LINK_SEARCH_END_STATIC ON)
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-static-libgcc -static-libstdc++")
