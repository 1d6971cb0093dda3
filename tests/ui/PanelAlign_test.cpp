/*
 * Runs sliding interface panels frame by frame and checks where they rest, how fast they glide,
 * what they announce, and how they treat sprite order, zoom and scroll views. The fixture builds a
 * camera and a parent object, and records the two static announcement channels in vectors that the
 * tests compare. A typical test makes a panel, runs a frame so that it takes its starting place,
 * shows or hides it, and runs on until it arrives. Show and hide calls change the state at once,
 * while movement and arrival need frames, so the places of the Run calls matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/LayerElement.h"
#include "platform/core/Log.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/PanelAlign.h"

namespace dressup {
namespace {

using Type = PanelAlign::PanelType;
using PState = PanelAlign::PanelState;

// Length of one test frame in seconds. A glide covers this times the state's factor of the
// remaining distance, for example 3 / 60 = 0.05 per frame.
constexpr float kDt = 1.0f / 60.0f;

// A 1000 x 600 screen seen by a camera of 100 pixels per unit centred on the origin.
class PanelTest : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(1000, 600);
        SceneObject& camObj = engine().CreateObject("Main Camera");
        // Standing at z -10 puts the panels' plane, z 0, at depth 10, the depth WorldOf passes to
        // the camera.
        camObj.transform().SetPosition({0, 0, -10});
        camera = &camObj.AddComponent<Camera>();
        // This is half the visible height: 6 units over 600 pixels give 100 pixels per unit, and
        // pixel (500, 300) is the world origin.
        camera->orthographicSize = 3;
        ui = &engine().CreateObject("UI").transform();
        shownToken = PanelAlign::OnShownPanel.Add([this](PanelAlign* p) {
            // The state is read inside the callback, so ":shownNow" proves that the panel switches
            // state before it announces its arrival.
            shown.push_back(p->name() + (p->currentPanelState == PState::shownNow ? ":shownNow" : ":?"));
            // Measured at the moment of the announcement, because the panel keeps gliding
            // afterwards and a later reading would be smaller.
            distanceWhenShown = Vector2::Distance(Vector2(p->transform().position()), Vector2(p->targetPos->position()));
        });
        startToken = PanelAlign::OnStartShowPanel.Add([this](PanelAlign* p) { started.push_back(p->name()); });
    }
    void TearDown() override {
        // The channels are static and the callbacks capture this fixture, so both must be removed
        // before the fixture goes away, or the next test's panels would call into a dead object.
        PanelAlign::OnShownPanel.Remove(shownToken);
        PanelAlign::OnStartShowPanel.Remove(startToken);
        UiTest::TearDown();
    }

    // A panel with one sprite (order `order`) on a child; the panel component comes last, as the
    // scene loader makes it after the whole tree.
    PanelAlign& MakePanel(const std::string& name, Type type, PState state, float stepShow = 0.1f,
                          float stepHide = 0.1f, Transform* parent = nullptr, int order = 5) {
        SceneObject& o = engine().CreateObject(name, parent ? parent : ui);
        SceneObject& frame = engine().CreateObject(name + "_Frame", &o.transform());
        frame.AddComponent<SpriteRenderer>().sortingOrder = order;
        PanelAlign& p = o.AddComponent<PanelAlign>();
        // Per-scene values arrive before creation in a scene; here the fields are set after, so
        // creation's step is repeated.
        p.currentPanelType = type;
        p.currentPanelState = state;
        p.deltaStepShow = stepShow;
        p.deltaStepHide = stepHide;
        p.deltaStep = stepShow;
        return p;
    }
    Vector2 ScreenOf(const Transform& t) const { return Vector2(camera->WorldToScreenPoint(t.position())); }
    // Inverse of ScreenOf for points in the plane z 0; it holds only while the camera stays at z
    // -10.
    Vector3 WorldOf(Vector2 screen) const { return camera->ScreenToWorldPoint({screen.x, screen.y, 10}); }
    // Runs until the panel reaches `state` (at most `limit` frames); false when it never does.
    bool RunUntil(const PanelAlign& p, PState state, int limit = 600) {
        // The state is tested before each frame, so a panel already in the wanted state costs no
        // frame. The default limit of 600 frames is ten seconds.
        for (int i = 0; i < limit && p.currentPanelState != state; ++i) Run(1);
        return p.currentPanelState == state;
    }

    Camera* camera = nullptr;
    Transform* ui = nullptr;
    std::vector<std::string> shown, started;
    // Stays at -1 until a panel arrives, a value no real distance can have.
    float distanceWhenShown = -1;
    int shownToken = 0, startToken = 0;
};

void ExpectNear(Vector2 actual, Vector2 expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
}

TEST_F(PanelTest, PlacesFollowTheScreenEdgesAndTheCamera) {
    // One panel edge with its expected resting places in pixels, the origin being the lower left
    // corner of the 1000 x 600 screen.
    struct Case {
        Type type;
        float otherAxis;
        Vector2 hidden, shownAt;
    };
    // With the show step of 0.1 a shown panel rests a tenth of the screen inside its edge: 0.1 *
    // 1000 = 100 from the left, 600 - 60 = 540 for the top. The hidden places lie outside the
    // screen. The factor on the other axis is relative to the middle: 1 gives 300, 0.5 gives 150.
    const Case cases[] = {
        {Type::left, 1, {-300, 300}, {100, 300}},
        {Type::right, 1, {1300, 300}, {900, 300}},
        {Type::top, 1, {500, 660}, {500, 540}},
        {Type::left, 0.5f, {-300, 150}, {100, 150}},  // a quarter of the screen height
    };
    for (const Case& c : cases) {
        const std::string what = "type " + std::to_string(static_cast<int>(c.type)) + " axis " + std::to_string(c.otherAxis);
        // The previous case leaves the camera moved and zoomed, so both are reset before the new
        // panel is made.
        camera->transform().SetPosition({0, 0, -10});
        camera->orthographicSize = 3;
        PanelAlign& p = MakePanel("Panel", c.type, PState::hide);
        // Set before the first frame, since that frame already puts the panel in its hidden place.
        p.deltaStepOtherAxis = c.otherAxis;
        Run(1);
        ExpectNear(ScreenOf(p.transform()), c.hidden, 0.01f, what + ": starts at its hidden place");
        EXPECT_EQ(p.currentPanelState, PState::hiddenNow) << what;
        ASSERT_TRUE(p.targetPos) << what;
        EXPECT_EQ(p.targetPos->sceneObject().name, "Panel_targetPos");
        EXPECT_EQ(p.targetPos->parent(), ui) << "the marker is the panel's sibling";

        p.ShowPanel();
        ASSERT_TRUE(RunUntil(p, PState::shownNow)) << what;
        // Arrival is declared while the panel is still slightly off its target, so two more
        // seconds of gliding are needed to come within half a pixel.
        Run(120);
        ExpectNear(ScreenOf(p.transform()), c.shownAt, 0.5f, what + ": shown");
        EXPECT_EQ(p.transform().position().z, 0) << "gliding keeps panels in the plane";

        // Pan and zoom: the target follows at once, the panel glides after it.
        camera->transform().SetPosition({1.5f, -0.5f, -10});
        camera->orthographicSize = 1.5f;
        // One frame is enough for the marker but not for the panel, which is why they are checked
        // separately, the panel only after another 120 frames.
        Run(1);
        ExpectNear(ScreenOf(*p.targetPos), c.shownAt, 0.01f, what + ": target after the camera move");
        Run(120);
        ExpectNear(ScreenOf(p.transform()), c.shownAt, 0.5f, what + ": shown after the camera move");

        p.HidePanel();
        ASSERT_TRUE(RunUntil(p, PState::hiddenNow)) << what;
        // The camera moves while the panel is hidden; a single frame must bring the panel all the
        // way, with no glide left over.
        camera->transform().SetPosition({-2, 1, -10});
        Run(1);
        ExpectNear(ScreenOf(p.transform()), c.hidden, 0.01f, what + ": a hidden panel is put in place at once");
        Destroy(p.sceneObject());
        // The marker is a sibling, not a child, so it does not go with the panel and has to be
        // destroyed by itself.
        Destroy(p.targetPos->sceneObject());
        Run(1);
    }
}

// Compares a single frame's movement with the share of the remaining distance that the state's
// factor allows.
TEST_F(PanelTest, EachStateGlidesWithItsOwnFactor) {
    struct Case {
        const char* what;
        PState start;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(PanelAlign&);
        float factor;  // 0: put in place without gliding
    };
    const Case cases[] = {
        {"sliding in", PState::hiddenNow, [](PanelAlign& p) { p.ShowPanel(); }, 3},
        {"sliding out", PState::shownNow, [](PanelAlign& p) { p.HidePanel(); }, 4},
        {"shown", PState::shownNow, [](PanelAlign&) {}, 5},
        {"hidden", PState::hiddenNow, [](PanelAlign&) {}, 0},
    };
    for (const Case& c : cases) {
        camera->transform().SetPosition({0, 0, -10});
        PanelAlign& p = MakePanel("Panel", Type::right, c.start, 0.1f, 0.2f);
        Run(1);
        if (c.start == PState::shownNow) {
            // ShowPanel takes the panel out of shownNow, so that RunUntil waits for a real arrival
            // instead of returning at once.
            p.ShowPanel();
            ASSERT_TRUE(RunUntil(p, PState::shownNow));
            // Lets the leftover distance shrink to almost nothing, so in the "shown" case the two
            // units of the camera move are the whole gap.
            Run(300);
        }
        c.act(p);
        camera->transform().SetPosition({0, 2, -10});  // moves every place by two units
        const bool toShown = p.currentPanelState == PState::show || p.currentPanelState == PState::shownNow;
        // Worked out after the camera move and before the frame, from the place the current state
        // heads for: the shown one for show and shownNow, the hidden one otherwise.
        const Vector2 goal = Vector2(WorldOf(p.ScreenPlace(toShown)));
        const Vector2 before = Vector2(p.transform().position());
        Run(1);
        const Vector2 after = Vector2(p.transform().position());
        // In the "shown" case the gap is 2 units and the factor 5, so one frame moves the panel 2
        // * 5 / 60, about 0.167 units. Factor 0 stands for the whole distance at once.
        const Vector2 expected = before + (goal - before) * (c.factor == 0 ? 1 : kDt * c.factor);
        ExpectNear(after, expected, 1e-4f, c.what);
        Destroy(p.sceneObject());
        Destroy(p.targetPos->sceneObject());
        Run(1);
    }
}

TEST_F(PanelTest, ArrivalIsAnnouncedOnceAndAShowOfAShownPanelAnnouncesAgain) {
    PanelAlign& p = MakePanel("Panel_Hair", Type::left, PState::show);
    Run(1);
    EXPECT_EQ(p.currentPanelState, PState::show) << "slides in from its edge";
    ASSERT_TRUE(RunUntil(p, PState::shownNow));
    EXPECT_EQ(shown, (std::vector<std::string>{"Panel_Hair:shownNow"}));
    EXPECT_LT(distanceWhenShown, 0.05f);
    // Sliding in leaves 0.95 of the distance after each frame, so the first value under 0.05 is at
    // least 0.05 * 0.95 = 0.0475. Anything below 0.03 would mean that the announcement came frames
    // too late.
    EXPECT_GT(distanceWhenShown, 0.03f) << "announced in the first frame within reach, not later";
    Run(120);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(started.empty()) << "a panel that starts in show does not announce a start";

    // No frame runs between this call and the next two checks, which separates the immediate start
    // announcement from the arrival that needs a frame.
    p.ShowPanel();
    EXPECT_EQ(started, (std::vector<std::string>{"Panel_Hair"})) << "the start is announced at once";
    EXPECT_EQ(shown.size(), 1u);
    Run(1);
    EXPECT_EQ(shown.size(), 2u) << "already in place: arrives in the next after-frame update";
}

TEST_F(PanelTest, ShownPanelsLiftTheirSpritesOnceAndHidingRestoresThemUnlessLayeringOwnsThem) {
    struct Case {
        const char* what;
        // Where a LayerElement sits; on either object it makes the raised order survive hiding.
        int layerElementOn;  // 0 none, 1 the panel, 2 its parent
        int orderAfterHide;
    };
    const Case cases[] = {{"plain panel", 0, 5}, {"layer element on the panel", 1, 105},
                          {"layer element on the parent", 2, 105}};
    for (const Case& c : cases) {
        SceneObject& group = engine().CreateObject("Group", ui);
        if (c.layerElementOn == 2) group.AddComponent<Quorvin::LayerElement>();
        PanelAlign& p = MakePanel("Panel", Type::left, PState::hide, 0.1f, 0.1f, &group.transform(), 5);
        // Added after the panel component exists, so the panel has to notice it later than at its
        // own creation.
        if (c.layerElementOn == 1) p.sceneObject().AddComponent<Quorvin::LayerElement>();
        p.needChangeLayers = true;
        SpriteRenderer* sprite = p.sceneObject().FindChild("Panel_Frame")->GetComponent<SpriteRenderer>();
        Run(1);
        EXPECT_EQ(sprite->sortingLayerName, "UI") << c.what;
        ASSERT_EQ(p.list_orderParams.size(), 1u) << c.what;
        EXPECT_EQ(p.list_orderParams[0].defaultOrderInLayer, 5);
        p.ShowPanel();
        // The second call must again give 5 + 100 = 105; adding to the current order instead of
        // the recorded one would give 205.
        p.ShowPanel();
        EXPECT_EQ(sprite->sortingOrder, 105) << c.what << ": set from the record, not added twice";
        p.HidePanel();
        EXPECT_EQ(sprite->sortingOrder, c.orderAfterHide) << c.what;
        // The group holds the panel and its sibling marker, so one call clears both for the next
        // case.
        Destroy(group);
        Run(1);
    }
}

TEST_F(PanelTest, CreationRecordsEverySpriteInactiveOnesIncludedOnTheUiLayer) {
    SceneObject& o = engine().CreateObject("Panel", ui);
    SceneObject& hiddenKid = engine().CreateObject("Badge", &o.transform());
    SpriteRenderer& badge = hiddenKid.AddComponent<SpriteRenderer>();
    badge.sortingOrder = 7;
    // Switched off before the panel component is added, so a search through active children alone
    // would miss this sprite.
    hiddenKid.SetActive(false);
    SpriteRenderer& own = o.AddComponent<SpriteRenderer>();
    own.sortingOrder = 2;
    // Creation itself fills the list; no frame runs in this test. The panel's own sprite comes
    // before its child's.
    PanelAlign& p = o.AddComponent<PanelAlign>();
    ASSERT_EQ(p.list_orderParams.size(), 2u);
    EXPECT_EQ(p.list_orderParams[0].currentSprite.Get(), &own);
    EXPECT_EQ(p.list_orderParams[1].currentSprite.Get(), &badge);
    EXPECT_EQ(p.list_orderParams[1].defaultOrderInLayer, 7);
    EXPECT_EQ(badge.sortingLayerName, "UI");
    EXPECT_EQ(p.list_orderParams[1].defaultSortingLayerName, "UI");
}

TEST_F(PanelTest, ClassLevelOperationsFindActivePanelsByName) {
    PanelAlign& colors = MakePanel("Colors", Type::right, PState::hide);
    PanelAlign& main = MakePanel("MainPanel", Type::top, PState::hide);
    main.isNeverHide = true;
    PanelAlign& off = MakePanel("Backrounds", Type::right, PState::hide);
    off.sceneObject().SetActive(false);
    // Given a shown state so that a hide-all reaching inactive panels would visibly change it.
    off.currentPanelState = PState::shownNow;
    Run(1);

    // Two panels were created after this one, so becoming the last sibling is a real change of
    // order.
    EXPECT_NE(ui->children().back(), &colors.transform());
    EXPECT_EQ(PanelAlign::ShowPanel("Colors"), &colors);
    EXPECT_EQ(colors.currentPanelState, PState::show);
    EXPECT_EQ(ui->children().back(), &colors.transform()) << "a shown panel becomes the last sibling";
    EXPECT_EQ(PanelAlign::ShowPanel("Backrounds"), nullptr) << "inactive panels are not searched";
    EXPECT_EQ(PanelAlign::ShowPanel("colors"), nullptr) << "names match exactly";
    // The text says that no panel with such a name was found. Showing an unknown name logs it,
    // while hiding one stays silent.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Панель с таким именем не найдена: colors"), 1);
    PanelAlign::HidePanel("Nothing");  // no panel, no line
    EXPECT_EQ(Log::Count(LogLevel::Error, "Nothing"), 0);

    // Also puts the never-hiding panel in show, without which the hide-all check on it below would
    // prove nothing. No frames run here, so the states stay at show and hide and do not go on to
    // shownNow or hiddenNow.
    PanelAlign::ShowAllPanels();
    EXPECT_EQ(main.currentPanelState, PState::show) << "show-all includes never-hiding panels";
    PanelAlign::HideAllPanels();
    EXPECT_EQ(colors.currentPanelState, PState::hide);
    EXPECT_EQ(main.currentPanelState, PState::show) << "hide-all leaves never-hiding panels alone";
    EXPECT_EQ(off.currentPanelState, PState::shownNow) << "inactive panels are left alone";
    PanelAlign::HidePanel("MainPanel");
    EXPECT_EQ(main.currentPanelState, PState::hide) << "hiding by name is not hide-all";
}

TEST_F(PanelTest, ScaledPanelsKeepTheirSizeOnScreenAndPanelsWithoutParentStay) {
    PanelAlign& p = MakePanel("Panel", Type::left, PState::hide);
    p.isNeedScale = true;
    SceneObject& loose = engine().CreateObject("Loose");
    PanelAlign& orphan = loose.AddComponent<PanelAlign>();
    orphan.isNeedScale = true;
    orphan.currentPanelState = PState::show;
    Run(1);
    // The camera size met at the start becomes the reference for scaling: after the zoom the scale
    // is 1.5 / 3 = 0.5 on the axes checked, z included.
    EXPECT_EQ(p.defaultCameraOrtoSize, 3);
    const Vector3 orphanAt = loose.transform().position();
    camera->orthographicSize = 1.5f;
    Run(1);
    EXPECT_FLOAT_EQ(p.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(p.transform().localScale().z, 0.5f);
    EXPECT_EQ(loose.transform().position(), orphanAt) << "no parent: it stays where it is";
    EXPECT_EQ(loose.transform().localScale().x, 1) << "and is not scaled either";
    // Without a parent the panel does not arrive either; it simply remains in show.
    EXPECT_EQ(orphan.currentPanelState, PState::show);
}

TEST_F(PanelTest, APanelThatIsAScrollViewStartsAtTheTopOfItsStrip) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& view = MakeRect("Panel", canvas.transform(), {200, 200});
    RectTransform& content = MakeRect("Content", view.transform(), {200, 800});
    ScrollView& scroll = view.sceneObject().AddComponent<ScrollView>();
    scroll.horizontal = false;
    scroll.content = &content;
    Run(1);
    // The strip is 800 high in a view of 200. It is moved to the bottom, position 0, first, so
    // that the jump to 1 can come from nothing but the panel's creation.
    ScrollRectExtensions::ScrollToBottom(scroll);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
    view.sceneObject().AddComponent<PanelAlign>();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);
}

}  // namespace
}  // namespace dressup
