/*
 * Turns the state of a running engine into one JSON object whose keys keep the order in which they
 * are set here. takeSnapshot gathers timing, screen, selection and preferences, then walks the
 * current scene and the persistent one, where objectJson describes an object by the components it
 * carries. The log, sounds, links, bridge calls and animator triggers are taken, not just read, so
 * a snapshot changes what the next one will hold.
 */
#include "app/snapshot.h"

#include "field_practice/field_practice.h"
#include "navigation/main_singleton_controller.h"
#include "platform/animation.h"
#include "platform/bridge.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {
namespace {

using json = nlohmann::ordered_json;

json colorJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

json objectJson(Object& o) {
    json j;
    j["active"] = o.activeSelf();
    j["visible"] = o.visible();
    if (auto* text = o.get<Text>()) {
        j["text"] = text->text();
        j["color"] = colorJson(text->color);
    }
    // An object with both a Text and an Image reports the image's colour, since this assignment
    // replaces the one made above.
    if (auto* image = o.get<Image>()) {
        j["color"] = colorJson(image->color);
        j["picture"] = image->picture;
    }
    if (auto* button = o.get<Button>()) {
        j["normal"] = colorJson(button->colors.normalColor);
        j["highlighted"] = colorJson(button->colors.highlightedColor);
        j["tint"] = colorJson(button->tint());
        j["interactable"] = button->interactable;
    }
    // The key is absent without a renderer and null for a renderer with no material, so a reader
    // can tell the two apart.
    if (auto* renderer = o.get<MeshRenderer>())
        j["material"] = renderer->material ? json(renderer->material->name) : json(nullptr);
    const Vec3& p = o.transform.localPosition;
    j["position"] = json::array({p.x, p.y, p.z});
    const Quat& q = o.transform.localRotation;
    // The scalar part comes first: an unrotated object gives [1, 0, 0, 0].
    j["rotation"] = json::array({q.w, q.x, q.y, q.z});
    if (auto* camera = o.get<Camera>()) j["depth"] = camera->depth;
    if (auto* animator = o.get<Animator>()) {
        j["triggers"] = animator->takeTriggers();
        json bools = json::object();
        for (const auto& [name, value] : animator->bools()) bools[name] = value;
        j["bools"] = bools;
    }
    return j;
}

}  // namespace

json takeSnapshot(Engine& engine) {
    json s;
    s["frame"] = engine.time().frameCount;
    s["time"] = engine.time().time;
    s["scene"] = engine.scene() ? engine.scene()->name() : "";
    s["orientation"] = engine.screen().orientation() == Orientation::Portrait ? "portrait" : "landscape-left";
    s["screen"] = json::array({engine.screen().width(), engine.screen().height()});
    s["quit"] = engine.application().quitRequested();
    s["platform"] = engine.input().runsOnAndroid() ? "android" : "desktop";
    if (MainSingletonControllerTS* selection = MainSingletonControllerTS::MyInstance) {
        json flags = json::object();
        for (const ExerciseInfo& exercise : kExercises)
            flags[std::string(exercise.flag)] = selection->isSelected(exercise.exercise);
        s["selection"] = flags;
    } else {
        s["selection"] = nullptr;
    }
    s["selectionObjects"] = MainSingletonControllerTS::liveCount(engine);
    json prefs = json::object();
    // A stored value is an int or a string; a further type in the variant would make std::get
    // throw here, so it needs its own branch.
    for (const auto& [key, value] : engine.preferences().values()) {
        if (const int* i = std::get_if<int>(&value)) prefs[key] = *i;
        else prefs[key] = std::get<std::string>(value);
    }
    s["prefs"] = prefs;
    s["log"] = engine.log().takeRecent();
    s["sounds"] = engine.audio().takePlayed();
    s["links"] = engine.application().takeLinks();
    json intents = json::array();
    // Both inner pairs start with a string, so the JSON library builds an object with the keys
    // call and args, not nested arrays.
    for (const auto& call : engine.bridge().takeCalls()) intents.push_back({{"call", call.call}, {"args", call.args}});
    s["intents"] = intents;
    json objects = json::object();
    auto add = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            // The first object met under a name wins, and the current scene is added before the
            // persistent one. A later namesake never reaches objectJson, so its triggers are not
            // taken.
            if (!o.name().empty() && !o.destroyed() && !objects.contains(o.name())) objects[o.name()] = objectJson(o);
        });
    };
    add(engine.scene());
    add(&engine.persistentScene());
    s["objects"] = objects;
    // The colour of each of the scene's materials: faded parts (the crosshair) show in its alpha.
    json materials = json::object();
    // Materials follow the same rule as objects: unnamed ones are left out and the first of a name
    // is kept.
    if (const Scene* scene = engine.scene())
        for (const auto& m : scene->materials())
            if (!m->name.empty() && !materials.contains(m->name)) materials[m->name] = colorJson(m->color);
    s["materials"] = materials;
    // Field practice's site, instrument, field book and grade (nulls elsewhere).
    json field = FieldPracticeTS::snapshot();
    for (const char* key : {"site", "instrument", "fieldBook", "grade", "pack", "progress"})
        s[key] = std::move(field[key]);
    return s;
}

}  // namespace survexa
