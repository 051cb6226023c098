/*
 * Chooses the line builder before runConversion starts, whose result becomes the exit status.
 */
#include "flagrow/2bin.h"
#include "recordloop/neonchoice.h"

int main()
{
#if defined(BINCONV_NEON_COPY)
    return runConversion("flagrow", neonOrPlain(withneon::flagLine, flagLine));
#else
    return runConversion("flagrow", flagLine);
#endif
}
