/*
 * Hosts a set of quest dialogs at one common position and passes input, updates and drawing to the
 * one that is shown. Content switch 122 chooses between a newer and an older dialog family, and
 * the set is rebuilt when the switches no longer match those it was built for. A request from the
 * quest side arrives in OnModelChanged, which opens the host, fills the dialog found by its id and
 * then shows it. m_dialogs owns the dialogs, while the slot arrays and shown pointers only refer
 * to them. When the shown dialog closes itself, Update closes the host.
 */
#include "Interface3/Quest/UINpcQuest.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIPvPRecallRecharge.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/NpcPortraitCache.h"
#include "Interface3/Quest/UINpcQuestDialogs.h"
#include "Interface3/Quest/UIQuestDlg.h"
#include "Text/FontClass.h"
#include "effectengine/CommandEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr const char* kHostModule = "Interface3\\UINpcQuest";

CMouseHandler* NpcQuestHostMouse() { return CMouseHandler::GetInstance(); }

// Records that the interface used the mouse input; without a mouse handler there is nothing to
// mark.
void HostTookMouse() {
    if (CMouseHandler* mouse = NpcQuestHostMouse()) mouse->interfaceTookClick = 1;
}
}  // namespace

// The creation rectangle is kept apart because dragging, snapping and the dialogs' own size change
// the current one, and a rebuild has to start from the original.
CUINpcQuest::CUINpcQuest(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager), m_createX(x), m_createY(y), m_createWidth(width),
      m_createHeight(height) {
    BuildDialogSet();
}

void CUINpcQuest::BuildDialogSet() {
    // The switch values are stored with the set they produced, so RebuildIfSwitched can tell later
    // whether it is out of date.
    m_builtNewer = IsNewerMode();
    m_builtSecondSet = hud::ContentOn(95);
    CreateDialogs();
    if (m_builtNewer) {
        m_layoutX = 0;
        m_layoutY = 53;
        ApplyAnchor(7);
    } else {
        m_x = m_createX;
        m_y = m_createY;
    }
    // Passes the final position on to every dialog just created.
    SetPosition(m_x, m_y);
}

// The window manager makes the host before the service's switches are known: the set follows them
// when the host is used.
void CUINpcQuest::RebuildIfSwitched() {
    // Switch 95 matters only to the older family, because the newer one always creates both sets.
    // With the newer set built and 122 still on, a change of 95 rebuilds nothing.
    if (IsNewerMode() == m_builtNewer && (m_builtNewer || hud::ContentOn(95) == m_builtSecondSet)) return;
    // The shown dialog is deactivated while it still exists, and every pointer to the dialogs is
    // cleared before BuildDialogSet runs, so none refers to a deleted one.
    if (CUIBase* shown = GetShown()) shown->Deactivate();
    m_shownNewer = m_shownOlder = nullptr;
    for (CUIBase* dialog : m_dialogs) delete dialog;
    m_dialogs.clear();
    m_olderSlots.fill(nullptr);
    m_newerSlots.fill(nullptr);
    m_portraitCache.reset();
    m_dragging = 0;
    // CreateDialogs takes position and size from the current rectangle, so the creation values
    // have to be back in place first.
    SetRectAndAnchor(m_createX, m_createY, m_createWidth, m_createHeight, false);
    BuildDialogSet();
}

void CUINpcQuest::Activate() {
    CUIBase::Activate();
    // After a rebuild no dialog is shown until ShowDialog picks one.
    RebuildIfSwitched();
}

CUINpcQuest::~CUINpcQuest() {
    for (CUIBase* dialog : m_dialogs) delete dialog;
    m_dialogs.clear();
}

bool CUINpcQuest::IsNewerMode() { return hud::ContentOn(122); }

// Turns a dialog id into its index in the slot arrays, or -1 for an id that is not in kDialogIds.
int CUINpcQuest::SlotOf(int id) {
    for (size_t i = 0; i < kSlots; ++i)
        if (kDialogIds[i] == id) return int(i);
    return -1;
}

void CUINpcQuest::CreateDialogs() {
    const int x = m_x, y = m_y;
    // Files a dialog under the slot of its own id and hands it to m_dialogs, which owns it. The id
    // has to be one of kDialogIds, since the slot is used as an index.
    auto add = [this](std::array<CUIBase*, kSlots>& slots, CUIBase* dialog) {
        slots[size_t(SlotOf(dialog->GetId()))] = dialog;
        m_dialogs.push_back(dialog);
        return dialog;
    };
    if (IsNewerMode()) {
        // Dialog 140 is created ahead of the loop because its size becomes the host's size and is
        // passed to all the others. The loop therefore skips the request dialog in its first
        // round.
        CUIBase* request = add(m_newerSlots, new CUIQuestDlg_Request(this, x, y, m_width, m_height, 140));
        m_width = request->GetWidth();
        m_height = request->GetHeight();
        for (int set = 0; set < 2; ++set) {
            // Slot k of the set: 140, 141, 142, 143, 146, 147, 148, or 280-286 in the same order.
            const auto id = [set](size_t k) { return kDialogIds[k + (set ? 7 : 0)]; };
            if (set) add(m_newerSlots, new CUIQuestDlg_Request(this, x, y, m_width, m_height, id(0)));
            add(m_newerSlots, new CUIQuestDlg_Normal(this, x, y, m_width, m_height, id(1), 1));
            add(m_newerSlots, new CUIQuestDlg_Normal(this, x, y, m_width, m_height, id(2), 2));
            add(m_newerSlots, new CUIQuestDlg_Normal(this, x, y, m_width, m_height, id(3), 1));
            add(m_newerSlots, new CUIQuestDlg_Complete(this, x, y, m_width, m_height, id(4), 3));
            add(m_newerSlots, new CUIQuestDlg_SubQuest(this, x, y, m_width, m_height, id(5)));
            add(m_newerSlots, new CUIQuestDlg_SubQuest(this, x, y, m_width, m_height, id(6)));
        }
        // Exists only with the newer family; DrawNpcPortrait draws nothing without it.
        m_portraitCache = std::make_unique<CNpcPortraitCache>();
        CopyLayout(m_newerSlots[size_t(SlotOf(280))]);
        return;
    }
    CUIBase* request = add(m_olderSlots, new CUINpcQuestRequest(this, x, y, m_width, m_height));
    m_width = request->GetWidth();
    m_height = request->GetHeight();
    const int w = m_width, h = m_height;
    add(m_olderSlots, new CUINpcQuestAccept(this, x, y, w, h));
    add(m_olderSlots, new CUINpcQuestCancel(this, x, y, w, h));
    add(m_olderSlots, new CUINpcQuestReRequest(this, x, y, w, h));
    add(m_olderSlots, new CUINpcQuestComplete(this, x, y, w, h));
    add(m_olderSlots, new CUINpcSubQuestIntro(this, x, y, w, h));
    add(m_olderSlots, new CUINpcSubQuestReIntro(this, x, y, w, h));
    // Without switch 95 the second set's slots stay null, and ShowDialog then reports ids 280 to
    // 286 as wrong.
    if (hud::ContentOn(95)) {
        add(m_olderSlots, new CUINpcQuestRequest(this, x, y, w, h, 280));
        add(m_olderSlots, new CUINpcQuestAccept(this, x, y, w, h, 281));
        add(m_olderSlots, new CUINpcQuestCancel(this, x, y, w, h, 282));
        add(m_olderSlots, new CUINpcQuestReRequest(this, x, y, w, h, 283));
        add(m_olderSlots, new CUINpcQuestComplete(this, x, y, w, h, 284));
        add(m_olderSlots, new CUINpcSubQuestIntro(this, x, y, w, h, 285));
        add(m_olderSlots, new CUINpcSubQuestReIntro(this, x, y, w, h, 286));
    }
    CopyLayout(request);
}

void CUINpcQuest::ShowDialog(int id) {
    // Comes before the slots are read, since a rebuild replaces every dialog. Afterwards the live
    // switch and m_builtNewer agree.
    RebuildIfSwitched();
    const int slot = SlotOf(id);
    if (IsNewerMode()) {
        m_shownNewer = slot < 0 ? nullptr : m_newerSlots[size_t(slot)];
        // An unknown id and an empty slot are both reported, and nothing is left shown, so the
        // next Update closes the host.
        if (slot < 0 || !m_shownNewer) NuvorException(10, "Wrong ID!", "no function info", kHostModule, 0);
        else m_shownNewer->Activate();
    } else {
        // The previous dialog is deactivated even when the same one is asked for again, so it
        // starts afresh.
        if (m_shownOlder) m_shownOlder->Deactivate();
        m_shownOlder = slot < 0 ? nullptr : m_olderSlots[size_t(slot)];
        if (slot < 0 || !m_shownOlder) NuvorException(10, "Wrong ID!", "no function info", kHostModule, 0);
        else m_shownOlder->Activate();
    }
    if (CUIBase* shown = GetShown()) shown->SetPosition(m_x, m_y);
}

// Searches all dialogs and not just the shown one, which lets the quest side fill a dialog before
// it appears.
CUIBase* CUINpcQuest::FindDialog(int id) const {
    for (CUIBase* dialog : m_dialogs)
        if (dialog->GetId() == id) return dialog;
    return nullptr;
}

// Goes by the family that was built, not by the live switch, so it stays correct between a switch
// change and the rebuild.
CUIBase* CUINpcQuest::GetShown() const { return m_builtNewer ? m_shownNewer : m_shownOlder; }

int CUINpcQuest::GetShownDialog() const {
    const CUIBase* shown = GetShown();
    return shown ? shown->GetId() : 0;
}

// The second set's offer counts too: the walk-away path then never leaves an offer on a deleted quest.
bool CUINpcQuest::IsRequestDialogShown() const {
    const int id = GetShownDialog();
    return id == 140 || id == 280;
}

void CUINpcQuest::OnModelChanged(int change) {
    if (change == screens::kQuestRequestDropped) {
        // A dropped request closes the host only while an offer is shown; other conversations go
        // on.
        if (IsRequestDialogShown()) Deactivate();
    } else if (change == screens::kNpcQuestDialogAsked) {
        const NpcQuestDialogAsk& ask = AskedNpcQuestDialog();
        CUIMgr* ui = CUIMgr::GetInstance();
        // With openBeforeCheck the host opens even if the dialog then proves missing. Otherwise a
        // missing dialog stops everything before the window opens.
        if (ask.openBeforeCheck && ui) ui->OpenWindow(kWindowId, 0);
        if (ask.needsDialog && !HasDialog(ask.dialog)) {
            NuvorException(10, "Invalid Quest Window ID!", "no function info", ask.module, 0);
            return;
        }
        if (!ask.openBeforeCheck && ui) ui->OpenWindow(kWindowId, 0);
        if (ask.setQuest) SetQuest(ask.dialog, ask.quest);
        if (ask.npcType) SetDialogNpc(ask.dialog, *ask.npcType);
        // An objective comes either as a pointer or as a quest id with an index; the pointer is
        // used when both are given.
        if (ask.objective) SetDialogObjective(ask.dialog, ask.objective);
        else if (ask.objectiveRef) SetDialogObjective(ask.dialog, ask.objectiveRef->first, ask.objectiveRef->second);
        // Has to come last: it activates the dialog, which by then has its quest, NPC and
        // objective.
        ShowDialog(ask.dialog);
    } else if (change == screens::kQuestRankingRowsChanged) {
        // Null unless a ranking page is shown, in which case the new rows are dropped.
        CUIControlListBox* list = GetRankingList();
        if (!list) return;
        const NpcQuestRankingRows& ranking = NpcQuestRanking();
        for (const std::string& row : ranking.rows)
            list->AddString(row.c_str(), ranking.laidOut ? 13 : 21, false, 0, 15, 0, 0);
        // A blank line closes the list, also when there are no rows.
        list->AddString(" ", 13, false, 0, 15, 0, 2);
        if (ranking.laidOut) UpdateRankingPages();
    }
}

bool CUINpcQuest::HasCloseAnswer() const {
    CUIBase* shown = GetShown();
    // A newer dialog can do without a close control, marked by a negative number. Older ones
    // always have an answer to the close key.
    if (auto* newer = dynamic_cast<CUIQuestDlg_Base*>(shown)) return newer->CloseControl() >= 0;
    return dynamic_cast<CUINpcQuestBase*>(shown) != nullptr;
}

bool CUINpcQuest::AnswerCloseKey() {
    CUIBase* shown = GetShown();
    if (auto* newer = dynamic_cast<CUIQuestDlg_Base*>(shown)) return newer->AnswerCloseKey();
    auto* older = dynamic_cast<CUINpcQuestBase*>(shown);
    if (!older) return false;
    older->AnswerCloseKey();
    return true;
}

void CUINpcQuest::StartDrag() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_dragging = 1;
    // The cursor's distance from the corner stays fixed during the drag: grabbed at x 500 with the
    // host at 420 the offset is 80, so a cursor at 510 puts the host at 430.
    m_dragOffsetX = x - m_x;
    m_dragOffsetY = y - m_y;
}

void CUINpcQuest::DrawNpcPortrait(int x, int y, int32_t npcType, int kind) {
    if (m_portraitCache) m_portraitCache->Draw(x, y, npcType, kind);
}

// ---- the quest side's calls ----

void CUINpcQuest::SetQuest(int id, QuestSystem* quest) {
    // An unknown id gives null, both casts then fail and nothing is set. The other setters below
    // work the same way.
    CUIBase* dialog = FindDialog(id);
    if (auto* newer = dynamic_cast<CUIQuestDlg_Base*>(dialog)) newer->SetQuest(quest);
    else if (auto* older = dynamic_cast<CUINpcQuestBase*>(dialog)) older->SetQuest(quest);
}

void CUINpcQuest::SetDialogNpc(int id, int32_t npcType) {
    CUIBase* dialog = FindDialog(id);
    // In the older family only the re-request dialog keeps an NPC type.
    if (auto* newer = dynamic_cast<CUIQuestDlg_Base*>(dialog)) newer->SetTemplateId(npcType);
    else if (auto* older = dynamic_cast<CUINpcQuestReRequest*>(dialog)) older->npcType = npcType;
}

void CUINpcQuest::SetDialogObjective(int id, SubQuestSystem* objective) {
    CUIBase* dialog = FindDialog(id);
    // In the older family the pointer form serves the re-intro dialog, while the intro dialog
    // takes the id and index of the other overload.
    if (auto* newer = dynamic_cast<CUIQuestDlg_SubQuest*>(dialog)) newer->subQuest = objective;
    else if (auto* older = dynamic_cast<CUINpcSubQuestReIntro*>(dialog)) older->subQuest = objective;
}

void CUINpcQuest::SetDialogObjective(int id, int questId, int index) {
    if (auto* older = dynamic_cast<CUINpcSubQuestIntro*>(FindDialog(id)))
        older->SetSubQuest(questId, uint8_t(index < 0 || index > 255 ? 255 : index));
}

// Dialogs 143 and 283 double as ranking pages when they hold no quest. With a quest set their list
// belongs to the quest text, so null is returned.
CUIControlListBox* CUINpcQuest::GetRankingList() const {
    const CUIBase* shown = GetShown();
    if (!shown || (shown->GetId() != 143 && shown->GetId() != 283)) return nullptr;
    if (auto* newer = dynamic_cast<const CUIQuestDlg_Base*>(shown)) return newer->GetQuest() ? nullptr : newer->GetTextList();
    auto* older = dynamic_cast<const CUINpcQuestBase*>(shown);
    return older && !older->GetQuest() ? older->GetTextList() : nullptr;
}

void CUINpcQuest::UpdateRankingPages() {
    // Older dialogs have no page buttons to update, so the cast fails and nothing happens.
    if (auto* newer = dynamic_cast<CUIQuestDlg_Base*>(GetShown())) newer->UpdatePageButtons();
}

// ---- shared by the dialogs of both families ----

void CUINpcQuest::CloseHost(bool later) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    // Update asks for the later form because it is itself running inside the host at that moment.
    if (later) ui->CloseWindowLater(kWindowId);
    else ui->CloseWindow(kWindowId);
}

// Straight-line distance over all three axes: differences of 3, 4 and 0 give 5. On false the
// caller's distance is left unchanged.
bool CUINpcQuest::FindNpcDistance(int32_t npcType, double& distance) {
    const CPlayer* player = g_pPlayerEntity;
    const EntityObjectClass* npc = g_pSceneGraph ? g_pSceneGraph->FindEntityByType(uint32_t(npcType)) : nullptr;
    if (!npc || !player) return false;
    const double dx = double(npc->position.x) - player->position.x, dy = double(npc->position.y) - player->position.y,
                 dz = double(npc->position.z) - player->position.z;
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

NuvorItem* CUINpcQuest::CreateRewardItem(const QuestRewardItem& entry, int index, bool olderCountRule) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItemFromID2(NuvorID2(uint32_t(entry.itemId), uint32_t(index))) : nullptr;
    if (!item) return nullptr;
    // The count is read as 16 bits without sign, so a stored -1 means 65535.
    const int count = int(uint16_t(entry.count));
    // Limits the pair count to 0 to 10 so that a bad value cannot run the loops past that range.
    const int pairs = entry.pairCount < 0 ? 0 : (entry.pairCount > 10 ? 10 : entry.pairCount);
    if (olderCountRule) {
        // Attribute 9 is the count DrawReward prints. The older rule sets it only if attribute 10
        // is at least as large: with attribute 10 at 20, a count of 50 is not applied. The newer
        // rule sets it always and stores the pairs as options, not attributes.
        if (item->GetAttribute(10) >= count) item->SetAttribute(9, count);
        for (int i = 0; i < pairs; ++i) item->SetAttribute(entry.pairs[i][0], entry.pairs[i][1]);
    } else {
        item->SetAttribute(9, count);
        for (int i = 0; i < pairs; ++i) item->SetOption(entry.pairs[i][0], entry.pairs[i][1]);
    }
    return item;
}

void CUINpcQuest::DrawReward(NuvorItem* item, int x, int y, int width, bool faded, uint32_t nameColour) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    FontClass* font = FontClass::GetInstance();
    if (!item) return;
    if (items && batcher)
        if (gfx::Texture* icon = items->GetItemIconTexture(item))
            batcher->DrawTextureRectColor(icon, gfx::Rect{0, 0, 32, 32}, float(x), float(y), 2,
                                          faded ? 0x80FFFFFFu : 0xFFFFFFFFu, 0.0f, 1.0f);
    if (!font) return;
    // The name starts 52 pixels from x, to the right of the 32 pixel icon, and is drawn even when
    // the icon is missing.
    font->DrawText(2, gfx::Rect{x + 52, y, x + width, y + 32}, 1, nameColour, 2, 0, item->GetName());
    const int count = item->GetAttribute(9);
    // A single item shows no number; counts from 2 up are printed over the lower part of the icon.
    if (count >= 2) font->PutStringToRect(2, gfx::Rect{x + 2, y + 20, x + 32, y + 30}, 1, 0xFFFFFFFFu, 2, "%d", count);
}

void CUINpcQuest::ShowRewardInfo(const NuvorItem* item) {
    if (!item) return;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void CUINpcQuest::StartCompletionEffect() {
    CPlayer* player = g_pPlayerEntity;
    // The effect is attached to the player's actor, so without one nothing starts.
    if (!player || !player->GetActor()) return;
    const GameEffectInfo effect = FindCatalogEffect(3, 83);
    StartEffectOn(player, effect);
}

void CUINpcQuest::BeginSpecialPick(const CQuestInfo* record, int32_t* value) {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* pick = ui ? dynamic_cast<CUIPvPRecallRecharge*>(ui->FindWindowById(CUIPvPRecallRecharge::kWindowId)) : nullptr;
    if (!pick || !record || !g_pSceneGraph) return;
    // The NPC that completes the quest has to be present in the scene; otherwise select mode is
    // not entered and value keeps its content.
    if (const EntityObjectClass* npc = g_pSceneGraph->FindEntityByType(uint32_t(record->GetCompletionNpcId()))) {
        pick->SetNpc(npc->key);
        // Starts from -1, the same value SelectedSpecialPick returns when nothing is picked.
        if (value) *value = -1;
        pick->EnterSelectMode(value);
    }
}

int32_t CUINpcQuest::SelectedSpecialPick() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* pick = ui ? dynamic_cast<CUIPvPRecallRecharge*>(ui->FindWindowById(CUIPvPRecallRecharge::kWindowId)) : nullptr;
    if (!pick) return -1;
    const uint32_t selected = pick->GetSelectedTargetId();
    // Target id 0 means no selection and is turned into -1.
    return selected ? int32_t(selected) : -1;
}

// ---- window operations: everything goes to the shown dialog ----

bool CUINpcQuest::OnLButtonDown() {
    CUIBase* shown = GetShown();
    return shown && shown->OnLButtonDown();
}

bool CUINpcQuest::OnLButtonUp() {
    // A drag ends with any release, even one outside the host, so this comes before the rectangle
    // test.
    m_dragging = 0;
    if (!IsMouseInRect()) return false;
    // A release inside the host counts as taken even if the shown dialog makes no use of it.
    HostTookMouse();
    CUIBase* shown = GetShown();
    return shown && shown->OnLButtonUp();
}

bool CUINpcQuest::OnMouseMove() {
    if (m_dragging) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        x -= m_dragOffsetX;
        y -= m_dragOffsetY;
        SnapToScreenEdges(x, y, m_width, m_height);
        SetPosition(x, y);
        HostTookMouse();
    }
    if (CUIBase* shown = GetShown()) shown->OnMouseMove();
    // Always reports the move as unhandled, even during a drag; only the mouse handler's mark
    // tells that the host used it.
    return false;
}

bool CUINpcQuest::OnMouseWheel(int delta) {
    if (!IsMouseInRect()) return false;
    HostTookMouse();
    CUIBase* shown = GetShown();
    return shown && shown->OnMouseWheel(delta);
}

void CUINpcQuest::Update(float seconds) {
    CUIBase* shown = GetShown();
    // A page that closed itself (or a host the walk-away path deactivated) leaves the host open with
    // nothing drawn: the conversation ends, where the empty host took every click in its place until
    // the close key.
    if (!shown || !shown->IsActive() || !IsActive()) {
        // This also applies to a host opened without a dialog, so ShowDialog has to follow the
        // opening before the next update.
        CloseHost(true);
        return;
    }
    shown->Update(seconds);
}

void CUINpcQuest::Show() {
    if (CUIBase* shown = GetShown()) shown->Show();
}

void CUINpcQuest::Deactivate() {
    CUIBase::Deactivate();
    if (CUIBase* shown = GetShown()) shown->Deactivate();
    // The dialogs themselves stay in m_dialogs for the next opening; only the choice is forgotten,
    // so GetShownDialog returns 0 from here on.
    m_shownNewer = m_shownOlder = nullptr;
}

// The size passed in is ignored, because the host's size comes from its dialogs.
void CUINpcQuest::SetRect(int x, int y, int, int) {
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

void CUINpcQuest::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    // Hidden dialogs are moved too, so whichever is shown next is already in place.
    for (CUIBase* dialog : m_dialogs) dialog->SetPosition(m_x, m_y);
}

bool CUINpcQuest::HitTest() {
    CUIBase* shown = GetShown();
    return IsActive() && shown && shown->IsActive() && shown->HitTest();
}

// Copies the host's position without snapping it to the screen edges, unlike SetPosition.
void CUINpcQuest::MoveDialogs() {
    for (CUIBase* dialog : m_dialogs) dialog->SetPosition(m_x, m_y);
}

void CUINpcQuest::OnResolutionChanged() {
    if (IsNewerMode()) {
        // The newer family returns to its anchored layout place, which undoes any drag, while the
        // older one is rescaled from where it stands.
        ResetPosition();
        return;
    }
    RescaleToScreen();
    MoveDialogs();
}

void CUINpcQuest::ResetPosition() {
    m_x = m_layoutX;
    m_y = m_layoutY;
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    // The anchor is applied to the restored layout rectangle, and only its result is copied to the
    // dialogs.
    ApplyAnchor(m_anchorKind);
    MoveDialogs();
}
