// Entry and exit hits over several frames of one detector.
#include "detection/EntryExitHits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Detection::Components;

// The lists persist between Frame calls, so Filter is handed the last frame's entries along with
// the new hits and can tell which of them are gone.
struct Detector {
    std::vector<EntryDetectionHit2D> entries;
    std::vector<ExitDetectionHit2D> exits;
    std::vector<ECS::Entity> scratch;

    void Frame(const std::vector<DetectionHit2D>& hits) {
        Detection::EntryExitHits::Filter(hits, entries, exits, scratch);
    }
    // Keeps the order of the entries unsorted, so the tests also pin that entries follow the order
    // of the hits.
    std::vector<int> Entered() const {
        std::vector<int> out;
        for (const auto& e : entries)
            out.push_back(e.Data.Entity.Index);
        return out;
    }
    std::vector<int> Exited() const {
        std::vector<int> out;
        for (const auto& e : exits)
            out.push_back(e.Data.Entity.Index);
        return out;
    }
};

// A different detectorX gives the same entity a hit from another shape, which makes the two hits
// unequal although they name one plant.
DetectionHit2D HitOn(int index, float detectorX = 0.0f) {
    return DetectionHit2D{{index, 1}, {detectorX, 0}, {1, 1}};
}

TEST(EntryExitHitsTest, AStayingPlantIsEnteredEveryFrameAndExitsOnceWhenLeft) {
    Detector d;
    d.Frame({HitOn(1), HitOn(2)});
    EXPECT_EQ(d.Entered(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(d.Exited().empty());
    d.Frame({HitOn(2), HitOn(1, 3.0f)}); // 1 now seen by another shape: still hit
    EXPECT_EQ(d.Entered(), (std::vector<int>{2, 1}));
    EXPECT_TRUE(d.Exited().empty());
    d.Frame({HitOn(2)});
    EXPECT_EQ(d.Entered(), (std::vector<int>{2}));
    EXPECT_EQ(d.Exited(), (std::vector<int>{1}));
    d.Frame({HitOn(2)});
    EXPECT_TRUE(d.Exited().empty());
    d.Frame({});
    EXPECT_TRUE(d.Entered().empty());
    EXPECT_EQ(d.Exited(), (std::vector<int>{2}));
    // The exit keeps the hit as it was last seen.
    EXPECT_EQ(d.exits.front().Data, HitOn(2));
}

TEST(EntryExitHitsTest, ADuplicatedEntryExitsAsOftenAsItWasEntered) {
    Detector d;
    // Both hits on 4 become entries although they differ in detector position; the empty frame
    // then turns the two entries into two exits.
    d.Frame({HitOn(4, 0.0f), HitOn(4, 2.0f)});
    d.Frame({});
    EXPECT_EQ(d.Exited(), (std::vector<int>{4, 4}));
}

} // namespace
