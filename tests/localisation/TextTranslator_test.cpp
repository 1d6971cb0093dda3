#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "localisation/TextTranslator.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

// SetUp saves the old values in this order and TearDown pairs them back by index. A value left set
// in one of them could decide the device language on the machine that runs the tests.
const char* const kLocaleVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
const std::string kBom = "\xEF\xBB\xBF";

// The value of loading differs per language, so it tells which file was read. The value of coins
// is the same in all four files and starts with a space that a lookup must keep.
std::string Asset(const std::string& loading) {
    return kBom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n  <text key=\"loading\" value=\"" + loading +
           "\" />\n  <text key=\"coins\" value=\" coins!\" />\n</Texts>\n";
}

class TextTranslatorTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        for (const char* v : kLocaleVars) {
            const char* old = std::getenv(v);
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        texts_ = tempDir() / "assets" / "Resources" / "Texts";
        std::filesystem::create_directories(texts_);
        Resources::SetAssetsFolder((tempDir() / "assets").string());
        WriteAsset("English", Asset("Loading"));
        WriteAsset("Russian", Asset("Загрузка"));
        WriteAsset("Spanish", Asset("Cargando"));
        WriteAsset("Portuguese", Asset("Carregando"));
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) setenv(kLocaleVars[i], saved_[i]->c_str(), 1);
            else unsetenv(kLocaleVars[i]);
        }
        EngineTest::TearDown();
    }
    void WriteAsset(const std::string& language, const std::string& text) {
        std::ofstream(texts_ / (language + ".xml"), std::ios::binary) << text;
    }
    // A new run: the language is decided again at the next lookup.
    void NewRun() {
        TextTranslator::ResetClassState();
        Resources::Clear();
        Log::ClearHistory();
    }

    std::filesystem::path texts_;
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(TextTranslatorTest, LanguageComesFromTheManualChoiceElseTheDevice) {
    struct Case {
        const char* manual;  // nullptr: no "languageManual"
        const char* device;  // LANGUAGE
        const char* expected;
    };
    // A manual choice wins over the device even when its name is unknown: Klingon on a ru device
    // gives the English text, not the Russian one.
    const Case cases[] = {
        {nullptr, "uk", "Загрузка"},   {nullptr, "be_BY", "Загрузка"}, {nullptr, "ru_RU.UTF-8", "Загрузка"},
        {nullptr, "ca", "Cargando"},   {nullptr, "es_MX", "Cargando"}, {nullptr, "pt_BR", "Carregando"},
        {nullptr, "fr_FR", "Loading"}, {nullptr, "en_GB", "Loading"},  {nullptr, "C", "Loading"},
        {"Portuguese", "ru", "Carregando"}, {"Ukrainian", "en", "Загрузка"}, {"Klingon", "ru", "Loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.manual ? c.manual : "no manual choice") + ", device " + c.device);
        NewRun();
        // NewRun keeps the preferences, so the manual choice of an earlier row would otherwise
        // still win over the device.
        Prefs::DeleteAll();
        if (c.manual) Prefs::SetString("languageManual", c.manual);
        setenv("LANGUAGE", c.device, 1);
        EXPECT_EQ(TextTranslator::Translate("loading"), c.expected);
        // Falling back to English is a normal outcome, so it logs no error.
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    }
}

TEST_F(TextTranslatorTest, EveryListedNameMapsToItsLanguage) {
    for (const char* n : {"Russian", "Ukrainian", "Belarusian", "Kazakh", "Turkmen", "Kirgisian", "Karakalpak", "Uzbek"})
        EXPECT_EQ(TextTranslator::LanguageFor(n), "Russian") << n;
    EXPECT_EQ(TextTranslator::LanguageFor("Catalan"), "Spanish");
    EXPECT_EQ(TextTranslator::LanguageFor("Spanish"), "Spanish");
    EXPECT_EQ(TextTranslator::LanguageFor("Portuguese"), "Portuguese");
    EXPECT_EQ(TextTranslator::LanguageFor("English"), "English");
    EXPECT_EQ(TextTranslator::LanguageFor("russian"), "English") << "names compare exactly";
    EXPECT_EQ(TextTranslator::LanguageFor(""), "English");
}

TEST_F(TextTranslatorTest, LanguageIsDecidedOnceARun) {
    // The first lookup fixes the language, so the preference written after it changes nothing
    // until Engine::Reset. NewRun is not called here: the reset alone has to clear the
    // translator's choice, and the preference has to survive it.
    setenv("LANGUAGE", "ru", 1);
    EXPECT_EQ(TextTranslator::Translate("loading"), "Загрузка");
    Prefs::SetString("languageManual", "English");
    EXPECT_EQ(TextTranslator::Translate("loading"), "Загрузка");
    Engine::Reset();  // the next run
    EXPECT_EQ(TextTranslator::Translate("loading"), "Loading");
}

TEST_F(TextTranslatorTest, UnknownKeyGivesTheEmptyTextAndTheNextLookupStillWorks) {
    EXPECT_EQ(TextTranslator::Translate("no_such_key"), "");
    // Counted right after the first miss, before the second unknown key is looked up.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Incorrect Text"), 1);
    EXPECT_EQ(TextTranslator::Translate("coins"), " coins!");
    EXPECT_EQ(TextTranslator::Translate("Coins"), "") << "keys compare exactly";
}

// An entry `depth` elements deep, then one at the top level after the nesting closes.
std::string Nested(std::size_t depth) {
    // Both strings grow together, so the nesting closes at any depth. A depth of 200,000 makes
    // about 1.4 million characters of tags, 3 for each opening and 4 for each closing.
    std::string open, close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return kBom + "<Texts>" + open + "<text key=\"loading\" value=\"L\"/>" + close +
           "<text key=\"coins\" value=\"C\"/></Texts>";
}

TEST_F(TextTranslatorTest, BadAssetsNeverBreakTheLookup) {
    struct Case {
        const char* what;
        std::string asset;  // English.xml; empty: no file
        const char* loading;  // what "loading" gives
        const char* coins;
        const char* logged;   // an error line of the load containing this
    };
    // Failures differ in what survives. XML that does not parse gives no texts at all, not even
    // the entry before the break. An entry without its value ends the reading there: loading,
    // which precedes it, keeps L, and coins, which follows it, is lost.
    const Case cases[] = {
        {"no byte-order mark: read whole",
         "<?xml version=\"1.0\"?><Texts><text key=\"loading\" value=\"L\"/><text key=\"coins\" value=\"C\"/></Texts>",
         "L", "C", nullptr},
        {"entries at any depth", kBom + "<Texts><group><text key=\"loading\" value=\"L\"/></group></Texts>", "L", "",
         nullptr},
        {"broken XML", kBom + "<Texts><text key=\"loading\" value=\"L\"/><text key=", "", "", "not readable XML"},
        {"not XML at all", "just words", "", "", "not readable XML"},
        {"an entry without its value",
         kBom + "<Texts><text key=\"loading\" value=\"L\"/><text key=\"x\"/><text key=\"coins\" value=\"C\"/></Texts>",
         "L", "", "has no \"value\" attribute"},
        {"another document element", kBom + "<Strings><text key=\"loading\" value=\"L\"/></Strings>", "", "",
         "not <Texts>"},
        {"duplicate key: the first wins",
         kBom + "<Texts><text key=\"loading\" value=\"L\"/><text key=\"loading\" value=\"M\"/></Texts>", "L", "",
         "appears twice"},
        {"nested 200,000 deep: no stack overflow, and the entry after the nesting is read", Nested(200000), "L",
         "C", nullptr},
        {"missing asset", "", "", "", "no text asset Texts/English"},
        {"empty file", kBom, "", "", "not readable XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        // Without this the missing asset case would read the file of the case before it. Removing
        // a file that is not there is no error.
        std::filesystem::remove(texts_ / "English.xml");
        if (!c.asset.empty()) WriteAsset("English", c.asset);
        EXPECT_EQ(TextTranslator::Translate("loading"), c.loading);
        EXPECT_EQ(TextTranslator::Translate("coins"), c.coins);
        if (c.logged) {
            // Two lookups but one line: the load is tried once, even when it fails.
            EXPECT_EQ(Log::Count(LogLevel::Error, c.logged), 1);
        } else {
            // Looking up an absent key logs an error of its own, as coins does in the case with
            // entries at any depth, so the count is narrowed to lines naming the translator.
            EXPECT_EQ(Log::Count(LogLevel::Error, "TextTranslator"), 0);
        }
    }
}

TEST_F(TextTranslatorTest, FailedLoadIsNotRetriedThisRun) {
    WriteAsset("English", kBom + "<Texts><text");
    EXPECT_EQ(TextTranslator::Translate("loading"), "");
    WriteAsset("English", Asset("Loading"));
    // With the file mended and the cache empty, the second empty answer can come only from the
    // translator remembering its failed load.
    Resources::Clear();
    EXPECT_EQ(TextTranslator::Translate("loading"), "");
    EXPECT_EQ(Log::Count(LogLevel::Error, "not readable XML"), 1);
    NewRun();
    EXPECT_EQ(TextTranslator::Translate("loading"), "Loading") << "the next run reads the mended file";
}

TEST_F(TextTranslatorTest, ShippedAssetsHoldTheKeysTheGameLooksUp) {
    Resources::Clear();
    Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    for (const char* language : {"English", "Russian", "Spanish", "Portuguese"}) {
        SCOPED_TRACE(language);
        // NewRun leaves the assets folder set, so one SetAssetsFolder call serves all four
        // languages. The preference must be written before the first Translate, which fixes the
        // language.
        NewRun();
        Prefs::SetString("languageManual", language);
        for (const char* key : {"loading", "need_Level", "Notenoughcoins", "WatchvideoADtoget", "coins"})
            EXPECT_NE(TextTranslator::Translate(key), "") << key;
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    }
}

}  // namespace
}  // namespace dressup
