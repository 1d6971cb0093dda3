#include "localisation/TextTranslator.h"

#include <string_view>

#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Xml.h"
#include "platform/services/Locale.h"

using namespace dressup;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Every <text> element below `root`, in document order. False at the first one without both
// attributes: what came before it stays in the dictionary. Walked without recursion, so an
// asset nested thousands of elements deep cannot exhaust the stack.
bool AddEntries(const pugi::xml_node& root, const std::string& asset) {
    pugi::xml_node node = root.first_child();
    while (node) {
        const bool element = node.type() == pugi::node_element;
        if (element && std::string_view(node.name()) == "text") {
            const pugi::xml_attribute key = node.attribute("key"), value = node.attribute("value");
            if (!key || !value) {
                Log::Error("TextTranslator: " + asset + ": an entry at offset " + std::to_string(node.offset_debug()) +
                           " has no \"" + (key ? "value" : "key") + "\" attribute; the texts after it are not read");
                return false;
            }
            const auto [it, added] = TextTranslator::translates->emplace(key.value(), value.value());
            if (!added)
                Log::Error("TextTranslator: " + asset + ": the key \"" + it->first +
                           "\" appears twice; the first text is kept");
        }
        if (element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Up to the nearest ancestor (below the root) that has a next sibling.
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
    return true;
}

}  // namespace

std::string TextTranslator::Translate(const std::string& _text) {
    if (!translates) LoadXML(GetCurrentLanguage());
    const auto it = translates->find(_text);
    if (it != translates->end()) return it->second;
    Log::Error("Incorrect Text");
    return "";
}

std::string TextTranslator::GetCurrentLanguage() {
    const std::string name = Prefs::HasKey("languageManual") ? Prefs::GetString("languageManual")
                                                              : Locale::DeviceLanguageName();
    return LanguageFor(name);
}

std::string TextTranslator::LanguageFor(const std::string& languageName) {
    static const char* const kRussian[] = {"Russian", "Ukrainian", "Belarusian", "Kazakh",
                                           "Turkmen", "Kirgisian", "Karakalpak", "Uzbek"};
    for (const char* n : kRussian)
        if (languageName == n) return "Russian";
    if (languageName == "Spanish" || languageName == "Catalan") return "Spanish";
    if (languageName == "Portuguese") return "Portuguese";
    return "English";
}

void TextTranslator::LoadXML(const std::string& _lang) {
    // Made before anything is read, so a failed load is not tried again this run.
    translates = std::make_unique<std::map<std::string, std::string>>();
    const std::string asset = "Texts/" + _lang;
    const TextAsset* text = Resources::Load<TextAsset>(asset);
    if (!text) {
        Log::Error("TextTranslator: no text asset " + asset + "; every text is empty this run");
        return;
    }
    std::string_view body = text->text;
    // Only a real byte-order mark is skipped: a file saved without one is read whole.
    if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
    reader.assign(body);
    xmlDoc = std::make_unique<pugi::xml_document>();
    std::string error;
    if (!ParseXml(reader, *xmlDoc, error)) {
        Log::Error("TextTranslator: " + asset + " is not readable XML (" + error + "); every text is empty this run");
        return;
    }
    const pugi::xml_node root = xmlDoc->document_element();
    if (std::string_view(root.name()) != "Texts") {
        Log::Error("TextTranslator: " + asset + ": the document element is <" + root.name() +
                   ">, not <Texts>; every text is empty this run");
        return;
    }
    AddEntries(root, asset);
}

void TextTranslator::ResetClassState() {
    xmlDoc = std::make_unique<pugi::xml_document>();
    reader.clear();
    translates.reset();
}
