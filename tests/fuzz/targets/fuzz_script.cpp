// libFuzzer target: the script parser.
#include "entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    survexa::fuzz::script(data, size);
    return 0;
}
