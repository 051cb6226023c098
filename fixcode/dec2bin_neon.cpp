// fixcode's code a second time, for NEON, on 32-bit ARM: a run takes it where
// the processor has NEON. recordloop/neonchoice.h has the rules that such a
// copy keeps: the standard headers first (recordloop/neoncopy.h), then the
// code inside a namespace of its own, with NEON the target of its functions
// only. GCC defines no __ARM_NEON for such a target, hence
// BINCONV_NEON_TARGET, which vectors.h reads.

#include "recordloop/neoncopy.h"

#define BINCONV_NEON_TARGET 1
#pragma GCC push_options
#pragma GCC target("fpu=neon")
namespace withneon {
#include "fixcode/codeline.cpp" // NOLINT(bugprone-suspicious-include)
#include "fixcode/dec2bin.cpp" // NOLINT(bugprone-suspicious-include)
#include "fixcode/fieldpaths.cpp" // NOLINT(bugprone-suspicious-include)
} // namespace withneon
#pragma GCC pop_options
