#pragma once
// The one exercise selection of the app. The first copy, created with the main menu at start,
// is kept across all scene loads; a copy created by a later visit of the menu removes itself
// at once, leaving the first copy and its flags untouched.
#include <array>
#include <optional>

#include "navigation/exercises.h"
#include "platform/behaviour.h"

namespace survexa {

class MainSingletonControllerTS : public Behaviour {
public:
    // The live selection object, or null before the first one is created.
    static MainSingletonControllerTS* MyInstance;

    ~MainSingletonControllerTS() override;

    // Assigns, in this order, StationOrientation, Observation, Resection, SettingOut, Tilt.
    void SetGame(bool SO, bool Obs, bool Resec, bool SettOut, bool Til);
    bool GetStationOrientation() const { return isSelected(Exercise::StationOrientation); }
    bool GetObservation() const { return isSelected(Exercise::Observation); }
    bool GetResection() const { return isSelected(Exercise::Resection); }
    bool GetSettingOut() const { return isSelected(Exercise::SettingOut); }
    bool GetTilt() const { return isSelected(Exercise::Tilt); }

    // Sets the flag of that exercise alone.
    void select(Exercise exercise);
    bool isSelected(Exercise exercise) const { return m_flags[indexOf(exercise)]; }
    // The first exercise whose flag is set, in the table's order; none when no flag is set.
    std::optional<Exercise> selected() const;
    int selectedCount() const;

    // Selection objects alive in the engine's scenes (for checks and snapshots).
    static int liveCount(Engine& engine);

protected:
    void onCreated() override;

private:
    std::array<bool, kExerciseCount> m_flags{};
};

// The exercise the live selection names, if there is a selection and it names one.
std::optional<Exercise> selectedExercise();

}  // namespace survexa
