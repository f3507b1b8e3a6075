// The demo tour plays through the menu and the five exercises offscreen, as `./dev run` does on
// a machine without a display.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <regex>

#include "support/harness.h"

namespace survexa::testing {
namespace {

// Runs the program once and holds its printed report against the folder it filled: the steps and
// completions must appear in the output, and the reported count must equal the number of images
// found there.
TEST(Demo, ToursEveryExerciseAndWritesItsScreenshots) {
    TempDir dir;
    const std::string shots = dir.file("shots");
    auto r = runProgram({"--demo", "--offscreen", "--screenshots", shots});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"Demo 1/6: Main menu", "Demo 2/6: Station orientation", "Demo 6/6: Tilt"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    for (const char* exercise : {"Station orientation", "Observation", "Resection", "Setting out", "Tilt"})
        EXPECT_NE(r.out.find(std::string("demo: ") + exercise + " completed"), std::string::npos) << exercise << "\n"
                                                                                                  << r.out;
    std::smatch m;
    // The match keeps iterators into r.out, so r must outlive m. The dot stops at a line end, so
    // the second group is the rest of that one line.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("demo: ([0-9]+) screenshots in (.*)"))) << r.out;
    EXPECT_EQ(m[2].str(), shots);
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(entry.path().c_str(), &w, &h, &channels)) << entry.path();
        // Comparing the area lets a portrait 540x960 and a landscape 960x540 picture both pass.
        EXPECT_EQ(w * h, 540 * 960) << entry.path();
        ++written;
    }
    EXPECT_EQ(written, std::stoi(m[1].str()));
    EXPECT_GE(written, 20);
}

}  // namespace
}  // namespace survexa::testing
