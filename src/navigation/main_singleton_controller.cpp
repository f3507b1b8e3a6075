/*
 * Carries the chosen exercise from one scene to the next. The first instance created registers
 * itself in MyInstance and is kept across loads; the menu writes its flags, and selectedExercise
 * reads them.
 */
#include "navigation/main_singleton_controller.h"

#include "platform/engine.h"

namespace survexa {

MainSingletonControllerTS* MainSingletonControllerTS::MyInstance = nullptr;

MainSingletonControllerTS::~MainSingletonControllerTS() {
    // A rejected duplicate is destroyed too, and it must not clear the pointer to the instance
    // that stays.
    if (MyInstance == this) MyInstance = nullptr;
}

void MainSingletonControllerTS::onCreated() {
    if (!MyInstance) {
        MyInstance = this;
        engine().keepAcrossLoads(object());
        return;
    }
    // A scene that brings its own copy loses that copy, so the flags already chosen survive.
    if (MyInstance != this) engine().destroy(object());
}

void MainSingletonControllerTS::SetGame(bool SO, bool Obs, bool Resec, bool SettOut, bool Til) {
    m_flags = {SO, Obs, Resec, SettOut, Til};
}

void MainSingletonControllerTS::select(Exercise exercise) {
    m_flags = {};
    m_flags[indexOf(exercise)] = true;
}

// The first set flag in table order wins: with Observation and Tilt both set this returns
// Observation, while selectedCount gives 2.
std::optional<Exercise> MainSingletonControllerTS::selected() const {
    for (const ExerciseInfo& info : kExercises)
        if (isSelected(info.exercise)) return info.exercise;
    return std::nullopt;
}

int MainSingletonControllerTS::selectedCount() const {
    int count = 0;
    for (bool flag : m_flags) count += flag ? 1 : 0;
    return count;
}

std::optional<Exercise> selectedExercise() {
    const MainSingletonControllerTS* selection = MainSingletonControllerTS::MyInstance;
    return selection ? selection->selected() : std::nullopt;
}

int MainSingletonControllerTS::liveCount(Engine& engine) {
    int count = 0;
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            // Objects already marked destroyed can still be visited, so they are left out of the
            // count.
            if (!o.destroyed() && o.get<MainSingletonControllerTS>()) ++count;
        });
    };
    gather(engine.scene());
    gather(&engine.persistentScene());
    return count;
}

}  // namespace survexa
