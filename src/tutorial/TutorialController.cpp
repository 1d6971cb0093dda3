#include "tutorial/TutorialController.h"

#include <algorithm>

#include "character/DecorItem.h"
#include "platform/core/Engine.h"
#include "platform/data/Files.h"
#include "toolkit/Extensions.h"
#include "tutorial/FingerTutorial.h"
#include "ui/ButtonDecTypeSelect.h"
#include "ui/PanelAlign.h"
#include "ui/PanelAlignController.h"

using namespace dressup;

void TutorialController::OnEnable() { PanelAlign::OnShownPanel.Add(this, &TutorialController::PanelAlign_OnShownPanel); }

void TutorialController::OnDisable() {
    PanelAlign::OnShownPanel.Remove(this, &TutorialController::PanelAlign_OnShownPanel);
}

void TutorialController::OnStart() { StartRoutine(IeShowTap()); }

namespace {
// A first visit's tap hint waits at most this long for the drag hint, seconds.
constexpr float kDragFirstSeconds = 20;

// The strips, the pencils and the backgrounds all slide in on the right: one of them out means the
// child has opened something already.
bool RightSideTaken() {
    PanelAlignController* registry = PanelAlignController::instance.Get();
    if (!registry) return false;
    for (const Ref<PanelAlign>& panel : registry->list_Panels) {
        if (panel && panel->currentPanelType == PanelAlign::PanelType::right && panel->IsOpen()) return true;
    }
    return false;
}
}  // namespace

Routine TutorialController::IeShowTap() {
    co_await Seconds{1};
    // A first visit: the character has never been dressed (no outfit saved yet).
    if (!isShownOnPanel && Character && !Character->path().empty() && !Files::FileExists(Character->path() + ".json")) {
        // Opened the way its category button opens it, so the other strips make way.
        if (!RightSideTaken()) ButtonDecTypeSelect::OnButtonDecTypeSelect.Invoke(firstDecType, nullptr);
        for (float waited = 0; (!isShownOnPanel || dragHint) && waited < kDragFirstSeconds;
             waited += Time::deltaTime())
            co_await NextFrame{};
    }
    const Ref<Transform> spot = Extensions::RandomOne(list_Chances);
    if (!spot) co_return;
    if (FingerTutorialObj* hint = FingerTutorial::PlayTap(spot.Get()))
        hint->SetParent(spot.Get())->SetScale(0.5f)->SetLoopCycle(5);
}

void TutorialController::PanelAlign_OnShownPanel(PanelAlign* panel) {
    if (isShownOnPanel || !panel || !Character) return;
    for (DecorItem* target : Character->sceneObject().GetComponentsInChildren<DecorItem>(true)) {
        if (target->curDecType != panel->curDecType || !Extensions::IsVisible(&target->transform())) continue;
        const std::vector<DecorItem*> items = panel->sceneObject().GetComponentsInChildren<DecorItem>(false);
        const int choices = std::min(3, static_cast<int>(items.size()));
        // An empty panel shows nothing; the next arrival tries again.
        if (choices == 0) return;
        DecorItem* from = items[static_cast<std::size_t>(Random::Range(0, choices))];
        if (FingerTutorialObj* hint = FingerTutorial::PlayDragAndDrop(&from->transform(), &target->transform())) {
            hint->SetLoopCycle(3)->SetSpeed(2)->SetScale(0.3f);
            dragHint = hint;
        }
        isShownOnPanel = true;
        return;
    }
}
