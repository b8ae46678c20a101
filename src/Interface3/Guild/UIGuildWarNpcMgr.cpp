/*
 * Routes input, drawing and model answers of the guild-war window to the page being shown and to
 * the confirmation dialogs above it. A page calls an Open method, which stores the target guild
 * where one is needed and fills a dialog slot; Update later sees the dialog's result, runs the
 * matching request on the guild model and frees the dialog. War answers come the other way,
 * through OnModelChanged, and rebuild a page's list whether or not that page is showing. The pages
 * live as long as the window, while a null slot means that the dialog is closed.
 */
#include "Interface3/Guild/UIGuildWarNpcMgr.h"

#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Network/GuildMessages.h"
#include "Interface3/Guild/UIGuildWarNpcPages.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr int kDialogCount = 4;
// DialogSlot and RunDialogAction switch on these values and handle kWarEnd in their default
// branch, so a further dialog needs its own case in both, a higher kDialogCount and a place in the
// hand-written dialog lists below.
enum DialogIndex { kAlliance = 0, kChallenge = 1, kEndAlliance = 2, kWarEnd = 3 };

// The typed percent as the C library's atof reads it in the C locale: blanks, a sign, the longest
// number that follows; 0 when no number starts the text.
double ReadPercent(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b != e && (*b == ' ' || (*b >= '\t' && *b <= '\r'))) ++b;
    // std::from_chars skips neither blanks nor a plus sign, so both are stepped over by hand: "
    // +12.5x" gives 12.5.
    if (b != e && *b == '+') ++b;
    double value = 0.0;
    if (std::from_chars(b, e, value).ec != std::errc()) return 0.0;
    return value;
}

const GuildRecord* Guild(int32_t id) { return g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(id) : nullptr; }

}  // namespace

CUIGuildWarNpcMgr::CUIGuildWarNpcMgr(CUIMgr* manager) : CUIBase(kWindowId), windowMgr(manager) {
    guildsInfoPage = new CUIGuildWarNpc_GuildsInfoPage(this);
    rejectPage = new CUIGuildWarNpc_RejectPage(this);
    applicationPage = new CUIGuildWarNpc_ApplicationPage(this);
    situationPage = new CUIGuildWarNpc_SituationPage(this);
    allianceSituationPage = new CUIGuildWarNpc_AllianceSituationPage(this);
    CopyLayout(guildsInfoPage);
    currentPage = guildsInfoPage;
    // The window takes its place and size from the first page, and this size is later used for
    // edge snapping whichever page is showing.
    m_x = guildsInfoPage->GetX();
    m_y = guildsInfoPage->GetY();
    m_width = guildsInfoPage->GetWidth();
    m_height = guildsInfoPage->GetHeight();
}

CUIGuildWarNpcMgr::~CUIGuildWarNpcMgr() {
    for (int i = 0; i < kDialogCount; ++i) CloseDialog(*DialogSlot(i));
    currentPage = nullptr;
    delete guildsInfoPage;
    delete rejectPage;
    delete applicationPage;
    delete situationPage;
    delete allianceSituationPage;
}

CUIChildDlg** CUIGuildWarNpcMgr::DialogSlot(int index) {
    switch (index) {
        case kAlliance: return &allianceDialog;
        case kChallenge: return &challengeDialog;
        case kEndAlliance: return &endAllianceDialog;
        default: return &warEndDialog;
    }
}

// With several dialogs open, the first in slot order wins, not the one opened last.
CUIChildDlg* CUIGuildWarNpcMgr::FirstOpenDialog() const {
    for (CUIChildDlg* dialog : {allianceDialog, challengeDialog, endAllianceDialog, warEndDialog})
        if (dialog) return dialog;
    return nullptr;
}

// The slot comes in by reference so that the member itself becomes null; the loops over the
// dialogs then skip it instead of using a deleted object.
void CUIGuildWarNpcMgr::CloseDialog(CUIChildDlg*& dialog) {
    if (!dialog) return;
    dialog->Deactivate();
    delete dialog;
    dialog = nullptr;
}

// Overwrites the slot without freeing what it held, so callers run CloseDialog on it first.
CUIChildDlg* CUIGuildWarNpcMgr::MakeDialog(CUIChildDlg*& slot, const std::string& text, bool withEdit) {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    slot = new CUIChildDlg(kDialogId, cx, cy, 0, 0, text.c_str(), 0.0f, true, true, withEdit, withEdit, 32, false, 0);
    slot->Activate();
    slot->CenterAtTop();
    return slot;
}

void CUIGuildWarNpcMgr::ShowPage(int pageId) {
    // Asking for the page already showing does nothing, so its list is not cleared or requested
    // again.
    if (currentPage && currentPage->GetId() == pageId) return;
    if (currentPage) currentPage->Deactivate();
    CUIBase* page = nullptr;
    switch (pageId) {
        case CUIGuildWarNpc_GuildsInfoPage::kWindowId: page = guildsInfoPage; break;
        case CUIGuildWarNpc_ApplicationPage::kWindowId: page = applicationPage; break;
        case CUIGuildWarNpc_RejectPage::kWindowId: page = rejectPage; break;
        case CUIGuildWarNpc_SituationPage::kWindowId: page = situationPage; break;
        case CUIGuildWarNpc_AllianceSituationPage::kWindowId: page = allianceSituationPage; break;
        default: return;
    }
    currentPage = page;
    page->Activate();
}

void CUIGuildWarNpcMgr::StartDrag() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // The offset keeps the grabbed point under the cursor: pressed at x 130 with the window at 100
    // it is 30, and moving to 150 then asks for x 120 before snapping.
    dragOffsetX = cx - m_x;
    dragOffsetY = cy - m_y;
}

void CUIGuildWarNpcMgr::DragTo() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    x -= dragOffsetX;
    y -= dragOffsetY;
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

void CUIGuildWarNpcMgr::OpenAllianceDialog(int32_t guildId) {
    // The old dialog goes first, so an unknown guild leaves none open rather than one that still
    // names the previous guild.
    CloseDialog(allianceDialog);
    const GuildRecord* guild = Guild(guildId);
    if (!guild) return;
    allianceTarget = guildId;
    MakeDialog(allianceDialog, std::string(hud::GameText(4009)) + " [" + guild->name + "] " + hud::GameText(7522), false);
}

void CUIGuildWarNpcMgr::OpenChallengeDialog(int32_t guildId) {
    CloseDialog(challengeDialog);
    const GuildRecord* guild = Guild(guildId);
    if (!guild) return;
    challengeTarget = guildId;
    // Switch 50 decides between a plain confirmation and one with an edit field for the percent;
    // RunDialogAction tests the same switch before it reads that field.
    if (!hud::ContentOn(50)) {
        MakeDialog(challengeDialog,
                   std::string(hud::GameText(12009)) + " " + guild->name + " " + hud::GameText(12010), false);
        return;
    }
    // The percent of the members' money at stake, typed with its digits grouped.
    CUIChildDlg* dialog = MakeDialog(challengeDialog, hud::GameText(12045), true);
    char line[512];
    std::snprintf(line, sizeof line, "%s %d %s %d %s", hud::GameText(12046), kPercentMin, hud::GameText(12047),
                  kPercentMax, hud::GameText(12048));
    dialog->SetMessage(line, ChildDlgLine::kNormal);
}

void CUIGuildWarNpcMgr::OpenEndAllianceDialog() {
    CloseDialog(endAllianceDialog);
    if (!g_pGuildDataMgr || !g_pGuildDataMgr->HasAlliance()) return;
    // No target is stored here: the ally is looked up for the text alone, and RequestEndAlliance
    // takes no guild.
    const GuildRecord* ally = Guild(g_pGuildDataMgr->allyGuildId);
    if (!ally) return;
    MakeDialog(endAllianceDialog, std::string(hud::GameText(12009)) + " " + ally->name + " " + hud::GameText(12028),
               false);
}

void CUIGuildWarNpcMgr::OpenWarEndDialog(int32_t guildId) {
    // Without switch 50 the war-end request is not offered: the row buttons leave everything as it is.
    if (!hud::ContentOn(50)) return;
    CloseDialog(warEndDialog);
    const GuildRecord* guild = Guild(guildId);
    if (!guild) return;
    warEndTarget = guildId;
    CUIChildDlg* dialog = MakeDialog(warEndDialog, hud::GameText(12049), false);
    const std::string line = "[" + guild->name + "] " + hud::GameText(12050);
    dialog->SetMessage(line.c_str(), ChildDlgLine::kNormal);
}

void CUIGuildWarNpcMgr::OnModelChanged(int change) {
    if (change == guild::kGuildsListed) RefreshGuildsInfo();
    if (change == guildmsg::kWarListed || change == guildmsg::kWarSituation) {
        // Byte 0 of the kept record is the entry count and the answer starts at byte 1, so the
        // flag answer[1] is record[2] and three bytes are the minimum. A record starting 2, 0, 1
        // means two entries with the flag set.
        const std::span<const uint8_t> record = screens::KeptAnswer(kWindowId, change);
        if (record.size() < 3) return;
        const uint8_t* answer = record.data() + 1;
        if (change == guildmsg::kWarSituation) OnWarSituation(answer, record[0], answer[1] != 0);
        else OnWarList(answer, record[0], answer[1] != 0);
    }
}

void CUIGuildWarNpcMgr::RefreshGuildsInfo() {
    if (guildsInfoPage) guildsInfoPage->FillGuildsInfoList();
}

void CUIGuildWarNpcMgr::OnWarList(const uint8_t* answer, int count, bool flag) {
    // The flag matches the argument of each page's own list request: the application page asks
    // with 1, the reject page with 0. OnWarSituation pairs its two pages the same way.
    if (flag) applicationPage->FillApplicationList(answer, count);
    else rejectPage->FillRejectList(answer, count);
}

void CUIGuildWarNpcMgr::OnWarSituation(const uint8_t* answer, int count, bool flag) {
    if (flag) allianceSituationPage->FillAllianceSituationList(answer, count);
    else situationPage->FillSituationList(answer, count);
}

bool CUIGuildWarNpcMgr::OnLButtonDown() {
    // While a dialog is open the page gets no button events, even when the dialog itself does not
    // take the click.
    if (CUIChildDlg* dialog = FirstOpenDialog()) return dialog->OnLButtonDown();
    return currentPage && currentPage->OnLButtonDown();
}

bool CUIGuildWarNpcMgr::OnLButtonUp() {
    if (CUIChildDlg* dialog = FirstOpenDialog()) return dialog->OnLButtonUp();
    return currentPage && currentPage->OnLButtonUp();
}

bool CUIGuildWarNpcMgr::OnMouseMove() {
    // Unlike button events, moves reach every open dialog and the page as well.
    for (CUIChildDlg* dialog : {allianceDialog, challengeDialog, endAllianceDialog, warEndDialog})
        if (dialog) dialog->OnMouseMove();
    if (currentPage) currentPage->OnMouseMove();
    return false;
}

bool CUIGuildWarNpcMgr::OnMouseWheel(int delta) { return currentPage && currentPage->OnMouseWheel(delta); }

void CUIGuildWarNpcMgr::RunDialogAction(int index) {
    GuildDataManager* model = g_pGuildDataMgr;
    if (!model) return;
    switch (index) {
        case kAlliance: model->RequestAlliance(allianceTarget); break;
        case kChallenge:
            // The percent is read out of the dialog, so this has to run before CloseDialog frees
            // it.
            model->RequestChallenge(challengeTarget,
                                    hud::ContentOn(50) ? ReadPercent(challengeDialog->GetEditText()) : 0.0);
            break;
        case kEndAlliance: model->RequestEndAlliance(); break;
        default: model->RequestWarEnd(warEndTarget); break;
    }
}

void CUIGuildWarNpcMgr::Update(float seconds) {
    for (int i = 0; i < kDialogCount; ++i) {
        // A reference to the slot, so that CloseDialog below clears the member and not a local
        // copy.
        CUIChildDlg*& dialog = *DialogSlot(i);
        if (!dialog) continue;
        dialog->Update(seconds);
        const int result = dialog->result;
        // Result 1 runs the action and closes, 2 closes without it, and other values leave the
        // dialog open. Without a guild model a confirmed dialog still closes, but nothing is
        // requested.
        if (result == 1) RunDialogAction(i);
        if (result == 1 || result == 2) CloseDialog(dialog);
    }
    if (currentPage) currentPage->Update(seconds);
}

void CUIGuildWarNpcMgr::Show() {
    // The page is drawn first so that the dialogs lie over it.
    if (currentPage) currentPage->Show();
    for (CUIChildDlg* dialog : {allianceDialog, challengeDialog, endAllianceDialog, warEndDialog})
        if (dialog) dialog->Show();
}

void CUIGuildWarNpcMgr::Activate() {
    CUIBase::Activate();
    // The page last shown is kept across closing, and activating it goes through its own Activate,
    // which may request its list afresh.
    if (currentPage) currentPage->Activate();
}

void CUIGuildWarNpcMgr::Deactivate() {
    CUIBase::Deactivate();
    if (currentPage) currentPage->Deactivate();
    // Closing the window drops open confirmations without running their actions.
    for (int i = 0; i < kDialogCount; ++i) CloseDialog(*DialogSlot(i));
}

// The passed width and height are ignored; snapping uses the size taken from the first page.
void CUIGuildWarNpcMgr::SetRect(int x, int y, int, int) {
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

void CUIGuildWarNpcMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    // Hidden pages move too, so a tab switch shows the next page in the same place. The casts give
    // the braced list a single element type.
    for (CUIBase* page : {static_cast<CUIBase*>(guildsInfoPage), static_cast<CUIBase*>(rejectPage),
                          static_cast<CUIBase*>(applicationPage), static_cast<CUIBase*>(situationPage),
                          static_cast<CUIBase*>(allianceSituationPage)})
        if (page) page->SetPosition(x, y);
}

bool CUIGuildWarNpcMgr::HitTest() {
    // Dialogs are tested separately because they are placed on their own and may reach outside the
    // page.
    for (CUIChildDlg* dialog : {allianceDialog, challengeDialog, endAllianceDialog, warEndDialog})
        if (dialog && dialog->HitTest()) return true;
    return currentPage && currentPage->HitTest();
}
