// A row of the next-field panel counts up to its new amount: capped at what
// the field needs, after its delay, in steps of one or (when single steps
// would come faster than 0.04 s) of three, and always ending on the total.
#include "ui/MainMenu/PlantItemUI.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "progress/PlantData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using UI::MainMenu::PlantItemUI;

class PlantItemUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneObject& obj = scene.CreateObject("Row");
        row = &obj.AddComponent<PlantItemUI>();
        row->curCountText = &scene.CreateObject("Have", &obj).AddComponent<Engine::Text>();
        row->needCountText = &scene.CreateObject("Need", &obj).AddComponent<Engine::Text>();
        row->plantIcon = [this](const Progress::PlantData& kind) { shownIcon = kind.Id(); };
    }
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    PlantItemUI* row = nullptr;
    Progress::PlantData wheat{"wheat"};
    std::string shownIcon;
};

TEST_F(PlantItemUITest, InitShowsTheKindAndTheCountClampedToTheNeed) {
    struct Case {
        int Current, Needed;
        const char* Have;
    };
    for (const Case c : {Case{120, 400, "120"}, Case{900, 400, "400"}, Case{-5, 400, "0"}}) {
        row->Init(wheat, c.Current, c.Needed);
        EXPECT_EQ(row->curCountText->GetText(), c.Have);
        EXPECT_EQ(row->needCountText->GetText(), "/400");
    }
    EXPECT_EQ(shownIcon, "wheat");
}

TEST_F(PlantItemUITest, CountingUpEndsOnTheCappedTotalInStepsOfOneOrThree) {
    struct Case {
        const char* What;
        int Current, Amount, Needed;
        float CollectTime;
        int Final;
        int Step;
    };
    const Case cases[] = {
        // 30 plants times 5: 150, capped at the 100 needed, in threes (100 single steps in 0.95 s are too
        // fast).
        {"a multiplied harvest over the requirement", 0, 150, 100, 0.95f, 100, 3},
        {"a slow count in ones", 10, 20, 400, 0.95f, 30, 1},
        {"no time: the total at once", 10, 20, 400, 0.0f, 30, 0},
        {"already complete: nothing", 400, 50, 400, 0.95f, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        row->Init(wheat, c.Current, c.Needed);
        row->SetupPlantCount(c.Amount, c.Needed, c.CollectTime, 0.4f);
        EXPECT_EQ(row->FinalScore(), c.Final);
        std::set<int> steps;
        int shown = row->CurrentCount();
        // The delay first: nothing moves in its 0.4 s.
        for (int i = 0; i < 23; ++i)
            row->OnSystemUpdate(1.0f / 60.0f);
        if (c.Step > 0) {
            EXPECT_EQ(row->CurrentCount(), c.Current);
        }
        for (int i = 0; i < 120 && row->Counting(); ++i) {
            row->OnSystemUpdate(1.0f / 60.0f);
            if (row->CurrentCount() != shown) steps.insert(row->CurrentCount() - shown);
            shown = row->CurrentCount();
        }
        EXPECT_FALSE(row->Counting());
        EXPECT_EQ(row->CurrentCount(), c.Final);
        EXPECT_EQ(row->curCountText->GetText(), std::to_string(c.Final));
        // The biggest change seen in a frame is one step (the last may be shorter, to land on the total).
        if (c.Step > 0) {
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(*steps.rbegin(), c.Step);
        }
    }
}

} // namespace
