// The preference file: any prefs.json loads without a crash, and the store it gives saves to a
// file that loads back to the same store (saving twice writes the same text). Any one value
// among good ones, damaged or not, costs no other entry.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"

using namespace dressup;

namespace {

std::string SavedText(const std::string& path) {
    if (!Prefs::Save()) fuzz::Fail("the preferences could not be saved");
    const std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) fuzz::Fail("the saved preferences cannot be read");
    return *text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const std::string folder = [] {
        const std::string f = fuzz::SubFolder("prefs");
        DataFolder::SetOverride(f);
        return f;
    }();
    const std::string path = folder + "/prefs.json";
    fuzz::WriteRaw(path, fuzz::AsText(data, size));
    Prefs::Load(folder);
    // What the game reads at start-up, then a change as a purchase makes one.
    const int money = Prefs::GetInt("money");
    Prefs::GetString("languageManual");
    Prefs::SetInt("money", money / 2);
    Prefs::SetString("languageManual", Prefs::GetString("languageManual", "English"));
    const std::string first = SavedText(path);
    Prefs::Load(folder);
    if (Prefs::GetInt("money") != money / 2) fuzz::Fail("the saved coin balance reads back different");
    const std::string second = SavedText(path);
    if (first != second) fuzz::Fail("the saved preferences read back different:\n" + first + "\n---\n" + second);
    Engine::Reset();
    fuzz::EmptyFolder(folder);

    // The input as one value among good ones: whatever it is, the others load.
    const std::string value = fuzz::AsOneValue(fuzz::AsText(data, size));
    fuzz::WriteRaw(path, R"({"ints": {"money": 57, "x": )" + value + R"(, "CurrentLevel": 3}, "texts": {"y": )" + value +
                             R"(, "languageManual": "English"}})");
    Prefs::Load(folder);
    if (Prefs::GetInt("money") != 57 || Prefs::GetInt("CurrentLevel") != 3 ||
        Prefs::GetString("languageManual") != "English")
        fuzz::Fail("one value lost the others: " + value.substr(0, 200));
    Engine::Reset();
    fuzz::EmptyFolder(folder);
    return 0;
}
