// Play scripts: any text parses or is refused with a line number; a script that parses runs
// (at most a few hundred frames) against a small scene without a crash. Dumps go to the
// harness's own folder only: scripts naming another folder are parsed but not run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/headless/PlayScript.h"
#include "platform/core/Engine.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "platform/services/Input.h"

using namespace dressup;

namespace {

constexpr int kMaxFrames = 300;

const char* const kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Dress_1", "position": [-2, 1, 0]},
  {"name": "Slot_BodyDress", "position": [3, -1, 0]},
  {"name": "ButtonNextLevel", "position": [0, -4, 0], "children": [{"name": "Label"}]},
  {"name": "Hidden", "active": false}
]})";

struct Setup {
    std::string folder;
    Setup() {
        RegisterPlatformTypes();
        folder = fuzz::SubFolder("script");
        DataFolder::SetOverride(fuzz::SubFolder("data"));
        Screen::SetSize(1280, 720);
        if (chdir(folder.c_str()) != 0) fuzz::Fail("cannot enter " + folder);
    }
};

// A file name the script may write: one plain name in the current folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const Setup setup;
    Engine::Reset();
    PlayScript script;
    std::string error;
    if (!script.Parse(std::string(fuzz::AsText(data, size)), error)) {
        if (error.rfind("line ", 0) != 0) fuzz::Fail("a refused script does not name its line: " + error);
        return 0;
    }
    for (const ScriptCommand& c : script.commands())
        if ((c.op == ScriptCommand::Op::Dump || c.op == ScriptCommand::Op::Screenshot) && !PlainName(c.arg)) return 0;
    script.screenshot = [](const std::string&) { return false; };
    InstallPlatform();
    Audio::SetDevice(std::make_unique<HeadlessAudioDevice>());
    LoadSceneText(kScene, "Script");
    for (int frame = 0; frame < kMaxFrames && script.BeforeFrame(); ++frame) Engine::Get().Step(1.0f / 60.0f);
    if (script.result() != 0 && script.result() != 1) fuzz::Fail("a script ended with an unknown result");
    // A dump writes the file it names or nothing: never another name, never a temporary left.
    std::set<std::string> named;
    for (const ScriptCommand& c : script.commands())
        if (c.op == ScriptCommand::Op::Dump) named.insert(c.arg);
    for (const std::string& file : Files::ListFiles(setup.folder).value_or(std::vector<std::string>{}))
        if (!named.count(Files::FileNameOf(file))) fuzz::Fail("the script left a file it did not name: " + file);
    Engine::Reset();
    Audio::SetDevice(nullptr);
    fuzz::EmptyFolder(setup.folder);
    return 0;
}
