/*
 * Keeps the reached level in the preference store and runs the countdown of a level. SetTimer
 * starts a run and zeroes its coins; OnFrame then lowers the time, moves the bar and raises the
 * end event. Coins are added through the money event while the component is enabled.
 */
#include "game/ProgressController.h"

#include <string>

#include "economy/MoneyController.h"
#include "game/Progressbar.h"
#include "game/TextCounter.h"
#include "platform/data/Prefs.h"
#include "toolkit/ModalWindows.h"

using namespace dressup;

int ProgressController::CurrentLevel() { return Prefs::GetInt("CurrentLevel"); }

void ProgressController::SetCurrentLevel(int level) { Prefs::SetInt("CurrentLevel", level); }

void ProgressController::OnCreate() { instance = this; }

void ProgressController::OnEnable() {
    MoneyController::OnAddMoney.Add(this, &ProgressController::MoneyController_OnAddMoney);
}

void ProgressController::OnDisable() {
    MoneyController::OnAddMoney.Remove(this, &ProgressController::MoneyController_OnAddMoney);
}

void ProgressController::SetTimer(float time) {
    _currentTimer = _defaultTimer = time;
    _isTimerEnabled = true;
    if (TextLevel* caption = TextLevel::instance.Get()) caption->SetText(std::to_string(CurrentLevel()));
    currentLevelCollectedCoins = 0;
}

void ProgressController::OnFrame() {
    // The advert takes the screen, not the child's play time.
    if (!_isTimerEnabled || ModalWindows::IsCoverUp()) return;
    // The frame that brings the time to zero or below still moves the bar; the event waits for a
    // later frame.
    if (_currentTimer > 0) {
        _currentTimer -= Time::deltaTime();
        // With 15 of 60 seconds left the bar gets 0.75; the last step can pass 1 slightly.
        if (Progressbar* bar = Progressbar::instance.Get()) bar->SetProgress(1 - _currentTimer / _defaultTimer);
    } else if (!OnTimeEnded.empty()) {
        OnTimeEnded.Invoke();
        _isTimerEnabled = false;
    }
}

void ProgressController::MoneyController_OnAddMoney(int amount) { currentLevelCollectedCoins += amount; }
