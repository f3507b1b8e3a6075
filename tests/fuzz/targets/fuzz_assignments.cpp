// libFuzzer target: the readers of assignment packs and results files.
#include "entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    survexa::fuzz::assignmentFiles(data, size);
    return 0;
}
