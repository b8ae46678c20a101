/*
 * Picks a 16-bit language identifier from the stored setting, an environment variable or the
 * desktop's locale, in that order, and widens it to a layout value. The variables are read again
 * at each call, so nothing needs refreshing after a change. The user's locale identifier comes
 * from the desktop alone and ignores the keyboard setting.
 */
#include "platform/KeyboardLayout.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace plat {

namespace {
std::atomic<uint16_t> g_language{0};

const char* DesktopLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // A variable that is set but empty counts as unset, so the next name is tried.
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "";
}
}  // namespace

uint16_t LanguageFromLocale(std::string_view locale) {
    struct Entry {
        const char* prefix;
        uint16_t language;
    };
    // Longest prefixes first.
    static const Entry kTable[] = {
        {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_CN", 0x0804}, {"zh", 0x0804},
        {"ko", 0x0412},    {"ja", 0x0411},    {"th", 0x041E},    {"ru", 0x0419},    {"de", 0x0407},
        {"es", 0x0C0A},    {"pl", 0x0415},    {"cs", 0x0405},    {"hu", 0x040E},    {"el", 0x0408},
        {"he", 0x040D},    {"ar", 0x0401},    {"tr", 0x041F},    {"lt", 0x0427},    {"lv", 0x0426},
        {"et", 0x0425},    {"fr", 0x040C},    {"it", 0x0410},    {"pt", 0x0416},    {"id", 0x0421},
        {"en", 0x0409},
    };
    // The first matching row wins: "zh_TW.UTF-8" stops at 0x0404, and would give 0x0804 if "zh"
    // stood earlier.
    for (const Entry& e : kTable)
        if (locale.substr(0, std::string_view(e.prefix).size()) == e.prefix) return e.language;
    return 0x0409;
}

uint32_t UserDefaultLocaleId() { return LanguageFromLocale(DesktopLocale()); }

void SetKeyboardLanguage(uint16_t language) { g_language = language; }

uint32_t CurrentKeyboardLayout() {
    uint16_t language = g_language;
    if (language == 0) {
        if (const char* v = std::getenv("KAVEL_KEYBOARD_LANGUAGE"); v && *v) {
            char* end = nullptr;
            const unsigned long n = std::strtoul(v, &end, 0);
            // The whole string must be a number from 1 to 0xFFFF; base 0 takes "0x0412" and "1042"
            // alike. Anything else falls through to the desktop's locale.
            if (end && *end == '\0' && n > 0 && n <= 0xFFFF) language = uint16_t(n);
        }
    }
    if (language == 0) language = LanguageFromLocale(DesktopLocale());
    // The layout handle repeats the language in its high word, as the default layouts do.
    return uint32_t(language) << 16 | language;
}

}  // namespace plat
