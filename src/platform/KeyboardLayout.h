#pragma once
// The keyboard layout in place of the Windows layout handle: a 32-bit value whose low word is the
// language identifier (primary language in the low 10 bits, sub-language above). It comes from a
// setting when one is made (SetKeyboardLanguage, or the environment variable KAVEL_KEYBOARD_LANGUAGE
// as a number such as 0x0412), else from the desktop's input locale (LC_ALL, LC_CTYPE, LANG).
#include <cstdint>
#include <string_view>

namespace plat {

uint32_t CurrentKeyboardLayout();
// 0 returns to the desktop's language.
void SetKeyboardLanguage(uint16_t language);
// Language identifier of a locale name ("ko_KR.UTF-8" 0x0412, "zh_TW" 0x0404); 0x0409 when unknown.
uint16_t LanguageFromLocale(std::string_view locale);
// The user's locale as a Windows locale identifier (1042 for Korean), from LC_ALL, LC_CTYPE or LANG.
uint32_t UserDefaultLocaleId();
// The input methods of this platform deliver Unicode text.
inline bool InputMethodIsUnicode() { return true; }

}  // namespace plat
