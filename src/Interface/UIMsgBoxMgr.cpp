#include "Interface/UIMsgBoxMgr.h"

#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>

static std::string TextOf(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? std::string(texts->GetText(number)) : std::string();
}

void CUIMsgBoxMgr::ShowCriticalError(const NuvorID2& identity, int x, int y) {
    if (m_blocking) return;
    for (const auto& box : m_boxes)
        if (box->GetIdentity() == identity) return;
    int code = static_cast<int>(identity.id);
    CUICriticalMsgBox* box = CreateCriticalBox(identity);
    if (code >= 3000 && code <= 3999) {
        box->AddLine("gate server connect failded", 0);
    } else if (code >= 10000 && code <= 10999) {
        box->AddLine(TextOf(1700009), 0);
        box->AddLine(TextOf(1700010), 0);
    } else {
        char number[32];
        std::snprintf(number, sizeof(number), "   %d", code);
        box->AddLine(TextOf(1) + number, 0);
    }
    box->Activate();
}

CUICriticalMsgBox* CUIMsgBoxMgr::CreateCriticalBox(const NuvorID2& identity) {
    m_boxes.push_back(std::make_unique<CUICriticalMsgBox>(identity));
    m_blocking = true;
    return m_boxes.back().get();
}

void CUIMsgBoxMgr::CloseBox(CUICriticalMsgBox* box) {
    auto it = std::find_if(m_boxes.begin(), m_boxes.end(), [box](const auto& p) { return p.get() == box; });
    if (it == m_boxes.end()) return;
    m_boxes.erase(it);
    m_blocking = false;
}
