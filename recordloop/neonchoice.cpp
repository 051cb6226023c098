/*
 * Tests the kernel's capability bits; a missing entry reads as 0, meaning no NEON.
 */
#include "recordloop/neonchoice.h"

#include <asm/hwcap.h>
#include <sys/auxv.h>

bool processorHasNeon() { return (getauxval(AT_HWCAP) & HWCAP_NEON) != 0; }
