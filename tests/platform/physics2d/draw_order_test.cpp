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

}  // namespace
