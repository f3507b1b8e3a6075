// Two runs of the app on one preferences file, and the file edited while they run: each save
// writes only what its run changed, onto the file as it is then, so the later finish choice and
// every value another run or the edit saved survive, whichever run quits first.
#include <gtest/gtest.h>

#include "platform/preferences.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::App;
using testing::TempDir;

struct Order {
    const char* name;
    bool firstChoosesLater;  // the first run chooses after the second
    bool firstQuitsFirst;
};

const Order kOrders[] = {
    {"SecondChoosesLaterFirstQuitsFirst", false, true},
    {"SecondChoosesLaterSecondQuitsFirst", false, false},
    {"FirstChoosesLaterFirstQuitsFirst", true, true},
    {"FirstChoosesLaterSecondQuitsFirst", true, false},
};

void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class TwoInstancesTest : public ::testing::TestWithParam<Order> {};

TEST_P(TwoInstancesTest, KeepTheLaterChoiceAndEveryOtherValue) {
    const Order& o = GetParam();
    TempDir dir;
    const std::string path = dir.file("preferences.json");
    testing::writeFile(path, R"({"PlatinumAL": "ACTIVE", "Unrelated": 7})");
    App first(path), second(path);
    const char* toFinish = "tap OnboardingBtn\ntap FinishesBtn\nframes 1\n";
    std::string error;
    ASSERT_TRUE(first.run(toFinish, &error)) << error;
    ASSERT_TRUE(second.run(toFinish, &error)) << error;
    // An edit of the file while both run.
    {
        Preferences editor;
        editor.load(path);
        editor.setInt("EditedMeanwhile", 1);
        ASSERT_TRUE(editor.save());
    }
    App& earlier = o.firstChoosesLater ? second : first;
    App& later = o.firstChoosesLater ? first : second;
    ASSERT_TRUE(earlier.run("tap GoldBtn\n", &error)) << error;
    ASSERT_TRUE(later.run("tap SilverBtn\n", &error)) << error;
    // Both go on and change more (the menu's second visit) before they quit.
    for (App* app : {&first, &second})
        ASSERT_TRUE(app->run("call FinishController backButtonClicked\nframes 30\n", &error)) << error;
    (o.firstQuitsFirst ? first : second).finish();
    (o.firstQuitsFirst ? second : first).finish();

    Preferences result;
    result.load(path);
    EXPECT_EQ(result.getString("SilverAL"), "ACTIVE") << "the later choice";
    EXPECT_EQ(result.getString("GoldAL"), "INACTIVE");
    EXPECT_EQ(result.getString("PlatinumAL"), "INACTIVE");
    EXPECT_EQ(result.getInt("Unrelated"), 7);
    EXPECT_EQ(result.getInt("EditedMeanwhile"), 1) << "the edit made while both ran";
    EXPECT_EQ(result.getInt("SECONDTIMEOPENING", 1), 0) << "what both changed after choosing";
    testing::tableRow("Two runs on one file",
                      std::string("the ") + (o.firstChoosesLater ? "first" : "second") +
                          " run chooses Silver after the " + (o.firstChoosesLater ? "second" : "first") +
                          " chose Gold; the file is edited meanwhile; the " + (o.firstQuitsFirst ? "first" : "second") +
                          " run quits first",
                      "Silver stays chosen; the edit, the values both runs changed afterwards and an unrelated value "
                      "are all kept");
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoInstancesTest, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
