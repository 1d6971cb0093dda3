// The device language, as its name in English ("Russian", "Ukrainian", "English"), read from the
// user's locale settings on desktop (the phone asks its operating system instead).
#pragma once

#include <string>
#include <string_view>

namespace dressup {

// The locale variables that decide the language; an empty value means unset.
struct LocaleEnvironment {
    std::string language;    // LANGUAGE: a colon list, the first entry wins ("uk:ru")
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

namespace Locale {

// The device language's English name, from this process's environment.
std::string DeviceLanguageName();
// Same for given values: the first non-empty of LANGUAGE, LC_ALL, LC_MESSAGES, LANG, read as
// "ll[_CC][.encoding][@modifier]" (or "ll-CC"). "C", "POSIX" or nothing at all is English.
std::string DeviceLanguageName(const LocaleEnvironment& env);
// The English name for a language code ("uk" -> "Ukrainian", case-insensitive). An unknown code
// comes back as the lower-cased code, as the phone's locale service does.
std::string LanguageNameForCode(std::string_view code);

}  // namespace Locale
}  // namespace dressup
