// flagrow's code a second time, compiled for NEON (-mfpu=neon) on 32-bit ARM,
// where a run takes it when the processor has NEON: see
// fixcode/dec2bin_neon.cpp, which does the same for fixcode, and why.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include <arm_neon.h>

namespace withneon {
#include "flagrow/2bin.cpp" // NOLINT(bugprone-suspicious-include)
} // namespace withneon
