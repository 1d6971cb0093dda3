// The text assets: any bytes parse through the engine's XML layer with an answer, and as the
// game's language asset they give a dictionary (possibly empty) without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "localisation/TextTranslator.h"
#include "platform/Platform.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Xml.h"

using namespace dressup;

namespace {

struct Setup {
    std::string asset;
    Setup() {
        RegisterPlatformTypes();
        const std::string assets = fuzz::SubFolder("assets");
        fuzz::SubFolder("assets/Resources/Texts");
        asset = assets + "/Resources/Texts/English.xml";
        Resources::SetAssetsFolder(assets);
        DataFolder::SetOverride(fuzz::SubFolder("data"));
        Prefs::SetString("languageManual", "English");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const Setup setup;
    const std::string_view text = fuzz::AsText(data, size);

    pugi::xml_document doc;
    std::string error;
    if (!ParseXml(text, doc, error) && error.empty()) fuzz::Fail("a failed parse gave no reason");

    fuzz::WriteRaw(setup.asset, text);
    Resources::Clear();
    TextTranslator::ResetClassState();
    TextTranslator::Translate("loading");
    if (!TextTranslator::translates) fuzz::Fail("a lookup left no dictionary");
    // Every key read must find its own text again.
    for (const auto& [key, value] : *TextTranslator::translates)
        if (TextTranslator::Translate(key) != value) fuzz::Fail("the key \"" + key + "\" does not find its text");
    return 0;
}
