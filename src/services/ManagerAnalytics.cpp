/*
 * Turns economy and progress reports into fixed log lines without their arguments, and builds the
 * persistent object whose component registers itself as the shared instance.
 */
#include "services/ManagerAnalytics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

// The latest component created takes over the shared reference.
void ManagerAnalytics::OnCreate() { instance = this; }

void ManagerAnalytics::Log_spend_virtual_currency(const std::string&, const std::string&, const std::string&) {
    Log::Info("<color=black>Log_spend_virtual_currency</color>");
}

void ManagerAnalytics::Log_earn_virtual_currency(const std::string&, const std::string&) {
    Log::Info("<color=black>Log_earn_virtual_currency</color>");
}

void ManagerAnalytics::Log_level_up(const std::string&, const std::string&) {
    Log::Info("<color=black>Log_level_up</color>");
}

std::string ManagerAnalytics::ToString(ParamType type) {
    switch (type) {
        case ParamType::Price: return "Price";
        case ParamType::TotalMoneyPerLevel: return "TotalMoneyPerLevel";
    }
    // A value outside the enum comes back as its number, so a cast 7 gives "7".
    return std::to_string(static_cast<int>(type));
}

void ManagerAnalytics::CreateAtStartup() {
    SceneObject& obj = Engine::Get().CreateObject("ManagerAnalytics");
    obj.AddComponent<ManagerAnalytics>();
    Engine::Get().DontDestroyOnLoad(obj);
}
