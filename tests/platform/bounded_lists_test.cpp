// The engine's queues and lists that a long session fills without a snapshot: they keep their
// order and stay bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fifo.h"
#include "platform/recent.h"

namespace survexa {
namespace {

TEST(Fifo, KeepsOrderThroughDrainsAndCompactionsAndStaysSmall) {
    Fifo<int> queue;
    std::vector<int> popped;
    int next = 0;
    // Two in, one out: the queue never drains, so it must compact instead of growing with the
    // number of pushes; then it drains.
    for (int round = 0; round < 5000; ++round) {
        queue.push_back(next++);
        queue.push_back(next++);
        popped.push_back(queue.front());
        queue.pop_front();
        if (round % 100 == 99)
            while (queue.size() > 3) {
                popped.push_back(queue.front());
                queue.pop_front();
            }
        ASSERT_LE(queue.size(), 200u);
    }
    while (!queue.empty()) {
        popped.push_back(queue.front());
        queue.pop_front();
    }
    ASSERT_EQ(popped.size(), static_cast<size_t>(next));
    for (int i = 0; i < next; ++i) ASSERT_EQ(popped[static_cast<size_t>(i)], i);
}

TEST(RecentLists, ASessionWithoutSnapshotsKeepsTheNewestEntriesOnly) {
    Engine engine;
    const int count = static_cast<int>(5 * kRecentKept + 17);
    AudioClip clip{"key"};
    for (int i = 0; i < count; ++i) {
        engine.log().info("line " + std::to_string(i));
        engine.audio().play(clip, 1.0f);
    }
    const auto& lines = engine.log().recent();
    ASSERT_GE(lines.size(), kRecentKept);
    ASSERT_LE(lines.size(), 2 * kRecentKept);
    EXPECT_EQ(lines.back(), "line " + std::to_string(count - 1));
    // What is kept is the newest run, in order, without gaps.
    int first = count - static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], "line " + std::to_string(first + static_cast<int>(i)));
    EXPECT_LE(engine.audio().played().size(), 2 * kRecentKept);
    // A snapshot still takes everything kept and leaves the list empty.
    const size_t kept = lines.size();
    EXPECT_EQ(engine.log().takeRecent().size(), kept);
    EXPECT_TRUE(engine.log().recent().empty());
}

}  // namespace
}  // namespace survexa
