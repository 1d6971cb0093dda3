// TextTranslator: text of the player's language by key. The first lookup of a run decides the
// language ("languageManual" in the preference store, else the device language) and reads the
// XML text asset "Texts/<language>" into a dictionary; later lookups only search it. A load that
// fails leaves what it read so far (possibly nothing) and is not retried this run.
//
// Asset form: an optional byte-order mark, then <Texts> holding <text key="..." value="..."/>
// entries at any depth.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

class TextTranslator : public dressup::Component {
public:
    static inline std::unique_ptr<pugi::xml_document> xmlDoc = std::make_unique<pugi::xml_document>();
    // The text the document was read from (pugixml reads it in one pass).
    static inline std::string reader;
    // Key -> text; absent until the first lookup.
    static inline std::unique_ptr<std::map<std::string, std::string>> translates;

    // Dumps only: the dictionary is shown as its size (none before the first lookup); the
    // document and its text are left out, being the whole language file.
    template <class V> void State(V& v) {
        v("translates", translates ? std::optional<std::size_t>(translates->size()) : std::nullopt);
    }

    // The text for key `_text`; the empty text (and an error line) for an unknown key.
    static std::string Translate(const std::string& _text);
    // "English", "Russian", "Spanish" or "Portuguese": the asset to load.
    static std::string GetCurrentLanguage();
    // The language asset for a language's English name ("Ukrainian" -> "Russian").
    static std::string LanguageFor(const std::string& languageName);

    // Forgets the dictionary, so the next lookup decides and loads again. Every fresh engine
    // (a new run, a test) does this.
    static void ResetClassState();

private:
    static inline dressup::ResetHook resetClassState_{[] { ResetClassState(); }};
    static void LoadXML(const std::string& _lang);
};
