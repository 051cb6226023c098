# Cross build for 32-bit x86 without SSE2 Linux.
set(triple i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
# (Runs directly on an x86-64 Linux kernel: no emulator.)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
