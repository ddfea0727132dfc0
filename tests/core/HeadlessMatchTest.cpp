/*
 * Plays whole matches through HeadlessMatch on the fixture's loop, game manager and in-game flow,
 * and checks which Outcome ends each run. The cases cover the time limit, the end of the match,
 * the frame limit and a quit request, then the level lookup.
 */
#include "GameFlowFixture.h"

#include "core/HeadlessMatch.h"

namespace {

using namespace CoreTests;
using Core::GameState;
using Core::HeadlessMatch;

using HeadlessMatchTest = GameFlowFixture;

TEST_F(HeadlessMatchTest, StartsLikeThePlayButtonAndStopsAtTheDuration) {
    // A 30 s round cannot finish within the 3 s run, so the duration is what stops it.
    config->RoundTime = 30.0f;
    HeadlessMatch match(*loop, *gm, *flow.Ingame);
    EXPECT_EQ(match.Run("hills", 3.0), HeadlessMatch::Outcome::DurationReached);
    EXPECT_TRUE(match.Started());
    EXPECT_EQ(gm->CurrentState(), GameState::GamePlay);
    EXPECT_EQ(flow.Ingame->CurrentLevelId, "hills");
    EXPECT_EQ(Progress::GameData::TotalSessionsPlayed(), 1);
    // Play began after the button's delay and the preparation's half second.
    EXPECT_NEAR(gm->RoundTime(), 30.0f - (3.0f - 2.0f * static_cast<float>(HeadlessMatch::PlayButtonDelay)),
                0.05f);
}

TEST_F(HeadlessMatchTest, StopsWhenTheMatchIsOver) {
    config->RoundTime = 1.0f;
    HeadlessMatch match(*loop, *gm, *flow.Ingame);
    EXPECT_EQ(match.Run("meadow", 60.0), HeadlessMatch::Outcome::GameOver);
    EXPECT_LT(loop->Time().GameTime, 3.0);
    EXPECT_EQ(levelFinish.Result, "win");
}

TEST_F(HeadlessMatchTest, ShortRunsAndLimits) {
    HeadlessMatch match(*loop, *gm, *flow.Ingame);
    EXPECT_EQ(match.Run("meadow", 0.0, 10), HeadlessMatch::Outcome::FrameLimitReached);
    EXPECT_FALSE(match.Started()); // ten frames are shorter than the button's delay
    // Requested before Run, which gets no limit here, so the pending quit has to end it.
    loop->RequestQuit();
    EXPECT_EQ(match.Run("meadow", 0.0), HeadlessMatch::Outcome::QuitRequested);

    EXPECT_TRUE(HeadlessMatch::IsKnownLevel(levels, "hills"));
    EXPECT_FALSE(HeadlessMatch::IsKnownLevel(levels, "nowhere"));
    EXPECT_FALSE(HeadlessMatch::IsKnownLevel(levels, ""));
}

} // namespace
