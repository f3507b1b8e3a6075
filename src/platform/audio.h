#pragma once
// Sound clips and the audio sources that play them. The engine records every clip played (for
// snapshots) and hands it to the audio output, if there is one.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace survexa {

struct AudioClip {
    std::string name;  // "button", "welcome", "key", "page", "select", "scene"
};

class AudioSystem {
public:
    using Output = std::function<void(const std::string& clip, float volume)>;
    void play(const AudioClip& clip, float volume);
    // The output plays the clips played while there was none yet (the latest kWaitingClips):
    // a window opens its audio device only once its first picture is up, after the menu has
    // greeted the learner.
    void setOutput(Output output);
    std::vector<std::string> takePlayed();
    const std::vector<std::string>& played() const { return m_played; }

    static constexpr size_t kWaitingClips = 4;

private:
    Output m_output;
    std::vector<std::string> m_played;
    std::vector<std::pair<std::string, float>> m_waiting;  // played before there was an output
};

class AudioSource : public Component {
public:
    float volume = 1.0f;
    // Plays the clip once; overlapping plays mix.
    void playOneShot(const AudioClip* clip);
};

}  // namespace survexa
