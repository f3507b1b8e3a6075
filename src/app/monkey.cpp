#include <cstdio>

#include "app/modes.h"

namespace survexa {

int runMonkey(const Options&) {
    std::fprintf(stderr, "survexa: the random-input soak is not in this build yet\n");
    return 2;
}

}  // namespace survexa
