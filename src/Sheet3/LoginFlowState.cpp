/*
 * Overwrites a secret's characters before its string lets go of them.
 */
#include "Sheet3/LoginFlowState.h"

#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"

#include <cstring>

void WipeBytes(void* bytes, size_t count) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) p[i] = 0;
}

void SecretText::Set(const char* text) {
    Clear();
    m_text = text ? text : "";
}

void SecretText::Clear() {
    // Must run before clear(), while size() still covers the text.
    if (!m_text.empty()) WipeBytes(m_text.data(), m_text.size());
    m_text.clear();
    m_text.shrink_to_fit();
}

// Defined here because destroying the unique_ptr sheets needs their complete types.
CLoginFlow::CLoginFlow() = default;
CLoginFlow::~CLoginFlow() = default;
