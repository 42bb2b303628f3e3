# Windows x86 (32-bit, for a 32-bit Access driver) with the runtime as DLLs
# (libstdc++-6, libgcc_s_dw2-1, libwinpthread-1). Large-address-aware: on
# 64-bit Windows the program may use 4 GB instead of 2 GB.
set(QUORVAST_MINGW_CPU i686)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--large-address-aware")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-shared.cmake)
