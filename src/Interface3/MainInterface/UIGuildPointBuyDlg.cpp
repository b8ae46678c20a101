/*
 * Drives two purchase windows, one for guild points and one for a guild skill point, which share
 * one request function and one money check. A click on buy checks the money, sends a request with
 * a mode number and sets pending; the answer arrives through OnModelChanged, which checks its size
 * and hands it to OnBuyResult. There the guild data is updated, the window closed and the guild
 * window's skill page refreshed. Each window has its own pending flag, which holds back a second
 * purchase until an answer or a closing clears it.
 */
#include "Interface3/MainInterface/UIGuildPointBuyDlg.h"
#include "Network/GuildMessages.h"
#include "Interface3/MainInterface/UIGuildSkillPointBuyDlg.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/GuildRequests.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "tables/TextMgr.h"

#include <cstdint>
#include <string>

namespace {

// Game text numbers: most go through BuyText, while kPointsBought is a format that takes the
// bought count.
constexpr int kTooMany = 2002100, kPointsBought = 2002101, kNoPrice = 2002200, kSkillPointBought = 2002201,
              kPending = 7758, kNoMoney = 2300;

// Reads bytes 2 to 5 as a little-endian signed number: E8 03 00 00 gives 1000 and FF FF FF FF
// gives -1. Each byte is widened to unsigned first, so the shift by 24 cannot run into a sign bit.
int32_t BuyAnswerValue(const uint8_t* a) { return int32_t(uint32_t(a[2]) | uint32_t(a[3]) << 8 | uint32_t(a[4]) << 16 | uint32_t(a[5]) << 24); }

void BuyLine(const std::string& line) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(line, 6);
}

// A missing text table or text gives an empty string, so callers need no null check.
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

void CloseBuyWindow(CUIMgr* manager, int id) {
    if (CUIMgr* ui = manager ? manager : CUIMgr::GetInstance()) ui->CloseWindow(id);
}

void SetBoxText(const CUIBase& window, int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control))) box->SetText(text);
}

std::string Grouped(int64_t value) {
    std::string out;
    FontClass::FormatNumber(out, value);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- guild points (441)

CUIGuildPointBuyDlg::CUIGuildPointBuyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Guild_3_Guildpoint.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // The input is made after UpdateChildPositions because it takes its place from the box's
    // coordinates.
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kAmount)))
        if (EditControlClass* input = box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), 6)) {
            input->m_numericOnly = true;
            input->SetText("1");
        }
}

// Shared by both windows: mode 0 asks for the guild's skill points, 1 buys one skill point, 2 buys
// guild points. Only mode 2 is sent with a value, the number of points; the others pass 0.
void CUIGuildPointBuyDlg::SendBuy(uint8_t mode, int64_t value) { SendGuildPointBuy(mode, value); }

// Skips leading spaces, takes one optional sign and stops at the first non-digit: "  12ab" gives
// 12, "-5" gives -5, and null or "abc" gives 0.
int64_t CUIGuildPointBuyDlg::ParseAmount(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Tests for overflow before multiplying. With 922337203685477580 read so far, a next digit
        // 7 still fits and gives INT64_MAX, while an 8 saturates. As value never goes below zero,
        // negating it at the end cannot overflow.
        if (value > (INT64_MAX - (*p - '0')) / 10) {
            value = INT64_MAX;
            while (*p >= '0' && *p <= '9') ++p;
            break;
        }
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

// More than a query: a shortage prints a line and plays a voice. Staked money returns false before
// either happens, and a missing player or status counts as too little money. Both windows close
// themselves on false.
bool CUIGuildPointBuyDlg::CheckMoney(int64_t needed) {
    if (CUIPartyBootyDivision::IsMoneyStakedIn(CUIMgr::GetInstance())) return false;
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (status && status->money >= needed) return true;
    BuyLine(BuyText(kNoMoney));
    if (GameClientManagerClass* app = GameClientManagerClass::HasInstance() ? GameClientManagerClass::GetInstance() : nullptr)
        app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    return false;
}

std::string CUIGuildPointBuyDlg::EditText() const {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kAmount));
    EditControlClass* input = box ? box->GetInput() : nullptr;
    // Zeroed, so a missing box or input reads as an empty string, which ParseAmount turns into 0.
    char text[1024] = {};
    if (input) input->GetText(text);
    return text;
}

void CUIGuildPointBuyDlg::SetEditText(const char* text) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kAmount));
    if (EditControlClass* input = box ? box->GetInput() : nullptr) input->SetText(text);
}

void CUIGuildPointBuyDlg::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIGuildPointBuyDlg::Activate() {
    // Only the box is reset here; amount follows when the next Show runs RefreshPrice.
    SetEditText("1");
    CUIBase::Activate();
}

void CUIGuildPointBuyDlg::Deactivate() {
    pending = 0;
    CUIBase::Deactivate();
}

// Runs on each Show and compares the box with amount, so typing needs no event of its own. A
// negative number leaves amount as it was; an empty box sets it to 0, which makes the buy button
// do nothing.
void CUIGuildPointBuyDlg::RefreshPrice() {
    int64_t typed = ParseAmount(EditText().c_str());
    if (typed != amount && typed >= 0) {
        // Typing 1500 sets amount to 1000 and rewrites the box. The next pass then reads 1000,
        // equal to amount, so the warning prints once and not on every draw.
        if (typed > kMaxAmount) {
            typed = kMaxAmount;
            SetEditText("1000");
            BuyLine(BuyText(kTooMany));
        }
        amount = int(typed);
    }
    // 25 points show a price of 25000000.
    SetBoxText(*this, kPrice, Grouped(int64_t(amount) * kPointPrice));
}

void CUIGuildPointBuyDlg::Show() {
    if (GetControlCount() != kControls) return;
    ShowImagesAndControls();
    RefreshPrice();
}

bool CUIGuildPointBuyDlg::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    if (clicked == kClose || clicked == kCancel) {
        hud::PlayUiSound("click.wav");
        CloseBuyWindow(m_manager, kWindowId);
    } else if (clicked == kBuy) {
        hud::PlayUiSound("click.wav");
        if (pending) {
            BuyLine(BuyText(kPending));
        } else if (amount > 0) {
            // pending is set only once a request has gone out; a failed money check closes the
            // window instead.
            if (CheckMoney(int64_t(amount) * kPointPrice)) {
                SendBuy(2, amount);
                pending = 1;
            } else {
                CloseBuyWindow(m_manager, kWindowId);
            }
        }
    }
    return true;
}

void CUIGuildPointBuyDlg::OnBuyResult(const uint8_t* answer) {
    pending = 0;
    // Byte 0 is the result, 0 for success, and byte 1 the mode. A refused purchase leaves the
    // window open for another try.
    if (answer[0] != 0 || answer[1] != 2) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    char line[512] = {};
    const std::string count = std::to_string(amount);
    if (texts && texts->FormatText(kPointsBought, line, sizeof line, "%s", count.c_str())) BuyLine(line);
    // The answer holds the guild's new total, so it replaces the stored one. It is stored before
    // the skill page is refreshed.
    if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildPoints(BuyAnswerValue(answer));
    CloseBuyWindow(m_manager, kWindowId);
    RefreshSkillPageAfterPurchase();
}

// ---------------------------------------------------------------- guild skill points (440)

CUIGuildSkillPointBuyDlg::CUIGuildSkillPointBuyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_prices = std::make_unique<CGuildSkillBuyMoneyTable>(ClientRoot() + "\\data");
    LoadLayout("Guild_3_Skillpoint.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CUIGuildSkillPointBuyDlg::~CUIGuildSkillPointBuyDlg() = default;

void CUIGuildSkillPointBuyDlg::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIGuildSkillPointBuyDlg::Activate() {
    CUIBase::Activate();
    // Every opening asks: closing forgot the points.
    if (skillPoints == -1) {
        CUIGuildPointBuyDlg::SendBuy(0, 0);
        pending = 1;
    }
}

// Setting skillPoints back to -1 is what makes the next Activate ask again.
void CUIGuildSkillPointBuyDlg::Deactivate() {
    CUIBase::Deactivate();
    price = 0;
    skillPoints = -1;
    pending = 0;
}

bool CUIGuildSkillPointBuyDlg::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    if (clicked == kClose || clicked == kCancel) {
        hud::PlayUiSound("click.wav");
        CloseBuyWindow(m_manager, kWindowId);
    } else if (clicked == kBuy && skillPoints >= 0 && !pending) {
        hud::PlayUiSound("click.wav");
        if (CUIGuildPointBuyDlg::CheckMoney(price)) {
            // The request carries no price; the one shown serves only the local money check.
            CUIGuildPointBuyDlg::SendBuy(1, 0);
            pending = 1;
        } else {
            CloseBuyWindow(m_manager, kWindowId);
        }
    }
    return true;
}

void CUIGuildSkillPointBuyDlg::OnBuyResult(const uint8_t* answer) {
    if (answer[0] != 0) {
        pending = 0;
        return;
    }
    if (answer[1] == 0) {
        skillPoints = BuyAnswerValue(answer);
        SetBoxText(*this, kPoints, std::to_string(skillPoints));
        // The table is asked with the points already held: a guild with 12 points gets the price
        // listed for 12. A missing table or a negative price means there is nothing to buy, and
        // the window closes.
        const int64_t next = m_prices ? m_prices->GetBuyMoney(skillPoints) : -1;
        if (skillPoints < 0 || next < 0) {
            pending = 0;
            CloseBuyWindow(m_manager, kWindowId);
            BuyLine(BuyText(kNoPrice));
            return;
        }
        price = next;
        SetBoxText(*this, kPrice, Grouped(price));
    } else if (answer[1] == 1) {
        // Unlike guild points, the stored count is raised by one and the answer's value is not
        // read.
        if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildSkillPoints(g_pGuildDataMgr->GetGuildSkillPoints() + 1);
        CloseBuyWindow(m_manager, kWindowId);
        BuyLine(BuyText(kSkillPointBought));
        RefreshSkillPageAfterPurchase();
    }
    pending = 0;
}

void CUIGuildPointBuyDlg::OnModelChanged(int change) {
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    // OnBuyResult reads up to byte 5 without knowing the length, so a short or absent answer has
    // to be stopped here.
    if (change == guildmsg::kPointsBought && answer.size() >= size_t(guildmsg::kBuyPointsAnswerSize)) OnBuyResult(answer.data());
}

void CUIGuildSkillPointBuyDlg::OnModelChanged(int change) {
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    // The same size rule as in the guild point window, applied to the answer kept under this
    // window's id.
    if (change == guildmsg::kPointsBought && answer.size() >= size_t(guildmsg::kBuyPointsAnswerSize)) OnBuyResult(answer.data());
}
