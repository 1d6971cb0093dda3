// ProgressController: the reached level and the countdown of the level being played.
// Placeholder with only what the level director and the level map use; the level progress owner
// completes it (bar, caption, coin count from the wallet).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefs.h"
#include "platform/event/Event.h"

class ProgressController : public dressup::Component {
public:
    static inline dressup::Ref<ProgressController> instance;
    // Raised once when a started countdown has run out.
    static inline dressup::Event<> OnTimeEnded;
    static inline int currentLevelCollectedCoins = 0;

    static int CurrentLevel() { return dressup::Prefs::GetInt("CurrentLevel"); }
    static void SetCurrentLevel(int level) { dressup::Prefs::SetInt("CurrentLevel", level); }

    void OnCreate() override { instance = this; }
    void SetTimer(float time) {
        _currentTimer = _defaultTimer = time;
        _isTimerEnabled = true;
        currentLevelCollectedCoins = 0;
    }
    void OnFrame() override {
        if (!_isTimerEnabled) return;
        if (_currentTimer > 0) {
            _currentTimer -= dressup::Time::deltaTime();
        } else if (!OnTimeEnded.empty()) {
            OnTimeEnded.Invoke();
            _isTimerEnabled = false;
        }
    }

private:
    bool _isTimerEnabled = false;
    float _currentTimer = 0;
    float _defaultTimer = 0;
};
