#include "Interface3/MainInterface/UIGuildPointBuyDlg.h"
#include "Interface3/MainInterface/UIGuildSkillPointBuyDlg.h"

#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "tables/TextMgr.h"

#include <string>

namespace {

int32_t BuyAnswerValue(const uint8_t* a) { return int32_t(uint32_t(a[2]) | uint32_t(a[3]) << 8 | uint32_t(a[4]) << 16 | uint32_t(a[5]) << 24); }

void BuyLine(const std::string& line) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(line, 6);
}

std::string BuyText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

void RefreshSkillPageAfterPurchase() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* window = ui ? dynamic_cast<CGuildWindowMgr3*>(ui->FindWindowById(CGuildWindowMgr3::kWindowId)) : nullptr)
        window->RefreshSkillPage();
}

void CloseBuyWindow(int id) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(id);
}

}  // namespace

void CUIGuildPointBuyDlg::OnBuyResult(const uint8_t* answer) {
    pending = 0;
    if (answer[0] != 0 || answer[1] != 2) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    char line[512] = {};
    const std::string count = std::to_string(amount);
    if (texts && texts->FormatText(2002101, line, sizeof line, "%s", count.c_str())) BuyLine(line);
    if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildPoints(BuyAnswerValue(answer));
    CloseBuyWindow(kWindowId);
    RefreshSkillPageAfterPurchase();
}

void CUIGuildSkillPointBuyDlg::OnBuyResult(const uint8_t* answer) {
    pending = 0;
    if (answer[0] != 0) return;
    if (answer[1] == 0) {
        skillPoints = BuyAnswerValue(answer);
        return;
    }
    if (answer[1] != 1) return;
    if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildSkillPoints(g_pGuildDataMgr->GetGuildSkillPoints() + 1);
    CloseBuyWindow(kWindowId);
    BuyLine(BuyText(2002201));
    RefreshSkillPageAfterPurchase();
}
