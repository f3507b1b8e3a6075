#pragma once
// Sound output: the six clips of the scenes are synthesised once as short tones and mixed on
// the audio device whenever an audio source plays one. Without an audio device the app runs
// silently.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/result.h"

namespace survexa::render {

// Synthesises the named clip (mono, `rate` samples a second); empty for unknown names.
std::vector<float> synthesiseClip(const std::string& name, int rate);

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; fails with a reason when there is none.
    Status open();
    bool opened() const { return m_device != 0; }
    // Starts the clip; overlapping plays mix.
    void play(const std::string& clip, float volume);

private:
    static void callback(void* self, Uint8* stream, int length);
    void mix(float* out, int frames);

    struct Voice {
        const std::vector<float>* samples;
        size_t position;
        float volume;
    };
    SDL_AudioDeviceID m_device = 0;
    int m_rate = 48000;
    int m_channels = 2;
    std::map<std::string, std::vector<float>> m_clips;
    std::vector<Voice> m_voices;  // guarded by the device lock
};

}  // namespace survexa::render
