// The soak's restless learner. Sections: targets on the screen; the events.
#include "app/monkey_learner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/driver.h"
#include "app/session.h"
#include "panel/panel_model.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace survexa::soak {

// ---- targets on the screen ----

namespace {

// The learner follows cues more often than not and leaves a scene less often than the rest:
// keys showing the cue colour weigh more, back buttons less.
double weightOf(const Object& o, const Button& button) {
    const Color& cue = kCueColor;
    const Color& c = button.colors.normalColor;
    // The cue colour is tested before the name, so a back button that shows it weighs 4, not 0.3.
    // The tolerance absorbs small float differences.
    if (std::fabs(c.r - cue.r) < 0.01f && std::fabs(c.g - cue.g) < 0.01f && std::fabs(c.b - cue.b) < 0.01f) return 4.0;
    if (o.name().find("Back") != std::string::npos) return 0.3;
    return 1.0;
}

// True when a is b or lies anywhere below it. The direction matters: a hit on a label inside a
// button counts for the button, a hit on the button's parent does not.
bool related(const Object* a, const Object* b) {
    for (const Object* o = a; o; o = o->parent())
        if (o == b) return true;
    return false;
}

}  // namespace

void collectTargets(Engine& e, std::vector<Target>& buttons, std::vector<Target>& parts) {
    buttons.clear();
    parts.clear();
    Vec2 screen = e.screen().size();
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            if (!o.visible() || o.destroyed()) return;
            if (o.get<Button>() && o.get<UiRect>()) {
                Rect r = e.ui().screenRect(o);
                // Clips to the screen, so that the centre tested below is one a finger can touch.
                // A button at x -20 and 100 wide becomes 0 to 80, with its centre at 40 instead of
                // 30.
                float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
                float x1 = std::min(r.x + r.width, screen.x), y1 = std::min(r.y + r.height, screen.y);
                // Also drops buttons wholly off the screen, whose clipped width or height is
                // negative.
                if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) return;
                Rect onScreen{x0, y0, x1 - x0, y1 - y0};
                Hit hit = e.ui().hitTest(onScreen.center());
                // A button covered at its centre by something else is left out, since the tap
                // would go to the cover.
                if (hit.receiver && related(hit.receiver, &o))
                    buttons.push_back({o.name(), onScreen, {}, true, weightOf(o, *o.get<Button>())});
            } else if (o.get<Collider>() && e.find(o.name()) == &o) {
                // tapPoint is given only a name, so the condition above keeps just the object that
                // this name finds. Without a tap point the object is no target.
                if (auto p = tapPoint(e, o.name())) parts.push_back({o.name(), {}, p.value(), false});
            }
        });
    };
    gather(e.scene());
    gather(&e.persistentScene());
}

// ---- the events ----

namespace {

std::string pixel(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f %.0f", p.x, p.y);
    return buf;
}

}  // namespace

// A single roll picks the event: 50% a tap on a target, 5% a tap anywhere, 15% a swipe, 4% a
// resting finger, 1% the back key and 25% a pause. Each choice draws from the learner's one
// generator, so an added or removed draw changes all that follows for the same seed.
std::string sendEvent(Session& session, ScriptDriver& driver, Learner& learner, std::vector<Target>& buttons,
                      std::vector<Target>& parts) {
    Engine& e = session.engine();
    Vec2 screen = e.screen().size();
    auto anywhere = [&] {
        // Whole pixels, so that the script line printed by pixel names the very point that was
        // touched.
        return Vec2(std::floor(learner.real(0.0, screen.x)), std::floor(learner.real(0.0, screen.y)));
    };
    auto tapAt = [&](Vec2 p, const std::string& what) {
        driver.touch(p);
        driver.release();
        return "touch " + pixel(p) + "  # tap " + what + "\n  release";
    };

    double roll = learner.real(0.0, 1.0);
    if (roll < 0.50) {  // a tap on something the learner sees
        collectTargets(e, buttons, parts);
        double which = learner.real(0.0, 1.0);
        // With both kinds on the screen, buttons get 85% of these taps; with only one kind, it
        // gets them all.
        if (!buttons.empty() && (which < 0.85 || parts.empty())) {
            double total = 0;
            for (const Target& b : buttons) total += b.weight;
            // Weighted pick by walking the list. With weights 4, 1 and 0.3 and a draw of 4.5, the
            // first is passed and leaves 0.5, which falls within the second. The loop stops at the
            // last index, so rounding cannot carry it past the end.
            double at = learner.real(0.0, total);
            size_t index = 0;
            while (index + 1 < buttons.size() && at >= buttons[index].weight) at -= buttons[index++].weight;
            const Target& t = buttons[index];
            // Stays a tenth of the width and height away from the edges, apart from the rounding
            // down.
            Vec2 p(std::floor(t.rect.x + learner.real(0.1, 0.9) * t.rect.width),
                   std::floor(t.rect.y + learner.real(0.1, 0.9) * t.rect.height));
            return tapAt(p, t.name);
        }
        if (!parts.empty()) {
            // Both ends of between are included, hence the size less one.
            const Target& t = parts[static_cast<size_t>(learner.between(0, static_cast<long>(parts.size()) - 1))];
            return tapAt(t.point, t.name);
        }
        return tapAt(anywhere(), "the screen");
    }
    if (roll < 0.55) return tapAt(anywhere(), "the screen");
    if (roll < 0.70) {  // a swipe: random direction and length, over some frames
        Vec2 start = anywhere();
        double angle = learner.real(0.0, 6.283185307179586);
        double length = learner.real(5.0, 700.0);
        long frames = learner.between(1, 40);
        // The step for one frame is rounded to whole pixels, so the path may differ from the drawn
        // length. At angle 0, 100 pixels over 40 frames give 2.5, rounded to 3, or 120 in all; 10
        // pixels over 40 frames round to no movement.
        Vec2 step(std::round(std::cos(angle) * length / frames), std::round(std::sin(angle) * length / frames));
        driver.touch(start);
        driver.drag(step, frames);
        driver.release();
        return "touch " + pixel(start) + "\n  drag " + pixel(step) + " " + std::to_string(frames) + "\n  release";
    }
    if (roll < 0.74) {  // a finger resting on the screen
        Vec2 start = anywhere();
        long frames = learner.between(1, 60);
        driver.touch(start);
        driver.drag(Vec2(0.0f), frames);
        driver.release();
        return "touch " + pixel(start) + "\n  drag 0 0 " + std::to_string(frames) + "\n  release";
    }
    if (roll < 0.75) {  // the back key, held
        long frames = learner.between(1, 8);
        driver.back(frames);
        return "back " + std::to_string(frames);
    }
    // A pause, now and then a long one, so routines and animations complete.
    long frames = learner.chance(0.05) ? learner.between(120, 400) : learner.between(1, 40);
    driver.frames(frames);
    return "frames " + std::to_string(frames);
}

}  // namespace survexa::soak
