/*
 * Checks how a language name is worked out, first from environment settings and then from a bare
 * language code. Both tests are tables of input and expected name, so a new rule or language is a
 * new row. The settings are passed in as a struct, which keeps the results independent of the
 * machine's own locale.
 */
#include <gtest/gtest.h>

#include "platform/services/Locale.h"

namespace dressup::test {
namespace {

TEST(Locale, LanguageFromTheEnvironment) {
    // The four strings go from strongest to weakest; a later one counts when those before it are
    // empty. In a colon list the first non-empty entry wins, so ":uz" gives Uzbek. Region,
    // encoding and modifier are dropped: "be_BY.UTF-8@latin" is looked up as "be".
    struct Case { LocaleEnvironment env; const char* name; };
    const Case cases[] = {
        {{"", "", "", "uk_UA.UTF-8"}, "Ukrainian"},
        {{"", "", "", "ru"}, "Russian"},
        {{"", "", "", "ca_ES"}, "Catalan"},
        {{"", "", "", "be_BY.UTF-8@latin"}, "Belarusian"},
        {{"", "", "", "pt-BR"}, "Portuguese"},
        {{"", "", "", "ES_es.utf8"}, "Spanish"},  // case does not matter
        {{"", "", "", "C"}, "English"},
        {{"", "", "", "C.UTF-8"}, "English"},
        {{"", "", "", "POSIX"}, "English"},
        {{"", "", "", ""}, "English"},
        {{"", "", "", "xx_YY"}, "xx"},  // unknown codes come back as they are
        // Which variable wins.
        {{"kk:ru", "fr_FR", "de_DE", "it_IT"}, "Kazakh"},
        {{":uz", "fr_FR", "de_DE", "it_IT"}, "Uzbek"},
        {{"", "fr_FR.UTF-8", "de_DE", "it_IT"}, "French"},
        {{"", "", "de_DE", "it_IT"}, "German"},
        {{"", "", "", "it_IT"}, "Italian"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Locale::DeviceLanguageName(c.env), c.name)
            << c.env.language << "|" << c.env.lcAll << "|" << c.env.lcMessages << "|" << c.env.lang;
}

TEST(Locale, EveryNameTheTranslatorMaps) {
    // Codes are matched whole and regardless of case, so the three letters of "KAA" still give
    // Karakalpak.
    struct Case { const char* code; const char* name; };
    const Case cases[] = {
        {"ru", "Russian"},  {"uk", "Ukrainian"},   {"be", "Belarusian"}, {"kk", "Kazakh"},
        {"tk", "Turkmen"},  {"ky", "Kirgisian"},   {"kaa", "Karakalpak"}, {"uz", "Uzbek"},
        {"en", "English"},  {"es", "Spanish"},     {"ca", "Catalan"},     {"pt", "Portuguese"},
        {"fr", "French"},   {"de", "German"},      {"it", "Italian"},     {"pl", "Polish"},
        {"tr", "Turkish"},  {"zh", "Chinese"},     {"ja", "Japanese"},    {"ko", "Korean"},
        {"ar", "Arabic"},   {"KAA", "Karakalpak"},
    };
    for (const Case& c : cases) EXPECT_EQ(Locale::LanguageNameForCode(c.code), c.name) << c.code;
}

}  // namespace
}  // namespace dressup::test
