#pragma once
// The fuzzers' entry points, shared by the libFuzzer targets (targets/) and by the replay test
// that runs the seeds and a generated corpus through them in every build. Each checks what must
// hold for any input and aborts when it does not.
#include <cstddef>
#include <cstdint>

namespace survexa::fuzz {

// The script parser: any text parses or fails with a line number inside the text; every
// accepted line holds values the driver can use as they are.
void script(const uint8_t* data, size_t size);

// The preferences reader: any text is read or refused with a reason; what is read writes out
// and reads back the same.
void preferences(const uint8_t* data, size_t size);

// The assignment readers: any text is a pack, a results file, or refused with a one-line reason;
// a results file read writes out and reads back with the same records and the same chain verdict;
// the same text typed as a learner's name leaves a name that a results file takes.
void assignmentFiles(const uint8_t* data, size_t size);

}  // namespace survexa::fuzz
