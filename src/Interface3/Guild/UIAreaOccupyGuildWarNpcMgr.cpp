/*
 * Hosts five pages in one window and keeps the guild lists and war state they read. Input, updates
 * and drawing go to the current page, while SetPosition moves all five so that a switch stays in
 * place. Model changes enter through OnModelChanged, which takes the matching part of the shared
 * board and hands it to a handler; on a nonzero result the handler shows a text and leaves the
 * pages alone. The two application results are also stored, because they decide whether the item
 * messages after them are applied.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarBanner.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_AllianceApplication.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Application.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Help.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_NpcPossession.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Order.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "Network/AreaOccupationMessages.h"
#include "tables/RegionMgr.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kObserverBoard = 223, kCardGame = 331;
// Tested in the player's condition word. A player with this bit gets the observer board instead of
// the information and score windows.
constexpr uint32_t kWatchingBit = 0x40;

// Goes by the player's present position; false while there is no player or no region manager.
bool PlayerInWarRoom() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->IsInOccupationWarArea(g_pPlayerEntity->position);
}

}  // namespace

CUIAreaOccupyGuildWarNpcMgr::CUIAreaOccupyGuildWarNpcMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    // The window owns the five pages from here to its destructor. They are made once and reused,
    // so a page keeps its own state between switches unless it resets itself.
    m_application = new CUIAreaOccupyGuildWarNpc_Application(this);
    m_order = new CUIAreaOccupyGuildWarNpc_Order(this);
    m_alliance = new CUIAreaOccupyGuildWarNpc_AllianceApplication(this);
    m_possession = new CUIAreaOccupyGuildWarNpc_NpcPossession(this);
    m_help = new CUIAreaOccupyGuildWarNpc_Help(this);
    m_current = m_application;
    // The manager and every page start where the application page's layout puts it.
    m_width = m_application->GetWidth();
    m_height = m_application->GetHeight();
    // Has to follow the creation of the pages, since it moves each of them to the application
    // page's place.
    SetPosition(m_application->GetX(), m_application->GetY());
}

CUIAreaOccupyGuildWarNpcMgr::~CUIAreaOccupyGuildWarNpcMgr() {
    // The current page is a second pointer to one of the five, so it is cleared and not deleted.
    m_current = nullptr;
    delete m_application;
    delete m_order;
    delete m_alliance;
    delete m_possession;
    delete m_help;
}

// Gives null for an id that belongs to no page.
CUIBase* CUIAreaOccupyGuildWarNpcMgr::PageById(int pageId) const {
    switch (pageId) {
    case kApplicationPage: return m_application;
    case kOrderPage: return m_order;
    case kAlliancePage: return m_alliance;
    case kPossessionPage: return m_possession;
    case kHelpPage: return m_help;
    default: return nullptr;
    }
}

// With no current page, as after Deactivate, the input handlers report the event as not handled.
bool CUIAreaOccupyGuildWarNpcMgr::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CUIAreaOccupyGuildWarNpcMgr::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CUIAreaOccupyGuildWarNpcMgr::OnMouseMove() { return m_current && m_current->OnMouseMove(); }
// The page decides what counts as a hit; this window's own rectangle is not consulted.
bool CUIAreaOccupyGuildWarNpcMgr::HitTest() { return m_current && m_current->HitTest(); }

void CUIAreaOccupyGuildWarNpcMgr::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

void CUIAreaOccupyGuildWarNpcMgr::Show() {
    if (m_current) m_current->Show();
}

void CUIAreaOccupyGuildWarNpcMgr::Activate() {
    CUIBase::Activate();
    // Deactivate leaves no current page, so a reopened window starts on the application page
    // again.
    if (!m_current) m_current = m_application;
    if (m_current) m_current->Activate();
}

void CUIAreaOccupyGuildWarNpcMgr::Deactivate() {
    CUIBase::Deactivate();
    // The page is told before the pointer is dropped, so it can put away its own state. Afterwards
    // Update and Show do nothing until the next Activate.
    if (m_current) m_current->Deactivate();
    m_current = nullptr;
}

void CUIAreaOccupyGuildWarNpcMgr::SetRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    // Snapping may change x and y, so the position is stored and passed on only after it.
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    if (m_current) m_current->SetRect(x, y, width, height);
}

// Hidden pages move as well; otherwise a page switched to after a drag would appear at the old
// place.
void CUIAreaOccupyGuildWarNpcMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    // The casts give the braced list a single element type; with five different pointer types the
    // loop would not compile.
    for (CUIBase* page : {static_cast<CUIBase*>(m_application), static_cast<CUIBase*>(m_order), static_cast<CUIBase*>(m_alliance),
                          static_cast<CUIBase*>(m_possession), static_cast<CUIBase*>(m_help)})
        if (page) page->SetPosition(x, y);
}

void CUIAreaOccupyGuildWarNpcMgr::SwitchPage(int pageId) {
    // Checked before anything is switched off, so a player who is not guild master keeps the
    // present page and gets a text.
    if (pageId == kPossessionPage && !(g_pPlayerEntity && g_pPlayerEntity->IsGuildMaster())) {
        hud::ChatLine(hud::GameText(70255), 12);
        return;
    }
    if (pageId < kApplicationPage || pageId > kHelpPage) return;
    CUIBase* page = PageById(pageId);
    if (!page) return;
    // The old page is closed before the new one opens. Switching to the page already shown closes
    // and reopens it, which restarts it.
    if (m_current) m_current->Deactivate();
    m_current = page;
    m_current->Activate();
}

// Keeps the distance from the window's corner to the cursor: with the window at x 300 and the
// cursor at 340 it stores 40. Needed before DragTo, which subtracts it.
void CUIAreaOccupyGuildWarNpcMgr::BeginDrag() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_dragX = x - m_x;
    m_dragY = y - m_y;
}

// Continues the drag begun by BeginDrag: with a stored 40, a cursor at x 500 puts the window at
// 460, before snapping to the screen edges.
void CUIAreaOccupyGuildWarNpcMgr::DragTo() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    x -= m_dragX;
    y -= m_dragY;
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

int CUIAreaOccupyGuildWarNpcMgr::ResultText(int code) { return areawar::ResultText(code); }

void CUIAreaOccupyGuildWarNpcMgr::ShowResult(int code) { areawar::ShowResult(code); }

// The change number says which part of the board is fresh. Single codes and the raw item record
// are instead fetched as the value or answer kept for this window.
void CUIAreaOccupyGuildWarNpcMgr::OnModelChanged(int change) {
    const AreaWarBoard& board = GetAreaWarBoard();
    switch (change) {
        case areawar::kNpcPermissions: OnNpcPermissions(uint8_t(screens::KeptValue(kWindowId, change))); break;
        case areawar::kNpcList: OnNpcList(board.npcList); break;
        case areawar::kNpcRates: OnNpcRates(board.rates); break;
        case areawar::kKindRates: OnKindRates(board.rates); break;
        case areawar::kRateChanged: OnRateChangeResult(board.rateChange.result, board.rateChange.npc); break;
        // This notice brings no rates along, so they are asked for again.
        case areawar::kRatesApplied: RequestKindRates(); break;
        case areawar::kTimedNotice: ShowTimedNotice(board.notice, 6.0f); break;
        case areawar::kOrderList: OnOrderList(board.orderList); break;
        case areawar::kWarState: OnWarState(board.warState.state, board.warState.stage); break;
        case areawar::kApplyResult: OnApplyResult(uint8_t(screens::KeptValue(kWindowId, change))); break;
        case areawar::kOwnApplicationResult: OnOwnApplicationResult(uint8_t(screens::KeptValue(kWindowId, change))); break;
        case areawar::kApplicationList: OnApplicationList(board.page); break;
        case areawar::kApplicationItem: {
            const std::span<const uint8_t> record = screens::KeptAnswer(kWindowId, change);
            OnApplicationItem(record.data(), record.size());
            break;
        }
        case areawar::kApplicationSlotCleared: OnApplicationSlotCleared(board.clearedSlot.inventory, board.clearedSlot.slot); break;
        case areawar::kAllianceList: OnAllianceList(board.page); break;
        // The list is stored and drawn first, because the searched guild can be selected only once
        // its entry is there.
        case areawar::kAllianceSearched:
            OnAllianceList(board.page);
            OnAllianceSearchResult();
            break;
        case areawar::kAllianceRequestResult: OnAllianceRequestResult(board.allianceResult.result, board.allianceResult.guild); break;
        case areawar::kAllianceAnswer: {
            const AreaWarBoard::AllianceAnswer& answer = board.allianceAnswer;
            OnAllianceAnswer(answer.result, answer.accepted, answer.askingGuild, answer.otherGuild, answer.otherName);
            break;
        }
        // Reads the same board field as the request result above; here the guild is the former
        // ally.
        case areawar::kAllianceBroken: OnAllianceBroken(board.allianceResult.result, board.allianceResult.guild); break;
        default: break;
    }
}

// Applies a new war state in order: player fields, statues and chat line, then the windows, and
// the banner last. Without a window manager it stops after the chat lines, with state and statues
// already updated.
void CUIAreaOccupyGuildWarNpcMgr::OnWarState(uint8_t state, uint8_t stage) {
    m_warState = state;
    CPlayer* player = g_pPlayerEntity;
    if (player) {
        player->occupationWarPhase = state;
        // A stage outside 1 to 5 becomes 5: 3 stays 3, while 0 and 9 both give 5.
        player->occupationWarRole = stage >= 1 && stage <= 5 ? stage : 5;
    }
    if (g_pSceneGraph) {
        // Indexed by state - 1. State 3 gives the statues 0x1001, the value the item register
        // window demands before it opens; the other three states give another value and so rule
        // registering out.
        static constexpr struct {
            int text;
            int32_t statueWord;
        } kStates[] = {{70261, 0}, {70262, 0}, {70263, 0x1001}, {70264, 0xFFFF}};
        // Keeps the table index within its four rows. Another state changes no statue and prints
        // no line, but still goes through the window handling below.
        if (state >= 1 && state <= 4) {
            const auto& row = kStates[state - 1];
            const std::string line = hud::GameText(row.text);
            if (!line.empty()) hud::ChatLine(line, 6);
            g_pSceneGraph->SetStatueStates(row.statueWord);
            if (state == 4 && g_pGuildDataMgr) g_pGuildDataMgr->guildFlags = 0;
        }
    }
    const bool inWarRoom = PlayerInWarRoom();
    if (state == 4 && inWarRoom) hud::ChatLine(hud::GameText(2411), 6);
    if (!m_manager) return;
    // A watching player has the observer board in states 2 and 3, opened only from inside the war
    // area. Any other state closes it, wherever the player is.
    if (player && (player->conditionWord & kWatchingBit) != 0) {
        if (state == 2 || state == 3) {
            if (inWarRoom) m_manager->OpenWindow(kObserverBoard, 0);
        } else if (CUIBase* board = m_manager->FindWindowById(kObserverBoard)) {
            board->Deactivate();
            m_manager->CloseWindow(kObserverBoard);
        }
    } else {
        // Both windows belong to state 3 alone. They open only for a player inside the war area,
        // but one already open stays open when the message comes again outside it.
        for (int id : {CUIAreaOccupyGuildWarInfo::kWindowId, CUIAreaOccupyGuildWarScore::kWindowId}) {
            if (state == 3) {
                if (!m_manager->IsWindowOpen(id) && inWarRoom) m_manager->OpenWindow(id, 0);
                continue;
            }
            if (!m_manager->IsWindowOpen(id)) continue;
            // The loop handles two window classes, and the casts pick the one that fits. Contents
            // are reset before closing, so the next opening does not show the last war's guilds
            // and points.
            if (auto* info = dynamic_cast<CUIAreaOccupyGuildWarInfo*>(m_manager->FindWindowById(id))) info->ResetGuildRows();
            if (auto* score = dynamic_cast<CUIAreaOccupyGuildWarScore*>(m_manager->FindWindowById(id))) score->ResetScore();
            m_manager->CloseWindow(id);
        }
    }
    // No banner over the card game.
    if (m_manager->IsWindowOpen(kCardGame)) return;
    if (CUIAreaOccupyGuildWarBanner* banner = OpenWarBanner(m_manager)) banner->SetNoticeKind(state);
}

// The code is stored before anything else, because OnApplicationItem reads it to decide whether to
// apply its record.
void CUIAreaOccupyGuildWarNpcMgr::OnApplyResult(uint8_t code) {
    m_lastApplyResult = code;
    if (code == 0) {
        if (m_application) m_application->AreaSelect().Deactivate();
        return;
    }
    // Codes 1, 2 and 4 have texts of their own here; any other failure is shown as 142, so code 3
    // gives the text of 142.
    ShowResult(code == 1 || code == 2 || code == 4 ? code : 142);
}

void CUIAreaOccupyGuildWarNpcMgr::OnOwnApplicationResult(uint8_t code) {
    // Remembered for OnApplicationSlotCleared, which empties the slot only after a success.
    m_lastOwnApplicationResult = code;
    if (code != 0) ShowResult(code);
}

void CUIAreaOccupyGuildWarNpcMgr::Insert(GuildList& list, const AreaOccupyGuildEntry& entry) {
    // A guild listed twice keeps its first entry.
    list.emplace(uint32_t(entry.guildId), entry);
}

// Collects a list sent in pages. Of three pages, the first empties the old list and adds its
// entries, the second only adds, and the third adds and redraws. A failed answer leaves the
// collected entries alone.
void CUIAreaOccupyGuildWarNpcMgr::OnApplicationList(const AreaOccupyListPage& page) {
    if (page.result != 0) return ShowResult(page.result);
    if (page.page == 1) ClearApplications();
    for (const AreaOccupyGuildEntry& entry : page.entries) Insert(m_applications, entry);
    if (page.page == page.lastPage && m_application) m_application->RefreshList();
}

bool CUIAreaOccupyGuildWarNpcMgr::SetAllianceAllyName(uint32_t guild, const std::string& name) {
    const auto found = m_alliances.find(guild);
    if (found == m_alliances.end()) return false;
    found->second.allyName = name;
    return true;
}

void CUIAreaOccupyGuildWarNpcMgr::OnAllianceList(const AreaOccupyListPage& page) {
    if (page.result != 0) return ShowResult(page.result);
    // Unlike the applications, each alliance page replaces the one before, so the map holds just
    // the page on display.
    ClearAlliances();
    // The reader has left out the entries whose count is not above 0.
    for (const AreaOccupyGuildEntry& entry : page.entries) Insert(m_alliances, entry);
    if (!m_alliance) return;
    // The page numbers are set first so that the redraw goes with the new entries.
    m_alliance->SetPage(page.page, page.lastPage);
    m_alliance->RefreshList();
}

void CUIAreaOccupyGuildWarNpcMgr::OnAllianceSearchResult() {
    if (m_alliance) m_alliance->SelectSearchedGuild();
}

// The guild is used only on success; a refusal shows its text and the page is not told.
void CUIAreaOccupyGuildWarNpcMgr::OnAllianceRequestResult(uint8_t result, int32_t guild) {
    if (result != 0) return ShowResult(result);
    if (m_alliance) m_alliance->OnRequestSent(guild);
}

void CUIAreaOccupyGuildWarNpcMgr::OnAllianceAnswer(uint8_t result, bool accepted, int32_t askingGuild, int32_t otherGuild,
                                                   const std::string& otherName) {
    if (result != 0) return ShowResult(result);
    if (m_alliance) m_alliance->OnAllianceAnswer(accepted, askingGuild, otherGuild, otherName);
}

void CUIAreaOccupyGuildWarNpcMgr::OnAllianceBroken(uint8_t result, int32_t formerAlly) {
    if (result != 0) return ShowResult(result);
    if (m_alliance) m_alliance->OnAllianceBroken(formerAlly);
}

// Applied only if the last apply result was 0, so that result has to arrive first. A record that
// cannot be read is dropped without a text.
void CUIAreaOccupyGuildWarNpcMgr::OnApplicationItem(const uint8_t* bytes, size_t size) {
    if (m_lastApplyResult != 0) return;
    QR_ITEM record;
    if (!QR_ITEM::Read(bytes, size, record)) return;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (slots) slots->ApplyWarItemRecord(record);
}

// Follows the result of the player's own application in the same way: after a nonzero code the
// inventory slot keeps its item.
void CUIAreaOccupyGuildWarNpcMgr::OnApplicationSlotCleared(uint8_t inventory, uint8_t slot) {
    if (m_lastOwnApplicationResult != 0) return;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (slots) slots->ClearSlot(inventory, slot);
}

void CUIAreaOccupyGuildWarNpcMgr::OnOrderList(const AreaOccupyOrderList& answer) {
    if (answer.result != 0) return ShowResult(answer.result);
    if (m_order) m_order->FillOrderList(answer);
}

void CUIAreaOccupyGuildWarNpcMgr::ShowTimedNotice(const std::string& text, float seconds) {
    m_notice.ShowMessage(text.c_str(), seconds, kNoticeStyle);
}

// The bits carry no result code and go to the page as they are, whether or not it is the one
// shown.
void CUIAreaOccupyGuildWarNpcMgr::OnNpcPermissions(uint8_t bits) {
    if (m_possession) m_possession->SetPermissions(bits);
}

void CUIAreaOccupyGuildWarNpcMgr::OnNpcList(const AreaOccupyNpcList& answer) {
    if (answer.result != 0) return ShowResult(answer.result);
    if (m_possession) m_possession->OnNpcList(answer);
}

void CUIAreaOccupyGuildWarNpcMgr::OnNpcRates(const AreaOccupyRates& answer) {
    if (answer.result != 0) return ShowResult(answer.result);
    if (m_possession) m_possession->OnNpcRates(answer);
}

void CUIAreaOccupyGuildWarNpcMgr::OnKindRates(const AreaOccupyRates& answer) {
    if (answer.result != 0) return ShowResult(answer.result);
    if (m_possession) m_possession->OnKindRates(answer);
}

// The answer names the NPC but not its new rates, so they are requested for the page's current
// kind, or kind 0 without a page. The text is posted without waiting for them.
void CUIAreaOccupyGuildWarNpcMgr::OnRateChangeResult(uint8_t result, const NuvorID2& npc) {
    if (result != 0) return ShowResult(result);
    areawar::RequestNpcRates(m_possession ? m_possession->currentKind : 0, npc);
    hud::ChatLine(hud::GameText(70250), 12);
}

// Asks for the kind the possession page has selected at the moment of the call.
void CUIAreaOccupyGuildWarNpcMgr::RequestKindRates() { areawar::RequestKindRates(m_possession ? m_possession->currentKind : 0); }
