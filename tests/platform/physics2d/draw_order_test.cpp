#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/data/Resources.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Renderers.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class HitOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);  // the game's sorting layers
        RegisterPlatformTypes();
        InstallPlatform();
    }
    SceneObject& Item(const char* name, const char* layer, int order) {
        SceneObject& o = engine().CreateObject(name);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        o.AddComponent<BoxCollider2D>().size = {1, 1};
        return o;
    }
};

TEST_F(HitOrderTest, PointQueriesPutWhatIsDrawnOnTopFirst) {
    SceneObject& back = Item("back", "Default", 5);
    SceneObject& front = Item("front", "Items", 0);  // a later layer beats any order in an earlier one
    SceneObject& mid = Item("mid", "Default", 9);
    auto hits = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(&hits[0]->sceneObject(), &front);
    EXPECT_EQ(&hits[1]->sceneObject(), &mid);
    EXPECT_EQ(&hits[2]->sceneObject(), &back);
    // Orders change while dragging: the query follows at once.
    back.GetComponent<SpriteRenderer>()->sortingOrder = 10;
    hits = Physics2D::OverlapPointAll({0, 0});
    EXPECT_EQ(&hits[1]->sceneObject(), &back);
}

// Drawable items keep their sprites on child objects; the item is hit where those are drawn.
TEST_F(HitOrderTest, AnObjectRanksByTheTopmostRendererOfItsSubtree) {
    SceneObject& slot = Item("slot", "Default", 0);
    SceneObject& item = engine().CreateObject("item");
    item.AddComponent<BoxCollider2D>().size = {1, 1};
    SceneObject& img = engine().CreateObject("Img", &item.transform());
    img.AddComponent<SpriteRenderer>().sortingOrder = 3;
    SceneObject& editable = engine().CreateObject("ImgEditable", &img.transform());
    auto& top = editable.AddComponent<SpriteRenderer>();
    top.sortingLayerName = "Items";
    auto hits = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->sceneObject(), &item);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), hits[0]);
    // What is not drawn does not count: a hidden child leaves the visible one, an inactive one too.
    top.SetEnabled(false);
    EXPECT_EQ(&Physics2D::OverlapPointAll({0, 0})[0]->sceneObject(), &item) << "order 3 beats 0";
    img.GetComponent<SpriteRenderer>()->sortingOrder = -1;
    EXPECT_EQ(&Physics2D::OverlapPointAll({0, 0})[0]->sceneObject(), &slot);
    top.SetEnabled(true);
    editable.SetActive(false);
    EXPECT_EQ(&Physics2D::OverlapPointAll({0, 0})[0]->sceneObject(), &slot);
}

TEST_F(HitOrderTest, WithinOneLayerAndOrderTheLaterDrawIsOnTop) {
    // The slot's object is made first but its sprite is added last, so it is drawn last.
    SceneObject& slot = engine().CreateObject("slot");
    slot.AddComponent<BoxCollider2D>().size = {1, 1};
    Item("item", "Default", 0);
    slot.AddComponent<SpriteRenderer>();
    EXPECT_EQ(&Physics2D::OverlapPoint({0, 0})->sceneObject(), &slot);
    EXPECT_EQ(&Physics2D::OverlapPointAll({0, 0})[0]->sceneObject(), &slot);
}

}  // namespace
