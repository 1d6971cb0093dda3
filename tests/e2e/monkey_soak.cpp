// A seeded monkey player: random presses, drags, clicks on the game's buttons, item swipes onto
// the character, strip swipes, key presses, scene changes and map visits, for a given span of
// game time at 60 frames a second. Every simulated minute it prints the live scene objects,
// waiting routines, event handlers on the game's channels and the memory in use; at the end
// the distinct error lines with their counts.
//   monkey_soak [--minutes N] [--seed N] [--assets DIR] [--data-dir DIR]
// Exit 1 when a figure grew with play time: the larger of the last half's minutes above 1.5
// times the first half's largest (after the first minute, which loads everything once).
#include <unistd.h>

#include <malloc.h>

#include <cstddef>
#ifdef __SANITIZE_ADDRESS__
// The sanitizer's own count: under it the C library's figures are empty.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define DRESSUP_ASAN_BYTES 1
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "camera/CameraController.h"
#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "game/ProgressController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/RoutineInternal.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PressPoint.h"
#include "platform/services/Input.h"
#include "tutorial/FingerTutorialObj.h"
#include "ui/ButtonBackground.h"
#include "ui/ButtonColor.h"
#include "ui/ButtonDecTypeSelect.h"
#include "ui/ButtonDraw.h"
#include "ui/ButtonDrawCancel.h"
#include "ui/ButtonDrawOK.h"
#include "ui/ButtonNextLevel.h"
#include "ui/PanelAlign.h"
#include "ui/Swipe.h"

using namespace dressup;
namespace fs = std::filesystem;

namespace {

constexpr int kFps = 60;
constexpr float kW = 1280, kH = 720;

const char* const kSlots[] = {"Hair", "Pants", "Body", "Foot", "Face", "BodyDress", "Head", "Neck"};
const char* const kButtons[] = {
    "ButtonMenu", "ButtonTrash", "ButtonDraw", "ButtonShowBackgrounds", "ButtonAddMoney", "ButtonDrawOK",
    "ButtonDrawCancel", "ButtonBackground_1", "ButtonBackground_2", "ButtonBackground_3", "BonusTarget",
    "ButtonNextLevel", "ButtonWatchVideo", "ButtonCloseVideo", "Play_Character1", "Play_Character2",
    "Pencil_Red", "Pencil_Blue", "Pencil_Green", "Pencil_Yellow", "Pencil_Pink", "Pencil_Purple"};
const KeyCode kKeys[] = {KeyCode::Q, KeyCode::Escape, KeyCode::Space, KeyCode::Return, KeyCode::Plus,
                         KeyCode::Minus, KeyCode::Alpha0, KeyCode::F11, KeyCode::LeftArrow, KeyCode::A};

// Handlers on the class-level channels of the game (the ones a component adds when enabled and
// must remove when disabled).
std::size_t EventHandlers() {
    using namespace Quorvin;
    std::size_t n = 0;
    n += DragGame_Parent::OnHoldedChildChanged.size() + DragGame_Child::OnCloneCreated.size() +
         DragGame_Child::OnDeleteReturnedChild.size();
    n += DragGame::OnDropCorrect.size() + DragGame::OnDropWrong.size() + DragGame::OnMoveToCorrectPlaceCompleted.size() +
         DragGame::OnDropCorrectClick.size() + DragGame::OnDropWrongNoPar.size() + DragGame::OnDropWrongOnePar.size() +
         DragGame::OnDropWrongAndMoveBackCompleted.size() + DragGame::OnDragUpdate.size() +
         DragGame::OnDragStartedOnePar.size() + DragGame::OnEasyFirstClickDone.size() + DragGame::OnGameFinished.size() +
         DragGame::OnHelperFirst.size() + DragGame::OnHelperSecond.size();
    n += ButtonColor::OnColorSelected.size() + ButtonBackground::OnBGSelect.size() +
         ButtonDecTypeSelect::OnButtonDecTypeSelect.size() + ButtonDraw::OnDrawBegin.size() +
         ButtonNextLevel::OnNext.size() + ButtonDrawOK::OnDrawOK.size() + ButtonDrawCancel::OnDrawCancel.size();
    n += PanelAlign::OnStartShowPanel.size() + PanelAlign::OnShownPanel.size();
    n += Swipe::OnSwipeUp.size() + Swipe::OnSwipeDown.size() + Swipe::OnSwipeLeft.size() + Swipe::OnSwipeRight.size() +
         Swipe::OnSwipeMouseDown.size() + Swipe::OnSwipeMouseUP.size() + Swipe::OnMouseClickUp.size() +
         Swipe::OnMouseDoubleClick.size();
    n += ProgressController::OnTimeEnded.size() + FingerTutorialObj::OnFinishedPlaying.size();
    n += CameraController::OnMoveStarted.size() + CameraController::OnMoveFinished.size() +
         CameraController::OnScaleStarted.size() + CameraController::OnScaleFinished.size();
    return n;
}

std::size_t HeapBytes() {
#ifdef DRESSUP_ASAN_BYTES
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Figures {
    std::size_t objects = 0, routines = 0, handlers = 0, heap = 0;
};

Figures Measure() {
    Engine& e = Engine::Get();
    return {e.activeScene().objectCount() + e.persistentScene().objectCount(), RoutineScheduler::WaitingCount(),
            EventHandlers(), HeapBytes()};
}

// One gesture at a time, played over the coming frames.
class Monkey {
public:
    explicit Monkey(std::uint32_t seed) : rng_(seed) {}

    // Called before each frame.
    void BeforeFrame(int frame) {
        if (left_ > 0) {
            --left_;
            pos_ = pos_ + step_;
            InputBackend::SetPointerPosition(pos_);
            if (left_ == 0) InputBackend::SetPointerDown(false);
            return;
        }
        if (key_ != KeyCode::None) {
            InputBackend::SetKeyDown(key_, false);
            key_ = KeyCode::None;
        }
        if (Chance(0.3)) return;  // idle frames between gestures
        const int pick = Int(0, 99);
        if (pick < 30) ClickNamed(kButtons[Int(0, std::size(kButtons) - 1)]);
        else if (pick < 50) SwipeItem();
        else if (pick < 62) ClickNamed(std::string("Button_") + kSlots[Int(0, 7)]);
        else if (pick < 75) Drag(RandomPoint(), RandomPoint(), Int(2, 90));
        else if (pick < 85) Drag(RandomPoint(), RandomPoint(), Int(3, 8));  // a swipe
        else if (pick < 93) Press(RandomPoint(), Int(1, 3));                // a tap or a click
        else if (pick < 98) Key();
        else ChangeScene(frame);
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    Vector2 RandomPoint() {
        return {std::uniform_real_distribution<float>(0, kW)(rng_), std::uniform_real_distribution<float>(0, kH)(rng_)};
    }
    static std::optional<Vector2> PointOf(const std::string& name) {
        SceneObject* o = Engine::Get().FindObject(name);
        return o ? PressPoint::ScreenPointOf(*o) : std::nullopt;
    }
    void Drag(Vector2 from, Vector2 to, int frames) {
        pos_ = from;
        step_ = (to - from) * (1.0f / static_cast<float>(frames));
        left_ = frames;
        InputBackend::SetPointerPosition(from);
        InputBackend::SetPointerDown(true);
    }
    void Press(Vector2 at, int frames) { Drag(at, at, frames); }
    void ClickNamed(const std::string& name) {
        if (auto p = PointOf(name)) Press(*p, 1);
        else Press(RandomPoint(), 1);
    }
    // An item pulled out of its strip onto its slot (or somewhere else now and then).
    void SwipeItem() {
        const std::string slot = kSlots[Int(0, 7)];
        const auto item = PointOf(slot + "_" + std::to_string(Int(1, 6)));
        if (!item) return Drag(RandomPoint(), RandomPoint(), Int(5, 30));
        const auto target = Chance(0.8) ? PointOf("Slot_" + slot) : std::nullopt;
        Drag(*item, target ? *target : RandomPoint(), Int(12, 40));
    }
    void Key() {
        key_ = kKeys[Int(0, std::size(kKeys) - 1)];
        InputBackend::SetKeyDown(key_, true);
    }
    void ChangeScene(int frame) {
        // At most one change every ten seconds: a scene must live long enough to be played.
        if (frame - lastChange_ < 10 * kFps) return;
        lastChange_ = frame;
        const char* scenes[] = {"Map", "Game_Character1", "Game_Character2"};
        SceneManager::LoadScene(scenes[Int(0, 2)]);
    }

    std::mt19937 rng_;
    Vector2 pos_, step_;
    int left_ = 0;
    int lastChange_ = 0;
    KeyCode key_ = KeyCode::None;
};

}  // namespace

int main(int argc, char** argv) {
    int minutes = 2;
    std::uint32_t seed = 19;
    std::string assets = DRESSUP_SOAK_ASSETS;
    std::string data = (fs::temp_directory_path() / ("dressup_soak_" + std::to_string(getpid()))).string();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--minutes") minutes = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--seed") seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--assets") assets = argv[i + 1];
        else if (a == "--data-dir") data = argv[i + 1];
    }
    fs::remove_all(data);
    std::vector<std::string> args = {"monkey_soak", "--headless", "--assets", assets, "--data-dir", data, "--dev",
                                     "--seed", std::to_string(seed), "--frames", std::to_string(minutes * 60 * kFps + 10)};
    std::vector<char*> av;
    for (std::string& s : args) av.push_back(s.data());
    av.push_back(nullptr);
    int code = 0;
    auto session = StartApp(static_cast<int>(args.size()), av.data(), code);
    if (!session) return code ? code : 1;

    std::map<std::string, int> errors;
    const int sink = Log::AddSink([&](const LogLine& l) {
        if (l.level != LogLevel::Error) return;
        // Scene-load lines differ only by the object: one line per missing component type.
        const std::string& t = l.text;
        const auto at = t.find("): unknown component type");
        const auto open = at == std::string::npos ? at : t.rfind(" (", at);
        ++errors[open != std::string::npos ? "unknown component type" + t.substr(open, at + 1 - open) : t.substr(0, 160)];
    });
    Monkey monkey(seed);
    std::vector<Figures> perMinute;
    // The log keeps its last 50,000 lines for expect-log: bounded, but it would hide the game's
    // own figures for the first hours, so it is emptied each minute after its count is printed.
    std::printf("minute  objects  routines  handlers  heap_kb  log_lines  scene\n");
    for (int frame = 0; frame < minutes * 60 * kFps; ++frame) {
        monkey.BeforeFrame(frame);
        if (!StepApp(*session)) {
            std::printf("the run ended at frame %d\n", frame);
            break;
        }
        if ((frame + 1) % (60 * kFps) == 0) {
            const std::size_t logLines = Log::History().size();
            Log::ClearHistory();
            const Figures f = Measure();
            perMinute.push_back(f);
            std::printf("%6zu  %7zu  %8zu  %8zu  %7zu  %9zu  %s\n", perMinute.size(), f.objects, f.routines, f.handlers,
                        f.heap / 1024, logLines, Engine::Get().activeScene().name.c_str());
            std::fflush(stdout);
        }
    }
    Log::RemoveSink(sink);
    const int finished = FinishApp(std::move(session));
    std::printf("distinct error lines:\n");
    for (const auto& [text, count] : errors) std::printf("%8d  %s\n", count, text.c_str());
    fs::remove_all(data);

    // Bounded: the last half never far above the first half (the first minute loads things once).
    bool grew = false;
    if (perMinute.size() >= 2) {
        const std::size_t half = std::max<std::size_t>(1, perMinute.size() / 2);
        auto check = [&](const char* what, std::size_t Figures::*field, std::size_t slack) {
            std::size_t early = 0, late = 0;
            for (std::size_t i = 0; i < perMinute.size(); ++i)
                (i < half ? early : late) = std::max(i < half ? early : late, perMinute[i].*field);
            if (late > early + early / 2 + slack) {
                std::printf("GROWS: %s from at most %zu to %zu\n", what, early, late);
                grew = true;
            }
        };
        check("objects", &Figures::objects, 200);
        check("routines", &Figures::routines, 50);
        check("handlers", &Figures::handlers, 50);
        check("heap", &Figures::heap, 8u << 20);
    }
    return grew ? 1 : (finished == 0 || finished == 3 ? 0 : finished);
}
