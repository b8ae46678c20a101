#include "Interface3/Chat/UISendMail.h"

#include "Interface/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "tables/TextMgr.h"

#include <algorithm>

namespace KavelUIHelper {

bool CUISendMail::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr) {
        AttachItem(item);
        mouse->Clear();
    }
    return true;
}

bool CUISendMail::AttachItem(NuvorItem* item) {
    if (!item || m_attachments.size() >= kMaxAttachments || IsItemAttached(item, 0, true)) return false;
    m_attachments.push_back(item);
    return true;
}

void CUISendMail::DetachItem(const NuvorItem* item) {
    m_attachments.erase(std::remove(m_attachments.begin(), m_attachments.end(), item), m_attachments.end());
}

bool CUISendMail::IsItemAttached(const NuvorItem* item, int textId, bool quiet) const {
    if (!item || std::find(m_attachments.begin(), m_attachments.end(), item) == m_attachments.end()) return false;
    if (!quiet)
        if (CChatWindows* chat = CChatWindows::GetInstance()) {
            CTextMgr* texts = CTextMgr::GetInstance();
            chat->AddMessage(texts ? texts->GetText(textId) : "", 12);
        }
    return true;
}

CUISendMail* FindSendMailWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUISendMail*>(ui->FindWindowById(CUISendMail::kWindowId)) : nullptr;
}

}  // namespace KavelUIHelper
