/*
 * Checks the draw commands and batches that the interface produces from its scene objects, without
 * rendering them. Tests build canvases with the fixture's helpers, call UI::BuildDrawCommands and
 * compare position, colour, clipping and order. BuildDrawCommands adds to the vectors it is given,
 * so a test that reuses one must clear it or count with the old entries in mind. Expected
 * rectangles use a top-left origin, unlike the pointer positions and layout, which count y from
 * the bottom.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace dressup {
namespace {

using test::UiTest;

// Screen (top-left origin) corners of an image command: where the unit square's corners land.
Rect CommandRect(const DrawCommand& c) {
    // Two opposite corners are enough while the image is axis-aligned. Taking the minimum and the
    // absolute difference gives a positive size even when the transform flips an axis.
    const Vector2 a = c.transform.Apply({0, 0}), b = c.transform.Apply({1, 1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST_F(UiTest, ImageFillShowsTheRightShareFromItsOrigin) {
    // Origin 0 means left or bottom, 1 means right or top. A quarter of the 200 width is 50, so
    // filling from the right starts at x 740 - 50 = 690. A quarter of the 100 height is 25, so
    // filling from the bottom starts at y 410 - 25 = 385.
    struct Case { const char* what; bool horizontal; int origin; Rect screen; };
    // A 200x100 image centred on a 1280x720 screen: x 540..740, y (top-left) 310..410.
    const Case cases[] = {
        {"from the left", true, 0, {540, 310, 50, 100}},
        {"from the right", true, 1, {690, 310, 50, 100}},
        {"from the bottom", false, 0, {540, 385, 200, 25}},
        {"from the top", false, 1, {540, 310, 200, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = MakeCanvas("Canvas");
        UIImage& img = MakeImage("Bar", canvas.transform(), {200, 100});
        img.fillAmount = 0.25f;
        img.fillHorizontal = c.horizontal;
        img.fillOrigin = c.origin;
        img.color = {1, 0, 0, 0.5f};
        std::vector<DrawCommand> commands;
        std::vector<UiDrawBatch> batches;
        UI::BuildDrawCommands(commands, batches);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Rect);  // no sprite: a plain rectangle
        ExpectRect(CommandRect(commands[0]), c.screen);
        EXPECT_EQ(commands[0].color, (Color{1, 0, 0, 0.5f}));
        img.fillAmount = 0;
        UI::BuildDrawCommands(commands, batches);
        // The vector still holds the first call's command, so a size of 1 means that the second
        // call added none.
        EXPECT_EQ(commands.size(), 1u) << "an empty fill draws nothing";
        // The next case expects exactly one command, so this canvas has to be gone before it
        // starts.
        Destroy(canvas.sceneObject());
        Run(1);
    }
}

TEST_F(UiTest, CanvasesBecomeSortedBatchesAndScrollContentIsClipped) {
    Canvas& back = MakeCanvas("Back", 0);
    back.renderMode = RenderMode::WorldSpace;
    SceneObject& camObj = engine().CreateObject("Camera");
    camObj.transform().SetPosition({0, 0, -10});
    camObj.AddComponent<Camera>();
    MakeImage("WorldSign", back.transform(), {1, 1});
    Canvas& hud = MakeCanvas("Hud", 2);
    UIImage& strip = MakeImage("Strip", hud.transform(), {200, 200});
    // Anchored and pivoted at the top middle, the content hangs from the strip's top edge and
    // reaches 800 units below the strip.
    RectTransform& content = MakeRect("Content", strip.transform(), {200, 1000}, {}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    strip.sceneObject().AddComponent<ScrollView>().content = &content;
    UIText& label = content.sceneObject().AddComponent<UIText>();
    label.text = "Dresses";
    label.fontSize = 20;
    label.alignment = -1;

    std::vector<DrawCommand> commands;
    std::vector<UiDrawBatch> batches;
    UI::BuildDrawCommands(commands, batches);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_FALSE(batches[0].overlay);
    EXPECT_TRUE(batches[1].overlay);
    EXPECT_TRUE(UI::DrawsBefore(batches[0], batches[1]));
    // In order: the world sign, the strip's image, the label.
    ASSERT_EQ(commands.size(), 3u);
    const DrawCommand& text = commands[2];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(text.text, "Dresses");
    EXPECT_EQ(text.alignment, -1);
    EXPECT_FLOAT_EQ(text.fontSize, 20);
    // Left-aligned at the content's left edge, vertically at its middle (500 below the view top).
    EXPECT_NEAR(text.transform.tx, 540, 0.01f);
    EXPECT_NEAR(text.transform.ty, 260 + 500, 0.01f);
    // The label's point at y 760 is outside the view, which ends at y 460. The command is issued
    // all the same and the clip rectangle is what hides it.
    ASSERT_TRUE(text.clip);
    ExpectRect(text.clipRect, {540, 260, 200, 200});
    EXPECT_FALSE(commands[1].clip) << "the strip's own image is not clipped by itself";

    // On the whole draw list the overlay batch comes last.
    DrawList list;
    UI::AppendToDrawList(list);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[2].text, "Dresses");
}

TEST_F(UiTest, APressedButtonTintsItsGraphic) {
    Canvas& canvas = MakeCanvas("Canvas");
    UIImage& img = MakeImage("Ok", canvas.transform(), {100, 100});
    img.sceneObject().AddComponent<UIButton>();
    Press({640, 360});
    std::vector<DrawCommand> commands;
    std::vector<UiDrawBatch> batches;
    UI::BuildDrawCommands(commands, batches);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_NEAR(commands[0].color.r, 0.78f, 1e-4f);
    Release();
    // Without this, commands[0] would still be the tinted command from the pressed frame.
    commands.clear();
    UI::BuildDrawCommands(commands, batches);
    // Red returns to 1 on release, so the 0.78 above came from the pressed tint alone.
    EXPECT_NEAR(commands[0].color.r, 1, 1e-4f);
}

}  // namespace
}  // namespace dressup
