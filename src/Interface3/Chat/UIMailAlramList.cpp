/*
 * Keeps the new-mail alarm up to date and draws it. Poll sends the request; the answer waits in
 * the mail board with a serial number until a drawing, a query or the info box calls
 * TakeKeptAnswer, which turns it into a flag and text lines. Only the list created last takes
 * answers, and the pulse is shared by all lists.
 */
#include "Interface3/Chat/UIMailAlramList.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Network/MailMessages.h"
#include "tables/ReservedDef.h"

namespace {

struct MailAlarmPulse {
    int alpha = 0;
    bool rising = true;
} g_mailAlarmPulse;

CUIMailAlramList* g_currentMailAlarm = nullptr;

}  // namespace

CUIMailAlramList::CUIMailAlramList(CUIControlBase* mailButton) : m_button(mailButton) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    // A value of -1, also used when the table is absent, selects the default of five minutes.
    const int minutes = reserved ? reserved->GetInt(kMailGroup, kAlarmKey) : -1;
    m_pollMinutes = minutes == -1 ? kDefaultMinutes : minutes;
    // Answers that came before this list belong to the list it replaces.
    if (g_currentMailAlarm) g_currentMailAlarm->TakeKeptAnswer();
    // Starting from the current serial makes this list wait for the next answer. The old list has
    // to take its own before the pointer below changes, since TakeKeptAnswer fills only the
    // current list.
    m_seenAnswer = GetMailBoard().alarm.serial;
    g_currentMailAlarm = this;
}

CUIMailAlramList::~CUIMailAlramList() {
    // A newer list may already have taken over, and its pointer must survive the end of an older
    // one.
    if (g_currentMailAlarm == this) g_currentMailAlarm = nullptr;
}

CUIMailAlramList* CUIMailAlramList::Current() { return g_currentMailAlarm; }

// The flag follows the count and the lines follow the senders, so the alarm can be on without
// lines to show.
void CUIMailAlramList::SetNewMails(const KavelUIHelper::MailAlarmAnswer& answer) {
    m_lines.clear();
    m_alarm = answer.count > 0;
    for (const std::string& sender : answer.senders) m_lines.push_back(hud::GameText(kSenderText) + sender);
}

void CUIMailAlramList::TakeKeptAnswer() {
    const MailBoard::Alarm& kept = GetMailBoard().alarm;
    if (kept.serial == m_seenAnswer) return;
    // The serial is marked as seen even by a replaced list, which then skips the answer.
    m_seenAnswer = kept.serial;
    if (g_currentMailAlarm == this) SetNewMails(kept.answer);
}

// Time adds up in seconds and is compared in minutes, so with 5 minutes the request goes out after
// 300 seconds. The first one also waits a full interval, and no time is counted while polling is
// off.
void CUIMailAlramList::Poll(float seconds) {
    if (!m_pollEnabled) return;
    m_elapsed += seconds;
    if (m_elapsed / 60.0f < float(m_pollMinutes)) return;
    m_elapsed = 0.0f;
    KavelUIHelper::RequestMailAlarm();
}

int CUIMailAlramList::PulseAlpha() { return g_mailAlarmPulse.alpha; }
void CUIMailAlramList::ResetPulse() { g_mailAlarmPulse = MailAlarmPulse(); }

// Alpha climbs 10, 20 and so on to 250, then 260 is cut to 255 and the direction turns. The way
// down ends at 5, then -5 is cut to 0, so a full cycle takes 52 steps.
int CUIMailAlramList::AdvancePulse() {
    MailAlarmPulse& pulse = g_mailAlarmPulse;
    pulse.alpha += pulse.rising ? 10 : -10;
    if (pulse.alpha <= 0) {
        pulse.alpha = 0;
        pulse.rising = true;
    } else if (pulse.alpha >= 255) {
        pulse.alpha = 255;
        pulse.rising = false;
    }
    return pulse.alpha;
}

// The pulse advances only when there is a texture to draw. Alpha fills the top byte over white, so
// 250 gives 0xFAFFFFFF and the image keeps its own colours.
bool CUIMailAlramList::DrawBlinkingIcon(CUIControlBase* control) {
    TakeKeptAnswer();
    if (!m_alarm || !control) return m_alarm;
    auto* image = dynamic_cast<CUIControlImage*>(control->GetChild(0));
    gfx::Texture* texture = image ? InterfaceImageTexture(image->GetImageId()) : nullptr;
    if (!texture) return m_alarm;
    const int alpha = AdvancePulse();
    if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
        render->DrawTextureRectColor(texture, gfx::Rect{0, 0, int(texture->Width()), int(texture->Height())},
                                     float(control->GetX()), float(control->GetY()), 2,
                                     uint32_t(alpha) << 24 | 0x00FFFFFFu, 0.0f, 1.0f);
    return m_alarm;
}

void CUIMailAlramList::ShowAlarmInfo() {
    TakeKeptAnswer();
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* box = ui ? dynamic_cast<CUIInfoBox*>(ui->FindWindowById(CUIInfoBox::kWindowId)) : nullptr;
    // No box appears without lines or while the cursor is covered.
    if (!box || m_lines.empty() || CUIMgr::IsCursorCovered()) return;
    box->Deactivate();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    box->SetPosition(x, y);
    for (const std::string& line : m_lines) box->AddString(line, 14, false);
    ui->OpenWindow(CUIInfoBox::kWindowId, 0);
    box->Show();
}
