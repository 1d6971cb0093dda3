// ManagerAnalytics: where the game reports its economy and progress events. Each report is one
// debug line and nothing leaves the device; a reporting service can be attached here later
// without touching the callers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

class ManagerAnalytics : public dressup::Component {
public:
    enum class EventType : std::int32_t { Purchase = 0, LevelCompleted = 1 };
    // TotalMoneyPerLevel, as text, is the currency name of the coins earned in a level.
    enum class ParamType : std::int32_t { Price = 0, TotalMoneyPerLevel = 1 };

    static inline dressup::Ref<ManagerAnalytics> instance;
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};

    void OnCreate() override;

    // Each writes one information line; the arguments are not recorded yet. They work with or
    // without the instance.
    static void Log_spend_virtual_currency(const std::string& itemName, const std::string& value,
                                           const std::string& virtualCurrencyName);
    static void Log_earn_virtual_currency(const std::string& value, const std::string& virtualCurrencyName);
    static void Log_level_up(const std::string& character, const std::string& level);

    // The name of a ParamType value ("TotalMoneyPerLevel").
    static std::string ToString(ParamType type);

    // Start-up hook (before the first scene loads): makes the persistent "ManagerAnalytics".
    static void CreateAtStartup();
};
