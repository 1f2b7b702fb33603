// The height probe: one report per release, the cut-short report, and the screen scale the
// field computes for a screen.
#include "FieldTestKit.h"
#include "game/field/HeightCalibrate.h"
#include "game/field/MiniGameController.h"

namespace qv::test {
namespace {

class ProbeStand : public FieldStand {
protected:
    void SetUp() override {
        FieldStand::SetUp();
        Node* node = scene->CreateNode("Calibrate");
        node->SetPosition({0, 10, 0});
        auto* body = node->AddComponent<Rigidbody2D>();
        // Without gravity the probe hangs at y = 10 until a measurement starts.
        body->SetGravityScale(0);
        auto* box = node->AddComponent<BoxCollider2D>();
        box->SetSize({10.8f, 0.1f});
        box->SetIsTrigger(true);
        probe = node->AddComponent<HeightCalibrate>();
        // A measurement also starts by itself some frames later: the first test only waits for it,
        // while the next two cancel it so that their own Measure call is the only one.
        probe->Initialize(-7);
    }
    int Reports() const {
        int n = 0;
        // The height follows the name, so this tests for a prefix; HeardCount would need the exact
        // value.
        for (const auto& h : heard) n += h.rfind(GameField::RefreshHeight, 0) == 0;
        return n;
    }
    HeightCalibrate* probe = nullptr;
};

TEST_F(ProbeStand, AnEmptyFieldIsMeasuredAtTheGround) {
    EXPECT_TRUE(probe->m_Portrait) << "a screen-wide probe falls vertically";
    EXPECT_FLOAT_EQ(probe->m_Section, 7);
    ASSERT_TRUE(harness.StepUntil([&] { return Reports() > 0; }, 600));
    EXPECT_NEAR(probe->GetNode()->Position().y, 0, 0.3f) << "it stopped on the ground surface";
    EXPECT_FALSE(probe->Checking());
}

TEST_F(ProbeStand, OneReleaseGivesOneReportHoweverManyContacts) {
    probe->CancelInvoke();
    probe->Measure();
    ASSERT_TRUE(probe->Checking());
    // The first contact reports 1.5 and ends the measurement, so the 2.5 that follows must leave
    // no entry.
    probe->ShowHeight(1.5f);
    probe->ShowHeight(2.5f);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(HeardCount(GameField::RefreshHeight + ":" + std::to_string(1.5f)), 1);
}

TEST_F(ProbeStand, ARestartDuringAFallReportsTheCutShortPositionOnce) {
    probe->CancelInvoke();
    probe->Measure();
    Singleton<Facade>::Current().SendMessage(GameField::Restart);
    // The first Restart ended the fall, so this one finds nothing to cut short and adds no report.
    Singleton<Facade>::Current().SendMessage(GameField::Restart);
    EXPECT_EQ(HeardCount(GameField::RefreshHeight + ":" + std::to_string(HeightCalibrate::kCutShort)), 1);
    EXPECT_TRUE(probe->CanMeasure());
    Singleton<Facade>::Current().SendMessage(GameField::CoundDown_Start);
    EXPECT_FALSE(probe->CanMeasure()) << "the level countdown stops measuring";
}

struct Screen {
    int width, height;
    float scale;
};

class FieldScale : public ::testing::TestWithParam<Screen> {};

TEST_P(FieldScale, FollowsTheScreensShape) {
    const Screen& s = GetParam();
    // The half height of the view is 9.6 units, so 1080 x 1920 gives a half width of 9.6 / 1920 *
    // 1080 = 5.4.
    const float halfWidth = 9.6f / static_cast<float>(s.height) * static_cast<float>(s.width);
    EXPECT_NEAR(MiniGameController::ScaleFor(s.width, s.height, halfWidth), s.scale, 1e-5);
}

// The first row is 5.4 * 0.75 / 4.21875 = 0.96, and 540 x 960 gives the same because only the
// shape counts. The wider 1536 x 2048 screen uses the factor 0.55 instead, which gives about
// 0.939.
INSTANTIATE_TEST_SUITE_P(Table, FieldScale,
                         ::testing::Values(Screen{1080, 1920, 0.96f}, Screen{540, 960, 0.96f},
                                           Screen{1536, 2048, 7.2f * 0.55f / 4.21875f},
                                           Screen{1200, 1920, 6.0f * 0.75f / 4.21875f}));

}  // namespace
}  // namespace qv::test
