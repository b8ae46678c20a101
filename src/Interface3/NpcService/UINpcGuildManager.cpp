/*
 * Takes a guild name from an edit box, has the player confirm the founding cost and sends the
 * request. The found button and the Enter key both open the confirmation; Update then polls its
 * result, compares the player's money with the cost and calls RequestFoundGuild, which checks the
 * name. Once the dialog is answered the window closes, whatever the answer was. Refusals over
 * guild level and money are shown through the guild data manager.
 */
#include "Interface3/NpcService/UINpcGuildManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/GuildRequests.h"
#include "Text/FontClass.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/BugReport.h"
#include "quest/QuestSystemManager.h"
#include "tables/ReservedDef.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kCostText = 1500288, kCostNoteText = 400018, kNoQuestText = 7649;
constexpr int kGradeRefused = 112, kMoneyRefused = 63;
constexpr int kGuildBugKey = 0x21;

CUIMgr* GuildFoundWindows(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

}  // namespace

// A result of -1 means the cost is not known yet; OpenConfirm asks again while the stored cost is
// negative.
static int GuildFoundCost() {
    CReservedDef* reserved = CReservedDef::GetInstance();
    return reserved ? reserved->GetInt(CUINpcGuildManager::kCostGroup, CUINpcGuildManager::kCostKey) : -1;
}

CUINpcGuildManager::CUINpcGuildManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    cost = GuildFoundCost();
    LoadLayout("GuildName.ui");
    // Controls are found by fixed index, so a layout with another count leaves the window
    // unopenable and its name box without an input.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    // This has to come before CreateInput: it places the controls, and the input is made from the
    // box's coordinates.
    SetRect(m_x, m_y, m_width, m_height);
    if (CUIControlEditBox* box = GetNameBox()) {
        box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), kMaxName);
        box->SetRect(box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight());
    }
}

CUINpcGuildManager::~CUINpcGuildManager() = default;

CUIControlEditBox* CUINpcGuildManager::GetNameBox() const { return dynamic_cast<CUIControlEditBox*>(GetControl(kName)); }

// The width and height passed in are ignored and the layout's size is kept. The name box gets its
// position once more after the controls have been placed, so that it is set from the new
// coordinates.
void CUINpcGuildManager::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    UpdateChildPositions();
    if (CUIControlEditBox* box = GetNameBox()) box->SetPosition(box->GetX(), box->GetY());
}

void CUINpcGuildManager::CloseLater() {
    if (CUIMgr* ui = GuildFoundWindows(m_manager)) ui->CloseWindowLater(kWindowId);
}

void CUINpcGuildManager::Activate() {
    CUIBase::Activate();
    const CPlayer* player = g_pPlayerEntity;
    char trace[96];
    // With the quest switch off, guild level 2 is refused and level 3 passes. With the switch on
    // the level does not matter here; RequestFoundGuild asks for a completed guild quest instead.
    if (!hud::ContentOn(kQuestSwitch) && player && player->guildLevel < 3) {
        std::snprintf(trace, sizeof trace, "guild founding window refused: guild level %d", player->guildLevel);
        DeveloperTrace(trace);
        if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(kGradeRefused);
        CloseLater();
        return;
    }
    // The name is what the window asks for: typed letters go into its box, not to the hot keys.
    if (CUIControlEditBox* box = GetNameBox()) box->FocusEdit();
    DeveloperTrace("guild founding window open");
}

void CUINpcGuildManager::Deactivate() {
    CUIBase::Deactivate();
    // An unanswered or old confirmation must not survive the close, or Update would act on it at
    // the next opening.
    m_confirm.reset();
}

bool CUINpcGuildManager::HitTest() { return (m_confirm && m_confirm->HitTest()) || IsMouseInRect(); }

void CUINpcGuildManager::OpenConfirm() {
    // The old dialog goes first, so asking again starts the question afresh and a missing cost
    // leaves no dialog up.
    m_confirm.reset();
    // The window may be made before the tables are read.
    if (cost < 0) cost = GuildFoundCost();
    // Without a cost every money check would pass: founding is refused and reported instead.
    if (cost < 0) {
        SendBugReport(kGuildBugKey, "guild found cost missing", "ReservedDef group 14 key 23 is missing");
        return;
    }
    char text[512] = "";
    if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(kCostText, text, sizeof text, "%u", unsigned(cost));
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_confirm = std::make_unique<CUIChildDlg>(kWindowId, x, y, 32, 32, text, 0.0f, true, true, false, false,
                                              uint16_t(32), false, 0);
    m_confirm->SetMessage(hud::GameText(kCostNoteText), 13);
    m_confirm->Activate();
    m_confirm->CenterAtTop();
}

bool CUINpcGuildManager::RequestFoundGuild() {
    CUIControlEditBox* box = GetNameBox();
    char name[1024] = "";
    if (box) box->GetText(name);
    FontClass* fonts = FontClass::GetInstance();
    const int code = fonts ? fonts->CheckName(name) : 0;
    if (code != 0) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowNameCheckError(code);
        return false;
    }
    GuildFoundRequest request;
    request.name = name;
    request.npcType = npcKey.type;
    request.npcId = npcKey.id;
    if (hud::ContentOn(kQuestSwitch)) {
        QuestSystemManager* quests = QuestSystemManager::GetInstance();
        // An id of -1 means there is no completed guild quest to found with; the player is told
        // and nothing is sent.
        const int quest = quests ? quests->GetCompletedGuildQuestId() : -1;
        if (quest == -1) {
            if (quests) quests->ShowTextBox(hud::GameText(kNoQuestText));
            return false;
        }
        request.withQuest = true;
        request.quest = uint32_t(quest);
    }
    // A result of 0 means the request went out. Only then is the name kept for the answer and the
    // box emptied; after a failure the typed name stays.
    if (SendGuildFound(request) != 0) return false;
    if (g_pGuildDataMgr) g_pGuildDataMgr->foundingName = name;
    if (box) box->SetText("");
    return true;
}

bool CUINpcGuildManager::OnLButtonDown() {
    // The confirmation gets presses and releases before the window's own controls, so a click it
    // uses does not reach a button beneath it.
    if (m_confirm && m_confirm->OnLButtonDown()) return true;
    return AnyControlLButtonDown();
}

bool CUINpcGuildManager::OnMouseMove() {
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    if (m_confirm) {
        m_confirm->OnMouseMove();
        if (m_confirm->HitTest()) return true;
    }
    return HitTest();
}

bool CUINpcGuildManager::OnLButtonUp() {
    if (m_confirm && m_confirm->OnLButtonUp()) return true;
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    if (clicked == kFound) {
        hud::PlayUiSound("click.wav");
        OpenConfirm();
    } else if (clicked == kClose) {
        hud::PlayUiSound("click.wav");
        if (CUIMgr* ui = GuildFoundWindows(m_manager)) ui->CloseWindow(kWindowId);
    }
    return true;
}

void CUINpcGuildManager::Update(float seconds) {
    if (m_confirm) {
        m_confirm->Update(seconds);
        const int result = m_confirm->result;
        // A result of 0 is a dialog still waiting, and nothing else is done meanwhile. 1 is the
        // confirmation; any other value closes the window without founding.
        if (result == 0) return;
        if (result == 1) {
            CPlayer* player = g_pPlayerEntity;
            const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
            const int64_t money = status ? status->money : 0;
            // The exact amount is enough: a cost of 1000 passes with 1000 and is refused with 999.
            // A missing status counts as no money.
            if (money < int64_t(cost)) {
                if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(kMoneyRefused);
            } else {
                RequestFoundGuild();
            }
        }
        // The dialog keeps its result, so leaving it in place would repeat the request on the next
        // update.
        m_confirm.reset();
        CloseLater();
        return;
    }
    CUIControlEditBox* box = GetNameBox();
    EditControlClass* input = box ? box->GetInput() : nullptr;
    // The mark is cleared as it is read, so one press of Enter opens one confirmation. While a
    // dialog is up this point is not reached.
    if (input && input->m_enterPressed) {
        input->m_enterPressed = false;
        OpenConfirm();
    }
}

void CUINpcGuildManager::Show() {
    ShowImagesAndControls();
    if (m_confirm) m_confirm->Show();
}
