/*
 * Loads sprites, textures and materials through Resources and checks the values they carry, then
 * checks the sorting layer table that the project settings provide. A sprite takes its pivot and
 * pixels per unit from a side file where one sets them and from the project defaults otherwise.
 * Problems with an asset show up as logged errors, so the tests count log lines as well as
 * comparing values. Pixels have a life of their own: loading leaves them undecoded, Pixels()
 * decodes and keeps them, and TakePixels() hands them away.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneData.h"
#include "platform/render/RenderFixture.h"

namespace dressup::test {
namespace {

class SpriteLoading : public RenderTest {};

// One row of the loading table: a resource path without file extension and what the loaded sprite
// has to report. World size is pixels divided by pixels per unit, so the 30 x 10 px Pivoted
// picture at 10 px per unit measures 3 x 1.
struct SpriteCase {
    const char* path;
    float width, height;  // world units
    Vector2 pivot;
    float ppu;
};

TEST_F(SpriteLoading, SizePivotAndPixelsPerUnitComeFromSideFileElseProjectDefaults) {
    const SpriteCase cases[] = {
        {"Sprites/Box", 0.2f, 0.1f, {0.5f, 0.5f}, 200},  // project defaults: 40 x 20 px at 200 px/unit
        {"Sprites/Pivoted", 3.0f, 1.0f, {0, 1}, 10},     // side file sets both
        {"Sprites/PpuOnly", 1.0f, 1.0f, {0.5f, 0.5f}, 50},  // side file sets one; the pivot stays the default
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.path);
        const Sprite* s = Resources::Load<Sprite>(c.path);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->size().x, c.width);
        EXPECT_FLOAT_EQ(s->size().y, c.height);
        EXPECT_EQ(s->pivot, c.pivot);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit, c.ppu);
        ASSERT_TRUE(s->texture);
        // The rect is in texture pixels, not world units, and covers the whole picture.
        EXPECT_EQ(s->rect, (Rect{0, 0, float(s->texture->width()), float(s->texture->height())}));
    }
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

TEST_F(SpriteLoading, PixelsAreDecodedOnlyWhenAskedFor) {
    const Sprite* s = Resources::Load<Sprite>("Sprites/Box");
    ASSERT_NE(s, nullptr);
    // This check has to come before Pixels(), because that call does the decoding and would turn
    // the flag true by itself.
    EXPECT_FALSE(s->texture->IsDecoded());
    const auto& px = s->texture->Pixels();
    EXPECT_TRUE(s->texture->IsDecoded());
    // Four bytes per pixel, red first and alpha last, so px[3] is the alpha of the first pixel.
    ASSERT_EQ(px.size(), 40u * 20u * 4u);
    EXPECT_EQ(px[0], 255);  // red
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
}

TEST_F(SpriteLoading, TakenPixelsLeaveTheTextureAbleToDecodeAgain) {
    const Sprite* s = Resources::Load<Sprite>("Sprites/Box");
    ASSERT_NE(s, nullptr);
    // A copy rather than a reference: TakePixels() below gives the texture's own buffer away, and
    // these bytes are still needed for the later comparisons.
    const std::vector<std::uint8_t> first = s->texture->Pixels();
    ASSERT_EQ(first.size(), 40u * 20u * 4u);
    // Kept pixels are handed over, not copied: the texture keeps none afterwards.
    EXPECT_EQ(s->texture->TakePixels(), first);
    EXPECT_FALSE(s->texture->IsDecoded());
    // Taking again, or asking for them, decodes the file again to the same pixels.
    EXPECT_EQ(s->texture->TakePixels(), first);
    EXPECT_FALSE(s->texture->IsDecoded()) << "a fresh decode for a taker is not kept";
    EXPECT_EQ(s->texture->Pixels(), first);
    EXPECT_TRUE(s->texture->IsDecoded());
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);

    // A texture made from pixels has no file to decode again: takers get a copy.
    const Texture made("made", 1, 1, {1, 2, 3, 4});
    EXPECT_EQ(made.TakePixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(made.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(SpriteLoading, MissingOrCorruptFileGivesOneErrorNamingItAndNothing) {
    // path is what gets requested and named is what the error has to mention: the resource path
    // when there is no file, the file name when the file exists but cannot be read as a picture.
    struct Case { const char* path; const char* named; } cases[] = {
        {"Sprites/Nowhere", "Sprites/Nowhere"},
        {"Sprites/Corrupt", "Corrupt.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so that the count of one belongs to this path and not to the case
        // before it.
        Log::ClearHistory();
        EXPECT_EQ(Resources::Load<Sprite>(c.path), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.named), 1);
    }
}

TEST_F(SpriteLoading, BrokenSideFileIsReportedAndTheDefaultsApply) {
    // A bad side file does not cost the sprite itself: it still loads, at the project's 200 px per
    // unit.
    const Sprite* s = Resources::Load<Sprite>("Sprites/BadSide");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 200);
    EXPECT_EQ(Log::Count(LogLevel::Error, "BadSide.sprite.json"), 1);
}

// A picture painted larger than it is drawn is kept smaller, at the same size in the world.
TEST_F(SpriteLoading, DownscaledSpriteKeepsItsWorldSizeWithFewerPixels) {
    // The file's 4 x 2 pixels are halved to 2 x 1. For the world size to stay at 0.4 x 0.2, the
    // remaining pixels have to count as 5 per unit instead of 10.
    const Sprite* s = Resources::Load<Sprite>("Sprites/Halved");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture->width(), 2);
    EXPECT_EQ(s->texture->height(), 1);
    EXPECT_EQ(s->rect, (Rect{0, 0, 2, 1}));
    EXPECT_FLOAT_EQ(s->size().x, 0.4f);  // 4 x 2 file pixels at 10 a unit
    EXPECT_FLOAT_EQ(s->size().y, 0.2f);
    // A red block; a block of one red, two blue and one clear green pixel: the clear one's
    // colour left out, three quarters opaque.
    EXPECT_EQ(s->texture->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 85, 0, 170, 191}));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);

    // A downscale value that is not accepted is reported, and the picture keeps its full width of
    // 4 pixels.
    const Sprite* bad = Resources::Load<Sprite>("Sprites/BadDownscale");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->texture->width(), 4);
    EXPECT_FLOAT_EQ(bad->pixelsPerUnit, 200);
    EXPECT_EQ(Log::Count(LogLevel::Error, "BadDownscale.sprite.json: downscale"), 1);
}

TEST_F(SpriteLoading, TexturesLoadOnTheirOwnToo) {
    // The same path that gives a sprite elsewhere is asked for as a texture here; the size is in
    // pixels, where the sprite reports 3 x 1 units.
    const Texture* t = Resources::Load<Texture>("Sprites/Pivoted");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 30);
    EXPECT_EQ(t->height(), 10);
}

TEST_F(SpriteLoading, SpriteFieldsOfSceneDataLoadThroughResourcesAndCopyAsPaths) {
    // Sprite and material are given as resource paths. The checks below compare pointers, so they
    // rely on Resources returning the same object each time a path is loaded.
    const Json entries = Json::parse(R"([{"name": "Item", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Pivoted", "sortingLayerName": "Items", "sortingOrder": 7,
         "material": "Materials/Inside", "flipX": true, "color": [1, 0.5, 0, 1]}]}])");
    auto roots = BuildObjects(entries, "test", nullptr, nullptr);
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* copy = Instantiate(*roots[0]);
    // The built object and its copy go through the same checks, so a field that gets lost in
    // copying fails on the second round.
    for (SceneObject* o : {roots[0], copy}) {
        auto* r = o->GetComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sprite, Resources::Load<Sprite>("Sprites/Pivoted"));
        EXPECT_EQ(r->material, Resources::Load<Material>("Materials/Inside"));
        EXPECT_EQ(r->sortingLayerName, "Items");
        EXPECT_EQ(r->sortingOrder, 7);
        EXPECT_TRUE(r->flipX);
        EXPECT_EQ(r->color, (Color{1, 0.5f, 0, 1}));
    }
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

TEST_F(SpriteLoading, MaterialsReadTheirMaskInteraction) {
    // Writing a mask and obeying one are separate settings: Writer masks other renderers but has
    // no interaction itself. BadMode still yields a material, with no interaction, and is named in
    // one error.
    struct Case { const char* path; MaskInteraction mode; bool writes; } cases[] = {
        {"Materials/Inside", MaskInteraction::VisibleInsideMask, false},
        {"Materials/Outside", MaskInteraction::VisibleOutsideMask, false},
        {"Materials/Writer", MaskInteraction::None, true},
        {"Materials/BadMode", MaskInteraction::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Material* m = Resources::Load<Material>(c.path);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->maskInteraction, c.mode);
        EXPECT_EQ(m->writesMask, c.writes);
    }
    EXPECT_EQ(Log::Count(LogLevel::Error, "BadMode.mat"), 1);
}

TEST_F(SpriteLoading, TheGameFindsItsMaskMaterials) {
    // Switches from the fixture's assets to the game's own folder, whose path the build supplies
    // as a macro. What was loaded so far is dropped first.
    Resources::Clear();
    Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    const Material* base = Resources::Load<Material>("SpriteMask/MaskSprite_BASE");
    const Material* child = Resources::Load<Material>("SpriteMask/MaskSprite_CHILD");
    const Material* plain = Resources::Load<Material>("SpriteMask/DefaultShaaderMat");
    // Stops the test here if one of them is missing, since the lines below dereference all three.
    ASSERT_TRUE(base && child && plain);
    EXPECT_TRUE(base->writesMask);
    EXPECT_EQ(child->maskInteraction, MaskInteraction::VisibleInsideMask);
    EXPECT_EQ(plain->maskInteraction, MaskInteraction::None);
    EXPECT_FALSE(plain->writesMask);
    // The layers the game names exist, in back-to-front order.
    EXPECT_LT(SortingLayers::IndexOf("Default"), SortingLayers::IndexOf("UI"));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

class SortingLayerTable : public RenderTest {};

TEST_F(SortingLayerTable, LayersFollowTheProjectFileAndUnknownNamesActAsDefaultLoggedOnce) {
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Background", "Default", "Character", "Items", "UI"}));
    EXPECT_EQ(SortingLayers::IndexOf("Background"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("Items"), 3);
    EXPECT_EQ(SortingLayers::IndexOf("UI"), 4);
    // An unknown name cannot be told from Default by its index, here 1 because Background comes
    // first. It is looked up twice, yet only one error may be logged.
    EXPECT_EQ(SortingLayers::IndexOf("Nonsense"), SortingLayers::IndexOf("Default"));
    EXPECT_EQ(SortingLayers::IndexOf("Nonsense"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "\"Nonsense\""), 1);
}

TEST_F(SortingLayerTable, SettingsWithoutDefaultOrUiGetThemAdded) {
    ProjectSettings p;
    // Both required layers are left out on purpose. Default is added in front and UI at the end,
    // so Back and Front keep their order and move to indices 1 and 2.
    p.sortingLayers = {"Back", "Front"};
    ProjectSettings::Override(p);
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Back", "Front", "UI"}));
    EXPECT_EQ(SortingLayers::DefaultIndex(), 0);
}

}  // namespace
}  // namespace dressup::test
