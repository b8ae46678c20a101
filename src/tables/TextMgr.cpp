#include "tables/TextMgr.h"

CTextMgr::CTextMgr(const char* dataFolder) {}
CTextMgr::~CTextMgr() = default;

const char* CTextMgr::GetText(int number) {
    auto it = m_texts.find(number);
    return it == m_texts.end() ? m_empty.c_str() : it->second.c_str();
}
