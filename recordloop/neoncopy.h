#pragma once

// The standard headers that the code copied for NEON includes, listed once:
// every file that makes a copy (fixcode/dec2bin_neon.cpp,
// flagrow/2bin_neon.cpp, tests/neon_test.cpp) includes this before the copy's
// namespace, so that the standard library stays outside the copy (see
// neonchoice.h). tests/cross/neon-headers.sh fails when the copied code
// includes a header that is not here.

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <arm_neon.h>
