/*
 * Steps a camera controller through simulated frames and checks where the camera ends up, how far
 * it zooms and which events were published. Requests are chained on the controller's setters, and
 * AllowMove decides whether they take effect while Run advances the frames. The events go through
 * static channels, so a separate listener component counts them and the tests read its counters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraController.h"
#include "draggame/DragTestSupport.h"

using namespace dressup;
using namespace dressup::test;
using MoveType = CameraController::CameraMovementType;

namespace {

// Counts the controller's four channels.
class CameraChannels : public Component {
public:
    int moveStarted = 0, moveFinished = 0, scaleStarted = 0, scaleFinished = 0;
    // Each Add has a matching Remove in OnDisable with the same object and method. The channels
    // are static, so a subscription left behind would still name this component after its test.
    void OnEnable() override {
        CameraController::OnMoveStarted.Add(this, &CameraChannels::MoveStarted);
        CameraController::OnMoveFinished.Add(this, &CameraChannels::MoveFinished);
        CameraController::OnScaleStarted.Add(this, &CameraChannels::ScaleStarted);
        CameraController::OnScaleFinished.Add(this, &CameraChannels::ScaleFinished);
    }
    void OnDisable() override {
        CameraController::OnMoveStarted.Remove(this, &CameraChannels::MoveStarted);
        CameraController::OnMoveFinished.Remove(this, &CameraChannels::MoveFinished);
        CameraController::OnScaleStarted.Remove(this, &CameraChannels::ScaleStarted);
        CameraController::OnScaleFinished.Remove(this, &CameraChannels::ScaleFinished);
    }
    int total() const { return moveStarted + moveFinished + scaleStarted + scaleFinished; }

private:
    void MoveStarted() { ++moveStarted; }
    void MoveFinished() { ++moveFinished; }
    void ScaleStarted() { ++scaleStarted; }
    void ScaleFinished() { ++scaleFinished; }
};

class CameraControllerTest : public DragTest {
protected:
    void SetUp() override {
        // The base setup comes first because camera and engine() are used right after it. The size
        // is set before the controller is added, since the controller takes it as targetScale on
        // creation.
        DragTest::SetUp();
        camera->orthographicSize = 5;
        controller = &camera->sceneObject().AddComponent<CameraController>();
        channels = &engine().CreateObject("Channels").AddComponent<CameraChannels>();
    }
    Vector3 CameraAt() const { return camera->transform().position(); }

    CameraController* controller = nullptr;
    CameraChannels* channels = nullptr;
};

TEST_F(CameraControllerTest, CreationTakesTheCameraAndItsSize) {
    EXPECT_EQ(CameraController::instance.Get(), controller);
    EXPECT_EQ(controller->curCamera.Get(), camera);
    EXPECT_FLOAT_EQ(controller->targetScale, 5);
    EXPECT_TRUE(Log::Contains("CameraController Awake"));
}

TEST_F(CameraControllerTest, NothingMovesOrZoomsWhileMoveIsNotAllowed) {
    controller->SetTarget(4.0f, 2.0f)->SetScale(2)->AllowMove(false);
    Run(120);
    EXPECT_EQ(CameraAt(), Vector3(0, 0, -10));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_EQ(channels->total(), 0);
}

TEST_F(CameraControllerTest, LerpCoversAFractionOfTheRestEachFrameAndFinishesWithinATenth) {
    const float dt = 1.0f / 50;
    controller->SetTarget(10.0f, 0.0f)->SetSpeedMove(1)->AllowMove(true);
    Run(1, dt);
    // Speed 1 x 1/50 s covers 1/50 of the 10 units in the first frame, which is 0.2.
    EXPECT_NEAR(CameraAt().x, 10.0f / 50, 1e-4f);
    EXPECT_EQ(channels->moveStarted, 1);
    // The rest after n frames is 10 x (49/50)^n; it first drops below 0.1 at frame 228.
    Run(226, dt);
    // 1 + 226 = 227 frames have run and the rest is about 0.102, so exactly one more frame must
    // end the move.
    EXPECT_EQ(channels->moveFinished, 0);
    EXPECT_TRUE(controller->IsCameraInMoveNow());
    Run(1, dt);
    EXPECT_EQ(channels->moveFinished, 1);
    EXPECT_FALSE(controller->IsCameraInMoveNow());
    EXPECT_LT(10 - CameraAt().x, 0.1f);
    EXPECT_EQ(channels->moveStarted, 1);
    EXPECT_FLOAT_EQ(CameraAt().z, -10);
}

TEST_F(CameraControllerTest, TowardsCoversSpeedUnitsPerSecond) {
    controller->SetTarget(Vector2{0, 10})->SetSpeedMove(2)->SetCameraMovementType(MoveType::towards)->AllowMove(true);
    Run(60);
    // 60 frames of 1/60 s at 2 units per second. The second run adds the same 2 units, which tells
    // this type from lerp, whose steps shrink with the rest.
    EXPECT_NEAR(CameraAt().y, 2, 1e-3f);
    Run(60);
    EXPECT_NEAR(CameraAt().y, 4, 1e-3f);
}

TEST_F(CameraControllerTest, ANewTargetDuringAMovePublishesNoSecondStart) {
    controller->SetTarget(5.0f, 0.0f)->SetSpeedMove(3)->AllowMove(true);
    Run(10);
    // The first move is still under way after 10 frames, so this redirects it: the two targets
    // share one start and one finish.
    controller->SetTarget(-5.0f, 1.0f);
    Run(300);
    EXPECT_EQ(channels->moveStarted, 1);
    EXPECT_EQ(channels->moveFinished, 1);
}

TEST_F(CameraControllerTest, FollowingWithAnOffsetKeepsCountingAsAMove) {
    SceneObject& target = engine().CreateObject("Target");
    target.transform().SetPosition({3, -1, 0});
    controller->SetFollow(&target.transform(), Vector2{0, 0.5f})->SetSpeedMove(5)->AllowMove(true);
    Run(300);
    EXPECT_NEAR(CameraAt().x, 3, 1e-3f);
    // The offset is added to the object's place: -1 + 0.5 = -0.5. The camera is practically there,
    // yet the move does not count as finished.
    EXPECT_NEAR(CameraAt().y, -0.5f, 1e-3f);
    EXPECT_TRUE(controller->IsCameraInMoveNow());
    EXPECT_EQ(channels->moveFinished, 0);

    // It goes after the object when it moves, and stays on its last place once told to stop.
    target.transform().SetPosition({-2, 0, 0});
    // No frame runs between the object's move and this call, so the -2 reached below is the place
    // the object has when following ends. From here it is an ordinary move that finishes within
    // 0.1, hence the wider tolerance.
    controller->StopFollow();
    EXPECT_FALSE(controller->needFollow);
    Run(300);
    EXPECT_NEAR(CameraAt().x, -2, 0.1f);
    EXPECT_EQ(channels->moveFinished, 1);
}

TEST_F(CameraControllerTest, AFollowedObjectThatIsGoneLeavesTheCameraWhereItIs) {
    SceneObject& target = engine().CreateObject("Target");
    target.transform().SetPosition({3, 0, 0});
    controller->SetFollow(&target.transform())->SetScale(2)->AllowMove(true);
    Run(5);
    Destroy(target);
    // One frame passes after Destroy before the reference values are taken. The size is compared
    // too, because a zoom to 2 was requested along with the follow.
    Run(1);
    const Vector3 at = CameraAt();
    const float size = camera->orthographicSize;
    Run(30);
    EXPECT_EQ(CameraAt(), at);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);
    EXPECT_TRUE(controller->IsCameraInMoveNow());
}

TEST_F(CameraControllerTest, ZoomPublishesOnlyBeyondATenth) {
    struct Case {
        float target;
        MoveType type;
        int started, finished;
    };
    const Case cases[] = {{5.05f, MoveType::lerp, 0, 0}, {3, MoveType::lerp, 1, 1}, {3, MoveType::towards, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The cases share one controller and one counter, so size, counts and the in-scale flag
        // are put back before each. A flag left set would make the next zoom look already started.
        camera->orthographicSize = 5;
        channels->scaleStarted = channels->scaleFinished = 0;
        controller->isInScaleNow = false;
        controller->SetScale(c.target)->SetSpeedScale(2)->SetCameraMovementType(c.type)->AllowMove(true);
        Run(600);
        EXPECT_EQ(channels->scaleStarted, c.started);
        EXPECT_EQ(channels->scaleFinished, c.finished);
        // For 5.05 the untouched size 5 also passes, being only 0.05 away; that case is decided by
        // the event counts.
        EXPECT_NEAR(camera->orthographicSize, c.target, 0.1f);
    }
}

TEST_F(CameraControllerTest, NamedTargetsThatDoNotExistAreReportedAndChangeNothing) {
    SceneObject& spot = engine().CreateObject("Spot");
    spot.transform().SetPosition({1, 2, 0});
    controller->SetTarget(std::string("Spot"));
    EXPECT_EQ(controller->posTarget, Vector2(1, 2));
    controller->SetTarget(std::string("Nowhere"));
    EXPECT_TRUE(Log::Contains("НЕ НАЙДЕНА ЦЕЛЬ: Nowhere"));
    EXPECT_EQ(controller->posTarget, Vector2(1, 2));
    controller->SetTarget(&spot.transform(), 0.5f);
    EXPECT_EQ(controller->posTarget, Vector2(1, 2.5f));

    controller->SetFollow(&spot.transform(), 1.0f);
    controller->SetFollow(std::string("Nowhere"));
    EXPECT_TRUE(Log::Contains("Не НАЙДЕНА ТОЧКА ЗА КОТОРОЙ СЛЕДИТЬ"));
    // After the failed lookup the flag and the followed object are still those of the previous
    // call, while the offset reads (0, 0).
    EXPECT_EQ(controller->deltaFollow, Vector2(0, 0));
    EXPECT_TRUE(controller->needFollow);
    EXPECT_EQ(controller->trFollowFarget.Get(), &spot.transform());
}

}  // namespace
