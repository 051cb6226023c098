// flagrow's code a second time, for NEON, on 32-bit ARM, as
// fixcode/dec2bin_neon.cpp makes fixcode's (which says why so).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include <arm_neon.h>

#define BINCONV_NEON_TARGET 1
#pragma GCC push_options
#pragma GCC target("fpu=neon")
namespace withneon {
#include "flagrow/2bin.cpp" // NOLINT(bugprone-suspicious-include)
} // namespace withneon
#pragma GCC pop_options
