/*
 * Records the name of each clip played, then hands the clip to the output or, while none is set,
 * queues it for setOutput() to replay.
 */
#include "platform/audio.h"

#include "platform/engine.h"
#include "platform/recent.h"

namespace survexa {

void AudioSystem::play(const AudioClip& clip, float volume) {
    appendRecent(m_played, clip.name);
    if (m_output) {
        m_output(clip.name, volume);
        return;
    }
    // A fifth clip played without an output pushes out the first, leaving clips two to five.
    if (m_waiting.size() == kWaitingClips) m_waiting.erase(m_waiting.begin());
    m_waiting.emplace_back(clip.name, volume);
}

void AudioSystem::setOutput(Output output) {
    m_output = std::move(output);
    if (!m_output) return;
    for (const auto& [name, volume] : m_waiting) m_output(name, volume);
    m_waiting.clear();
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
