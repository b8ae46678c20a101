/*
 * Shows one page of guilds and lets a guild master ask a row's guild for an alliance, search by
 * name or break the own alliance. Activate requests page 1; SetPage takes over the answered page
 * number and RefreshList rebuilds the rows from the manager's alliance map. Each row carries only
 * a guild id, so drawing, clicking and searching look the entry up again in that map. Alliance
 * answers change ally names in the map first and then rebuild the list.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_AllianceApplication.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlItemListBox.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AreaOccupationMessages.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kAllianceSearchBoxMax = 30;

void PostAlliance(int text) { hud::ChatLine(hud::GameText(text), 12); }

bool IsAllianceMaster() { return g_pPlayerEntity && g_pPlayerEntity->IsGuildMaster(); }

uint32_t OwnAllianceGuild() { return g_pPlayerEntity ? g_pPlayerEntity->GetGuildId() : 0; }

// Yields null for a missing list, owner or row and also for a row whose guild has left the map, so
// callers need a single null check.
const AreaOccupyGuildEntry* AllianceRowEntry(CUIControlItemListBox* list, const CUIAreaOccupyGuildWarNpcMgr* owner, int row) {
    const CUIListBoxItem2* item = list && owner ? list->GetItem(row) : nullptr;
    if (!item) return nullptr;
    // Rows name their guild by id: a new page may have replaced the list since.
    const auto found = owner->Alliances().find(uint32_t(item->GetData()));
    return found == owner->Alliances().end() ? nullptr : &found->second;
}

}  // namespace

CUIAreaOccupyGuildWarNpc_AllianceApplication::CUIAreaOccupyGuildWarNpc_AllianceApplication(
    CUIAreaOccupyGuildWarNpcMgr* owner)
    : CUIAreaOccupyGuildWarNpcPage(kWindowId, owner, "GuildWar_3.ui", kControlCount,
                                   {CUIAreaOccupyGuildWarNpcMgr::kApplicationPage, CUIAreaOccupyGuildWarNpcMgr::kOrderPage,
                                    CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {
    for (int& state : m_rowStates) state = kNoRow;
    // Until SetPage applies an answer the page looks like a first page with more to follow:
    // "previous" and the greyed "next" are hidden.
    for (int index : {kPrevious, kNextOff})
        if (CUIControlBase* control = GetControl(index)) {
            control->SetVisible(false);
            control->SetEnabled(false);
        }
}

CUIAreaOccupyGuildWarNpc_AllianceApplication::~CUIAreaOccupyGuildWarNpc_AllianceApplication() {
    if (CUIControlItemListBox* list = List()) list->ResetContent();
}

CUIControlItemListBox* CUIAreaOccupyGuildWarNpc_AllianceApplication::List() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(kList));
}

CUIControlEditBox* CUIAreaOccupyGuildWarNpc_AllianceApplication::SearchBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kSearchBox));
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::Activate() {
    CUIBase::Activate();
    // The search box's input is made when the page first opens: the manager is also built where no
    // input can be made (no main window).
    if (CUIControlEditBox* box = SearchBox(); box && !box->GetInput()) {
        box->SetEditStyle(0);
        box->CreateInput(1, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), kAllianceSearchBoxMax);
    }
    // Each opening starts from page 1, whatever page was shown before; the reset must come before
    // the request, which sends m_currentPage.
    m_currentPage = 1;
    RequestPage();
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::Deactivate() {
    m_currentPage = 1;
    CUIBase::Deactivate();
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::RequestPage() {
    areawar::RequestAllianceList(uint16_t(m_currentPage));
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::UpdateRowStates() {
    CUIControlItemListBox* list = List();
    if (!list) return;
    const int top = list->GetTopIndex(), visible = list->GetVisibleRowCount();
    // Slots count from the top visible row: with top row 5, row 7 fills slot 2. The last condition
    // keeps the index inside m_rowStates even if the list shows more rows than there are slots.
    // Slots past the last row are not written and keep their state.
    for (int row = top; row < top + visible && row < list->GetRowCount() && row - top < kRowSlots; ++row) {
        const AreaOccupyGuildEntry* entry = AllianceRowEntry(list, m_owner, row);
        // A row whose guild is gone from the map also gets the request button; RequestAlliance
        // then finds no entry and sends nothing.
        m_rowStates[row - top] = entry && !entry->allyName.empty() ? kAlliedRow : kAskRow;
    }
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::Show() {
    UpdateRowStates();
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (int i = 0; i < int(m_controls.size()); ++i) {
        // Controls 6 to 44 are three groups of 13, one group per variant and one control per slot.
        // Control 33 gives (33 - 6) / 13 = 2 and (33 - 6) % 13 = 1, so it is drawn only while slot
        // 1 is in state 2, an allied row. State -1 equals no variant and leaves the slot bare.
        if (i >= kFirstRowControl && i < kBreak) {
            const int variant = (i - kFirstRowControl) / kRowSlots, slot = (i - kFirstRowControl) % kRowSlots;
            if (m_rowStates[slot] != variant) continue;
        }
        DrawControl(m_controls[size_t(i)]);
    }
}

bool CUIAreaOccupyGuildWarNpc_AllianceApplication::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (HandlePageButton(index)) return true;
    // Only the first group, controls 6 to 18, holds request buttons; releases on the other two
    // groups fall through to the default case.
    if (index >= kFirstRowControl && index < kFirstRowControl + kRowSlots) {
        RequestAlliance(index);
        return true;
    }
    switch (index) {
    case kBreak:
        // The first failed test picks the single message: not a guild master, then no ally, then a
        // war state other than 1. The request goes out only when all three pass.
        if (!IsAllianceMaster())
            PostAlliance(70255);
        else if (!g_pGuildDataMgr || g_pGuildDataMgr->allyGuildName.empty())
            PostAlliance(70298);
        else if (!m_owner || m_owner->GetWarState() != 1)
            PostAlliance(70296);
        else {
            areawar::RequestAllianceCancel();
        }
        return true;
    case kSearch: {
        if (!IsAllianceMaster()) {
            PostAlliance(70255);
            return true;
        }
        // Zeroed so that the request carries an empty name, not stray bytes, when the search box
        // is missing.
        char text[1024] = {};
        if (CUIControlEditBox* box = SearchBox()) box->GetText(text);
        // The box takes 30 characters, the request 17.
        areawar::RequestAllianceSearch(text);
        return true;
    }
    case kPrevious:
    case kNext:
        // The page number moves before the answer arrives; SetPage later replaces it with the
        // answered one.
        m_currentPage += index == kPrevious ? -1 : 1;
        RequestPage();
        return true;
    default:
        // A release on any other control counts as handled even without an action, as does one on
        // the page's bare area.
        return index >= 0 || IsMouseInRect();
    }
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::RequestAlliance(int index) {
    CUIControlItemListBox* list = List();
    if (!list) return;
    // Turns the button index back into a list row: button 8 with top row 5 means slot 2, so row 7.
    const AreaOccupyGuildEntry* entry = AllianceRowEntry(list, m_owner, list->GetTopIndex() + (index - kFirstRowControl));
    if (!entry) return;
    // The own guild and guilds that already have an ally are refused here with a message, before
    // any request is sent.
    if (uint32_t(entry->guildId) == OwnAllianceGuild()) return PostAlliance(70265);
    if (!entry->allyName.empty()) return PostAlliance(70251);
    areawar::RequestAlliance(uint32_t(entry->guildId));
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::SetPage(int page, int pageCount) {
    // UpdateRowStates writes only slots that have a row, so this reset is what clears the leftover
    // buttons when the new page is shorter than the last one.
    for (int& state : m_rowStates) state = kNoRow;
    m_currentPage = page;
    auto show = [this](int index, bool on) {
        if (CUIControlBase* control = GetControl(index)) {
            control->SetVisible(on);
            control->SetEnabled(on);
        }
    };
    const bool first = m_currentPage <= 1;
    if (first) m_currentPage = 1;
    // Each arrow has a live and a greyed control, and exactly one of the two is shown. On page 1
    // of 3 "previous" is greyed and "next" is live; on page 3 it is the other way round.
    show(kPrevious, !first);
    show(kPreviousOff, first);
    const bool last = m_currentPage >= pageCount;
    if (last) m_currentPage = pageCount;
    show(kNext, !last);
    show(kNextOff, last);
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::RefreshList() {
    CUIControlItemListBox* list = List();
    if (!list || !m_owner) return;
    list->ResetContent();
    for (const auto& [id, entry] : m_owner->Alliances()) {
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s", entry.guildName.c_str());
        CUIListBoxItem2* row = list->AddItem(cell);
        if (!row) continue;
        // The id is the row's only link to its guild; AllianceRowEntry reads it back.
        row->SetData(id);
        std::snprintf(cell, sizeof cell, "%s ", entry.masterName.c_str());
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%d/%d", entry.count, entry.total);
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%s", entry.allyName.c_str());
        row->AddCell(cell);
    }
    list->SetTopIndex(0);
    UpdateRowStates();
}

// Searches only the rows now in the list, and the typed name must match the guild name exactly,
// including case. It reads the box again, so text changed since the request was sent is what
// counts.
void CUIAreaOccupyGuildWarNpc_AllianceApplication::SelectSearchedGuild() {
    CUIControlItemListBox* list = List();
    if (!list) return;
    char text[1024] = {};
    if (CUIControlEditBox* box = SearchBox()) box->GetText(text);
    const int rows = list->GetRowCount(), visible = list->GetVisibleRowCount();
    for (int row = 0; row < rows; ++row) {
        const AreaOccupyGuildEntry* entry = AllianceRowEntry(list, m_owner, row);
        if (!entry || std::strcmp(entry->guildName.c_str(), text) != 0) continue;
        int top = row;
        // Keeps the last screen full: with 20 rows, 13 visible and a match at row 15, 15 + 13
        // exceeds 20, so the top row becomes 7 and the match shows in slot 8.
        if (row + visible > rows) top = rows - visible;
        list->SetTopIndex(top);
        list->SetCurSel(row);
        return;
    }
    PostAlliance(70226);
}

// A guild no longer in the map still gets the message, only without a name in front.
void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnRequestSent(int32_t guild) {
    std::string name;
    if (m_owner) {
        const auto found = m_owner->Alliances().find(uint32_t(guild));
        if (found != m_owner->Alliances().end()) name = found->second.guildName;
    }
    hud::ChatLine(name + hud::GameText(70227), 12);
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnAllianceAnswer(bool accepted, int32_t askingGuild,
                                                                    int32_t otherGuild, const std::string& otherName) {
    // The refusal text depends on the side: the asking guild reads 70230, the other one 70293.
    if (!accepted) return PostAlliance(uint32_t(askingGuild) == OwnAllianceGuild() ? 70230 : 70293);
    if (!m_owner) return;
    const std::string ownName = g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildName() : std::string();
    // Both results are stored before they are combined: calling the setters inside the || would
    // skip the second guild's update whenever the first succeeded.
    const bool other = m_owner->SetAllianceAllyName(uint32_t(otherGuild), ownName);
    const bool own = m_owner->SetAllianceAllyName(OwnAllianceGuild(), otherName);
    if (other || own) RefreshList();
}

void CUIAreaOccupyGuildWarNpc_AllianceApplication::OnAllianceBroken(int32_t formerAlly) {
    // While the page is closed the news is dropped; the next Activate requests the list anyway.
    if (!IsActive() || !m_owner) return;
    const bool former = m_owner->SetAllianceAllyName(uint32_t(formerAlly), "");
    const bool own = m_owner->SetAllianceAllyName(OwnAllianceGuild(), "");
    if (former || own) RefreshList();
}
