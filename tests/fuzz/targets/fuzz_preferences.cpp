// libFuzzer target: the preferences reader.
#include "entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    survexa::fuzz::preferences(data, size);
    return 0;
}
