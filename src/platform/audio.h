#pragma once
// Sound clips and the audio sources that play them. The engine records every clip played (for
// snapshots) and hands it to the audio output, if there is one.
#include <functional>
#include <string>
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
    void setOutput(Output output) { m_output = std::move(output); }
    std::vector<std::string> takePlayed();
    const std::vector<std::string>& played() const { return m_played; }

private:
    Output m_output;
    std::vector<std::string> m_played;
};

class AudioSource : public Component {
public:
    float volume = 1.0f;
    // Plays the clip once; overlapping plays mix.
    void playOneShot(const AudioClip* clip);
};

}  // namespace survexa
