// The circle a harvester drives with the stick held over, measured from its
// track, against the radius the designer notes give for the shipped data
// (assets/README.md): a rival drives the drawn turning radius, the user at full
// deflection four times it, the user's seat under the autopilot like a rival.
#include "HarvesterFixture.h"

#include "progress/GameContent.h"
#include "util/VectorExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace HarvesterTests {
namespace {

class TurningRadiusTest : public HarvesterFixture {
protected:
    void SetUp() override {
        HarvesterFixture::SetUp();
        content = Progress::GameContent::Load(TestSupport::AssetsDir());
        config->Controls = content->Config.Controls;
    }
    // The shipped speed and turning speed, as the designer notes measure them.
    void AdjustDesign(Harvesters::HarvesterDesign&) override {}

    // Drives one full circle with the course asked for a quarter turn ahead every
    // frame (the stick held hard over) and returns the circle's radius.
    static float DrivenRadius(Harvesters::HarvesterMachine& h, const std::function<void(int)>& frames) {
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        std::vector<glm::vec2> track;
        float turned = 0.0f;
        for (int i = 0; i < 6000 && turned < 360.0f; ++i) {
            const float before = h.CurrentDirection();
            h.TurnTo(before + 90.0f);
            frames(1);
            turned += Util::VectorExt::DeltaAngle(before, h.CurrentDirection());
            const glm::vec2 p(h.Position().x, h.Position().z);
            track.push_back(p);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_GE(turned, 360.0f) << "never came full circle";
        const glm::vec2 centre = (lo + hi) * 0.5f;
        float sum = 0.0f;
        for (const glm::vec2& p : track)
            sum += glm::length(p - centre);
        return sum / static_cast<float>(track.size());
    }

    std::unique_ptr<Progress::GameContent> content;
};

TEST_F(TurningRadiusTest, SteadyFullTurnDrivesTheDocumentedCircle) {
    struct Case {
        const char* name;
        bool user;
        bool autopilot;
        float radiusPerDrawnRadius; // as the designer notes give it
    };
    const Case cases[] = {
        {"rival", false, false, 1.0f},
        {"user at full deflection", true, false, 4.0f},
        {"user's seat under the autopilot", true, true, 1.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harvesters::HarvesterMachine& h = Spawn(c.user, {x, 0.0f, 0.0f}, 0.0f);
        x += 500.0f; // far apart: no two tracks meet
        h.GetSteerer()._turnsLikeRival = c.autopilot;
        Frames(1); // the entity and its tags arrive

        const float drawn = h.GetSteerer().m_MinTurnRadius;
        EXPECT_GE(drawn, config->Controls.MinTurnRadius);
        EXPECT_LE(drawn, config->Controls.MaxTurnRadius);
        const float driven = DrivenRadius(h, [this](int n) { Frames(n); });
        EXPECT_NEAR(driven, drawn * c.radiusPerDrawnRadius, drawn * c.radiusPerDrawnRadius * 0.05f);
        h.Stop();
    }
}

} // namespace
} // namespace HarvesterTests
