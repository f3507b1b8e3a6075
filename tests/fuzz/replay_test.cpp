// Runs the fuzzers' entry points, without libFuzzer, over their seeds and a corpus generated from
// them, so every build checks what the fuzzers check. An input that breaks a rule aborts the run
// and names itself first.
#include <gtest/gtest.h>

#include "test_paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "entries.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> seeds(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(std::string(SURVEXA_TEST_DIR) + "/seeds/" + target))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no specified order. Sorting fixes each seed's index in the pool, so
    // the same random numbers pick the same seeds on every run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> all;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        all.push_back(s.str());
    }
    return all;
}

// Mutations in the manner of a fuzzer: flipped bits, cut, repeated and inserted pieces,
// splices of two seeds, and tokens that parsers tend to trip on.
std::string mutate(const std::vector<std::string>& pool, std::mt19937& random) {
    // The single NUL byte is built with a count and a character, because a literal "\0" would
    // convert to an empty string and insert nothing.
    static const std::vector<std::string> kTokens = {
        "{",     "}",           "[",           "]",    "\"",   "\\",   "\\u0000", "\\ud800",  ":",
        ",",     "\n",          "\r",          "\t",   " ",    "#",    "-",       "1e400",    "1e39",
        "-1e39", "99999999999", "-2147483649", "nan",  "inf",  "0x10", "frames",  "wait",     "tap",
        "touch", "drag",        "back",        "call", "dump", "quit", "\xff",    "\xc3\x28", std::string(1, '\0'),
        "null",  "true",        "1.5"};
    // Returns an index from 0 to n - 1. n must be at least 1: with 0 the subtraction wraps to the
    // largest size_t, which is why callers test for empty strings first.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::string s = pool[pick(pool.size())];
    int steps = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < steps; ++i) {
        // `at` may equal s.size(), meaning the end. That is valid for resize, insert and substr
        // below, but the bit flip has to clamp it to the last byte.
        size_t at = s.empty() ? 0 : pick(s.size() + 1);
        switch (pick(6)) {
            case 0:
                if (!s.empty()) s[std::min(at, s.size() - 1)] ^= static_cast<char>(1 << pick(8));
                break;
            case 1: s.resize(at); break;
            case 2: s.insert(at, kTokens[pick(kTokens.size())]); break;
            // Repeats up to 32 bytes in place. substr clips at the end of the string, so with `at`
            // at the end nothing is inserted.
            case 3: s.insert(at, s.substr(at, pick(32) + 1)); break;
            case 4: {
                const std::string& other = pool[pick(pool.size())];
                // Keeps the first `at` bytes and appends a tail of another pool entry, which may
                // be the same seed. The tail has at least one byte unless that entry is empty.
                s = s.substr(0, at) + other.substr(other.empty() ? 0 : pick(other.size()));
                break;
            }
            // Inserts a run of 1 to 200 copies of one character; with a bracket or brace this
            // gives deep nesting.
            default: s.insert(at, std::string(pick(200) + 1, "[{\"a"[pick(4)])); break;
        }
    }
    return s;
}

struct Target {
    const char* name;
    std::function<void(const uint8_t*, size_t)> entry;
};

class ReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(ReplayTest, SeedsAndAGeneratedCorpusKeepTheRules) {
    const Target& t = GetParam();
    auto pool = seeds(t.name);
    ASSERT_FALSE(pool.empty()) << "no seeds for " << t.name;
    auto run = [&](const std::string& input) { t.entry(reinterpret_cast<const uint8_t*>(input.data()), input.size()); };
    for (const auto& s : pool) run(s);
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kGenerated = 3000;
#else
    constexpr int kGenerated = 20000;
#endif
    // The fixed seed makes a failing input come up again on the next run with the same library.
    // Mutants are not added to the pool, so each one is at most four steps away from a seed.
    std::mt19937 random(7);
    for (int i = 0; i < kGenerated; ++i) run(mutate(pool, random));
}

// Each name serves twice, as the directory under seeds/ and as the suffix of the test's name, so
// it may hold only letters, digits and underscores.
const Target kTargets[] = {{"fuzz_script", fuzz::script},
                           {"fuzz_preferences", fuzz::preferences},
                           {"fuzz_assignments", fuzz::assignmentFiles}};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
