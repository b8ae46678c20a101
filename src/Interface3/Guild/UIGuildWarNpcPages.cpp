/*
 * Implements the pages of the guild-war window on one table-driven base class. Activating a page
 * sends its list request if the player's guild status allows it; the answer comes back later
 * through the window manager, which calls the page's Fill method to rebuild the list. Each row
 * starts with the same guild cells, and pages with row actions also store the guild id in the row
 * so that a later click can find it. Button releases are sorted by control index into closing, tab
 * switches and page actions, which go to the manager or straight to the guild model. Control
 * indexes and byte offsets are fixed numbers that must match the layouts and the answers.
 */
#include "Interface3/Guild/UIGuildWarNpcPages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/GuildRequests.h"
#include "Text/FontClass.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Reads the value low byte first, one byte at a time, because entries of 77 or 83 bytes leave
// fields unaligned. Bytes 10 27 00 00 (hex) give 10000. Widening to uint32_t before the shift
// keeps a high top byte from overflowing a signed int.
int32_t I32At(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
// The last cast restores the sign: bytes FF FF give -1.
int16_t I16At(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Text beyond 255 characters is cut off. The values go straight to snprintf, so strings must be
// passed as c_str() and types must match the format.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string Money(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

// "days ( n )": the value's whole days plus one, as the war lists show a war's day.
std::string DayCell(int byte, int32_t seconds) { return Format("%d%s ( %d%s )", byte, "", seconds / 86400 + 1, ""); }

int32_t OwnGuildId() { return g_pPlayerEntity ? int32_t(g_pPlayerEntity->GetGuildId()) : 0; }

// Falls back to 0 without a model or a known own guild, so the money texts are then computed for
// no members.
int32_t OwnMemberCount() {
    const GuildRecord* own = g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(OwnGuildId()) : nullptr;
    return own ? own->memberCount : 0;
}

void SetBoxText(const CUIBase& page, int control, const std::string& text) {
    // The cast gives null for a missing control or one of another type, and the text is then
    // dropped.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control))) box->SetText(text);
}

}  // namespace

CUIGuildWarNpcPage::CUIGuildWarNpcPage(const Setup& setup, CUIGuildWarNpcMgr* pageOwner)
    : CUIBase(setup.windowId), owner(pageOwner), m_setup(setup) {
    LoadLayout(setup.layout);
    // Controls are addressed by fixed index, so a layout with another count would put roles on the
    // wrong buttons. Such a page is marked not openable and its list is not laid out.
    if (GetControlCount() != size_t(setup.controls)) {
        SetOpenable(false);
        return;
    }
    if (CUIControlItemListBox* list = List()) list->Relayout();
    UpdateChildPositions();
}

CUIControlItemListBox* CUIGuildWarNpcPage::List() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(m_setup.listControl));
}

// Leaves guild unchanged when it returns false. The value is meaningful only on pages whose Fill
// method calls SetData on its rows.
bool CUIGuildWarNpcPage::SelectedGuild(int32_t& guild) const {
    CUIControlItemListBox* list = List();
    const CUIListBoxItem2* row = list ? list->GetItem(list->GetCurSel()) : nullptr;
    if (!row) return false;
    guild = int32_t(row->GetData());
    return true;
}

const GuildRecord* CUIGuildWarNpcPage::EntryGuild(const uint8_t* entry) {
    return g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(I32At(entry)) : nullptr;
}

// AddItem makes cell 0 from the guild's name and member count; the master and ally cells follow.
// Callers append their own columns after these three, so their order of AddCell calls is the
// column order.
CUIListBoxItem2* CUIGuildWarNpcPage::AddGuildRow(const GuildRecord& record) {
    CUIControlItemListBox* list = List();
    CUIListBoxItem2* row = list ? list->AddItem(Format("%s (%d)", record.name.c_str(), record.memberCount).c_str()) : nullptr;
    if (!row) return nullptr;
    row->AddCell(Format("%s (%s)", record.masterName.c_str(), GuildDataManager::GetGuildLevelText(record.level).c_str()).c_str());
    const GuildRecord* ally = record.allyGuildId && g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(record.allyGuildId) : nullptr;
    // The ally cell is added even without an ally, since leaving it out would shift later columns
    // to the left. The formatted temporary lives until the end of the statement, so its c_str()
    // stays valid for the call.
    row->AddCell(ally ? Format("%s (%d)", ally->name.c_str(), ally->memberCount).c_str() : "");
    return row;
}

// Does not check the answer's length: count must already fit the bytes received. A count of 0 just
// empties the list.
void CUIGuildWarNpcPage::FillFromAnswer(const uint8_t* answer, int count, int entrySize, const RowFiller& fill) {
    CUIControlItemListBox* list = List();
    if (!list) return;
    list->ResetContent();
    for (int i = 0; i < count; ++i) {
        // Entry 2 of a war list starts at 3 + 2 * 77 = byte 157, and its first four bytes are the
        // guild id. Entries of unknown guilds are skipped, so a row's index can differ from its
        // entry's index.
        const uint8_t* e = answer + kEntriesAt + i * entrySize;
        const GuildRecord* record = EntryGuild(e);
        if (CUIListBoxItem2* row = record ? AddGuildRow(*record) : nullptr) fill(*row, *record, e);
    }
}

// The first control that takes the press ends the search, so lower indexes win. A press on the
// title also records the drag offset that DragTo relies on.
bool CUIGuildWarNpcPage::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle && owner) owner->StartDrag();
        return true;
    }
    return false;
}

bool CUIGuildWarNpcPage::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose) {
            hud::PlayUiSound("click.wav");
            if (owner && owner->GetManager()) owner->GetManager()->CloseWindow(CUIGuildWarNpcMgr::kWindowId);
            return true;
        }
        // Tabs are checked before OnAction, so a control listed in the table never reaches the
        // page's own handler.
        for (const auto& [control, pageId] : m_setup.tabs)
            if (control == i) {
                hud::PlayUiSound("click.wav");
                if (owner) owner->ShowPage(pageId);
                return true;
            }
        // OnAction's result only decides on the click sound; the release counts as handled either
        // way because a control took it.
        if (OnAction(i)) hud::PlayUiSound("click.wav");
        return true;
    }
    return false;
}

bool CUIGuildWarNpcPage::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle));
    // The window follows the cursor for as long as the title stays pressed, and DragTo moves this
    // page along with the others.
    if (title && title->IsPressed() && owner) owner->DragTo();
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIGuildWarNpcPage::OnMouseWheel(int delta) {
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseWheel(delta)) return true;
    return false;
}

void CUIGuildWarNpcPage::Show() {
    // Images are drawn before the controls so that they lie behind them.
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// A master-only page clears its list in every case and sends its request only for the master of a
// guild. The other pages need just a guild, and without one they keep their old rows. A refused
// request shows guild result 102 if there is a model, and the page is activated all the same.
void CUIGuildWarNpcPage::Activate() {
    CUIControlItemListBox* list = List();
    const bool hasGuild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
    if (m_setup.masterOnly) {
        if (list) list->ResetContent();
        if (hasGuild && g_pGuildDataMgr->IsOwnMaster())
            m_setup.request();
        else if (g_pGuildDataMgr)
            g_pGuildDataMgr->ShowGuildResult(102);
    } else if (hasGuild) {
        m_setup.request();
        if (list) list->ResetContent();
    } else if (g_pGuildDataMgr) {
        g_pGuildDataMgr->ShowGuildResult(102);
    }
    CUIBase::Activate();
}

// ---------------------------------------------------------------- guilds information

CUIGuildWarNpc_GuildsInfoPage::CUIGuildWarNpc_GuildsInfoPage(CUIGuildWarNpcMgr* pageOwner)
    : CUIGuildWarNpcPage({kWindowId, "Guild_Npc_War_1.ui", 11, 9, SendGuildWarGuildsRequest, true, {{3, 199}, {4, 198}, {5, 200}, {6, 201}}},
                         pageOwner) {}

// Challenge and Alliance follow switch 90 when the page is shown: the page is built at start-up,
// before the login names the service whose switches apply, when every switch still reads off.
void CUIGuildWarNpc_GuildsInfoPage::Activate() {
    const bool on = hud::ContentOn(90);
    for (int control : {kChallenge, kAlliance})
        if (CUIControlBase* button = GetControl(control)) button->SetEnabled(on);
    CUIGuildWarNpcPage::Activate();
}

void CUIGuildWarNpc_GuildsInfoPage::FillGuildsInfoList() {
    CUIControlItemListBox* list = List();
    if (!list || !g_pGuildDataMgr) return;
    list->ResetContent();
    const int32_t own = OwnGuildId();
    const char* open = hud::GameText(60065);
    const char* closed = hud::GameText(60066);
    for (const auto& [id, record] : g_pGuildDataMgr->Guilds()) {
        if (!record->listed) continue;
        CUIListBoxItem2* row = AddGuildRow(*record);
        if (!row) continue;
        // Going through uint32_t keeps a negative id from being sign-extended into a 64-bit value;
        // SelectedGuild casts it back to the same int32_t.
        row->SetData(uintptr_t(uint32_t(id)));
        if (id == own)
            if (StringItem2* first = row->GetCell(0)) first->colour = 0xFFFFFF00u;
        row->AddCell(Format("%d", record->listNumber).c_str());
        row->AddCell(Money(GuildDataManager::ToMoney(record->memberCount)).c_str());
        // The order in the braces fixes the columns: challenge first, then alliance. Only a closed
        // cell gets its own colour.
        for (bool on : {record->openToChallenge, record->openToAlliance}) {
            StringItem2* cell = row->AddCell(on ? open : closed);
            if (!on && cell) cell->colour = 0xFFFF0000u;
        }
    }
}

bool CUIGuildWarNpc_GuildsInfoPage::OnAction(int control) {
    int32_t guild = 0;
    // Ending the alliance needs no selected row, so it is handled before the selection is read.
    if (control == kEndAlliance) {
        if (owner) owner->OpenEndAllianceDialog();
        return true;
    }
    if (control != kChallenge && control != kAlliance) return false;
    // Without a selection the button still counts as handled, so it clicks but opens nothing.
    if (!SelectedGuild(guild) || !owner) return true;
    if (control == kChallenge) owner->OpenChallengeDialog(guild);
    else owner->OpenAllianceDialog(guild);
    return true;
}

void CUIGuildWarNpc_GuildsInfoPage::Show() {
    // Worked out again at each draw, so the amount follows a change in the member count without a
    // refresh call.
    SetBoxText(*this, kMoneyText, Money(GuildDataManager::GetInfoMoney(OwnMemberCount())));
    CUIGuildWarNpcPage::Show();
}

// ---------------------------------------------------------------- reject

CUIGuildWarNpc_RejectPage::CUIGuildWarNpc_RejectPage(CUIGuildWarNpcMgr* pageOwner)
    : CUIGuildWarNpcPage({kWindowId, "Guild_Npc_War_2.ui", 11, 10, [] { return SendGuildWarListRequest(0); }, false, {{3, 197}, {4, 198}, {5, 200}, {6, 201}}},
                         pageOwner) {}

void CUIGuildWarNpc_RejectPage::FillRejectList(const uint8_t* answer, int count) {
    FillFromAnswer(answer, count, kWarListEntry, [](CUIListBoxItem2& row, const GuildRecord& record, const uint8_t* e) {
        // The same seconds feed both the day cell and the clock. Hours are not wrapped at 24:
        // 90061 seconds show as 25:01:01, with 2 as the day number. These four bytes end the
        // 77-byte entry.
        const int32_t seconds = I32At(e + 73);
        row.SetData(uintptr_t(uint32_t(record.guildId)));
        row.AddCell(Format("%d", e[70]).c_str());
        row.AddCell(DayCell(e[72], seconds).c_str());
        row.AddCell(GuildDataManager::GetWarStateText(e[71]).c_str());
        row.AddCell(Format("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60).c_str());
    });
}

bool CUIGuildWarNpc_RejectPage::OnAction(int control) {
    if (control != kAccept && control != kRefuse) return false;
    int32_t guild = 0;
    // Accepting or refusing goes straight to the model, with no confirmation dialog in between.
    if (!SelectedGuild(guild) || !g_pGuildDataMgr) return true;
    if (control == kAccept) g_pGuildDataMgr->AcceptChallenge(guild);
    else g_pGuildDataMgr->RefuseChallenge(guild);
    return true;
}

void CUIGuildWarNpc_RejectPage::Update(float seconds) {
    if (!g_pGuildDataMgr) return;
    // The countdown is kept in the model, not in the page, and the reference changes it in place.
    // It stops at 0 so that Show never formats a negative time.
    float& left = g_pGuildDataMgr->rejectPageSeconds;
    left -= seconds;
    if (left < 0.0f) left = 0.0f;
}

void CUIGuildWarNpc_RejectPage::Show() {
    SetBoxText(*this, kMoneyText, Money(GuildDataManager::ToMoney(OwnMemberCount())));
    const float t = g_pGuildDataMgr ? g_pGuildDataMgr->rejectPageSeconds : 0.0f;
    // The factors are 1/3600 and 1/60: 3725.5 seconds give 1 hour, 62 % 60 = 2 minutes and 5
    // seconds, shown as 01:02:05.
    const int h = int(t * 0.00027777778f), m = int(t * 0.016666668f) % 60, s = int(t) % 60;
    SetBoxText(*this, kTimeText, Format("%02d:%02d:%02d", h, m, s));
    CUIGuildWarNpcPage::Show();
}

// ---------------------------------------------------------------- application

CUIGuildWarNpc_ApplicationPage::CUIGuildWarNpc_ApplicationPage(CUIGuildWarNpcMgr* pageOwner)
    : CUIGuildWarNpcPage({kWindowId, "Guild_Npc_War_3.ui", 7, 6, [] { return SendGuildWarListRequest(1); }, false, {{2, 197}, {3, 199}, {4, 200}, {5, 201}}},
                         pageOwner) {}

void CUIGuildWarNpc_ApplicationPage::FillApplicationList(const uint8_t* answer, int count) {
    // Rows get no data value here, since this page has no action that looks up a selected guild.
    FillFromAnswer(answer, count, kWarListEntry, [](CUIListBoxItem2& row, const GuildRecord&, const uint8_t* e) {
        row.AddCell(Format("%d", e[70]).c_str());
        // The money comes from the 16-bit number in the entry, not from the record's member count.
        row.AddCell(Money(GuildDataManager::ToMoney(I16At(e + 22))).c_str());
        row.AddCell(DayCell(e[72], I32At(e + 73)).c_str());
        row.AddCell(GuildDataManager::GetWarStateText(e[71]).c_str());
    });
}

// ---------------------------------------------------------------- situation

// Its layout has 19 controls, so the backward numbering from 18 gives every control its index.
CUIGuildWarNpc_SituationPage::CUIGuildWarNpc_SituationPage(CUIGuildWarNpcMgr* pageOwner)
    : CUIGuildWarNpcPage({kWindowId, "Guild_Npc_War_4.ui", 19, 6, [] { return SendGuildWarSituationRequest(0); }, false, {{2, 197}, {3, 199}, {4, 198}, {5, 201}}},
                         pageOwner) {}

void CUIGuildWarNpc_SituationPage::FillSituationList(const uint8_t* answer, int count) {
    FillFromAnswer(answer, count, kSituationEntry, [](CUIListBoxItem2& row, const GuildRecord& record, const uint8_t* e) {
        row.SetData(uintptr_t(uint32_t(record.guildId)));
        // The model needs no null check here: fill runs only for entries whose guild was found in
        // it.
        if (g_pGuildDataMgr->IsHostileThroughAlly(OwnGuildId(), record.guildId))
            if (StringItem2* first = row.GetCell(0)) first->colour = kHostileThroughAllyColour;
        // The last field, at offsets 79 to 82, fills the 83-byte entry to its end.
        row.AddCell(DayCell(e[78], I32At(e + 79)).c_str());
        row.AddCell(Format("%d", I32At(e + 70)).c_str());
        row.AddCell(Format("%d", I32At(e + 74)).c_str());
        // The state text is the same for all rows, because it does not come from the entry.
        row.AddCell(GuildDataManager::GetWarStateText(3).c_str());
    });
}

bool CUIGuildWarNpc_SituationPage::OnAction(int control) {
    if (control < kFirstRowButton || control > kLastRowButton) return false;
    CUIControlItemListBox* list = List();
    // The twelve row buttons stand for visible rows, so scrolling counts: with top index 5,
    // control 9 means row 5 + 9 - 7 = 7. A button without a row is still handled but opens no
    // dialog.
    const CUIListBoxItem2* row = list ? list->GetItem(list->GetTopIndex() + control - kFirstRowButton) : nullptr;
    if (row && owner) owner->OpenWarEndDialog(int32_t(row->GetData()));
    return true;
}

// ---------------------------------------------------------------- alliance situation

CUIGuildWarNpc_AllianceSituationPage::CUIGuildWarNpc_AllianceSituationPage(CUIGuildWarNpcMgr* pageOwner)
    : CUIGuildWarNpcPage({kWindowId, "Guild_Npc_War_5.ui", 7, 6, [] { return SendGuildWarSituationRequest(1); }, false, {{2, 197}, {3, 199}, {4, 198}, {5, 200}}},
                         pageOwner) {}

void CUIGuildWarNpc_AllianceSituationPage::FillAllianceSituationList(const uint8_t* answer, int count) {
    // Shows just the two numbers that the situation page reads from the same offsets. Rows carry
    // no guild id, as this page has no row actions.
    FillFromAnswer(answer, count, kSituationEntry, [](CUIListBoxItem2& row, const GuildRecord&, const uint8_t* e) {
        row.AddCell(Format("%d", I32At(e + 70)).c_str());
        row.AddCell(Format("%d", I32At(e + 74)).c_str());
    });
}
