// fixcode's code a second time, compiled for NEON (-mfpu=neon) on 32-bit ARM,
// where a run takes it when the processor has NEON (recordloop/neonchoice.h).
// Its namespace keeps every function of this copy apart from the plain
// code's: the linker keeps one definition of each inline function, and a
// processor without NEON must never run one compiled with it. The standard
// headers that the code includes come first, outside the namespace, so that
// its own includes of them add nothing there.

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

#include <arm_neon.h>

namespace withneon {
#include "fixcode/dec2bin.cpp" // NOLINT(bugprone-suspicious-include)
} // namespace withneon
