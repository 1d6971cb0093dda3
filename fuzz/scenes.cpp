// Scene and template files with the game's component types: any scene text, with up to two
// templates it may name ("Templates/A", "Templates/B"), loads (or is refused) in bounded work,
// runs two frames and dumps its state without a crash.
//
// Input: the scene text, then for each template a line "#template" and its text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Registry.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "platform/services/Input.h"

using namespace dressup;

namespace {

constexpr std::string_view kSeparator = "\n#template\n";

struct Setup {
    std::string templates;
    Setup() {
        RegisterPlatformTypes();
        RegisterGameTypes();
        const std::string assets = fuzz::SubFolder("assets");
        templates = fuzz::SubFolder("assets/Resources/Templates");
        fuzz::SubFolder("assets/scenes");
        Resources::SetAssetsFolder(assets);
        DataFolder::SetOverride(fuzz::SubFolder("data"));
        Screen::SetSize(1280, 720);
        // Far fewer objects than a real load may make: the fuzzer looks for faults, not for size.
        SetSceneObjectBudget(2000);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const Setup setup;
    std::vector<std::string_view> parts;
    std::string_view rest = fuzz::AsText(data, size);
    while (parts.size() < 2) {
        const std::size_t at = rest.find(kSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(rest);
    const std::string_view scene = parts[0];
    fuzz::EmptyFolder(setup.templates);
    if (parts.size() > 1) fuzz::WriteRaw(setup.templates + "/A.json", parts[1]);
    if (parts.size() > 2) fuzz::WriteRaw(setup.templates + "/B.json", parts[2]);

    Engine::Reset();
    InstallPlatform();
    Audio::SetDevice(std::make_unique<HeadlessAudioDevice>());
    LoadSceneText(std::string(scene), "Fuzz");
    Engine::Get().Step(1.0f / 60.0f);
    Engine::Get().Step(1.0f / 60.0f);
    DumpStateText();
    Engine::Reset();
    Audio::SetDevice(nullptr);
    return 0;
}
