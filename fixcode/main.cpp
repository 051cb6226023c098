/*
 * Hands runConversion the build's form of codeLine; its result becomes the exit status.
 */
#include "fixcode/dec2bin.h"
#include "recordloop/neonchoice.h"

int main()
{
#if defined(BINCONV_NEON_COPY)
    return runConversion("fixcode", neonOrPlain(withneon::codeLine, codeLine));
#else
    return runConversion("fixcode", codeLine);
#endif
}
