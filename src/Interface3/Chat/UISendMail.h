#pragma once
// Window 483, laid out by "post_send.ui": the mail being written, with up to eight attached items.
#include "Interface/UIBase.h"

#include <vector>

class CUIMgr;
class NuvorItem;

namespace KavelUIHelper {

class CUISendMail : public CUIBase {
public:
    static constexpr int kWindowId = 483;
    static constexpr size_t kMaxAttachments = 8;
    static constexpr int kAttachedText = 7000083;
    // The layout path is given by the creator (a file name in the interface folder).
    CUISendMail(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }

    // An inventory item let go over the window is attached to the mail (it stays in its slot).
    bool OnLButtonUp() override;
    // False when the mail already carries eight items or this one.
    bool AttachItem(NuvorItem* item);
    void DetachItem(const NuvorItem* item);
    const std::vector<NuvorItem*>& GetAttachments() const { return m_attachments; }
    // True when the item is attached; unless quiet, the text goes to the chat as type 12.
    bool IsItemAttached(const NuvorItem* item, int textId = kAttachedText, bool quiet = false) const;

private:
    std::vector<NuvorItem*> m_attachments;
};

// The send-mail window when it exists.
CUISendMail* FindSendMailWindow();

}  // namespace KavelUIHelper
