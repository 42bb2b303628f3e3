# Cross-compiling the GUI-free core and its tests for Windows x64: the
# compilers of mingw-w64-x86_64-shared.cmake, with the runtime linked in.
# The tests run under Wine: its odbc32 hands ODBC calls to the host's
# unixODBC, so they reach the same SQLite ODBC driver as the Linux tests.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-shared.cmake)
# One self-contained executable per test: no DLLs to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Keep the runtime (libstdc++, winpthread) static to the end of the link line.
set(CMAKE_LINK_SEARCH_END_STATIC ON)
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-static-libgcc -static-libstdc++")
