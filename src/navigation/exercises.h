#pragma once
// The trainer's exercises in one table: what the menu, the selection, the practical scene, the
// demo and the checks know of each. Code that treats every exercise alike loops over kExercises
// in its order, which is also the priority order of the selection's flags; code that needs one
// exercise's facts looks them up with exerciseInfo().
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace survexa {

enum class Exercise { StationOrientation, Observation, Resection, SettingOut, Tilt };

struct ExerciseInfo {
    Exercise exercise;
    std::string_view flag;             // the selection flag, as snapshots and reports name it
    std::string_view title;            // the exercise in a sentence: "Station orientation"
    std::string_view menuButton;       // the main menu's button that launches it
    std::string_view menuCaption;      // that button's caption (empty: a behaviour writes it)
    std::string_view menuCaptionName;  // the caption's object name (empty: unnamed)
    std::string_view controller;       // the practical scene's controller object
    std::string_view heading;          // the heading of its introduction
    std::string_view mainButtonLabel;  // the main button's label when the exercise starts
};

// A new exercise is one more entry here (and one more enumerator, in the same place).
inline constexpr auto kExercises = std::to_array<ExerciseInfo>({
    {.exercise = Exercise::StationOrientation,
     .flag = "StationOrientation",
     .title = "Station orientation",
     .menuButton = "StationOrientationBtn",
     .menuCaption = "STATION ORIENTATION",
     .menuCaptionName = "",
     .controller = "StationOrientationController",
     .heading = "STATION ORIENTATION",
     .mainButtonLabel = "TS PANEL"},
    {.exercise = Exercise::Observation,
     .flag = "Observation",
     .title = "Observation",
     .menuButton = "ObservationBtn",
     .menuCaption = "OBSERVATION",
     .menuCaptionName = "",
     .controller = "ObservationController",
     .heading = "OBSERVATION",
     .mainButtonLabel = "MOVE PRISM"},
    {.exercise = Exercise::Resection,
     .flag = "Resection",
     .title = "Resection",
     .menuButton = "ResectionBtn",
     .menuCaption = "RESECTION",
     .menuCaptionName = "",
     .controller = "ResectionController",
     .heading = "RESECTION",
     .mainButtonLabel = "TS PANEL"},
    {.exercise = Exercise::SettingOut,
     .flag = "SettingOut",
     .title = "Setting out",
     .menuButton = "SettingOutBtn",
     .menuCaption = "",
     .menuCaptionName = "SOText",
     .controller = "SettingOutController",
     .heading = "SETTING OUT",
     .mainButtonLabel = "TS PANEL"},
    {.exercise = Exercise::Tilt,
     .flag = "Tilt",
     .title = "Tilt",
     .menuButton = "TiltBtn",
     .menuCaption = "TILT",
     .menuCaptionName = "",
     .controller = "TiltController",
     .heading = "TILT",
     .mainButtonLabel = "TS PANEL"},
});

inline constexpr std::size_t kExerciseCount = kExercises.size();

constexpr std::size_t indexOf(Exercise exercise) { return static_cast<std::size_t>(exercise); }
constexpr const ExerciseInfo& exerciseInfo(Exercise exercise) { return kExercises[indexOf(exercise)]; }

// Each entry sits at the index of its exercise, so that a look-up is an index.
static_assert([] {
    for (std::size_t i = 0; i < kExercises.size(); ++i)
        if (indexOf(kExercises[i].exercise) != i) return false;
    return true;
}());

// The row for an exercise in a behaviour's own per-exercise table, whose rows each name their
// exercise (`table` names the table in the error when a row is missing).
template <class Rows>
const auto& rowOf(const Rows& rows, Exercise exercise, const char* table) {
    for (const auto& row : rows)
        if (row.exercise == exercise) return row;
    throw std::logic_error(std::string(table) + ": no row for the exercise " +
                           std::string(exerciseInfo(exercise).flag));
}

}  // namespace survexa
