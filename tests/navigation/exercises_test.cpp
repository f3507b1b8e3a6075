// The exercise table and the selection: the table's order is the order of the selection's five
// flags, so that a launch by the table sets the flag its getter reads.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "navigation/exercises.h"
#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"

namespace survexa {

// Stays outside the unnamed namespace below, because googletest finds PrintTo by
// argument-dependent lookup, which doesn't look inside an unnamed namespace nested in survexa.
void PrintTo(const ExerciseInfo& info, std::ostream* out) { *out << info.flag; }

namespace {

// The getter of each flag, in the order of SetGame's parameters.
using Getter = bool (MainSingletonControllerTS::*)() const;
// The tests index this array with indexOf(), so entry i must read the flag that SetGame takes as
// parameter i.
constexpr std::array<Getter, 5> kGetters = {
    &MainSingletonControllerTS::GetStationOrientation, &MainSingletonControllerTS::GetObservation,
    &MainSingletonControllerTS::GetResection, &MainSingletonControllerTS::GetSettingOut,
    &MainSingletonControllerTS::GetTilt};

class SelectionOf : public ::testing::TestWithParam<ExerciseInfo> {
protected:
    // The scene callback fills in selection, so the pointer is valid only once loadSceneNow has
    // returned. The component is created in the scene, and the fixture merely borrows it.
    void SetUp() override {
        engine.registerScene(
            "S", [this](Scene& scene) { selection = &scene.create("Sel").add<MainSingletonControllerTS>(); });
        engine.loadSceneNow("S");
    }
    Engine engine;
    MainSingletonControllerTS* selection = nullptr;
};

TEST_P(SelectionOf, SelectingAnExerciseSetsItsFlagAlone) {
    const ExerciseInfo& info = GetParam();
    const size_t index = indexOf(info.exercise);
    // Starting with all five flags set makes select() clear the other four. From an empty
    // selection, a select() that only set its own flag would pass too.
    selection->SetGame(true, true, true, true, true);
    selection->select(info.exercise);
    for (size_t i = 0; i < kGetters.size(); ++i) EXPECT_EQ((selection->*kGetters[i])(), i == index) << i;
    EXPECT_EQ(selection->selected(), info.exercise);
    EXPECT_EQ(selection->selectedCount(), 1);

    // The other direction: one flag set by position must read back as the same exercise. For
    // Resection, index 2, this is SetGame(false, false, true, false, false).
    std::array<bool, 5> flags{};
    flags[index] = true;
    selection->SetGame(flags[0], flags[1], flags[2], flags[3], flags[4]);
    EXPECT_EQ(selection->selected(), info.exercise);
    EXPECT_TRUE(selection->isSelected(info.exercise));
}

INSTANTIATE_TEST_SUITE_P(Exercises, SelectionOf, ::testing::ValuesIn(kExercises),
                         [](const auto& info) { return std::string(info.param.flag); });

TEST(SelectionFlags, NoFlagSetSelectsNoneAndSeveralSelectTheFirstInTheTable) {
    Engine engine;
    MainSingletonControllerTS* selection = nullptr;
    engine.registerScene("S", [&](Scene& scene) { selection = &scene.create("Sel").add<MainSingletonControllerTS>(); });
    engine.loadSceneNow("S");
    EXPECT_EQ(selection->selected(), std::nullopt);
    EXPECT_EQ(selection->selectedCount(), 0);
    // Flags 2 and 4 are set, Resection and Tilt: selected() reports the earlier one, while
    // selectedCount() still tells that there are two.
    selection->SetGame(false, false, true, false, true);
    EXPECT_EQ(selection->selected(), Exercise::Resection);
    EXPECT_EQ(selection->selectedCount(), 2);
}

}  // namespace
}  // namespace survexa
