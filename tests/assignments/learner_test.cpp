// The learner under a pack: the name typed on the task list (the keyboard's edits held to what a
// results file takes), the results kept beside the preferences across a restart and a damaged
// kept file set aside, and a pack of more tasks than a page of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/script.h"
#include "assignments/results.h"
#include "field_practice/assignment.h"
#include "field_practice/field_practice.h"
#include "field_practice/kept_results.h"
#include "field_practice/learner_name.h"
#include "platform/log.h"
#include "support/field_steps.h"
#include "support/harness.h"

namespace survexa {
namespace {

using field::NameEntry;
using testing::App;
using testing::Json;
using testing::TempDir;

// The first task's site is drawn from the learner's name, so its expected text is worked out with
// learnerSite; the second stands on site 12 whoever plays.
constexpr const char* kPackText = R"({"version": 1, "title": "Week 4",
  "tasks": [{"task": "levelling", "site": "learner"}, {"task": "two-face", "site": 12}]})";

// A run of the app under the pack (or another) on the given preferences (the name in them, if any).
class PackRun : public testing::PackRun {
public:
    explicit PackRun(std::string prefs, const std::string& packText = kPackText)
        : testing::PackRun(std::move(prefs), packText) {}
};

std::string named(const TempDir& dir, const std::string& learner) { return testing::namedPreferences(dir, learner); }

// ---- the name as typed ----

struct Typing {
    // The case's label, which PrintTo shows when a test fails.
    const char* name;
    std::vector<TextEdit> edits;
    std::string text;     // the name after the edits
    std::string refusal;  // why the last edit was refused ("" when it was taken)
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const Typing& t, std::ostream* os) { *os << t.name; }

TextEdit typed(std::string text) { return {TextEditKind::Text, std::move(text)}; }
const TextEdit kErase{TextEditKind::Erase, {}};

class NameTyping : public ::testing::TestWithParam<Typing> {};

// The edits of a case go into one entry in order, and text and refusal are read after the last. A
// refused edit must leave the text exactly as it was, with no part of it taken.
TEST_P(NameTyping, TakesTextWholeOrRefusesItWhole) {
    NameEntry entry;
    for (const TextEdit& e : GetParam().edits) entry.apply(e);
    EXPECT_EQ(entry.text(), GetParam().text);
    EXPECT_EQ(entry.refusal(), GetParam().refusal);
}

// Lengths are in bytes, but an erase takes a character: two bytes for the e with diaeresis, four
// for U+1F600. In TooLong, 79 bytes and a two-byte letter would make 81, so the letter is refused
// and the 79 stay. The bytes c2 85 are well-formed UTF-8 for the control character U+0085, so that
// refusal is about control characters, while a lone c3 lacks its second byte and is refused as not
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Edits, NameTyping,
    ::testing::Values(
        Typing{"Accented", {typed("Zo\u00eb"), typed(" Ann")}, "Zo\u00eb Ann", ""},
        Typing{"EraseTakesAWholeCharacter", {typed("Zo\u00eb"), kErase, typed("e")}, "Zoe", ""},
        Typing{"EraseAFourByteCharacter", {typed("A\U0001F600"), kErase}, "A", ""},
        Typing{"EraseOnNothing", {kErase, kErase}, "", ""},
        Typing{
            "ControlCharacter", {typed("Ann"), typed("\x01")}, "Ann", "Refused: a name holds no control characters."},
        Typing{"NewLine", {typed("Ann\nBen")}, "", "Refused: a name holds no control characters."},
        Typing{"C1Control", {typed("Ann"), typed("\xc2\x85")}, "Ann", "Refused: a name holds no control characters."},
        Typing{"NotUtf8", {typed("Ann"), typed("\xff")}, "Ann", "Refused: the typed text is not UTF-8."},
        Typing{"CutCharacter", {typed("\xc3")}, "", "Refused: the typed text is not UTF-8."},
        Typing{"TooLong",
               {typed(std::string(79, 'a')), typed("\u00eb")},
               std::string(79, 'a'),
               "Refused: a name has at most 80 bytes."},
        Typing{"RefusalGoesWithTheNextEdit", {typed("Ann"), typed("\x01"), kErase}, "An", ""}));

TEST(LearnerName, IsTypedOnTheTaskListAndKeptOnlyInThePreferences) {
    TempDir dir;
    // Nothing has been written at this path, so the run starts without a name and has to ask for
    // one.
    std::string prefs = dir.file("preferences.json");
    PackRun run(prefs);
    Json s = run.step("frames 2");
    EXPECT_TRUE(s["objects"]["NamePanel"]["visible"]);
    EXPECT_TRUE(run.app->engine().input().textInputWanted()) << "a phone shows its keyboard";
    std::string error;
    // The tap fails because the name panel lies over the task list and receives it; the error text
    // tells this from a button that is missing.
    EXPECT_FALSE(run.app->run("tap PackTask1Btn", &error)) << "the tasks wait for the name";
    EXPECT_NE(error.find("another target takes the tap"), std::string::npos) << error;
    // Confirming an empty name leaves the panel open with a note, so the typing below still
    // reaches it.
    s = run.step("tap NameOkBtn");
    EXPECT_EQ(s["objects"]["NameNote"]["text"], "Type your name first.");
    // The erase turns the accented name into "Zo", the next text makes it "Zoe Ann", and the
    // control character is refused without touching that. The bar at the end of the shown text is
    // no part of the name, as the stored preference shows.
    s = run.step("type \"Zo\u00eb\"\ntap NameEraseBtn\ntype \"e Ann\"\ntype \"\x02\"");
    EXPECT_EQ(s["objects"]["NameText"]["text"], "Zoe Ann|");
    EXPECT_EQ(s["objects"]["NameNote"]["text"], "Refused: a name holds no control characters.");
    // The enter key confirms, as OK does.
    run.app->engine().input().submitText();
    s = run.step("frames 2");
    EXPECT_EQ(s["prefs"][field::kLearnerNameKey], "Zoe Ann");
    EXPECT_FALSE(s["objects"]["NamePanel"]["visible"]);
    EXPECT_FALSE(run.app->engine().input().textInputWanted());
    EXPECT_EQ(s["objects"]["PackTask1Text"]["text"],
              "1  LEVELLING   site " + std::to_string(assignments::learnerSite("Zoe Ann")));
    EXPECT_EQ(s["objects"]["PackTitle"]["text"], "Week 4\nZoe Ann");
    // Saved at once, and written nowhere else beside the preferences.
    EXPECT_EQ(Json::parse(testing::readFile(prefs))[field::kLearnerNameKey], "Zoe Ann");
    // No task has been done yet, so there is no record to keep, and the preferences must be the
    // sole file in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "preferences.json");
    // Text typed off the name page goes nowhere.
    s = run.step("type Ben\nframes 1");
    EXPECT_EQ(s["prefs"][field::kLearnerNameKey], "Zoe Ann");
}

TEST(LearnerName, TheTypeCommandWantsItsText) {
    // The first line is well formed and the second has no text. The script as a whole is refused,
    // and the error counts lines from 1.
    auto parsed = parseScript("type \"Ann Lee\"\ntype\n");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().line, 2);
    EXPECT_EQ(parsed.error().message, "usage: type TEXT");
}

// ---- results kept across a restart ----

TEST(KeptResults, ARestartWithTheSamePackAndNameLosesNothingUnexported) {
    TempDir dir;
    std::string prefs = named(dir, "Ann");
    // Declared outside the block because the path is worked out from the running assignment's pack
    // but is needed again after that run has ended.
    std::string kept;
    {
        // The block ends this run before the next one starts. A run still open would hold the lock
        // on the kept file, and the second could not take the results back.
        PackRun run(prefs);
        EXPECT_TRUE(run.level()["grade"]["passed"]);
        kept = field::keptResultsPath(prefs, *field::assignment().pack, "Ann");
        // Kept after the record, in the export's format; the program then ends without an export.
        Result<assignments::Results> r = assignments::readResults(kept);
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r.value().records.size(), 1u);
        EXPECT_EQ(r.value().learner, "Ann");
    }
    PackRun again(prefs);
    Json s = again.step("frames 2");
    EXPECT_EQ(s["pack"]["records"], 1);
    EXPECT_EQ(s["objects"]["PackTask1Text"]["text"],
              "1  LEVELLING   site " + std::to_string(assignments::learnerSite("Ann")) + "   PASSED");
    // The same task done again adds a second record and does not replace the first, hence the two
    // results in the export.
    again.level();
    s = again.step("tap TasksBtn\ntap ExportResultsBtn");
    std::string line = s["objects"]["ResultsText"]["text"];
    ASSERT_EQ(line.rfind("Saved 2 results to ", 0), 0u) << line;
    // A reference into `s`, so `s` must not be assigned again while it is in use. More green than
    // red marks success here; the notice about damaged results is tested the other way round.
    const Json& saved = s["objects"]["ResultsText"]["color"];
    EXPECT_GT(saved[1].get<double>(), saved[0].get<double>()) << "a saved export reads as done: " << saved;
    // 19 is the length of "Saved 2 results to ", checked just above; the rest of the line is the
    // path.
    Result<assignments::Results> exported = assignments::readResults(line.substr(19));
    ASSERT_TRUE(exported) << exported.error();
    EXPECT_EQ(exported.value().records.size(), 2u);
    EXPECT_EQ(assignments::brokenLink(exported.value()), -1) << "the chain runs on across the restart";
    // The kept file is compared as text with the export written out again, so the two must agree
    // to the byte.
    EXPECT_EQ(testing::readFile(kept), assignments::toJson(exported.value()));
}

TEST(KeptResults, ARunBesideAnotherOfThePackAndLearnerNeitherTakesThemBackNorWritesOverThem) {
    TempDir dir;
    std::string prefs = named(dir, "Ann");
    // Stays open to the end of the test and holds the lock on the kept file until the test lets it
    // go by hand.
    PackRun first(prefs);
    first.level();
    const std::string kept = field::keptResultsPath(prefs, *field::assignment().pack, "Ann");
    const std::string before = testing::readFile(kept);
    // A second run of the same pack and learner while the first is open.
    Log log;
    // A separate Assignment stands for the second run within this process, beside the one that
    // field::assignment() returns for the first. The lock must therefore refuse a second holder
    // even in the same process.
    field::Assignment second;
    second.pack = field::assignment().pack;
    field::resumeResults(prefs, "Ann", second, log);
    EXPECT_TRUE(second.results.records.empty());
    ASSERT_EQ(log.recent().size(), 1u);
    EXPECT_NE(log.recent()[0].find("are not taken back (the lock " + kept + ".lock is held by another run)"),
              std::string::npos)
        << log.recent()[0];
    EXPECT_NE(second.notice.find("open in another run"), std::string::npos) << second.notice;
    // Resuming took nothing back, so the pack and the learner are filled in by hand to give this
    // run the same identity as the first before it tries to write.
    second.results.pack = second.pack->hash;
    second.results.learner = "Ann";
    Status written = field::keepResults(prefs, second);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("held by another run"), std::string::npos) << written.error();
    // Once the first run has ended, the second still does not write over the file it never took back.
    field::assignment().keptLock = {};
    // The lock is free now, so the refusal has another reason: the file holds results this run
    // never took back, and writing would lose them. The error text tells the two refusals apart.
    written = field::keepResults(prefs, second);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("another run's kept results"), std::string::npos) << written.error();
    EXPECT_FALSE(second.keptLock.held()) << "a refused write lets the lock go";
    EXPECT_EQ(testing::readFile(kept), before);
    // A run started after the first takes them back.
    field::Assignment third;
    // This succeeds because the second run's refused write released the lock; had it kept it, the
    // third would be turned away as the second was.
    third.pack = second.pack;
    field::resumeResults(prefs, "Ann", third, log);
    EXPECT_EQ(third.results.records.size(), 1u);
    EXPECT_TRUE(third.keptLock.held());
}

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    std::string (*spoil)(const std::string& text);  // the kept file's text, spoilt
    const char* why;                                // what the warning says of it
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedKeptResults : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedKeptResults, AreRefusedInOneLineAndSetAsideAndTheLearnerStartsAfresh) {
    TempDir dir;
    std::string prefs = named(dir, "Ann");
    std::string kept;
    {
        // The run must end before its file is spoilt: the next run reads the kept results as it
        // starts, and needs the lock.
        PackRun run(prefs);
        run.level();
        kept = field::keptResultsPath(prefs, *field::assignment().pack, "Ann");
    }
    // Held in a variable because the file set aside is compared with it later.
    const std::string spoilt = GetParam().spoil(testing::readFile(kept));
    testing::writeFile(kept, spoilt);
    // Takes the first free name, so the new file has to become number 2, and the earlier one must
    // still hold its own text afterwards.
    testing::writeFile(kept + ".damaged-1", "an earlier one");
    PackRun again(prefs);
    Json s = again.step("frames 2");
    EXPECT_EQ(s["pack"]["records"], 0);
    // Counts the log lines about a refusal, since exactly one is wanted: none would hide the loss
    // from the learner, and two would break the promise of one line.
    int warnings = 0;
    for (const Json& l : s["log"])
        if (l.get<std::string>().find("are refused") != std::string::npos) {
            ++warnings;
            EXPECT_NE(l.get<std::string>().find(GetParam().why), std::string::npos) << l;
            EXPECT_NE(l.get<std::string>().find("set aside as " + kept + ".damaged-2"), std::string::npos) << l;
        }
    EXPECT_EQ(warnings, 1) << s["log"].dump();
    // The spoilt file is moved and not copied, which leaves the path free for the record made at
    // the end of this test.
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(testing::readFile(kept + ".damaged-2"), spoilt) << "kept aside whole";
    EXPECT_EQ(testing::readFile(kept + ".damaged-1"), "an earlier one");
    EXPECT_EQ(s["objects"]["ResultsText"]["text"],
              "Your kept results could not be read back; they were set aside and the results start afresh.");
    const Json& notice = s["objects"]["ResultsText"]["color"];
    EXPECT_GT(notice[0].get<double>(), notice[1].get<double>()) << "a notice reads as a warning: " << notice;
    // The next record starts a kept file afresh.
    again.level();
    Result<assignments::Results> r = assignments::readResults(kept);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r.value().records.size(), 1u);
}

// The cases reach different checks. Half the text does not parse. A changed verdict is still good
// JSON but no longer fits its link; the message counts records from 1, so records[0] is "record
// 1". A changed learner would break the chain too, as the chain's own tests show, yet the warning
// has to say that the results are another learner's.
INSTANTIATE_TEST_SUITE_P(Files, DamagedKeptResults,
                         ::testing::Values(Damage{"Cut", [](const std::string& t) { return t.substr(0, t.size() / 2); },
                                                  "not JSON"},
                                           Damage{"GradeEdited",
                                                  [](const std::string& t) {
                                                      Json j = Json::parse(t);
                                                      j["records"][0]["grade"]["passed"] = false;
                                                      return j.dump();
                                                  },
                                                  "record 1 does not match its chain"},
                                           Damage{"AnotherLearners",
                                                  [](const std::string& t) {
                                                      Json j = Json::parse(t);
                                                      j["learner"] = "Ben";
                                                      return j.dump();
                                                  },
                                                  "another learner's"}));

// ---- more tasks than a page ----

TEST(PackPages, EveryTaskOfALongPackIsReachable) {
    // Thirteen tasks at six to a page give pages of 6, 6 and 1, so the test meets a full page, a
    // middle one and a last one with a single row. Each site number equals the task's number,
    // which makes a wrong row easy to see.
    std::string tasks;
    for (int k = 1; k <= 13; ++k)
        tasks += std::string(k > 1 ? ", " : "") + R"({"task": "levelling", "site": )" + std::to_string(k) + "}";
    TempDir dir;
    PackRun run(named(dir, "Ann"), R"({"version": 1, "title": "Term", "tasks": [)" + tasks + "]}");
    Json s = run.step("frames 2");
    EXPECT_TRUE(s["objects"]["PackPager"]["visible"]);
    EXPECT_EQ(s["objects"]["PackPageText"]["text"], "PAGE 1 OF 3");
    EXPECT_FALSE(s["objects"]["PackPrevBtn"]["interactable"]);
    EXPECT_EQ(s["objects"]["PackTask6Text"]["text"], "6  LEVELLING   site 6");
    // Two taps reach page 3; the third falls on a button that is no longer interactable and must
    // leave the page where it is.
    s = run.step("tap PackNextBtn\ntap PackNextBtn\ntap PackNextBtn");
    EXPECT_EQ(s["objects"]["PackPageText"]["text"], "PAGE 3 OF 3");
    EXPECT_FALSE(s["objects"]["PackNextBtn"]["interactable"]);
    EXPECT_TRUE(s["objects"]["PackPrevBtn"]["interactable"]);
    // The row names are reused on each page: PackTask1 is the first row of the page shown, here
    // task 2 * 6 + 1 = 13. The rows without a task are hidden.
    EXPECT_EQ(s["objects"]["PackTask1Text"]["text"], "13  LEVELLING   site 13");
    EXPECT_FALSE(s["objects"]["PackTask2Btn"]["visible"]);
    s = run.step("tap PackTask1Btn");
    // The current task is counted from 0, so the thirteenth is 12, while the site keeps its own
    // number, 13.
    EXPECT_EQ(s["pack"]["current"], 12);
    EXPECT_EQ(s["site"]["number"], 13);
    // Back returns to the page that was left, page 3, so one step back gives page 2 and its first
    // row is task 7.
    s = run.step("tap BackBtn\ntap PackPrevBtn");
    EXPECT_EQ(s["objects"]["PackPageText"]["text"], "PAGE 2 OF 3");
    EXPECT_EQ(s["objects"]["PackTask1Text"]["text"], "7  LEVELLING   site 7");
    // A pack of one page shows no pager.
    PackRun short_(named(dir, "Ann"));
    // The default pack has two tasks, which fit on one page.
    EXPECT_FALSE(short_.step("frames 2")["objects"]["PackPager"]["visible"]);
}

}  // namespace
}  // namespace survexa
