# Windows x86 (32-bit, for a 32-bit Access driver) with the runtime as DLLs
# (libstdc++-6, libgcc_s_dw2-1, libwinpthread-1).
set(QUORVAST_MINGW_CPU i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-shared.cmake)
