/*
 * Hands out the embedded printing module as a start address and a size, both taken from two
 * assembler labels around its bytes.
 */
#include "forms/PrintModule.h"

// The assembler copies the built module into the program's read-only data.
__asm__(".section .rodata\n"
        ".balign 64\n"
        "kirmesPrintingModuleStart:\n"
        ".incbin \"" KIRMES_PRINTING_FILE "\"\n"
        "kirmesPrintingModuleEnd:\n"
        ".previous\n");

// C linkage keeps the names equal to the labels; declared as arrays, they stand for addresses.
extern "C" const unsigned char kirmesPrintingModuleStart[];
extern "C" const unsigned char kirmesPrintingModuleEnd[];

const unsigned char *printingModule()
{
    return kirmesPrintingModuleStart;
}

std::size_t printingModuleSize()
{
    return static_cast<std::size_t>(kirmesPrintingModuleEnd - kirmesPrintingModuleStart);
}
