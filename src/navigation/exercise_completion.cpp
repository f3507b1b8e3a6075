/*
 * Keeps the listener in a function-local static, built on first use; setting another replaces it,
 * and an empty one silences it.
 */
#include "navigation/exercise_completion.h"

namespace survexa {

namespace {
ExerciseCompletedListener& listener() {
    static ExerciseCompletedListener l;
    return l;
}
}  // namespace

void setExerciseCompletedListener(ExerciseCompletedListener l) { listener() = std::move(l); }

void exerciseCompleted(Engine& engine, Exercise exercise) {
    if (listener()) listener()(engine, exercise);
}

}  // namespace survexa
