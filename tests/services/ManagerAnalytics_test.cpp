/*
 * Checks that the three analytics report calls each write exactly one information line to the log,
 * in call order, and that this holds both without and with the manager component in the engine.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "services/ManagerAnalytics.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

class ManagerAnalyticsTest : public test::EngineTest {};

TEST_F(ManagerAnalyticsTest, EachReportWritesItsOneInformationLineWithOrWithoutTheInstance) {
    // The round without the instance has to come first: CreateAtStartup adds an object that
    // nothing in the loop removes.
    for (const bool withInstance : {false, true}) {
        SCOPED_TRACE(withInstance ? "with the instance" : "without it");
        Log::ClearHistory();
        if (withInstance) ManagerAnalytics::CreateAtStartup();
        ManagerAnalytics::Log_spend_virtual_currency("Dress_1", "50", "money");
        ManagerAnalytics::Log_earn_virtual_currency("12", ManagerAnalytics::ToString(ManagerAnalytics::ParamType::TotalMoneyPerLevel));
        ManagerAnalytics::Log_level_up("Game_Character1", "Level_3");
        // Fatal on purpose, because the loop below indexes entries 0 to 2 and would read past the
        // end of a shorter history.
        ASSERT_EQ(Log::History().size(), 3u);
        const char* expected[] = {"<color=black>Log_spend_virtual_currency</color>",
                                  "<color=black>Log_earn_virtual_currency</color>",
                                  "<color=black>Log_level_up</color>"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Log::History()[i].text, expected[i]);
            EXPECT_EQ(Log::History()[i].level, LogLevel::Info);
        }
    }
    SceneObject* obj = engine().FindObject("ManagerAnalytics");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->scene(), &engine().persistentScene());
    EXPECT_EQ(ManagerAnalytics::instance.Get(), obj->GetComponent<ManagerAnalytics>());
    EXPECT_EQ(ManagerAnalytics::ToString(ManagerAnalytics::ParamType::TotalMoneyPerLevel), "TotalMoneyPerLevel");
}

}  // namespace
}  // namespace dressup
