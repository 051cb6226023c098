#pragma once

// NEON at run time, on 32-bit ARM. Debian's armhf does not promise NEON, but
// nearly every 32-bit ARM processor in use has it (Cortex-A7, A8, A9, A15, and
// A53 and A72 in 32-bit mode), and with it the long numbers take about half
// the instructions of the plain forms. So a 32-bit ARM build for Linux with
// GCC compiles each program's code twice (CMake's BINCONV_NEON_COPY): once
// plain, and once for NEON in a namespace of its own, withneon, with NEON the
// target of its own functions only (fixcode/dec2bin_neon.cpp says why both),
// so that the plain code never runs a function compiled with NEON
// instructions. Here, once at start-up, a run takes one of the two line
// builders for the whole file. (CI runs the tests and the programs on a
// processor without NEON too, and tests/cross/neon-fence.sh looks for NEON
// instructions outside the copy.)

#if defined(BINCONV_NEON_COPY)

// Whether the processor has NEON, as the kernel tells (its hardware
// capabilities).
bool processorHasNeon();

// withNeon, the line builder of the copy compiled for NEON, where the
// processor has it; plain where it does not. (A template: the copy's tests
// include this without the plain code's headers.)
template <typename LineBuilder> LineBuilder neonOrPlain(LineBuilder withNeon, LineBuilder plain)
{
    return processorHasNeon() ? withNeon : plain;
}

#endif
