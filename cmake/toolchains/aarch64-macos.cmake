# Build for macOS on Apple silicon (compiled and linked only).
set(zigTarget aarch64-macos)
set(CMAKE_SYSTEM_PROCESSOR arm64)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
