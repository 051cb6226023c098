// flagrow's code a second time, for NEON, on 32-bit ARM, by the rules of
// recordloop/neonchoice.h, as fixcode/dec2bin_neon.cpp makes fixcode's.

#include "recordloop/neoncopy.h"

#define BINCONV_NEON_TARGET 1
#pragma GCC push_options
#pragma GCC target("fpu=neon")
namespace withneon {
#include "flagrow/2bin.cpp" // NOLINT(bugprone-suspicious-include)
} // namespace withneon
#pragma GCC pop_options
