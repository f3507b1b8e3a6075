/*
 * Plays clips that move, scale, turn or recolour objects over time. Clips are registered under a
 * trigger or a bool value; setTrigger and setBool look them up and pass them to play, which adds
 * an entry to m_playing. tick then advances the entries and apply blends each track from its
 * captured start value to its target. Clips run side by side, and where two write the same
 * property, the later entry in m_playing wins.
 */
#include "platform/animation.h"

#include <algorithm>

#include "platform/ui.h"

namespace survexa {
namespace {
// Gives both values of a bool their own clip in one map: "open" becomes "open=1" or "open=0".
std::string boolKey(const std::string& name, bool value) { return name + (value ? "=1" : "=0"); }
// Starts and stops gently while keeping 0, 0.5 and 1 in place; 0.25 becomes 0.15625.
float ease(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

void Animator::setBool(const std::string& name, bool value) {
    // An unknown name reads as false, so the extra lookup makes a first setBool(name, false) count
    // as a change and play its clip. It has to come before the assignment, which creates the
    // entry.
    bool changed = getBool(name) != value || m_bools.find(name) == m_bools.end();
    m_bools[name] = value;
    if (!changed) return;
    if (auto it = m_boolClips.find(boolKey(name, value)); it != m_boolClips.end()) play(it->second);
}

bool Animator::getBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::setTrigger(const std::string& name) {
    // Recorded even when no clip is registered, and repeats are kept, until takeTriggers empties
    // the list.
    m_fired.push_back(name);
    if (auto it = m_triggerClips.find(name); it != m_triggerClips.end()) play(it->second);
}

void Animator::onTrigger(const std::string& trigger, AnimationClip clip) { m_triggerClips[trigger] = std::move(clip); }

void Animator::onBool(const std::string& name, bool value, AnimationClip clip) {
    m_boolClips[boolKey(name, value)] = std::move(clip);
}

std::vector<std::string> Animator::takeTriggers() {
    std::vector<std::string> out;
    out.swap(m_fired);
    return out;
}

void Animator::play(const AnimationClip& clip) {
    // A clip started again restarts from where its targets are now.
    std::erase_if(m_playing, [&](const Playing& p) { return p.clip == &clip; });
    Playing p;
    // The entry points to the stored clip and sizes its arrays once by the track count, so the
    // clip has to stay in place with the same tracks while it plays.
    p.clip = &clip;
    size_t n = clip.tracks.size();
    p.fromVec.resize(n);
    p.fromRotation.resize(n);
    p.fromColor.resize(n);
    p.begun.assign(n, false);
    p.ended.assign(n, false);
    m_playing.push_back(std::move(p));
    // Applied at once, so tracks without delay capture their start values now and those without
    // duration finish before the first tick.
    apply(m_playing.back(), false);
}

void Animator::apply(Playing& p, bool toEnd) {
    for (size_t i = 0; i < p.clip->tracks.size(); ++i) {
        const AnimationTrack& track = p.clip->tracks[i];
        if (!track.target || p.ended[i]) continue;
        // A negative value means the track still waits for its delay. Running to the end skips the
        // delay and goes straight to the full duration.
        float local = toEnd ? track.duration : p.elapsed - track.delay;
        if (local < 0.0f) continue;
        Transform& t = track.target->transform;
        Image* image = track.property == AnimatedProperty::ImageColor ? track.target->get<Image>() : nullptr;
        // Start values are taken when the track first acts, not when the clip starts, so a delayed
        // track continues from where earlier ones left the object.
        if (!p.begun[i]) {
            p.begun[i] = true;
            p.fromVec[i] = track.property == AnimatedProperty::Scale ? t.localScale : t.localPosition;
            p.fromRotation[i] = t.localRotation;
            if (image) p.fromColor[i] = image->color;
        }
        // The test for zero duration avoids a division by zero. With delay 0.5 and duration 1, an
        // elapsed time of 1 gives 0.5 before and after easing.
        float f = track.duration <= 0.0f ? 1.0f : ease(std::clamp(local / track.duration, 0.0f, 1.0f));
        // An ended track is not written again, which leaves its property free while longer tracks
        // of the clip go on.
        if (local >= track.duration) p.ended[i] = true;
        switch (track.property) {
            case AnimatedProperty::Position: t.localPosition = glm::mix(p.fromVec[i], track.to, f); break;
            case AnimatedProperty::Scale: t.localScale = glm::mix(p.fromVec[i], track.to, f); break;
            case AnimatedProperty::Rotation:
                t.localRotation = glm::slerp(p.fromRotation[i], track.toRotation, f);
                break;
            case AnimatedProperty::ImageColor:
                if (image) {
                    const Color& a = p.fromColor[i];
                    const Color& b = track.toColor;
                    image->color = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                                    a.a + (b.a - a.a) * f};
                }
                break;
        }
    }
}

void Animator::tick(float deltaTime) {
    for (auto& p : m_playing) {
        p.elapsed += deltaTime;
        apply(p, false);
    }
    // Removal follows apply, so a long frame still writes the final values first. A clip stays
    // until its last track is over; one without tracks goes at the first tick.
    std::erase_if(m_playing, [](const Playing& p) {
        for (const auto& t : p.clip->tracks)
            if (p.elapsed < t.delay + t.duration) return false;
        return true;
    });
}

// Tracks still waiting for their delay jump to their targets as well.
void Animator::finish() {
    for (auto& p : m_playing) apply(p, true);
    m_playing.clear();
}

}  // namespace survexa
