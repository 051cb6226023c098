// fixcode's code a second time, for NEON, on 32-bit ARM: a run takes it where
// the processor has NEON (recordloop/neonchoice.h). Two fences keep it from
// the plain code. Its namespace makes every function of the copy its own
// (the linker keeps one definition of each inline function, and a processor
// without NEON must never run one compiled with it). And NEON is the target
// of the functions defined inside the namespace only, not of the whole file:
// the standard headers are included before it, so that the standard
// library's functions, and every instantiation of them, stay plain whichever
// copy the linker keeps (the code's own includes of them then add nothing).
// GCC defines no __ARM_NEON for such a target, hence BINCONV_NEON_TARGET,
// which vectors.h reads.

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

#define BINCONV_NEON_TARGET 1
#pragma GCC push_options
#pragma GCC target("fpu=neon")
namespace withneon {
#include "fixcode/codeline.cpp" // NOLINT(bugprone-suspicious-include)
#include "fixcode/dec2bin.cpp" // NOLINT(bugprone-suspicious-include)
#include "fixcode/fieldpaths.cpp" // NOLINT(bugprone-suspicious-include)
} // namespace withneon
#pragma GCC pop_options
