/*
 * Zeroes a secret's bytes before its string is emptied or replaced; Set and Take both start with
 * Clear.
 */
#include "utility/SecretText.h"

#include <cstdint>

void WipeBytes(void* bytes, size_t count) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) p[i] = 0;
}

void SecretText::Set(const char* text) {
    Clear();
    m_text = text ? text : "";
}

void SecretText::Clear() {
    // Must precede clear(), after which size() is 0 and nothing would be wiped.
    if (!m_text.empty()) WipeBytes(m_text.data(), m_text.size());
    m_text.clear();
    m_text.shrink_to_fit();
}

void SecretText::Take(SecretText& other) {
    Clear();
    m_text.assign(other.m_text.data(), other.m_text.size());
    other.Clear();
}
