# Windows x64 with the runtime as DLLs (libstdc++-6, libgcc_s_seh-1,
# libwinpthread-1).
set(QUORVAST_MINGW_CPU x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-shared.cmake)
