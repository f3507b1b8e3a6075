// A class under one pack: two learners play it headless, export their results, and the
// teacher's `--grade` prints the table and writes the CSV; edited, cut and mismatched results are
// flagged each on its own row. And the progress page by skill, before and after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "assignments/results.h"
#include "assignments/sha256.h"
#include "field_practice/assignment.h"
#include "field_practice/field_practice.h"
#include "support/field_steps.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::App;
using testing::Json;
using testing::TempDir;

constexpr const char* kPackText = R"({"version": 1, "title": "Week 3", "due": "2027-01-15",
  "tasks": [{"task": "levelling", "site": "learner"},
            {"task": "observation", "site": "learner"},
            {"task": "two-face", "site": "learner"}]})";

constexpr const char* kSightAndBook = "tap AimKey\ntap AtrKey\ntap MeasKey\ntap RecKey\n";
constexpr const char* kOrient = "tap AimKey\ntap AtrKey\ntap BsKey\n";

// One learner's run of the pack, in process, with the preferences in a folder of its own.
class Learner : public testing::PackRun {
public:
    Learner(const std::string& name, const TempDir& dir)
        : PackRun(testing::namedPreferences(dir, name, name), kPackText) {}

    Json observe(bool withInstrumentHeight) {
        step("tap TasksBtn\ntap PackTask2Btn");
        return step(std::string("tap StnKey\n") + (withInstrumentHeight ? "tap IhKey\n" : "") + "tap ThKey\n" +
                    kOrient + "tap NextKey\n" + kSightAndBook + "tap FaceKey\n" + kSightAndBook + "tap DoneKey");
    }
    Json twoFace() {
        step("tap TasksBtn\ntap PackTask3Btn");
        return step(std::string(kSightAndBook) + "tap FaceKey\n" + kSightAndBook + "tap DoneKey");
    }
    std::string exportResults() {
        Json s = step("tap ExportResultsBtn");
        std::string line = s["objects"]["ResultsText"]["text"];
        EXPECT_EQ(line.rfind("Saved 3 results to ", 0), 0u) << line;
        return line.substr(std::string("Saved 3 results to ").size());
    }
};

// The records again with their chain made afresh, as a forger with the program's source would.
assignments::Results rechained(assignments::Results r) {
    std::vector<assignments::TaskRecord> records = std::move(r.records);
    r.records.clear();
    for (auto& record : records) assignments::appendRecord(r, std::move(record));
    return r;
}

TEST(ClassResults, TwoLearnersAreGradedAgainAndEveryTamperingIsFlaggedOnItsRow) {
    TempDir dir;
    std::string packPath = dir.file("week3.json");
    testing::writeFile(packPath, kPackText);
    std::string ann, ben;
    {
        Learner a("Ann", dir);
        Json s = a.step("frames 2");
        ASSERT_TRUE(s["pack"].is_object()) << s.dump();
        EXPECT_EQ(s["pack"]["title"], "Week 3");
        ASSERT_EQ(s["pack"]["tasks"].size(), 3u);
        EXPECT_EQ(s["pack"]["tasks"][1]["task"], "observation");
        EXPECT_EQ(s["pack"]["tasks"][1]["site"], assignments::learnerSite("Ann"));
        EXPECT_TRUE(s["objects"]["PackPanel"]["visible"]);
        EXPECT_EQ(s["objects"]["PackTask2Text"]["text"],
                  "2  OBSERVATION   site " + std::to_string(assignments::learnerSite("Ann")));
        EXPECT_TRUE(a.level()["grade"]["passed"]);
        EXPECT_TRUE(a.observe(true)["grade"]["passed"]);
        EXPECT_TRUE(a.twoFace()["grade"]["passed"]);
        s = a.step("tap TasksBtn");
        EXPECT_EQ(s["objects"]["PackTask3Text"]["text"],
                  "3  TWO-FACE CHECK   site " + std::to_string(assignments::learnerSite("Ann")) + "   PASSED");
        ann = a.exportResults();
    }
    {
        Learner b("Ben", dir);
        EXPECT_TRUE(b.level()["grade"]["passed"]);
        Json s = b.observe(false);
        EXPECT_FALSE(s["grade"]["passed"]);
        EXPECT_TRUE(b.twoFace()["grade"]["passed"]);
        b.step("tap TasksBtn");
        ben = b.exportResults();
    }
    // The file holds the learner's name as typed, the pack's hash and one record a task.
    Result<assignments::Results> annResults = assignments::readResults(ann);
    ASSERT_TRUE(annResults) << annResults.error();
    EXPECT_EQ(annResults.value().learner, "Ann");
    EXPECT_EQ(annResults.value().pack, assignments::sha256Hex(kPackText));
    ASSERT_EQ(annResults.value().records.size(), 3u);
    EXPECT_FALSE(annResults.value().records[1].book.empty());

    // Tampered copies: a stored grade edited (its chain made afresh, so only the grading sees it),
    // a record deleted (Ben's failed observation), and results of another pack. The name stays:
    // another name would draw other sites, and every record would be flagged for that.
    std::string edited = dir.file("ann-edited.json"), cut = dir.file("ben-cut.json"),
                other = dir.file("ann-other.json");
    Json annJson = Json::parse(testing::readFile(ann));
    Result<assignments::Results> forged = assignments::parseResults(annJson.dump());
    ASSERT_TRUE(forged);
    forged.value().records[0].grade.criteria[0].value = 0.0;
    testing::writeFile(edited, assignments::toJson(rechained(forged.value())));
    Json benJson = Json::parse(testing::readFile(ben));
    benJson["records"].erase(benJson["records"].begin() + 1);
    testing::writeFile(cut, benJson.dump());
    Result<assignments::Results> moved = assignments::readResults(ann);
    moved.value().pack = assignments::sha256Hex("another pack");
    testing::writeFile(other, assignments::toJson(rechained(moved.value())));

    std::string csv = dir.file("grades.csv");
    testing::ProcessResult r = testing::runProgram({"--grade", packPath, ann, ben, edited, cut, other, "--out", csv});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out,
              "learner    1 levelling  2 observation  3 two-face  check\n"
              "Ann        pass         pass           pass        ok\n"
              "Ben        pass         fail           pass        ok\n"
              "Ann        pass         pass           pass        record 1: stored grade differs\n"
              "Ben        pass         -              pass        chain broken at record 2\n"
              "Ann        pass         pass           pass        results of another pack\n"
              "pass rate  100%         50%            100%\n"
              "CSV written to " +
                  csv + "\n");
    EXPECT_EQ(testing::readFile(csv),
              "learner,1 levelling,2 observation,3 two-face,check\n"
              "Ann,pass,pass,pass,ok\n"
              "Ben,pass,fail,pass,ok\n"
              "Ann,pass,pass,pass,record 1: stored grade differs\n"
              "Ben,pass,,pass,chain broken at record 2\n"
              "Ann,pass,pass,pass,results of another pack\n"
              "pass rate,100%,50%,100%,\n");
}

TEST(ClassResults, RefusedPacksAndResultsSayWhyInOneLine) {
    TempDir dir;
    std::string bad = dir.file("bad.json"), good = dir.file("good.json"), junk = dir.file("junk.json");
    testing::writeFile(bad, R"({"version": 1, "title": "T", "tasks": [{"task": "triangulation", "site": 1}]})");
    testing::writeFile(good, kPackText);
    testing::writeFile(junk, "{\"version\": 1, \"learner\": \"\xff\"}");
    testing::ProcessResult r = testing::runProgram({"--headless", "--pack", bad, "--prefs", dir.file("p.json")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "survexa: the pack " + bad + " is refused: tasks[0].task: unknown task \"triangulation\"\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.json")));  // nothing else changed
    r = testing::runProgram({"--grade", good, junk, "--out", dir.file("g.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("junk.json  -            -              -           unreadable: not UTF-8 text\n"),
              std::string::npos)
        << r.out;
    r = testing::runProgram({"--headless", "--learner", std::string("A\x01"), "--prefs", dir.file("p.json")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "survexa: --learner: the name is holds a control character\n");
}

TEST(Progress, BarsPerSkillFromTasksAndSuggestTheWeakestAndSurviveARestart) {
    TempDir dir;
    std::string prefs;
    {
        Learner b("Ben", dir);
        prefs = b.prefs;
        b.level();
        b.observe(false);  // fails: sighting, orientation and observation count a failure
        b.twoFace();       // passes: sighting and two faces count a success
        Json s = b.step("tap TasksBtn\ntap ProgressBtn");
        EXPECT_TRUE(s["objects"]["ProgressPage"]["visible"]);
        const Json expected = {{"levelling", 100},     {"sighting", 50},         {"orientation", 0}, {"observation", 0},
                               {"resection", nullptr}, {"setting-out", nullptr}, {"two-face", 100}};
        EXPECT_EQ(s["progress"]["skills"], expected);
        EXPECT_EQ(s["progress"]["next"], "resection");
        EXPECT_EQ(s["objects"]["sightingSkillText"]["text"], "SIGHTING (FOCUS, CROSSHAIR)   50%");
        EXPECT_EQ(s["objects"]["resectionSkillText"]["text"], "RESECTION   not tried");
        EXPECT_EQ(s["objects"]["NextText"]["text"], "Next: RESECTION \u2014 practise it in RESECTION");
        b.app->finish();
    }
    // After a restart the page shows the same, from the preferences alone; then the observation
    // exercise gone through to its end counts for sighting and observation, and the skip control
    // counts nothing.
    App again(prefs);
    Json s = again.state("tap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\nframes 2\ntap ProgressBtn");
    EXPECT_EQ(s["progress"]["skills"]["sighting"], 50);
    EXPECT_EQ(s["objects"]["sightingSkillText"]["text"], "SIGHTING (FOCUS, CROSSHAIR)   50%");
    EXPECT_EQ(s["prefs"]["Skills.sighting.Recent"], "01");
    s = again.state(
        "tap BackBtn\ntap BackBtn\nframes 2\ntap OnboardingBtn\nframes 40\ntap ObservationBtn\nframes 1\ntap "
        "InfoBtn\ntap InfoBtn\ntap InfoBtn");
    ASSERT_FALSE(s.contains("error")) << s.dump();
    EXPECT_EQ(s["prefs"]["Skills.sighting.Recent"], "011");
    EXPECT_EQ(s["prefs"]["Skills.observation.Recent"], "01");
    s = again.state("back\nframes 2\ntap OnboardingBtn\nframes 40\ntap ResectionBtn\nframes 1\ntap SkipBtn");
    ASSERT_FALSE(s.contains("error")) << s.dump();
    EXPECT_FALSE(s["prefs"].contains("Skills.resection.Recent"));
    s = again.state("back\nframes 2\ntap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\nframes 2\ntap ProgressBtn");
    EXPECT_EQ(s["progress"]["skills"]["sighting"], 67);
    EXPECT_EQ(s["progress"]["skills"]["observation"], 50);
    EXPECT_EQ(s["progress"]["next"], "resection");
    EXPECT_FALSE(s["prefs"].contains("Assignments.LearnerName") && s["pack"].is_object());
}

}  // namespace
}  // namespace survexa
