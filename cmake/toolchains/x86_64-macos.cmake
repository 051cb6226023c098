# Build for macOS on Intel processors (compiled and linked only).
set(zigTarget x86_64-macos)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
