/*
 * Checks the steps from a press to a game button's own action: the click sound starts,
 * OnButtonClick reaches its listeners, then the derived class acts. The fixture writes a generated
 * tone as btn_1.wav into a temporary assets folder, starts the audio controller and puts one
 * button on a canvas. The listener and the button's override both append to g_order, so the order
 * of its entries shows the order of the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "audio/AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/ButtonBase.h"

namespace dressup {
namespace {

std::vector<std::string> g_order;

// A game button: its action comes after the base press step.
class OrderButton : public ButtonBase {
public:
    // The base call raises OnButtonClick, so it has to come first for the listener's entry to
    // stand before "action".
    void OnButton() override {
        ButtonBase::OnButton();
        g_order.push_back("action");
    }
};

class ButtonBaseTest : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        g_order.clear();
        const auto folder = tempDir() / "assets" / "Resources" / "Sounds" / "NonLanguage";
        std::filesystem::create_directories(folder);
        if (withClick) {
            const std::vector<unsigned char> wav = test::ToneWav(0.2);
            std::ofstream(folder / "btn_1.wav", std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        }
        Resources::SetAssetsFolder((tempDir() / "assets").string());
        AudioController::CreateAtStartup();

        Canvas& canvas = MakeCanvas("Canvas");
        UIImage& img = MakeImage("ButtonMenu", canvas.transform(), {200, 100});
        img.sceneObject().AddComponent<UIButton>();
        button = &img.sceneObject().AddComponent<OrderButton>();
        // Asks about the sound at the moment of the announcement, so "click with sound" proves
        // that playback began before the listeners were told.
        button->OnButtonClick.Add([this](ButtonBase& pressed) {
            EXPECT_EQ(&pressed, button);
            g_order.push_back(AudioController::IsSoundPlaying("btn_1") ? "click with sound" : "click");
        });
    }
    int ClickSounds() const {
        int n = 0;
        for (const auto& r : AudioController::list_CurClips) n += r && r->aus->clip->name == "btn_1";
        return n;
    }
    void PressOnScreen() {
        Press({640, 360});
        Release();
    }

    bool withClick = true;
    OrderButton* button = nullptr;
};

TEST_F(ButtonBaseTest, PressPlaysTheClickThenAnnouncesThenActsOnce) {
    struct Case {
        const char* what;
        void (*press)(ButtonBaseTest&);
    };
    const Case cases[] = {
        {"a press on the screen", [](ButtonBaseTest& t) { t.PressOnScreen(); }},
        {"OnButton called directly", [](ButtonBaseTest& t) { t.button->OnButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEngine();
        c.press(*this);
        EXPECT_EQ(g_order, (std::vector<std::string>{"click with sound", "action"}));
        EXPECT_EQ(ClickSounds(), 1);
        const AudioHandler* click = AudioController::list_CurClips.at(0).Get();
        EXPECT_EQ(click->curStreamGroup, StreamGroup::FX);
    }
}

TEST_F(ButtonBaseTest, MissingClickSoundIsLoggedAndThePressGoesOn) {
    // SetUp reads withClick and has already run when a test body starts, so the fixture is torn
    // down and built again without the sound file.
    TearDown();
    withClick = false;
    SetUp();
    PressOnScreen();
    EXPECT_EQ(g_order, (std::vector<std::string>{"click", "action"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН btn_1"), 1);
}

TEST_F(ButtonBaseTest, ObjectWithoutAUiButtonIsReportedAndStillPressableDirectly) {
    SceneObject& o = engine().CreateObject("Loose");
    OrderButton& loose = o.AddComponent<OrderButton>();
    EXPECT_EQ(Log::Count(LogLevel::Error, "no UIButton"), 1);
    EXPECT_FALSE(loose.button);
    loose.OnButton();
    // The listener that writes "click" hangs on the fixture's button, not on this one, so only the
    // action is noted.
    EXPECT_EQ(g_order, (std::vector<std::string>{"action"}));
}

TEST_F(ButtonBaseTest, DestroyedButtonHearsNoMoreClicks) {
    // The UIButton is a separate component that stays on the object when the OrderButton goes. Its
    // pointer is taken first, while the field holding it can still be read.
    UIButton* ui = button->button.Get();
    ASSERT_NE(ui, nullptr);
    button->SetEnabled(false);
    Destroy(*button);
    Run(1);
    ui->onClick.Invoke();
    EXPECT_TRUE(g_order.empty());
}

}  // namespace
}  // namespace dressup
