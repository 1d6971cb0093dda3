/*
 * Builds small scenes of cameras, renderers, text meshes, masks and draw sources and compares the
 * resulting draw list, written as words, with an expected sequence. A sprite appears as its name,
 * a text as "text:" plus its string, and a mask run as "begin:n:mask" up to "end:n", with "@n" on
 * content shown inside the masks of run n and "!n" on content shown outside them. Several tests
 * call Frame(), change the same live objects and call Frame() again, so they also check that
 * changes reach the next list.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/render/RenderFixture.h"
#include "platform/scene/SceneData.h"

namespace dressup::test {
namespace {

using Words = std::vector<std::string>;

class DrawOrder : public RenderTest {};

TEST_F(DrawOrder, LayersThenOrderInLayerThenCreationOrder) {
    MakeCamera();
    // The orders pull against the layers: ui has the lowest order, -5, and back the highest, 100,
    // yet their layers put them last and first. items2 is created before items1, so creation order
    // alone cannot give the expected result, while the two renderers at order 3 can only be told
    // apart by it.
    MakeRenderer("ui", "UI", -5);
    MakeRenderer("items2", "Items", 2);
    MakeRenderer("back", "Background", 100);
    MakeRenderer("items1", "Items", 1);
    MakeRenderer("itemsTieFirst", "Items", 3);
    MakeRenderer("itemsTieSecond", "Items", 3);
    MakeRenderer("default", "Default", 0);
    EXPECT_EQ(Frame(), (Words{"back", "default", "items1", "items2", "itemsTieFirst", "itemsTieSecond", "ui"}));
}

TEST_F(DrawOrder, SwappingOrdersSwapsTheDrawing) {
    MakeCamera();
    SpriteRenderer& a = MakeRenderer("a", "Default", 1);
    SpriteRenderer& b = MakeRenderer("b", "Default", 2);
    EXPECT_EQ(Frame(), (Words{"a", "b"}));
    // Only the fields change and nothing tells the list about it, so the next frame has to read
    // the orders again.
    std::swap(a.sortingOrder, b.sortingOrder);
    EXPECT_EQ(Frame(), (Words{"b", "a"}));
    b.sortingLayerName = "Items";  // a later layer wins over any order
    // b now has order 1 on Items and a has 1000 on Default. Layers are compared before orders, so
    // a still comes first.
    a.sortingOrder = 1000;
    EXPECT_EQ(Frame(), (Words{"a", "b"}));
}

TEST_F(DrawOrder, DisabledInactiveDestroyedAndEmptyRenderersAreSkipped) {
    MakeCamera();
    SceneObject& group = engine().CreateObject("Group");
    SpriteRenderer& inGroup = MakeRenderer("inGroup", "Default", 0, &group.transform());
    SpriteRenderer& disabled = MakeRenderer("disabled", "Default", 1);
    SpriteRenderer& gone = MakeRenderer("gone", "Default", 2);
    SpriteRenderer& clear = MakeRenderer("clear", "Default", 3);
    SpriteRenderer& noSprite = MakeRenderer("noSprite", "Default", 4);
    // The camera shows 800 px at 100 px per unit, so x runs from -4 to 4. A sprite at 50 is culled
    // and is missing from the first list already.
    MakeRenderer("offscreen", "Default", 5).transform().SetPosition({50, 0, 0});
    MakeRenderer("kept", "Default", 6);
    EXPECT_EQ(Frame(), (Words{"inGroup", "disabled", "gone", "clear", "noSprite", "kept"}));

    // Five ways to drop out of a frame: an inactive parent, a disabled component, a destroyed
    // object, zero alpha and no sprite. The destroyed one has to vanish at once, before Run()
    // frees it.
    group.SetActive(false);
    disabled.SetEnabled(false);
    Destroy(gone.sceneObject());
    clear.color.a = 0;
    noSprite.sprite = nullptr;
    EXPECT_EQ(Frame(), (Words{"kept"}));

    Run();  // frees the destroyed object; its renderer must have left the registry
    // gone refers to a freed object from here on and must not be used. clear and noSprite keep
    // their zero alpha and null sprite, so only the two that were switched off return, at their
    // old orders 0 and 1.
    group.SetActive(true);
    disabled.SetEnabled(true);
    EXPECT_EQ(Frame(), (Words{"inGroup", "disabled", "kept"}));
    EXPECT_EQ(inGroup.isActiveAndEnabled(), true);
}

TEST_F(DrawOrder, UnknownLayerDrawsAsDefaultAndIsReportedOnce) {
    MakeCamera();
    MakeRenderer("back", "Background", 0);
    MakeRenderer("odd", "NoSuchLayer", 1);
    MakeRenderer("default", "Default", 0);
    MakeRenderer("character", "Character", 0);
    // odd sorts as if it were on Default at order 1: after default at 0 and before the Character
    // layer. Each of the three frames has to place the unknown name, yet only one error may be
    // logged.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), (Words{"back", "default", "odd", "character"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, "NoSuchLayer"), 1);
}

TEST_F(DrawOrder, CopiesDrawAfterTheirOriginalsAtEqualOrder) {
    MakeCamera();
    SpriteRenderer& original = MakeRenderer("original", "Default", 0);
    MakeRenderer("other", "Default", 0);
    // The copy takes over layer and order, so creation order decides. It lands after other, which
    // was made before it, and not directly behind its original.
    SceneObject* copy = Instantiate(original.sceneObject());
    ASSERT_NE(copy, nullptr);
    // Gives the copy a word of its own in the list, so that it can be told from the original.
    copy->GetComponent<SpriteRenderer>()->sprite = MakeSprite("copy");
    EXPECT_EQ(Frame(), (Words{"original", "other", "copy"}));
}

TEST_F(DrawOrder, RenderStepBuildsTheListWithTheCameraBackground) {
    Camera& cam = MakeCamera();
    cam.backgroundColor = Color{0.25f, 0.5f, 0.75f, 1};
    MakeRenderer("a");
    // A whole engine step instead of Frame(): the step itself has to build the list that is read
    // below.
    Run();
    EXPECT_EQ(RenderModel::CurrentDrawList().clearColor, cam.backgroundColor);
    EXPECT_EQ(Describe(RenderModel::CurrentDrawList()), (Words{"a"}));
}

TEST_F(DrawOrder, WithoutACameraNoWorldContentIsDrawn) {
    // The renderer is enabled and has a sprite, so the missing camera is the only reason for the
    // empty list.
    MakeRenderer("a");
    EXPECT_EQ(Frame(), Words{});
}

TEST_F(DrawOrder, TextMeshesSortWithSprites) {
    MakeCamera();
    MakeRenderer("low", "Items", 0);
    SceneObject& o = engine().CreateObject("Price");
    auto& t = o.AddComponent<TextMesh>();
    t.text = "25";
    t.sortingLayerName = "Items";
    t.sortingOrder = 1;
    MakeRenderer("high", "Items", 2);
    // Order 50 does not lift this above the others, because Default lies below Items; the text at
    // order 1 falls between the sprites at 0 and 2.
    MakeRenderer("under", "Default", 50);
    EXPECT_EQ(Frame(), (Words{"under", "low", "text:25", "high"}));
}

// --- draw sources (interface canvases) ---

class DrawSources : public RenderTest {
protected:
    // Registers a source under the key "test" that offers the given batches and draws each as one
    // text, so batch 4 shows up as "text:canvas4". A batch is written as layer index, order in
    // layer, a third value that stays 0 in these tests, the overlay flag and the id passed to
    // emit.
    void InstallBatches(std::vector<DrawBatch> batches) {
        DrawSource s;
        // The batches are captured by value because the parameter is gone by the time a frame is
        // built, and they are appended so that entries already in out survive.
        s.collect = [batches](std::vector<DrawBatch>& out) { out.insert(out.end(), batches.begin(), batches.end()); };
        s.emit = [](std::uint32_t id, DrawList& list) {
            DrawCommand& c = list.Add(DrawCommand::Kind::Text);
            c.text = "canvas" + std::to_string(id);
        };
        RenderModel::SetDrawSource("test", std::move(s));
    }
};

TEST_F(DrawSources, BatchesTakeTheirPlaceAmongSpritesAndOverlaysComeLast) {
    MakeCamera();
    const int items = SortingLayers::IndexOf("Items");
    const int back = SortingLayers::IndexOf("Background");
    // Batches 4 and 1 sort like sprites: 4 is on Background and comes first, 1 at Items order 2
    // falls between items1 and items3. Batches 2 and 3 name Background too, but as overlays they
    // wait until after the ui sprite, and go by order among themselves: 3 at -1, then 2 at 0.
    InstallBatches({{items, 2, 0, false, 1}, {back, 0, 0, true, 2}, {back, -1, 0, true, 3}, {back, 0, 0, false, 4}});
    MakeRenderer("items1", "Items", 1);
    MakeRenderer("items3", "Items", 3);
    MakeRenderer("ui", "UI", 0);
    EXPECT_EQ(Frame(), (Words{"text:canvas4", "items1", "text:canvas1", "items3", "ui", "text:canvas3",
                              "text:canvas2"}));
}

TEST_F(DrawSources, OverlaysDrawEvenWithoutACamera) {
    InstallBatches({{0, 0, 0, true, 7}});
    MakeRenderer("world");
    EXPECT_EQ(Frame(), (Words{"text:canvas7"}));
}

TEST_F(DrawSources, InstallingUnderTheSameKeyReplacesAndAnEmptySourceRemoves) {
    InstallBatches({{0, 0, 0, true, 1}});
    InstallBatches({{0, 0, 0, true, 2}});
    EXPECT_EQ(Frame(), (Words{"text:canvas2"}));
    // A source with neither collect nor emit set takes the key out, and the next frame has to
    // build without it.
    RenderModel::SetDrawSource("test", {});
    EXPECT_EQ(Frame(), Words{});
}

// --- masks ---

class Masks : public RenderTest {
protected:
    // The interaction comes from the material: Inside shows a renderer only where a mask covers
    // it, Outside only where none does.
    const Material* inside() { return Resources::Load<Material>("Materials/Inside"); }
    const Material* outside() { return Resources::Load<Material>("Materials/Outside"); }
    // The mask's sprite gets the object's name, which is the word seen after "begin:n:". The layer
    // does not limit what the mask clips unless a custom range is switched on.
    SpriteMask& MakeMask(const std::string& name, const std::string& layer) {
        SceneObject& o = engine().CreateObject(name);
        auto& m = o.AddComponent<SpriteMask>();
        m.sprite = MakeSprite(name);
        m.sortingLayerName = layer;
        return m;
    }
};

TEST_F(Masks, MaskedRenderersAreWrappedInRuns) {
    MakeCamera();
    MakeMask("panelMask", "Items");
    // a and c are neighbours with the same interaction and share run 1. plain needs no mask and
    // closes it, so d opens run 2 with the mask drawn again, and e needs run 3 because its
    // interaction differs from d's.
    MakeRenderer("a", "Items", 1).material = inside();
    MakeRenderer("c", "Items", 2).material = inside();
    MakeRenderer("plain", "Items", 3);
    MakeRenderer("d", "Items", 4).material = inside();
    MakeRenderer("e", "Items", 5).material = outside();
    EXPECT_EQ(Frame(), (Words{"begin:1:panelMask", "a@1", "c@1", "end:1", "plain", "begin:2:panelMask", "d@2",
                              "end:2", "begin:3:panelMask", "e!3", "end:3"}));
}

TEST_F(Masks, AMaskClipsMaskedRenderersOfEveryLayer) {
    MakeCamera();
    MakeMask("panelMask", "UI");
    SceneObject& o = engine().CreateObject("Price");
    auto& price = o.AddComponent<TextMesh>();
    price.text = "25";
    price.sortingLayerName = "Default";
    price.material = inside();
    MakeRenderer("item", "Items", 0).material = inside();
    MakeRenderer("cover", "UI", 1).material = outside();
    EXPECT_EQ(Frame(), (Words{"begin:1:panelMask", "text:25@1", "item@1", "end:1", "begin:2:panelMask", "cover!2",
                              "end:2"}));
}

TEST_F(Masks, MaskedRenderersNoMaskCoversAreHiddenInsideAndWholeOutside) {
    MakeCamera();
    // With no mask in the scene, an inside renderer has nowhere to show and is left out, while an
    // outside one loses nothing and is drawn as a plain word, without a run around it.
    MakeRenderer("insideNoMask", "Default", 0).material = inside();
    MakeRenderer("outsideNoMask", "UI", 0).material = outside();
    EXPECT_EQ(Frame(), (Words{"outsideNoMask"}));
}

TEST_F(Masks, SeveralMasksAddUpAndTheMaskSpritesAreNotDrawn) {
    MakeCamera();
    MakeMask("m1", "Items");
    MakeMask("m2", "UI");
    // Both masks open the same run, one begin word each with the same number, and a single end
    // closes it.
    MakeRenderer("a", "Items", 0).material = inside();
    EXPECT_EQ(Frame(), (Words{"begin:1:m1", "begin:1:m2", "a@1", "end:1"}));
}

TEST_F(Masks, CustomRangeCoversFromAboveBackUpToFront) {
    MakeCamera();
    SpriteMask& m = MakeMask("ranged", "Items");
    // The mask now covers sorting positions above (Default, 0) up to and including (Items, 5),
    // comparing layers first and orders second. So (Default, 1) and (Items, 5) are covered,
    // (Default, 0) and (Items, 6) are not.
    m.isCustomRangeActive = true;
    m.backSortingLayerName = "Default";
    m.backSortingOrder = 0;
    m.frontSortingLayerName = "Items";
    m.frontSortingOrder = 5;
    MakeRenderer("atBack", "Default", 0).material = inside();     // not above the back: hidden
    MakeRenderer("justAbove", "Default", 1).material = inside();
    MakeRenderer("atFront", "Items", 5).material = inside();
    MakeRenderer("beyond", "Items", 6).material = inside();       // hidden
    MakeRenderer("free", "UI", 0).material = outside();           // beyond the range: drawn whole
    EXPECT_EQ(Frame(), (Words{"begin:1:ranged", "justAbove@1", "atFront@1", "end:1", "free"}));
}

TEST_F(Masks, ASpriteWithAMaskWritingMaterialMasksInsteadOfDrawing) {
    MakeCamera();
    MakeRenderer("maskBase", "Items", 0).material = Resources::Load<Material>("Materials/Writer");
    MakeRenderer("item", "Items", 1).material = inside();
    MakeRenderer("free", "Items", 2);
    MakeRenderer("label", "Default", 0).material = inside();  // another layer: clipped too
    EXPECT_EQ(Frame(), (Words{"begin:1:maskBase", "label@1", "item@1", "end:1", "free"}));
}

TEST_F(Masks, DisabledMaskNoLongerShowsItsItems) {
    MakeCamera();
    SpriteMask& m = MakeMask("mask", "Items");
    MakeRenderer("item", "Items", 0).material = inside();
    EXPECT_EQ(Frame().size(), 3u);
    // With no mask left, the item disappears instead of being drawn unclipped.
    m.SetEnabled(false);
    EXPECT_EQ(Frame(), Words{});
}

TEST_F(Masks, ABatchBetweenMaskedRenderersEndsTheRun) {
    MakeCamera();
    MakeMask("mask", "Items");
    MakeRenderer("a", "Items", 0).material = inside();
    MakeRenderer("b", "Items", 2).material = inside();
    DrawSource s;
    // The batch sits at Items order 1, between a at 0 and b at 2. Its rectangle is not masked, so
    // the run has to close before it, and b gets a second run with the mask repeated although it
    // uses the same material as a.
    s.collect = [](std::vector<DrawBatch>& out) { out.push_back({SortingLayers::IndexOf("Items"), 1, 0, false, 0}); };
    s.emit = [](std::uint32_t, DrawList& list) { list.Add(DrawCommand::Kind::Rect); };
    RenderModel::SetDrawSource("test", std::move(s));
    EXPECT_EQ(Frame(), (Words{"begin:1:mask", "a@1", "end:1", "rect", "begin:2:mask", "b@2", "end:2"}));
    RenderModel::SetDrawSource("test", {});
}

}  // namespace
}  // namespace dressup::test
