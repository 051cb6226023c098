#pragma once

#include <string_view>
#include <vector>

namespace testsupport {

// One path of encodeField through one form of its kernels, by name.
struct FieldPath {
    const char* name;
    bool (*encode)(std::string_view field, char* code);
};

#if defined(BINCONV_NEON_COPY)
// The paths of fixcode's copy compiled for NEON on 32-bit ARM (listed by
// neon_test.cpp, which is compiled with it): encodeNumber's, and the others in
// the order encodeField tries them. None where the processor has no NEON.
std::vector<FieldPath> neonNumberPaths();
std::vector<FieldPath> neonOtherPaths();
#endif

} // namespace testsupport
