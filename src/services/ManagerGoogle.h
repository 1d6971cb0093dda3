// ManagerGoogle: the advertising manager. Placeholder with only the calls the game buttons and
// the level director make; the services folder completes it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ManagerGoogle : public dressup::Component {
public:
    static inline dressup::Ref<ManagerGoogle> instance;
    void OnCreate() override { instance = this; }
    virtual void ShowInterstital() {}
    virtual void ShowRewardBasedVideo() {}
};
