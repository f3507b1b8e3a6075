#pragma once
// Who hears that a learner went through an exercise to its end: one listener, set by whoever
// keeps the learner's progress, so that the exercises need not know of it.
#include <functional>

#include "navigation/exercises.h"

namespace survexa {

class Engine;

using ExerciseCompletedListener = std::function<void(Engine&, Exercise)>;
void setExerciseCompletedListener(ExerciseCompletedListener listener);
// Tells the listener, if there is one.
void exerciseCompleted(Engine& engine, Exercise exercise);

}  // namespace survexa
