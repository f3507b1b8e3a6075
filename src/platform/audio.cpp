#include "platform/audio.h"

#include "platform/engine.h"
#include "platform/recent.h"

namespace survexa {

void AudioSystem::play(const AudioClip& clip, float volume) {
    appendRecent(m_played, clip.name);
    if (m_output) m_output(clip.name, volume);
}

std::vector<std::string> AudioSystem::takePlayed() {
    std::vector<std::string> out;
    out.swap(m_played);
    return out;
}

void AudioSource::playOneShot(const AudioClip* clip) {
    if (!clip) return;
    engine().audio().play(*clip, volume);
}

}  // namespace survexa
