# Cross-compiling for Windows with Debian's mingw-w64 (the POSIX-thread
# compiler: GoogleTest and the worker thread need std::mutex), with the
# runtime as DLLs: Qt for Windows and the program that uses it share one C++
# runtime. QUORVAST_MINGW_CPU, set by the file that includes this one, is
# x86_64 (64-bit Windows) or i686 (32-bit).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QUORVAST_MINGW_CPU})
set(CMAKE_C_COMPILER ${QUORVAST_MINGW_CPU}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVAST_MINGW_CPU}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVAST_MINGW_CPU}-w64-mingw32-windres)
# A program built against Qt for Windows names its prefix in
# QUORVAST_QT_WINDOWS; every build names libxlsxwriter's, built for Windows,
# in QUORVAST_XLSXWRITER_WINDOWS.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVAST_MINGW_CPU}-w64-mingw32 ${QUORVAST_QT_WINDOWS}
    ${QUORVAST_XLSXWRITER_WINDOWS})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVAST_QT_WINDOWS QUORVAST_XLSXWRITER_WINDOWS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(QUORVAST_MINGW_CPU STREQUAL "i686")
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
