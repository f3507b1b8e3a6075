// SHA-256 against the published test vectors, and the results chain: any edit, removal or
// reordering of a record, or a change of pack or learner, breaks the link where it happened.
#include <gtest/gtest.h>

#include <string>

#include "assignments/results.h"
#include "assignments/sha256.h"

namespace survexa::assignments {
namespace {

struct Vector {
    std::string message;
    const char* digest;
};

class Sha256Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256Vectors, MatchThePublishedDigest) {
    EXPECT_EQ(sha256Hex(GetParam().message), GetParam().digest);
    // Fed in uneven pieces, the digest is the same.
    Sha256 h;
    const std::string& m = GetParam().message;
    // The pieces are 1, 3, 7, 15, 31... bytes long, so their ends fall at odd places in the hash's
    // blocks. substr shortens the last one: a 56-byte message goes in as 1, 3, 7, 15 and 30. The
    // empty message makes no update at all.
    for (std::size_t i = 0, step = 1; i < m.size(); i += step, step = step * 2 + 1)
        h.update(std::string_view(m).substr(i, step));
    EXPECT_EQ(toHex(h.digest()), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    ::testing::Values(
        Vector{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Vector{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Vector{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
               "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Vector{"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrs"
               "tnopqrstu",
               "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // 55 and 56 bytes: the length just fits, or forces a second padding block.
        Vector{std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        Vector{std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        Vector{std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

// Apart from the index and the one figure, the content is fixed, so a test's results come out the
// same each time they are built.
TaskRecord record(int index, double value) {
    TaskRecord r;
    r.index = index;
    r.task = survey::Task::Observation;
    r.site = 42;
    r.time = 61.5;
    // The inner list of pairs becomes one JSON object in the array, which is how a case below
    // reaches the reading as book[0]["HAR"].
    r.book = nlohmann::json::array({{{"point", "P1"}, {"HAR", 12.5}}});
    r.setup = {{"IH", 1.5}};
    r.result = nlohmann::json::array();
    r.grade.task = r.task;
    r.grade.passed = true;
    r.grade.criteria.push_back({"horizontal", value, 10.2, "mm", true, ""});
    return r;
}

// The figures 1.0, 2.0 and 3.0 make the records differ, so a swap or a removal changes what stands
// at a place. They go through appendRecord in order, since it makes the chain.
Results threeRecords() {
    Results res;
    res.pack = sha256Hex("pack");
    res.learner = "Zoë";
    for (int i = 0; i < 3; ++i) appendRecord(res, record(i, 1.0 + i));
    return res;
}

TEST(ResultsChain, HoldsThroughTheFileAndBreaksWhereARecordWasTouched) {
    Results res = threeRecords();
    EXPECT_EQ(brokenLink(res), -1);
    // The links are checked again on what was read back, so the text must bring back the numbers
    // and the accented name unchanged.
    Result<Results> back = parseResults(toJson(res));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(brokenLink(back.value()), -1);
    EXPECT_EQ(back.value().learner, "Zoë");
    EXPECT_TRUE(sameGrade(back.value().records[2].grade, res.records[2].grade));

    // An edit changes the results in place without making the chain afresh. `broken` is the place,
    // counted from 0, of the first record whose link fails; -1 would mean a whole chain.
    struct Case {
        const char* what;
        void (*edit)(Results&);
        int broken;
    };
    // A removal shows at the place the next record moves into: with record 1 gone, the old record
    // 2 stands at 1 and fails there. The pack and the learner belong to no single record, and a
    // change of either shows at the first link, 0.
    const Case cases[] = {
        {"a grade's figure", [](Results& r) { r.records[1].grade.criteria[0].value = 0.5; }, 1},
        {"the verdict", [](Results& r) { r.records[2].grade.passed = false; }, 2},
        {"the book", [](Results& r) { r.records[0].book[0]["HAR"] = 12.6; }, 0},
        {"the time", [](Results& r) { r.records[2].time = 10.0; }, 2},
        {"a record removed", [](Results& r) { r.records.erase(r.records.begin() + 1); }, 1},
        {"the first removed", [](Results& r) { r.records.erase(r.records.begin()); }, 0},
        {"two swapped", [](Results& r) { std::swap(r.records[0], r.records[1]); }, 0},
        {"the learner", [](Results& r) { r.learner = "Zoe"; }, 0},
        {"the pack", [](Results& r) { r.pack = sha256Hex("other"); }, 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one edit does not carry over into the next.
        Results edited = threeRecords();
        c.edit(edited);
        EXPECT_EQ(brokenLink(edited), c.broken) << c.what;
    }
}

}  // namespace
}  // namespace survexa::assignments
