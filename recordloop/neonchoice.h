#pragma once

// NEON at run time, on 32-bit ARM. Debian's armhf does not promise NEON, but
// nearly every 32-bit ARM processor in use has it (Cortex-A7, A8, A9, A15, and
// A53 and A72 in 32-bit mode), and with it the long numbers take about half
// the instructions of the plain forms. So a 32-bit ARM build for Linux with
// GCC compiles each program's code twice (CMake's BINCONV_NEON_COPY): once
// plain, and once for NEON (fixcode/dec2bin_neon.cpp, flagrow/2bin_neon.cpp).
// Here, once at start-up, a run takes one of the two line builders for the
// whole file. A copy keeps four rules, each of which only armhf would break:
//
//   1. Its namespace, withneon, makes every function of the copy its own: the
//      linker keeps one definition of each inline function, and a processor
//      without NEON must never run one compiled with it.
//   2. The standard headers come before the namespace: each file that makes
//      a copy includes neoncopy.h, which lists those the copied code uses
//      (tests/cross/neon-headers.sh fails on one it does not list). #pragma
//      once decides what a copy sees: a header first included inside the
//      namespace is read there, and any later include of it adds nothing.
//      So the standard library stays plain, and the project's headers are
//      the copy's own.
//   3. NEON is the target of the namespace's functions only (a pragma around
//      it, not -mfpu=neon on the file), so that the standard library's
//      instantiations stay plain whichever copy the linker keeps.
//   4. Copied code has no dynamic initialisation: a static initialiser runs
//      before the choice, on any processor. Its tables are built by the
//      compiler (constexpr).
//
// CI runs the tests and the programs on a processor without NEON too, and
// tests/cross/neon-fence.sh fails on a NEON instruction outside the copies
// (the untyped operations on D registers included) and on a static
// initialiser of a copy.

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
