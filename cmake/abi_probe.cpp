// Built by cmake/abi.cmake with the flags of one build configuration; the
// text of the program, read back from its file, becomes the record of
// pcbtrans_abi.h. The library detection is that of pcbtrans_abi.h itself.
#include "pcbtrans_abi.h"

#define PCBTRANS_PROBE_TEXT(value) #value
#define PCBTRANS_PROBE_VALUE(value) PCBTRANS_PROBE_TEXT(value)

const char pcbtrans_abi_probe[] =
    "PCBTRANS_ABI_PROBE stdlib=" PCBTRANS_PROBE_VALUE(PCBTRANS_STDLIB_IN_USE) " level=" PCBTRANS_PROBE_VALUE(
        PCBTRANS_ITERATOR_DEBUG_LEVEL_IN_USE) " end";

int main(int argc, char**) {
  return pcbtrans_abi_probe[argc];
}
