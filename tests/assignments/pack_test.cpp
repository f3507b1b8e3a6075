// Reading packs and results files that a person or a program wrote: a good pack with its
// defaults, and each defect refused with one line that names the field.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assignments/pack.h"
#include "assignments/results.h"
#include "support/harness.h"

namespace survexa::assignments {
namespace {

// Feeds JSON text held in the code to the parsers and compares either the values that come out or
// the exact error text. One good pack is checked field by field, while the bad ones are pairs of
// text and expected line, run through parsePack by one parameterised test and through parseResults
// by another. Small builders wrap a broken task or record in a sound outer object, so that the
// row's own defect is the one reported. Files on disk come in for what text alone cannot show:
// size on disk, absence and a path that is not a file.
constexpr const char* kPack = R"({"version": 1, "title": "Week 3", "hints": false, "due": "2027-01-15",
  "tolerances": {"setOutMm": 30},
  "tasks": [{"task": "levelling", "site": 4021},
            {"task": "observation", "site": "learner", "errors": {"collimation": true}},
            {"task": "two-face", "site": 7}]})";

TEST(Pack, ReadsTasksSitesErrorsAndTolerancesWithTheirDefaults) {
    Result<Pack> r = parsePack(kPack);
    // Stops here on a failed parse and prints its line, because value() below needs a result that
    // succeeded.
    ASSERT_TRUE(r) << r.error();
    const Pack& p = r.value();
    EXPECT_EQ(p.title, "Week 3");
    EXPECT_FALSE(p.hints);
    EXPECT_EQ(p.due, "2027-01-15");
    ASSERT_EQ(p.tasks.size(), 3u);
    EXPECT_EQ(p.tasks[0].site, 4021u);
    // "learner" in place of a number parses to an empty optional; siteOf then works the site out
    // from the learner's name.
    EXPECT_FALSE(p.tasks[1].site.has_value());
    EXPECT_TRUE(p.tasks[1].errors.collimation);
    EXPECT_FALSE(p.tasks[1].errors.verticalIndex);
    EXPECT_TRUE(p.tasks[2].errors.verticalIndex);  // the two-face check's own default
    EXPECT_EQ(p.tolerances.setOutMm, 30.0);
    // The pack sets setOutMm alone, so the other tolerances must equal those of a default-built
    // struct. Comparing with the struct rather than a number keeps this true when a default
    // changes.
    EXPECT_EQ(p.tolerances.horizontalMm, survey::Tolerances{}.horizontalMm);
    EXPECT_EQ(p.hash.size(), 64u);
    // One site per learner: the same name gives the same site, another name another.
    EXPECT_EQ(siteOf(p.tasks[1], "Ann"), siteOf(p.tasks[1], "Ann"));
    // Pins this pair of names only. Sites are limited to 1 to kMaxSiteNumber, so two names
    // somewhere must share one.
    EXPECT_NE(siteOf(p.tasks[1], "Ann"), siteOf(p.tasks[1], "Ben"));
    EXPECT_GE(learnerSite("Ann"), 1u);
    EXPECT_LE(learnerSite("Ann"), survey::kMaxSiteNumber);
    // A site number given in the pack wins, whatever the learner is called.
    EXPECT_EQ(siteOf(p.tasks[0], "Ann"), 4021u);
}

// One row for either refusal suite: the input and the complete error expected for it. The error is
// compared whole, so any rewording of a message has to be repeated here.
struct Refusal {
    std::string text;
    std::string line;  // what the one line says
};

class PackRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(PackRefusals, SayWhichFieldInOneLine) {
    Result<Pack> r = parsePack(GetParam().text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), GetParam().line);
}

// Opens and closes depth lists, so nested(3) is "[[[]]]". The row that uses nested(40) also wraps
// it in an object, well past the limit of 32.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
const std::string kTask = R"({"task": "levelling", "site": 1})";
// An empty argument gives an empty list, which is how the row for 0 tasks is made.
std::string withTasks(const std::string& tasks) { return R"({"version": 1, "title": "T", "tasks": [)" + tasks + "]}"; }
// Starts from one task and adds count - 1 more, so a count of 0 would still give one. tasks(41) is
// one over the limit of 40.
std::string tasks(int count) {
    std::string list = kTask;
    for (int i = 1; i < count; ++i) list += ", " + kTask;
    return list;
}

// Several rows carry a second defect and so fix the order of the checks: the 200-byte title comes
// with an empty task list, yet the title is reported; the deep and the oversized texts have no
// version, yet depth and size are reported. Numbers fail in two ways: 1e400 does not fit a double
// and is "not JSON", while 18446744073709551615, the largest unsigned 64-bit value, parses and is
// out of range.
INSTANTIATE_TEST_SUITE_P(
    Defects, PackRefusals,
    ::testing::Values(
        Refusal{"{\"version\": 1,", "not JSON"}, Refusal{"[1, 2]", "not a JSON object"},
        Refusal{R"({"title": "T", "tasks": []})", "version: missing"},
        Refusal{R"({"version": 2, "title": "T", "tasks": []})", "version: 2 is not a pack version this app reads (1)"},
        Refusal{R"({"version": "1", "title": "T"})", "version: not a whole number"},
        Refusal{withTasks(R"({"task": "surveying", "site": 1})"), "tasks[0].task: unknown task \"surveying\""},
        Refusal{withTasks(kTask + R"(, {"task": "levelling", "site": 100000000})"),
                "tasks[1].site: out of range (1 to 99999999)"},
        Refusal{withTasks(R"({"task": "levelling", "site": 1e400})"), "not JSON"},
        Refusal{withTasks(R"({"task": "levelling", "site": 18446744073709551615})"),
                "tasks[0].site: out of range (1 to 99999999)"},
        Refusal{withTasks(R"({"task": "levelling", "site": 2.5})"), "tasks[0].site: not a whole number"},
        Refusal{withTasks(R"({"task": "levelling", "site": "everyone"})"),
                "tasks[0].site: a site number or \"learner\""},
        Refusal{withTasks(R"({"task": "levelling", "site": 1, "errors": {"collimation": 1}})"),
                "tasks[0].errors.collimation: not true or false"},
        Refusal{withTasks(R"({"task": "levelling", "site": 1, "errors": {"wobble": true}})"),
                "tasks[0].errors.wobble: not a field of tasks[0].errors"},
        Refusal{withTasks(""), "tasks: 1 to 40 tasks, not 0"},
        Refusal{withTasks(tasks(41)), "tasks: 1 to 40 tasks, not 41"},
        Refusal{
            R"({"version": 1, "title": "T", "tasks": [{"task": "levelling", "site": 1}], "tolerances": {"setOutMm": -1}})",
            "tolerances.setOutMm: out of range (0.1 to 1000)"},
        Refusal{
            R"({"version": 1, "title": "T", "tasks": [{"task": "levelling", "site": 1}], "tolerances": {"setOutMm": 1e300}})",
            "tolerances.setOutMm: out of range (0.1 to 1000)"},
        Refusal{R"({"version": 1, "title": "T", "tasks": [{"task": "levelling", "site": 1}], "due": "soon"})",
                "due: a date as YYYY-MM-DD, not \"soon\""},
        Refusal{R"({"version": 1, "title": "T", "tasks": [{"task": "levelling", "site": 1}], "teacher": "X"})",
                "teacher: not a field of the file"},
        Refusal{R"({"version": 1, "title": ")" + std::string(200, 'x') + R"(", "tasks": []})",
                "title: longer than 120 bytes"},
        Refusal{R"({"version": 1, "title": 7, "tasks": []})", "title: not a string"},
        Refusal{"{\"version\": 1, \"title\": \"\xC3\x28\"}", "not UTF-8 text"},
        Refusal{"{\"version\": 1, \"title\": \"\xED\xA0\x80\"}", "not UTF-8 text"},  // a surrogate
        Refusal{"{\"version\": 1, \"title\": \"\xC0\xAF\"}", "not UTF-8 text"},      // overlong
        Refusal{"{\"a\": " + nested(40) + "}", "nested deeper than 32"},
        Refusal{"{\"title\": \"" + std::string(70000, 'x') + "\"}", "larger than 65536 bytes"}));

// The JSON is properly closed, so size is the reason for the refusal and not a text cut short.
TEST(HostileFiles, AHugeFileIsRefusedBeforeItIsRead) {
    testing::TempDir dir;
    std::string path = dir.file("huge.json");
    {
        // The inner scope destroys the stream, which flushes and closes the file before it is read
        // back.
        std::ofstream out(path, std::ios::binary);
        out << "{\"version\": 1, \"learner\": \"";
        // A chunk is 1048576 bytes and a hundred of them make 104857600, over both the 8388608
        // allowed for results and the 65536 for a pack.
        std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 100; ++i) out << chunk;
        out << "\"}";
    }
    Result<Results> r = readResults(path);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "larger than 8388608 bytes");
    Result<Pack> p = readPack(path);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error(), "larger than 65536 bytes");
    EXPECT_EQ(readPack(dir.file("absent.json")).error(), "no such file");
    // The path is the temporary directory itself, which exists but is no file.
    EXPECT_EQ(readPack(dir.path()).error(), "not a regular file");
}

// A separate fixture, because rows are bound to a fixture by its name; sharing PackRefusals would
// send these texts to parsePack as well.
class ResultsRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ResultsRefusals, SayWhichFieldInOneLine) {
    Result<Results> r = parseResults(GetParam().text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), GetParam().line);
}

// The surrounding fields are valid and the argument goes in as it is, so it need not even be an
// object: withRecord("7") tests just that.
std::string withRecord(const std::string& record) {
    return R"({"version": 1, "pack": "ab", "learner": "Ann", "records": [)" + record + "]}";
}

// Each record is filled in up to the field under test, and the rest may be left out: the row with
// time -5 has no book, yet time is reported. 1e308 still fits a double, so unlike 1e400 in a pack
// it parses and is caught by the range check.
INSTANTIATE_TEST_SUITE_P(
    Defects, ResultsRefusals,
    ::testing::Values(
        Refusal{R"({"version": 1, "pack": "ab", "learner": "", "records": []})", "learner: empty"},
        Refusal{R"({"version": 1, "pack": "ab", "learner": ["Ann"], "records": []})", "learner: not a string"},
        Refusal{R"({"version": 1, "pack": "ab", "learner": "Ann", "records": {}})", "records: not a list"},
        Refusal{withRecord("7"), "records[0]: not an object"},
        Refusal{withRecord(R"({"index": 0, "task": "levelling", "site": 1, "time": -5, "hash": ""})"),
                "records[0].time: out of range (0 to 1e+07)"},
        Refusal{withRecord(R"({"index": 0, "task": "levelling", "site": 1, "time": 1, "hash": "", "book": {}})"),
                "records[0].book: not a list"},
        Refusal{withRecord(R"({"index": 0, "task": "levelling", "site": 1, "time": 1, "hash": "", "book": [],
                              "setup": {}, "result": [], "grade": {"passed": "yes"}})"),
                "records[0].grade.passed: not true or false"},
        Refusal{withRecord(R"({"index": 0, "task": "levelling", "site": 1, "time": 1, "hash": "", "book": [],
                              "setup": {}, "result": [], "grade": {"passed": true, "cause": "", "criteria": [
                              {"name": "tilt", "value": 1e308, "tolerance": 20, "unit": "arcsec", "passed": true, "cause": ""}]}})"),
                "records[0].grade.criteria[0].value: out of range (-1e+09 to 1e+09)"}));

}  // namespace
}  // namespace survexa::assignments
