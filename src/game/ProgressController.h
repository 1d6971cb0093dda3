// ProgressController: the reached level ("CurrentLevel" in the preference store, 0 when absent),
// the countdown of the level being played and the coins gained since the countdown started.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"

class ProgressController : public dressup::Component {
public:
    static inline dressup::Ref<ProgressController> instance;
    // Raised once when a started countdown has run out (on the first frame with a handler).
    static inline dressup::Event<> OnTimeEnded;
    // Coins gained since the last SetTimer; spending does not lower it.
    static inline int currentLevelCollectedCoins = 0;

    template <class V> void Fields(V&) {}
    // Dumps only: the countdown runs from SetTimer, never from scene data.
    template <class V> void State(V& v) {
        v("_isTimerEnabled", _isTimerEnabled);
        v("_currentTimer", _currentTimer);
        v("_defaultTimer", _defaultTimer);
        v("currentLevelCollectedCoins", currentLevelCollectedCoins);
    }

    static int CurrentLevel();
    static void SetCurrentLevel(int level);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // Starts a countdown of `time` seconds and the level's coin count.
    void SetTimer(float time);

    bool isTimerEnabled() const { return _isTimerEnabled; }
    float currentTimer() const { return _currentTimer; }

private:
    void MoneyController_OnAddMoney(int amount);

    bool _isTimerEnabled = false;
    float _currentTimer = 0;
    float _defaultTimer = 0;
    static inline dressup::ResetHook resetClassState_{[] {
        instance = nullptr;
        OnTimeEnded.Clear();
        currentLevelCollectedCoins = 0;
    }};
};
