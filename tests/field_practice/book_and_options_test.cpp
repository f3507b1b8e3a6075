// The field book's export beside the preferences, and the command line's --site and --task.
#include <gtest/gtest.h>

#include <filesystem>

#include "field_practice/field_practice.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::App;
using testing::Json;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;

// Drives field practice in-process, through tap scripts given to App::state, and as a separate
// program with command-line options, then checks the JSON snapshots and the files in a temporary
// directory. The in-process tests set the site in fieldPracticeLaunch() before the script taps
// into field practice, so the run starts on a known number. Later state calls on the same App
// carry on from where the earlier script stopped.
TEST(FieldBook, ExportsCsvAndJsonBesideThePreferences) {
    TempDir dir;
    App app(dir.file("preferences.json"));
    fieldPracticeLaunch().site = 7;
    Json s = app.state(
        "tap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\ntap TwoFaceTaskBtn\n"
        "tap AimKey\ntap AtrKey\ntap RecKey\ntap MeasKey\ntap RecKey\ntap BookKey\ntap ExportBtn");
    ASSERT_FALSE(s.contains("error")) << s.dump();
    EXPECT_TRUE(s["objects"]["BookPage"]["visible"]);
    std::string csv = readFile(dir.file("fieldbook.csv"));
    ASSERT_FALSE(csv.empty());
    // A record without MEAS books no distance; the second one has it.
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "point,face,HAR,ZA,SD,IH,TH,time");
    // The leading newline ties the match to the start of a row, so the header line cannot satisfy
    // it.
    EXPECT_NE(csv.find("\nT1,FL,"), std::string::npos);
    Json book = Json::parse(readFile(dir.file("fieldbook.json")));
    ASSERT_EQ(book.size(), 2u);
    EXPECT_TRUE(book[0]["SD"].is_null());
    EXPECT_GT(book[1]["SD"].get<double>(), 10.0);
    EXPECT_EQ(book, s["fieldBook"]);
    EXPECT_EQ(s["objects"]["ExportText"]["text"], "Saved 2 records to " + dir.file("fieldbook.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("fieldbook.csv.tmp")));
}

TEST(FieldBook, AnExportThatCannotBeWrittenSaysWhyInOneLine) {
    // On Linux no directory can be created under /proc/self, even by root, so the export fails
    // whatever rights the test runs with.
    App app("/proc/self/survexa-none/preferences.json");
    fieldPracticeLaunch().site = 7;
    Json s = app.state(
        "tap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\ntap TwoFaceTaskBtn\ntap BookKey\ntap ExportBtn");
    ASSERT_FALSE(s.contains("error")) << s.dump();
    std::string text = s["objects"]["ExportText"]["text"];
    // rfind from position 0 tests for a prefix only: it gives 0 on a match and npos otherwise.
    EXPECT_EQ(text.rfind("Export failed: ", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(FieldSiteNumber, TypedOnTheKeypad) {
    TempDir dir;
    App app(dir.file("preferences.json"));
    fieldPracticeLaunch().site = 5;
    // The digits build 1, 10, 104, 1047; the delete key then drops the 7, leaving 104 for OK to
    // take.
    Json s = app.state(
        "tap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\ntap SiteEntryBtn\ntap SiteKey1\n"
        "tap SiteKey0\ntap SiteKey4\ntap SiteKey7\ntap SiteDeleteKey\ntap SiteOkKey");
    ASSERT_FALSE(s.contains("error")) << s.dump();
    EXPECT_EQ(s["objects"]["SiteText"]["text"], "SITE 104");
    EXPECT_FALSE(s["objects"]["SiteKeypad"]["visible"]);
    EXPECT_EQ(s["prefs"]["FieldPractice.Site"], 104);
    // Nothing typed: the keypad says what it takes and the site stays; a leading zero is ignored.
    s = app.state("tap SiteEntryBtn\ntap SiteKey0\ntap SiteOkKey");
    EXPECT_EQ(s["objects"]["SiteEntryText"]["text"], "TYPE 1 TO 99999999");
    EXPECT_TRUE(s["objects"]["SiteKeypad"]["visible"]);
    // Opening a task after cancelling shows that 104 is still in force, not the launch value 5.
    s = app.state("tap SiteCancelKey\ntap TwoFaceTaskBtn");
    EXPECT_EQ(s["site"]["number"], 104);
}

TEST(FieldOptions, SiteAndTaskOpenFieldPracticeAndBadValuesEndTheRun) {
    TempDir dir;
    auto run = runProgram({"--headless", "--prefs", dir.file("p.json"), "--site", "123", "--task", "two-face"},
                          "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Json s = run.snapshots().at(0);
    EXPECT_EQ(s["scene"], "FieldPracticeTS");
    EXPECT_EQ(s["site"]["number"], 123);
    EXPECT_EQ(s["site"]["task"], "two-face");
    EXPECT_TRUE(s["objects"]["TaskPage"]["visible"]);
    // 0 and 100000000 lie just outside the accepted 1 to 99999999. The first entry spells out the
    // vector type because the list's element type cannot be deduced from bare braces.
    for (auto bad : {std::vector<std::string>{"--site", "0"},
                     {"--site", "100000000"},
                     {"--site", "x"},
                     {"--task", "levelling2"}}) {
        std::vector<std::string> args{"--headless", "--prefs", dir.file("q.json")};
        args.insert(args.end(), bad.begin(), bad.end());
        auto r = runProgram(args, "dump\n");
        EXPECT_EQ(r.exitCode, 2) << bad[1];
        EXPECT_NE(r.err.find(bad[0]), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Bad options must end the run before preferences are written. All the cases share this
        // file name, so one left behind fails the later cases too.
        EXPECT_FALSE(std::filesystem::exists(dir.file("q.json")));
    }
    // Outside field practice the four keys are there, empty.
    auto menu = runProgram({"--headless", "--prefs", dir.file("m.json")}, "dump\n");
    Json m = menu.snapshots().at(0);
    for (const char* key : {"site", "instrument", "fieldBook", "grade"}) EXPECT_TRUE(m[key].is_null()) << key;
}

}  // namespace
}  // namespace survexa
