// The audio output comes after the first sounds (a window opens its device once its first
// picture is up, after the menu has greeted the learner): it plays what it missed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"

namespace survexa {
namespace {

TEST(AudioSystem, TheOutputPlaysTheLatestClipsPlayedBeforeItCameThenEachAsItIsPlayed) {
    AudioSystem audio;
    std::vector<std::pair<std::string, float>> heard;
    const size_t before = AudioSystem::kWaitingClips + 2;
    for (size_t i = 0; i < before; ++i) audio.play({"clip" + std::to_string(i)}, 0.1f * static_cast<float>(i));
    audio.setOutput([&](const std::string& clip, float volume) { heard.emplace_back(clip, volume); });
    ASSERT_EQ(heard.size(), AudioSystem::kWaitingClips);
    for (size_t i = 0; i < heard.size(); ++i) {
        const size_t played = before - AudioSystem::kWaitingClips + i;
        EXPECT_EQ(heard[i].first, "clip" + std::to_string(played));
        EXPECT_FLOAT_EQ(heard[i].second, 0.1f * static_cast<float>(played));
    }
    heard.clear();
    audio.play({"welcome"}, 1.0f);
    audio.setOutput([&](const std::string& clip, float volume) { heard.emplace_back(clip, volume); });
    ASSERT_EQ(heard.size(), 1u) << "what was played is not played again";
    EXPECT_EQ(heard[0].first, "welcome");
    EXPECT_EQ(audio.played().size(), before + 1) << "the snapshot's list has every clip";
}

}  // namespace
}  // namespace survexa
