/*
 * Feeds pointer presses, moves and releases to the gesture recogniser and checks the directions
 * and clicks it reports. The fixture subscribes to its eight static channels and turns each call
 * into a text line in one shared list, so a test sees the events and their order together.
 * Directions are judged from the angle and length of the move while the pointer is held, clicks
 * from the distance between press and release. Since the time since the last click matters as
 * well, tests run idle frames between gestures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/UiTestSupport.h"
#include "ui/Swipe.h"

namespace dressup {
namespace {

using Quorvin::Swipe;
using Lines = std::vector<std::string>;

// Keeps x and y as whole pixels and drops z; rounding to the nearest keeps float noise such as
// 639.9999 from turning into 639.
std::string Px(Vector3 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// Every gesture channel as "Name" or "Name(x,y)" lines, through a camera of 100 pixels per unit.
class SwipeTest : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        SceneObject& camObj = engine().CreateObject("Main Camera");
        camObj.transform().SetPosition({0, 0, -10});
        // Half the visible height: 7.2 units at 100 pixels each make a screen height of 720.
        camObj.AddComponent<Camera>().orthographicSize = 3.6f;
        swipe = &engine().CreateObject("Swipe").AddComponent<Swipe>();
        // The order up, down, left, right is repeated in TearDown, where every token must go back
        // to the channel it came from.
        tokens = {Swipe::OnSwipeUp.Add([this] { lines.push_back("Up"); }),
                  Swipe::OnSwipeDown.Add([this] { lines.push_back("Down"); }),
                  Swipe::OnSwipeLeft.Add([this] { lines.push_back("Left"); }),
                  Swipe::OnSwipeRight.Add([this] { lines.push_back("Right"); })};
        posTokens = {Swipe::OnSwipeMouseDown.Add([this](Vector3 p) { lines.push_back("MouseDown" + Px(p)); }),
                     Swipe::OnSwipeMouseUP.Add([this](Vector3 p) { lines.push_back("MouseUP" + Px(p)); }),
                     Swipe::OnMouseClickUp.Add([this](Vector3 p) { lines.push_back("Click" + Px(p)); }),
                     Swipe::OnMouseDoubleClick.Add([this](Vector3 p) { lines.push_back("DoubleClick" + Px(p)); })};
        Run(30);  // past the double-click window of the start
    }
    void TearDown() override {
        // The channels are static while the callbacks capture this fixture, so all eight are
        // removed before the base tears down.
        Swipe::OnSwipeUp.Remove(tokens[0]);
        Swipe::OnSwipeDown.Remove(tokens[1]);
        Swipe::OnSwipeLeft.Remove(tokens[2]);
        Swipe::OnSwipeRight.Remove(tokens[3]);
        Swipe::OnSwipeMouseDown.Remove(posTokens[0]);
        Swipe::OnSwipeMouseUP.Remove(posTokens[1]);
        Swipe::OnMouseClickUp.Remove(posTokens[2]);
        Swipe::OnMouseDoubleClick.Remove(posTokens[3]);
        UiTest::TearDown();
    }
    // The direction lines only.
    Lines Directions() const {
        // Filters out the lines that carry a position, since each press adds a MouseDown line even
        // when no direction follows.
        Lines out;
        for (const auto& l : lines)
            if (l == "Up" || l == "Down" || l == "Left" || l == "Right") out.push_back(l);
        return out;
    }

    // Every gesture begins here unless a test says otherwise; moves are given relative to it.
    static constexpr Vector2 kStart{640, 360};
    Swipe* swipe = nullptr;
    Lines lines;
    std::vector<int> tokens, posTokens;
};

TEST_F(SwipeTest, DirectionTable) {
    // R and L are the rightward and leftward sensitivities in degrees, move is in pixels from the
    // press point.
    struct Case {
        float R, L;
        Vector2 move;
        const char* expected;  // "" for no direction
    };
    // The angle is that of dy / dx, so opposite moves share it and the sign of dx tells right from
    // left. For a rightward move, an angle inside R is Right and one of at least 90 - R is Up or
    // Down. With R 60, an angle of 54 meets both conditions and Right wins; with R 30, an angle of
    // 36 meets neither, so nothing is reported.
    const Case cases[] = {
        // Default sensitivities.
        {45, 45, {11, 0}, "Right"},
        {45, 45, {11, 11}, "Up"},        // 45 is not below R, and 45 >= 90 - R
        {45, 45, {11, -11}, "Down"},
        {45, 45, {-11, 0}, "Left"},
        {45, 45, {-11, 11}, "Up"},       // -45
        {45, 45, {-11, -11}, "Down"},    // 45
        {45, 45, {5, 20}, "Up"},         // about 76
        {45, 45, {-5, 20}, "Up"},        // about -76
        {45, 45, {5, -20}, "Down"},
        {45, 45, {-5, -20}, "Down"},
        {45, 45, {0, 20}, ""},           // dx exactly 0
        {45, 45, {0, -20}, ""},
        {45, 45, {-1, 100}, ""},         // about -89.4: below -89 and below -L
        {45, 45, {1, 100}, "Up"},
        {45, 45, {10, 0}, ""},           // not beyond 10 pixels
        {45, 45, {-10, 5}, ""},
        // Other sensitivities: R widens and narrows the rightward cone, L the leftward one.
        {60, 45, {11, 15}, "Right"},     // about 54, inside 60
        {30, 45, {11, 8}, ""},           // about 36: outside R, short of 90 - R
        {45, 30, {-11, 5}, "Left"},      // about -24
        {45, 30, {-11, 8}, ""},          // about -36: outside L, short of -(90 - L)
        {60, 45, {10, 11}, "Right"},     // steep but under R: the cross rule of the vertical band
        {10, 50, {-10, 11}, "Left"},     // about -48, >= -L
        {45, 50, {-10, -11}, "Left"},    // about 48, <= L
        {90, 45, {1, -100}, "Right"},    // -89.4 is not above -89, and >= -R
    };
    for (const Case& c : cases) {
        const std::string what = "R " + std::to_string(c.R) + " L " + std::to_string(c.L) + " move (" +
                                 std::to_string(c.move.x) + ", " + std::to_string(c.move.y) + ")";
        // Changed on the live component, so the recogniser has to read both values anew for each
        // gesture.
        swipe->rightAngleSens = c.R;
        swipe->leftAngleSens = c.L;
        lines.clear();
        Press(kStart);
        PointerTo(kStart + c.move);
        Run(1);
        const Lines first = Directions();
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(first.empty()) << what;
            EXPECT_TRUE(swipe->activeInput) << what << ": the gesture stays open";
        } else {
            EXPECT_EQ(first, Lines{c.expected}) << what;
            // Three times the distance would qualify for a direction again, so this shows that the
            // first report closes the gesture to further ones.
            MoveHeld(kStart + c.move * 3, 3);  // further along the same press
            EXPECT_EQ(Directions(), first) << what << ": at most one direction per press";
        }
        Release();
        // A third of a second, longer than the 0.3 s window, so that cases do not pair up as
        // double clicks.
        Run(20);
    }
}

TEST_F(SwipeTest, ReleasesNearThePressAreClicksAndQuickOnesDoubleClicks) {
    Press(kStart);
    // 5 pixels are too short for a swipe and near enough for a click. The click reports the
    // release point, not the press point.
    PointerTo({645, 360});  // 0.05 world units away
    Release();
    EXPECT_EQ(lines, (Lines{"MouseDown(640,360)", "MouseUP(645,360)", "Click(645,360)"}));
    lines.clear();
    // 5 frames are about 0.08 s, so the second click falls inside the window and replaces the
    // plain Click line instead of adding to it.
    Run(5);
    Press(kStart);
    Release();
    EXPECT_EQ(lines, (Lines{"MouseDown(640,360)", "MouseUP(640,360)", "DoubleClick(640,360)"}))
        << "a second click within 0.3 s";
    lines.clear();
    // 10 frames are about 0.17 s, inside the window counted from the double click.
    Run(10);
    Press(kStart);
    Release();
    EXPECT_EQ(lines.back(), "DoubleClick(640,360)") << "the double click restarted the window";
    lines.clear();
    Run(20);
    Press(kStart);
    // With the 5 pixels accepted above, this places the click limit between 0.05 and 0.11 world
    // units.
    PointerTo({651, 360});  // 0.11 world units: not a click
    Release();
    EXPECT_EQ(lines, (Lines{"MouseDown(640,360)", "MouseUP(651,360)"}));
    lines.clear();
    Run(20);
    EXPECT_GT(swipe->_clickTimer, 0.3f) << "a release too far away does not reset the window";
    Press(kStart);
    Release();
    EXPECT_EQ(lines.back(), "Click(640,360)");
}

// The release is compared with the press point alone, so the 60 pixel detour does not matter: the
// swipe is reported on the way out and the click on release.
TEST_F(SwipeTest, ASwipeThatComesBackIsAlsoAClick) {
    Press(kStart);
    MoveHeld({700, 360}, 3);
    MoveHeld(kStart, 3);
    Release();
    EXPECT_EQ(lines, (Lines{"MouseDown(640,360)", "Right", "MouseUP(640,360)", "Click(640,360)"}));
    EXPECT_FALSE(swipe->activeInput);
}

TEST_F(SwipeTest, AngleHelpers) {
    EXPECT_NEAR(Swipe::GetAngle({0, 0, 0}, {1, 1, 0}), 45, 1e-4f);
    // Up and to the left gives -45, the same as down and to the right, so the angle alone does not
    // tell the two apart.
    EXPECT_NEAR(Swipe::GetAngle({2, 2, 0}, {1, 3, 0}), -45, 1e-4f);
    // A vertical line has no horizontal part to divide by and still gives a definite 90 or -90,
    // with the sign taken from the vertical direction.
    EXPECT_NEAR(Swipe::GetAngle({0, 0, 0}, {0, 5, 0}), 90, 1e-4f);
    EXPECT_NEAR(Swipe::GetAngle({0, 0, 0}, {0, -5, 0}), -90, 1e-4f);
    EXPECT_NEAR(Swipe::RadToDegree(3.1415927f), 180, 1e-4f);
}

}  // namespace
}  // namespace dressup
