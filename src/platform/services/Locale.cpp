/*
 * Finds the user's language by picking one locale variable, cutting it down to its language code
 * and looking that code up in a fixed table. The overload without arguments only gathers the
 * environment; the one taking a LocaleEnvironment does the choosing, so it can run on any values
 * without touching the process. Nothing is cached, so each call reads the variables afresh.
 */
#include "platform/services/Locale.h"

#include <cstdlib>

namespace dressup {

namespace {

// Codes must be written in lower case, because the lookup lowers its input but not the table.
struct CodeName {
    const char* code;
    const char* name;
};

// Names as the phone's locale service gives them in English, except where the text translator
// expects its own spelling: "ky" is "Kirgisian" there (the runtime says "Kyrgyz" or "Kirghiz",
// depending on its version) and "kaa" is "Karakalpak" (the runtime says "Kara-Kalpak").
constexpr CodeName kNames[] = {
    {"af", "Afrikaans"},   {"am", "Amharic"},      {"ar", "Arabic"},      {"az", "Azerbaijani"},
    {"ba", "Bashkir"},     {"be", "Belarusian"},   {"bg", "Bulgarian"},   {"bn", "Bengali"},
    {"bs", "Bosnian"},     {"ca", "Catalan"},      {"cs", "Czech"},       {"cv", "Chuvash"},
    {"cy", "Welsh"},       {"da", "Danish"},       {"de", "German"},      {"el", "Greek"},
    {"en", "English"},     {"eo", "Esperanto"},    {"es", "Spanish"},     {"et", "Estonian"},
    {"eu", "Basque"},      {"fa", "Persian"},      {"fi", "Finnish"},     {"fil", "Filipino"},
    {"fr", "French"},      {"ga", "Irish"},        {"gl", "Galician"},    {"he", "Hebrew"},
    {"hi", "Hindi"},       {"hr", "Croatian"},     {"hu", "Hungarian"},   {"hy", "Armenian"},
    {"id", "Indonesian"},  {"in", "Indonesian"},   {"is", "Icelandic"},   {"it", "Italian"},
    {"iw", "Hebrew"},      {"ja", "Japanese"},     {"ka", "Georgian"},    {"kaa", "Karakalpak"},
    {"kk", "Kazakh"},      {"km", "Khmer"},        {"kn", "Kannada"},     {"ko", "Korean"},
    {"ky", "Kirgisian"},   {"lo", "Lao"},          {"lt", "Lithuanian"},  {"lv", "Latvian"},
    {"mk", "Macedonian"},  {"ml", "Malayalam"},    {"mn", "Mongolian"},   {"mr", "Marathi"},
    {"ms", "Malay"},       {"my", "Burmese"},      {"nb", "Norwegian Bokmål"}, {"ne", "Nepali"},
    {"nl", "Dutch"},       {"nn", "Norwegian Nynorsk"}, {"no", "Norwegian"}, {"pa", "Punjabi"},
    {"pl", "Polish"},      {"pt", "Portuguese"},   {"ro", "Romanian"},    {"ru", "Russian"},
    {"sk", "Slovak"},      {"sl", "Slovenian"},    {"sq", "Albanian"},    {"sr", "Serbian"},
    {"sv", "Swedish"},     {"sw", "Swahili"},      {"ta", "Tamil"},       {"te", "Telugu"},
    {"tg", "Tajik"},       {"th", "Thai"},         {"tk", "Turkmen"},     {"tl", "Tagalog"},
    {"tr", "Turkish"},     {"tt", "Tatar"},        {"uk", "Ukrainian"},   {"ur", "Urdu"},
    {"uz", "Uzbek"},       {"vi", "Vietnamese"},   {"yi", "Yiddish"},     {"zh", "Chinese"},
    {"zu", "Zulu"},
};

// ASCII only, so the result does not depend on the C locale as std::tolower does.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// An unset variable becomes an empty string, which the selection treats as unset. The value is
// copied because later changes to the environment may invalidate getenv's pointer.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

namespace Locale {

std::string LanguageNameForCode(std::string_view code) {
    std::string lower;
    for (char c : code) lower += Lower(c);
    if (lower.empty() || lower == "c" || lower == "posix") return "English";
    // Whole codes are compared, so "fil" cannot match "fi", and the order of the table matters
    // only for duplicates.
    for (const CodeName& cn : kNames)
        if (lower == cn.code) return cn.name;
    return lower;
}

// `chosen` only views strings owned by `env`, which outlives this call; the returned name is a
// string of its own.
std::string DeviceLanguageName(const LocaleEnvironment& env) {
    std::string_view chosen;
    // The first non-empty entry of LANGUAGE's list.
    std::string_view list = env.language;
    // Empty entries are skipped: ":uk:ru" gives "" first, then "uk", and stops. A list of colons
    // alone leaves `chosen` empty, so the next variables get their turn.
    while (!list.empty() && chosen.empty()) {
        const auto colon = list.find(':');
        chosen = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    if (chosen.empty()) chosen = env.lcAll;
    if (chosen.empty()) chosen = env.lcMessages;
    if (chosen.empty()) chosen = env.lang;
    // "uk_UA.UTF-8@euro" -> "uk"; "pt-BR" -> "pt"; "C.UTF-8" -> "C".
    const auto end = chosen.find_first_of("_-.@");
    // Without a separator `end` is npos and substr keeps the whole value. A value that starts with
    // a separator leaves an empty code, which becomes English.
    return LanguageNameForCode(chosen.substr(0, end));
}

std::string DeviceLanguageName() {
    return DeviceLanguageName({Env("LANGUAGE"), Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")});
}

}  // namespace Locale
}  // namespace dressup
