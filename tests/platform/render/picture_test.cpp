// A picture of the world without the interface: the view leaves out the interface's layers and
// the overlay canvases, and leaves the frame's own list alone; Picture hands it to the painter
// a back end installed, and refuses without one.
#include <gtest/gtest.h>

#include "platform/render/Picture.h"
#include "platform/render/RenderFixture.h"

namespace dressup {
namespace {

using Words = std::vector<std::string>;

class PictureView : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        DrawSource s;
        // A world canvas on "Items", one on "UI" and an overlay.
        s.collect = [](std::vector<DrawBatch>& out) {
            out.push_back({SortingLayers::IndexOf("Items"), 5, 0, false, 1});
            out.push_back({SortingLayers::IndexOf("UI"), 0, 0, false, 2});
            out.push_back({SortingLayers::IndexOf("Background"), 0, 0, true, 3});
        };
        s.emit = [](std::uint32_t id, DrawList& list) { list.Add(DrawCommand::Kind::Text).text = "canvas" + std::to_string(id); };
        RenderModel::SetDrawSource("test", std::move(s));
        MakeCamera();
        MakeRenderer("background", "Background");
        MakeRenderer("character", "Character");
        MakeRenderer("item", "Items", 1);
        MakeRenderer("panel", "UI");
    }
    void TearDown() override {
        Picture::SetPainter(nullptr);
        RenderModel::SetDrawSource("test", {});
        RenderTest::TearDown();
    }
    static Words View(const std::string& below) {
        DrawList list;
        RenderModel::BuildView(list, below);
        return Describe(list);
    }
};

TEST_F(PictureView, LeavesOutTheLayersFromTheNamedOneUpAndEveryOverlay) {
    const Words frame = Frame();
    EXPECT_EQ(View("UI"), (Words{"background", "character", "item", "text:canvas1"}));
    EXPECT_EQ(View("Items"), (Words{"background", "character"}));
    EXPECT_EQ(View("NoSuchLayer"), (Words{"background", "character", "item", "text:canvas1", "text:canvas2", "panel"}))
        << "an unknown layer leaves out only the overlays";
    EXPECT_EQ(Describe(RenderModel::CurrentDrawList()), frame) << "the frame's own list is not touched";
    EXPECT_EQ(frame, (Words{"background", "character", "item", "text:canvas1", "text:canvas2", "panel", "text:canvas3"}));
}

TEST_F(PictureView, ThePainterGetsTheViewAtTheScreenSizeAndWithoutOneThePictureIsRefused) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(Picture::WorldWithout("UI", rgba, w, h));
    EXPECT_TRUE(rgba.empty());
    bool logged = false;
    for (const LogLine& line : Log::History()) logged |= line.text.find("no picture was taken") != std::string::npos;
    EXPECT_TRUE(logged);

    Words painted;
    Picture::SetPainter([&](const DrawList& list, int pw, int ph, std::vector<std::uint8_t>& out) {
        painted = Describe(list);
        out.assign(static_cast<std::size_t>(pw) * ph * 4, 7);
        return true;
    });
    ASSERT_TRUE(Picture::WorldWithout("UI", rgba, w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(rgba.size(), 800u * 600 * 4);
    EXPECT_EQ(painted, (Words{"background", "character", "item", "text:canvas1"}));

    // A painter that hands back the wrong amount of pixels is a failed picture, not a short one.
    Picture::SetPainter([](const DrawList&, int, int, std::vector<std::uint8_t>& out) {
        out.assign(16, 0);
        return true;
    });
    EXPECT_FALSE(Picture::WorldWithout("UI", rgba, w, h));
}

}  // namespace
}  // namespace dressup
