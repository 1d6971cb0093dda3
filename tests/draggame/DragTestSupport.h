// A scene for drag engine tests: a camera (100 pixels per unit, origin at the screen centre), the
// engine object, items and targets made in a line each, pointer steps through the real input
// sampling, and a recorder of every channel of the engine.
#pragma once

#include <string>
#include <vector>

#include "app/Registry.h"
#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/Platform.h"
#include "platform/data/Resources.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/services/Input.h"
#include "support/EngineFixture.h"

namespace dressup::test {

using Quorvin::DragGame;
using Quorvin::DragGame_Child;
using Quorvin::DragGame_Parent;
using Quorvin::DragGameType;
using State = Quorvin::DragGame_Child_State;

// A null pointer becomes "none", so expected lines can spell out a missing item or target.
inline std::string NameOf(const Component* c) { return c ? c->name() : std::string("none"); }

// Every channel of the engine, as "Channel(args)" lines in firing order.
class ChannelRecorder : public Component {
public:
    std::vector<std::string> lines;
    // The channels are static and do not belong to one engine object, so the recorder hears
    // whichever engine fires. A new channel needs an Add here, the matching Remove in OnDisable
    // and a handler that writes its line.
    void OnEnable() override {
        DragGame::OnDropCorrect.Add(this, &ChannelRecorder::DropCorrect);
        DragGame::OnDropWrong.Add(this, &ChannelRecorder::DropWrong);
        DragGame::OnMoveToCorrectPlaceCompleted.Add(this, &ChannelRecorder::MoveCompleted);
        DragGame::OnDropCorrectClick.Add(this, &ChannelRecorder::DropCorrectClick);
        DragGame::OnDropWrongNoPar.Add(this, &ChannelRecorder::DropWrongNoPar);
        DragGame::OnDropWrongOnePar.Add(this, &ChannelRecorder::DropWrongOnePar);
        DragGame::OnDropWrongAndMoveBackCompleted.Add(this, &ChannelRecorder::BackCompleted);
        DragGame::OnDragStartedOnePar.Add(this, &ChannelRecorder::DragStarted);
        DragGame::OnEasyFirstClickDone.Add(this, &ChannelRecorder::FirstClick);
        DragGame::OnGameFinished.Add(this, &ChannelRecorder::GameFinished);
        DragGame::OnHelperFirst.Add(this, &ChannelRecorder::HelperFirst);
        DragGame::OnHelperSecond.Add(this, &ChannelRecorder::HelperSecond);
        DragGame_Child::OnCloneCreated.Add(this, &ChannelRecorder::CloneCreated);
        DragGame_Child::OnDeleteReturnedChild.Add(this, &ChannelRecorder::DeleteReturned);
        DragGame_Parent::OnHoldedChildChanged.Add(this, &ChannelRecorder::HoldedChanged);
    }
    // Removes the same object and method pairs that OnEnable added, so the static channels keep no
    // pointer to a recorder that is gone.
    void OnDisable() override {
        DragGame::OnDropCorrect.Remove(this, &ChannelRecorder::DropCorrect);
        DragGame::OnDropWrong.Remove(this, &ChannelRecorder::DropWrong);
        DragGame::OnMoveToCorrectPlaceCompleted.Remove(this, &ChannelRecorder::MoveCompleted);
        DragGame::OnDropCorrectClick.Remove(this, &ChannelRecorder::DropCorrectClick);
        DragGame::OnDropWrongNoPar.Remove(this, &ChannelRecorder::DropWrongNoPar);
        DragGame::OnDropWrongOnePar.Remove(this, &ChannelRecorder::DropWrongOnePar);
        DragGame::OnDropWrongAndMoveBackCompleted.Remove(this, &ChannelRecorder::BackCompleted);
        DragGame::OnDragStartedOnePar.Remove(this, &ChannelRecorder::DragStarted);
        DragGame::OnEasyFirstClickDone.Remove(this, &ChannelRecorder::FirstClick);
        DragGame::OnGameFinished.Remove(this, &ChannelRecorder::GameFinished);
        DragGame::OnHelperFirst.Remove(this, &ChannelRecorder::HelperFirst);
        DragGame::OnHelperSecond.Remove(this, &ChannelRecorder::HelperSecond);
        DragGame_Child::OnCloneCreated.Remove(this, &ChannelRecorder::CloneCreated);
        DragGame_Child::OnDeleteReturnedChild.Remove(this, &ChannelRecorder::DeleteReturned);
        DragGame_Parent::OnHoldedChildChanged.Remove(this, &ChannelRecorder::HoldedChanged);
    }
    // Lines of one channel only.
    std::vector<std::string> Of(const std::string& channel) const {
        std::vector<std::string> out;
        // The bracket is part of the prefix, so asking for OnDropWrong does not also return
        // OnDropWrongOnePar lines. Searching backwards from position 0 can match at the start of a
        // line alone.
        for (const auto& l : lines)
            if (l.rfind(channel + "(", 0) == 0) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }

private:
    void Add(const std::string& l) { lines.push_back(l); }
    void DropCorrect(DragGame_Child* c, DragGame_Parent* p) { Add("OnDropCorrect(" + NameOf(c) + "," + NameOf(p) + ")"); }
    void DropWrong(DragGame_Child* c, DragGame_Parent* p) { Add("OnDropWrong(" + NameOf(c) + "," + NameOf(p) + ")"); }
    void MoveCompleted(DragGame_Child* c, DragGame_Parent* p) {
        Add("OnMoveToCorrectPlaceCompleted(" + NameOf(c) + "," + NameOf(p) + ")");
    }
    void DropCorrectClick(DragGame_Child* c) { Add("OnDropCorrectClick(" + NameOf(c) + ")"); }
    // Keeps the empty brackets, since Of looks for the name followed by a bracket.
    void DropWrongNoPar() { Add("OnDropWrongNoPar()"); }
    void DropWrongOnePar(DragGame_Child* c) { Add("OnDropWrongOnePar(" + NameOf(c) + ")"); }
    void BackCompleted(DragGame_Child* c) { Add("OnDropWrongAndMoveBackCompleted(" + NameOf(c) + ")"); }
    void DragStarted(DragGame_Child* c) { Add("OnDragStartedOnePar(" + NameOf(c) + ")"); }
    void FirstClick(DragGame_Child* c) { Add("OnEasyFirstClickDone(" + NameOf(c) + ")"); }
    void GameFinished() { Add("OnGameFinished()"); }
    // The time is written in seconds with six decimals, which suits counting lines; tests of the
    // timing add handlers of their own and compare with a tolerance.
    void HelperFirst() { Add("OnHelperFirst(" + std::to_string(Time::time()) + ")"); }
    void HelperSecond() { Add("OnHelperSecond(" + std::to_string(Time::time()) + ")"); }
    void CloneCreated(DragGame_Child* copy, DragGame_Child* base) {
        Add("OnCloneCreated(" + NameOf(copy) + "," + NameOf(base) + ")");
    }
    void DeleteReturned(DragGame_Child* c) { Add("OnDeleteReturnedChild(" + NameOf(c) + ")"); }
    // The old item comes before the new one, and either prints as none when it is null.
    void HoldedChanged(DragGame_Parent* p, DragGame_Child* oldC, DragGame_Child* newC) {
        Add("OnHoldedChildChanged(" + NameOf(p) + "," + NameOf(oldC) + "," + NameOf(newC) + ")");
    }
};

// Base of the drag tests. Its helpers change the simulated input and then run frames, because the
// engine reacts when a frame runs and not when the input is set.
class DragTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        // Comes first, since the lines below already need the engine it sets up.
        EngineTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallPlatform();
        // At 100 pixels per unit the view is 12.8 by 7.2 units, so pointer positions should stay
        // within 6.4 across and 3.6 up or down.
        Screen::SetSize(1280, 720);
        SceneObject& camObj = engine().CreateObject("Main Camera");
        // Set back from the plane z = 0, where the helpers place items and targets.
        camObj.transform().SetPosition({0, 0, -10});
        camera = &camObj.AddComponent<Camera>();
        camera->orthographicSize = 3.6f;  // 720 px over 7.2 units
        SceneObject& gameObj = engine().CreateObject("DragGame");
        game = &gameObj.AddComponent<DragGame>();
        recorder = &engine().CreateObject("Recorder").AddComponent<ChannelRecorder>();
    }

    // An item: a box collider (1 × 1) and a sprite renderer of that order on its own object.
    DragGame_Child& MakeItem(const std::string& name, Vector2 at, int order = 0, Transform* parent = nullptr) {
        // The item component is added last, when the object already has its position, sprite and
        // collider.
        SceneObject& o = engine().CreateObject(name, parent);
        o.transform().SetPosition(at);
        o.AddComponent<SpriteRenderer>().sortingOrder = order;
        o.AddComponent<BoxCollider2D>();
        return o.AddComponent<DragGame_Child>();
    }
    // The box is centred on the given point, so a size of 4 by 4 reaches 2 units to each side. The
    // sorting order decides between overlapping targets.
    DragGame_Parent& MakeTarget(const std::string& name, Vector2 at, int order = 0, Vector2 size = {1, 1}) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<SpriteRenderer>().sortingOrder = order;
        o.AddComponent<BoxCollider2D>().size = size;
        return o.AddComponent<DragGame_Parent>();
    }
    // Starts a game and lets the press guard run out.
    void Configure(int parts = 10, DragGameType type = DragGameType::getAnyByCompareNames) {
        game->OverrideLevelParams(parts, type);
        // Fifteen frames are 0.25 s, past the guard of 0.2 s. The idle timer runs during them too,
        // so tests of the hints start the game directly.
        Run(15);
    }

    // World (3, 0) becomes pixel (940, 360): 640 plus 3 times 100 across, and the middle of the
    // 720 rows. Depth is dropped.
    Vector2 ScreenOf(Vector2 world) const { return Vector2(camera->WorldToScreenPoint(Vector3(world))); }
    Vector2 WorldOf(Vector2 screen) const { return Vector2(camera->ScreenToWorldPoint(Vector3(screen))); }
    // Moves the pointer without running a frame, so the engine notices it on the next Run.
    void PointAt(Vector2 world) { InputBackend::SetPointerPosition(ScreenOf(world)); }
    // Places the pointer before the button goes down, so the press is sampled at the right spot.
    // The button stays held until Release.
    void Press(Vector2 world) {
        PointAt(world);
        InputBackend::SetPointerDown(true);
        Run(1);
    }
    // Moves the held pointer to `world` over `frames` frames.
    void DragTo(Vector2 world, int frames = 10) {
        // Starts from the position the input last sampled, so a PointAt with no frame after it
        // does not count.
        const Vector2 from = WorldOf(Vector2(Input::mousePosition()));
        // Counting from 1 up to frames makes the last step land on the goal. From x = -3 to 3 in
        // 10 frames, the pointer moves 0.6 units a frame.
        for (int i = 1; i <= frames; ++i) {
            PointAt(from + (world - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Run(1);
        }
    }
    // Leaves the pointer where it is, so the drop happens at its last position.
    void Release() {
        InputBackend::SetPointerDown(false);
        Run(1);
    }
    // Takes two frames, one for the press and one for the release, unlike InputBackend::Tap, which
    // needs a single one.
    void Click(Vector2 world) {
        Press(world);
        Release();
    }
    // Compares x and y alone, so a difference in depth goes unnoticed.
    float DistanceToHome(const DragGame_Child& item) const {
        return Vector2::Distance(Vector2(item.transform().position()), Vector2(item.defaultPosition->position()));
    }

    // These point to components of scene objects created in SetUp; the fixture does not delete
    // them.
    Camera* camera = nullptr;
    DragGame* game = nullptr;
    ChannelRecorder* recorder = nullptr;
};

}  // namespace dressup::test
