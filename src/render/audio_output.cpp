/*
 * Synthesises the guide's short sounds in memory and mixes them into an SDL audio device. open()
 * fixes the sample rate and channel count, renders each named clip at that rate and then starts
 * the device. From then on play() queues voices that point into the clips, and SDL calls back into
 * mix(), which adds them up and drops the finished ones. The voice list is shared with SDL's audio
 * thread, so play() changes it only under the device lock.
 */
#include "render/audio_output.h"

#include <algorithm>
#include <cmath>

namespace survexa::render {
namespace {

constexpr float kPi = 3.14159265f;

// A tone with a soft attack and an exponential decay, a few harmonics for warmth.
void addTone(std::vector<float>& out, int rate, float start, float frequency, float length, float level, float decay,
             float brightness = 0.3f) {
    // Seconds become sample indices. At 48000 Hz, a start of 0.07 and a length of 0.20 give first
    // 3360 and count 9600, so the buffer must hold 12960 samples.
    size_t first = static_cast<size_t>(start * rate);
    size_t count = static_cast<size_t>(length * rate);
    // Only ever grows, with zeros, so tones already in the buffer are kept and the new one is
    // added on top.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / rate;
        // A 4 ms rise and a 10 ms fall to zero at the end keep the tone from starting or stopping
        // with a click.
        float attack = std::min(t / 0.004f, 1.0f);
        float release = std::min((length - t) / 0.01f, 1.0f);
        float envelope = attack * release * std::exp(-t * decay);
        float phase = 2 * kPi * frequency * t;
        float wave = std::sin(phase) + brightness * 0.5f * std::sin(2 * phase) +
                     brightness * 0.2f * std::sin(3 * phase);
        out[first + i] += level * envelope * wave;
    }
}

// Filtered noise with a rising and falling level: a soft swish.
void addSwish(std::vector<float>& out, int rate, float length, float level) {
    size_t count = static_cast<size_t>(length * rate);
    if (out.size() < count) out.resize(count, 0.0f);
    // A fixed seed makes the swish identical on every run; the unsigned arithmetic below wraps by
    // definition.
    unsigned seed = 12345u;
    float low = 0, band = 0;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits run from 0 to 16777215; dividing by 2^23 and subtracting 1 maps them
        // to -1 up to just under 1.
        float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        float t = static_cast<float>(i) / count;
        // A state-variable filter whose centre sweeps upwards.
        float f = 2.0f * std::sin(kPi * (600.0f + 2400.0f * t) / rate);
        low += f * band;
        float high = noise - low - 0.6f * band;
        band += f * high;
        // Zero at the start, 1 halfway and near zero at the end; it is squared below for gentler
        // edges.
        float envelope = std::sin(kPi * t);
        out[i] += level * envelope * envelope * band;
    }
}

}  // namespace

// Returns mono samples. An unknown name gives an empty clip, which play() ignores, so a new sound
// needs a branch here and its name in the list in open().
std::vector<float> synthesiseClip(const std::string& name, int rate) {
    std::vector<float> out;
    if (name == "button") {
        addTone(out, rate, 0.0f, 660.0f, 0.09f, 0.45f, 45.0f, 0.5f);
        addTone(out, rate, 0.0f, 1320.0f, 0.05f, 0.12f, 80.0f, 0.0f);
    } else if (name == "key") {
        // The instrument's key beep.
        addTone(out, rate, 0.0f, 2093.0f, 0.07f, 0.30f, 20.0f, 0.1f);
    } else if (name == "page") {
        addSwish(out, rate, 0.16f, 0.9f);
        addTone(out, rate, 0.02f, 880.0f, 0.10f, 0.10f, 35.0f, 0.0f);
    } else if (name == "select") {
        addTone(out, rate, 0.0f, 784.0f, 0.14f, 0.30f, 18.0f, 0.3f);
        addTone(out, rate, 0.07f, 1175.0f, 0.20f, 0.30f, 14.0f, 0.3f);
    } else if (name == "done") {
        // A stage of a sight done: a short rising chime.
        addTone(out, rate, 0.0f, 1046.5f, 0.12f, 0.22f, 22.0f, 0.2f);
        addTone(out, rate, 0.06f, 1568.0f, 0.16f, 0.22f, 18.0f, 0.2f);
    } else if (name == "welcome") {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // Notes start 0.11 s apart but last 0.55 s, so they overlap into a chord; the last begins
        // at 0.33 s and ends at 0.88 s.
        for (int i = 0; i < 4; ++i) addTone(out, rate, 0.11f * i, notes[i], 0.55f, 0.22f, 5.5f, 0.35f);
    } else if (name == "scene") {
        addSwish(out, rate, 0.30f, 0.6f);
        addTone(out, rate, 0.05f, 392.0f, 0.40f, 0.16f, 7.0f, 0.4f);
        addTone(out, rate, 0.05f, 587.33f, 0.40f, 0.12f, 7.0f, 0.3f);
    }
    return out;
}

AudioOutput::~AudioOutput() {
    // Closing the device ends the callbacks, which use this object through userdata, before its
    // members are destroyed.
    if (m_device) SDL_CloseAudioDevice(m_device);
}

Status AudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{std::string(SDL_GetError())};
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    // The device may change rate and channels but not the format, so the callback can treat its
    // buffer as floats.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) return Failure{std::string(SDL_GetError())};
    // Taken from what the device granted, not from what was asked; clips rendered for another rate
    // would play at the wrong pitch.
    m_rate = have.freq;
    m_channels = have.channels;
    for (const char* name : {"button", "welcome", "key", "page", "select", "scene", "done"})
        m_clips[name] = synthesiseClip(name, m_rate);
    // SDL opens the device paused. Starting it last means the callback first runs with rate,
    // channels and clips in place.
    SDL_PauseAudioDevice(m_device, 0);
    return {};
}

void AudioOutput::play(const std::string& clip, float volume) {
    if (!m_device) return;
    auto it = m_clips.find(clip);
    if (it == m_clips.end() || it->second.empty()) return;
    // Keeps the callback out while the list grows, since push_back may move the voices mix() is
    // walking through.
    SDL_LockAudioDevice(m_device);
    // With 32 voices already playing, a new sound is dropped. A voice holds a pointer to the
    // clip's samples, so the clip must stay in place while it plays.
    if (m_voices.size() < 32) m_voices.push_back({&it->second, 0, std::clamp(volume, 0.0f, 1.0f)});
    SDL_UnlockAudioDevice(m_device);
}

void AudioOutput::callback(void* self, Uint8* stream, int length) {
    auto* output = static_cast<AudioOutput*>(self);
    // The length is in bytes: 8192 bytes are 2048 floats, or 1024 frames in stereo.
    output->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)) / output->m_channels);
}

void AudioOutput::mix(float* out, int frames) {
    // Voices are added to the buffer, so it must start as silence.
    std::fill(out, out + static_cast<size_t>(frames) * m_channels, 0.0f);
    for (Voice& voice : m_voices) {
        const auto& samples = *voice.samples;
        // The position is kept in the voice, so a clip longer than one buffer goes on in the next
        // callback. Each mono sample goes to every channel.
        for (int i = 0; i < frames && voice.position < samples.size(); ++i, ++voice.position) {
            float s = samples[voice.position] * voice.volume;
            for (int c = 0; c < m_channels; ++c) out[static_cast<size_t>(i) * m_channels + c] += s;
        }
    }
    // Frees the places of finished voices; SDL holds the device lock during the callback, so this
    // cannot collide with play().
    std::erase_if(m_voices, [](const Voice& v) { return v.position >= v.samples->size(); });
    // A soft limit keeps overlapping clips from clipping harshly.
    for (size_t i = 0; i < static_cast<size_t>(frames) * m_channels; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace survexa::render
