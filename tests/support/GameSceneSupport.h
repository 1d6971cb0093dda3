// A game scene for the level, drawing, button and tutorial tests, on the drag test scene (camera
// at 100 pixels per unit, the drag engine, pointer steps through the real input sampling): an
// overlay canvas for buttons, a character with slots, items, panels and the level-complete panel,
// and a timeline that merges the drag engine's channels with the sounds played and files saved.
#pragma once

#include <string>
#include <vector>

#include "character/Character.h"
#include "character/DecorItem.h"
#include "draggame/DragTestSupport.h"
#include "economy/ChargeableUI.h"
#include "game/GameController.h"
#include "game/ProgressController.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "ui/PanelAlign.h"
#include "ui/PanelAlignController.h"
#include "ui/PanelLevelCompleted.h"

namespace dressup::test {

class GameSceneTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        // A game scene by name, as the files and purchase flags are kept per scene name.
        engine().ReplaceActiveScene("Game_Character1");
        SceneObject& camObj = engine().CreateObject("Main Camera");
        camObj.transform().SetPosition({0, 0, -10});
        camera = &camObj.AddComponent<Camera>();
        camera->orthographicSize = 3.6f;
        game = &engine().CreateObject("DragGame").AddComponent<DragGame>();
        recorder = &engine().CreateObject("Recorder").AddComponent<ChannelRecorder>();
        GameController::useDeveloperKeys = true;
        GameController::currentGameState = GameState::GameGoing;
        ProgressController::currentLevelCollectedCoins = 0;
        sink_ = Log::AddSink([this](const LogLine& l) {
            static const std::string kMissing = "ЗВУК НЕ НАЙДЕН ";
            if (l.text.rfind(kMissing, 0) == 0) timeline.push_back("sound:" + l.text.substr(kMissing.size()));
            if (l.text.rfind("<color=red>Saved! </color>", 0) == 0) timeline.push_back("saved");
        });
        canvasObj = &engine().CreateObject("Canvas");
        canvasObj->AddComponent<RectTransform>();
        canvasObj->AddComponent<Canvas>();
        canvasObj->AddComponent<GraphicRaycaster>();
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        DragTest::TearDown();
    }

    // A button of kind T on the overlay canvas, centred at that offset from the screen's centre.
    template <class T>
    T& MakeButton(const std::string& name, Vector2 offset) {
        SceneObject& o = engine().CreateObject(name, &canvasObj->transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {80, 80};
        rt.anchoredPosition = offset;
        o.AddComponent<UIImage>();
        o.AddComponent<UIButton>();
        return o.AddComponent<T>();
    }
    // Press and release on the screen point at that offset from the centre.
    void ClickScreen(Vector2 offset) {
        InputBackend::SetPointerPosition(Vector2{640, 360} + offset);
        InputBackend::SetPointerDown(true);
        Run(1);
        InputBackend::SetPointerDown(false);
        Run(1);
    }

    // A character with one slot target per kind given, at `at` plus each slot's offset.
    Character& MakeCharacter(const std::string& name, const std::vector<std::pair<DecType, Vector2>>& slots,
                             bool multipleUse = true) {
        SceneObject& c = engine().CreateObject(name);
        for (const auto& [type, at] : slots) {
            SceneObject& o = engine().CreateObject("Slot_" + DecTypeName(type), &c.transform());
            o.transform().SetPosition(at);
            o.AddComponent<SpriteRenderer>();
            o.AddComponent<BoxCollider2D>();
            o.AddComponent<DragGame_Parent>().isAllowMultipleUse = multipleUse;
            o.AddComponent<DecorItem>().curDecType = type;
        }
        return c.AddComponent<Character>();
    }
    // A clothing item as the scenes build it: draggable side, then its DecorItem.
    DecorItem& MakeDecor(const std::string& name, DecType type, Vector2 at, Transform* parent = nullptr) {
        DragGame_Child& child = MakeItem(name, at, 1, parent);
        DecorItem& d = child.sceneObject().AddComponent<DecorItem>();
        d.curDecType = type;
        return d;
    }
    PanelAlign& MakePanel(const std::string& name, DecType type = DecType::NONE, bool neverHide = false) {
        SceneObject& o = engine().CreateObject(name);
        PanelAlign& p = o.AddComponent<PanelAlign>();
        p.curDecType = type;
        p.isNeverHide = neverHide;
        return p;
    }
    // The level-complete panel with its body and two texts.
    PanelLevelCompleted& MakeLevelPanel() {
        SceneObject& panel = engine().CreateObjectForLoading("PanelLevelCompleted", nullptr);
        SceneObject& body = engine().CreateObjectForLoading("PanelLevelCompleted_Obj", &panel.transform());
        engine().CreateObjectForLoading("TextLevel", &body.transform()).AddComponent<UIText>();
        engine().CreateObjectForLoading("TextCoinsCollected", &body.transform()).AddComponent<UIText>();
        PanelLevelCompleted& p = panel.AddComponent<PanelLevelCompleted>();
        engine().ActivateLoaded(panel);
        return p;
    }
    static bool Shown(const PanelAlign& p) {
        return p.currentPanelState == PanelAlign::PanelState::show || p.currentPanelState == PanelAlign::PanelState::shownNow;
    }
    static std::string TextOf(const SceneObject& root, const std::string& child) {
        SceneObject* o = root.FindChild(child, true);
        UIText* t = o ? o->GetComponent<UIText>() : nullptr;
        return t ? t->text : "<none>";
    }

    SceneObject* canvasObj = nullptr;
    // "sound:<clip>" and "saved" lines, in the order they happened.
    std::vector<std::string> timeline;

private:
    int sink_ = 0;
};

}  // namespace dressup::test
