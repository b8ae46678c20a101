/*
 * Free functions through which windows reach other windows, the chat and the notification banner
 * by id, without holding the managers themselves. The managers are looked up on each call, and
 * when one is absent the call does nothing or answers null or false. Texts are fetched by id first
 * and dropped when empty, then passed on to the chat or banner. An item's place is filled from the
 * item and then written out as bytes.
 */
#include "Interface/UIShortcuts.h"

#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "Interface3/MainInterface/UIBookMark.h"
#include "Interface3/MainInterface/UIBookMarkAdd.h"
#include "item/NuvorItemBase.h"
#include "tables/TextMgr.h"

namespace {

// A missing table and a missing text both become an empty string, so callers need only one test.
std::string GameText(int textId) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    return text ? text : "";
}

}  // namespace

void OpenWindowByToggle(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    // Toggling an open window would close it, hence the check.
    if (ui && !ui->IsWindowOpen(windowId)) ui->ToggleWindow(windowId);
}

void CloseWindowIfOpen(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->IsWindowOpen(windowId)) ui->CloseWindow(windowId);
}

CUIBase* FindWindow(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? ui->FindWindowById(windowId) : nullptr;
}

bool IsWindowActive(int windowId) {
    CUIBase* window = FindWindow(windowId);
    return window && window->IsActive();
}

void ShowSystemText(int textId) {
    const std::string text = GameText(textId);
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!text.empty() && chat) chat->AddMessage(text.c_str(), 12);
}

void ShowNotification(const std::string& text, bool firstCaption) {
    auto* banner = dynamic_cast<CNotificationSentence*>(FindWindow(CNotificationSentence::kWindowId));
    if (!banner) return;
    if (firstCaption) banner->SetTopSentence(text);
    else banner->SetSentence(text);
    // The caption is set before the opening is requested, so the banner has its new text by then.
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindowLater(CNotificationSentence::kWindowId);
}

void ShowNotificationText(int textId, bool firstCaption) {
    const std::string text = GameText(textId);
    if (!text.empty()) ShowNotification(text, firstCaption);
}

void ShowNotificationNumber(int textId, int number, bool firstCaption) {
    std::string text = GameText(textId);
    // Tested before the number is filled in, so a missing text shows no banner.
    if (text.empty()) return;
    ReplaceBraceZeroWithNumber(text, number, text);
    ShowNotification(text, firstCaption);
}

// Low byte first, whatever the machine's own order: typeWord 0x01020304 is written as 04 03 02 01.
// The buffer must have room for kSize bytes.
void ItemPosition::Write(uint8_t* out) const {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(typeWord >> (8 * i));
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(id >> (8 * i));
    out[8] = inven;
    out[9] = slot;
}

void FillItemPosition(ItemPosition& out, const NuvorItemBase* item) {
    // Reset first, so a null item gives all zeros instead of old values.
    out = ItemPosition();
    if (!item) return;
    out.typeWord = item->GetId().type;
    out.id = item->GetId().id;
    // Only the low byte is kept: 257 would become 1.
    out.inven = uint8_t(item->GetInven());
    out.slot = uint8_t(item->GetSlot());
}

void CloseBookmarkWindows() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    ui->CloseWindow(KavelUIHelper::CUIBookMark::kWindowId);
    ui->CloseWindow(KavelUIHelper::CUIBookMarkAdd::kWindowId);
}

void OpenBookmarkAddWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    CUIBase* list = ui->FindWindowById(KavelUIHelper::CUIBookMark::kWindowId);
    auto* add = dynamic_cast<KavelUIHelper::CUIBookMarkAdd*>(ui->FindWindowById(KavelUIHelper::CUIBookMarkAdd::kWindowId));
    if (!add) return;
    // Placed slightly right of and below the list window, before opening. Without a list window,
    // its position is not changed here.
    if (list) add->SetPosition(list->GetX() + 30, list->GetY() + 30);
    ui->OpenWindow(KavelUIHelper::CUIBookMarkAdd::kWindowId, 0);
}
