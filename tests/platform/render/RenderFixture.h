// Shared set-up of the render tests: the engine with its platform steps, the render fixture
// folder as assets, an 800 x 600 screen and helpers for in-memory sprites.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/data/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "support/EngineFixture.h"

namespace dressup::test {

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedAssets_ = Resources::AssetsFolder();
        Resources::SetAssetsFolder(std::string(DRESSUP_TEST_FIXTURES) + "/render");
        RegisterPlatformTypes();
        InstallPlatform();
        Screen::SetSize(800, 600);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::SetAssetsFolder(savedAssets_);
    }

    // A camera at (x, y) showing 6 units of height: 100 screen pixels per unit on 800 x 600.
    Camera& MakeCamera(float x = 0, float y = 0) {
        SceneObject& o = engine().CreateObject("Main Camera");
        o.transform().SetPosition({x, y, -10});
        Camera& c = o.AddComponent<Camera>();
        c.orthographicSize = 3;
        return c;
    }

    // A sprite of w x h pixels on its own texture named `name` (textures identify commands).
    const Sprite* MakeSprite(const std::string& name, int w = 100, int h = 50, float ppu = 100,
                             Vector2 pivot = {0.5f, 0.5f}) {
        auto s = std::make_unique<Sprite>();
        s->name = name;
        s->texture = std::make_shared<Texture>(name, w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255));
        s->rect = {0, 0, float(w), float(h)};
        s->pixelsPerUnit = ppu;
        s->pivot = pivot;
        sprites_.push_back(std::move(s));
        return sprites_.back().get();
    }

    SpriteRenderer& MakeRenderer(const std::string& name, const std::string& layer = "Default", int order = 0,
                                 Transform* parent = nullptr) {
        SceneObject& o = engine().CreateObject(name, parent);
        SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(name);
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        return r;
    }

    // What the built list shows, one word per command: the texture's name for images, the text
    // for texts, "begin:<id>" / "end:<id>" for masks; masked images and texts get "@<id>"
    // (inside) or "!<id>" (outside) appended.
    static std::vector<std::string> Describe(const DrawList& list) {
        std::vector<std::string> out;
        for (const DrawCommand& c : list.commands) {
            switch (c.kind) {
                case DrawCommand::Kind::Image: {
                    std::string s = c.texture ? c.texture->source() : "?";
                    if (c.insideMask) s += "@" + std::to_string(c.maskId);
                    if (c.outsideMask) s += "!" + std::to_string(c.maskId);
                    out.push_back(s);
                    break;
                }
                case DrawCommand::Kind::Text: {
                    std::string s = "text:" + c.text;
                    if (c.insideMask) s += "@" + std::to_string(c.maskId);
                    if (c.outsideMask) s += "!" + std::to_string(c.maskId);
                    out.push_back(s);
                    break;
                }
                case DrawCommand::Kind::Rect: out.push_back("rect"); break;
                case DrawCommand::Kind::MaskBegin:
                    out.push_back("begin:" + std::to_string(c.maskId) + ":" + (c.texture ? c.texture->source() : "?"));
                    break;
                case DrawCommand::Kind::MaskEnd: out.push_back("end:" + std::to_string(c.maskId)); break;
            }
        }
        return out;
    }
    static std::vector<std::string> Frame() {
        RenderModel::Build();
        return Describe(RenderModel::CurrentDrawList());
    }

private:
    std::string savedAssets_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

}  // namespace dressup::test
