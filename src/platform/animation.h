#pragma once
// Animators: named bool and trigger parameters that play the scene's clips (tweened local
// positions, rotations and image colours) when they change.
#include <map>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/object.h"

namespace survexa {

enum class AnimatedProperty { Position, Rotation, Scale, ImageColor };

struct AnimationTrack {
    Object* target = nullptr;
    AnimatedProperty property = AnimatedProperty::Position;
    Vec3 to{0.0f};                // Position, Scale
    Quat toRotation{1, 0, 0, 0};  // Rotation
    Color toColor = kWhite;       // ImageColor
    float delay = 0.0f;
    float duration = 1.0f;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);

    // Clips the scene binds to parameters.
    void onTrigger(const std::string& trigger, AnimationClip clip);
    void onBool(const std::string& name, bool value, AnimationClip clip);

    const std::map<std::string, bool>& bools() const { return m_bools; }
    std::vector<std::string> takeTriggers();
    const std::vector<std::string>& triggers() const { return m_fired; }
    bool playing() const { return !m_playing.empty(); }

    // Advances the playing clips; called by the engine every frame while visible. A track writes
    // its property from its delay until its end and not after, so a track that has ended leaves
    // the property to whatever moves it next even while a longer track of its clip still plays.
    void tick(float deltaTime);
    // Jumps every playing clip to its end.
    void finish();

private:
    struct Playing {
        const AnimationClip* clip;
        float elapsed = 0.0f;
        std::vector<Vec3> fromVec;
        std::vector<Quat> fromRotation;
        std::vector<Color> fromColor;
        std::vector<bool> begun;
        std::vector<bool> ended;  // reached its end value: the property is the scene's again
    };
    void play(const AnimationClip& clip);
    void apply(Playing& p, bool toEnd);

    std::map<std::string, bool> m_bools;
    std::vector<std::string> m_fired;
    std::map<std::string, AnimationClip> m_triggerClips;
    std::map<std::string, AnimationClip> m_boolClips;  // key: name + "=1" / "=0"
    std::vector<Playing> m_playing;
};

}  // namespace survexa
