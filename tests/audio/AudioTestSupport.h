// A fresh engine with the game's sound controller over clips written for the test: WAV tones
// of chosen lengths under a temporary assets folder, in either of the two sound folders.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"
#include "support/EngineFixture.h"

namespace dressup::test {

// A mono 16-bit WAV of a quiet tone lasting `seconds` at 8 kHz.
inline std::vector<unsigned char> ToneWav(double seconds) {
    const int rate = 8000;
    const int frames = static_cast<int>(std::lround(seconds * rate));
    std::vector<unsigned char> out(44 + static_cast<std::size_t>(frames) * 2);
    std::size_t at = 0;
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(v >> (8 * i)); };
    const auto u16 = [&](std::uint16_t v) { out[at++] = v & 255; out[at++] = static_cast<unsigned char>(v >> 8); };
    const auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(t[i]); };
    tag("RIFF"); u32(36 + static_cast<std::uint32_t>(frames) * 2); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(static_cast<std::uint32_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(3000 * std::sin(2 * M_PI * 440.0 * i / rate)))));
    return out;
}

class SoundTestBase : public EngineTest {
protected:
    static constexpr const char* kVoiced = "Sounds/Multilanguage/Russian";
    static constexpr const char* kEffects = "Sounds/NonLanguage";

    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
        assets_ = tempDir() / "assets";
        std::filesystem::create_directories(assets_ / "Resources" / kVoiced);
        std::filesystem::create_directories(assets_ / "Resources" / kEffects);
        Resources::SetAssetsFolder(assets_.string());
    }
    void WriteClip(const std::string& folder, const std::string& name, double seconds) {
        std::ofstream f(assets_ / "Resources" / folder / (name + ".wav"), std::ios::binary);
        const std::vector<unsigned char> bytes = ToneWav(seconds);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The start-up hook, as a run calls it after its first scene.
    void StartAudio() { AudioController::CreateAtStartup(); }

    std::filesystem::path assets_;
};

}  // namespace dressup::test
