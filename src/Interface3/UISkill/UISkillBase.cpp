/*
 * Runs the outer skill window: passes input, updates and drawing to the shown class tree and hero
 * tree, and drives the reinforce and return workflows for one pending item. A workflow starts in
 * BeginReinforce or BeginReturn, which record skill and item, then goes through a confirm dialog
 * and the gauge in Update to SendReinforce or SendReturn. The answer arrives in OnModelChanged,
 * which picks the matching result handler. Both workflows share the pending fields, and
 * ResetPending clears them together, so anything that needs the item or skill has to run before
 * it.
 */
#include "Interface3/UISkill/UISkillBase.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/UISkill/UISkillCommon.h"
#include "Network/NetLocker.h"
#include "Network/SkillMessages.h"
#include "tables/TextMgr.h"
#include "Skill/SkillData.h"
#include "Skill/SkillError.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/gfx/RenderDevice.h"

#include <string>

namespace {

constexpr int kSwitchAdvancedTrees = 20, kSwitchHeroTrees = 21;
constexpr int kLevelMinAttribute = 154, kLevelMaxAttribute = 155;
constexpr int kIconLayer = 2;

CPlayer* Player() { return g_pPlayerEntity; }
// Null until a player exists, so callers test the result before they touch an item.
NuvorItemSlotManager* Slots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Without a net locker nothing counts as locked, so input and sending go on.
bool Locked(uint32_t opcode) { return g_pNetLocker && g_pNetLocker->IsLocked(int32_t(opcode)); }

// Each channel is cut to its low byte, so a value out of range cannot spill into its neighbour.
// Argb(170, 100, 100, 100) gives 0xAA646464.
uint32_t Argb(int a, int r, int g, int b) {
    return uint32_t(a & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
}

void DrawIcon(gfx::Texture* texture, int x, int y, uint32_t colour) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render || !texture) return;
    // Opaque white means no tint and takes the plain draw; any other colour needs the call that
    // takes a source rectangle and a colour.
    if (colour == 0xFFFFFFFFu) {
        render->DrawTexture(texture, float(x), float(y), kIconLayer);
        return;
    }
    const gfx::Rect whole{0, 0, int(texture->Width()), int(texture->Height())};
    render->DrawTextureRectColor(texture, whole, float(x), float(y), kIconLayer, colour, 0.0f, 1.0f);
}

// The sound plays even when there is no effect manager; only the picture depends on it.
void Effect(bool success) {
    hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
}

// The 12-byte block of 0x1606, 0x1613 and 0x1616.
void FillRequest(uint8_t block[CUISkillBase::kRequestSize], const NuvorItem* item, int inventory, int slot, int skill) {
    // Layout: bytes 0-3 type, 4-7 id, 8 inventory, 9 slot, 10-11 skill. Multi-byte values go low
    // byte first whatever the machine's own order, so a type of 0x01020304 is stored as 04 03 02
    // 01.
    const NuvorID2& id = item->GetId();
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(id.type >> (8 * i));
    for (int i = 0; i < 4; ++i) block[4 + i] = uint8_t(id.id >> (8 * i));
    // Inventory and slot get one byte each, so only 0 to 255 survives; an unset -1 would go out as
    // 255.
    block[8] = uint8_t(inventory);
    block[9] = uint8_t(slot);
    // Skill 16385 is 0x4001 and becomes 01 40.
    block[10] = uint8_t(skill);
    block[11] = uint8_t(skill >> 8);
}

// The caller owns the returned dialog. The two Close functions or the destructor free it.
CUIChildDlg* NewConfirm(int windowId, const char* text) {
    auto* dialog = new CUIChildDlg(windowId, 0, 0, 0, 0, text, 0.0f, true, true, false, false, 0, false, 0);
    dialog->Activate();
    dialog->CenterAtTop();
    return dialog;
}

}  // namespace

// No tree exists yet at this point: the race classes call CreateTrees after this constructor and
// then SetRect, which places the new trees. RepositionTrees therefore has to cope with null trees.
CUISkillBase::CUISkillBase(CUIMgr* manager, int x, int y, int width, int height, uint32_t typeWord)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager), m_typeWord(typeWord) {
    CreateGauge();
    RepositionTrees();
}

// Frees what the window owns: trees, dialogs and gauge. shownTree and shownHeroTree only point at
// entries of m_trees and are not deleted separately.
CUISkillBase::~CUISkillBase() {
    for (CUISkillCommon*& tree : m_trees) {
        delete tree;
        tree = nullptr;
    }
    delete m_reinforceConfirm;
    delete m_returnConfirm;
    delete m_gauge;
}

// The range is tested before the cast to 16 bits; otherwise 65537 would be cut to 1 and find the
// wrong skill.
SkillSlotEntry* CUISkillBase::LearnedSlot(int skill) {
    CPlayer* player = Player();
    return player && skill > 0 && skill <= 0xFFFF ? player->GetSkillSlots().GetSkill(uint16_t(skill)) : nullptr;
}

// The gauge is made once and reused. Inactive is its idle state, and an active gauge makes the
// input handlers hold clicks back from the trees.
void CUISkillBase::CreateGauge() {
    m_gauge = new CUIGauge(m_manager);
    m_gauge->Deactivate();
}

// The array index is the tree id minus firstTree: with 150, tree 151 sits at index 1 and hero tree
// 153 at index 3. SelectTab relies on this. A switched-off group leaves its entries null, so users
// of m_trees must test them.
void CUISkillBase::CreateTrees(int firstTree) {
    m_trees[0] = CUISkillCommon::Create(this, firstTree);
    if (hud::ContentOn(kSwitchAdvancedTrees)) {
        m_trees[1] = CUISkillCommon::Create(this, firstTree + 1);
        m_trees[2] = CUISkillCommon::Create(this, firstTree + 2);
    }
    if (hud::ContentOn(kSwitchHeroTrees)) {
        m_trees[3] = CUISkillCommon::Create(this, firstTree + 3);
        m_trees[4] = CUISkillCommon::Create(this, firstTree + 4);
    }
    // The window starts on the first class tree, which has no hero tree beside it.
    shownTree = m_trees[0];
    shownHeroTree = nullptr;
    if (m_trees[0]) CopyLayout(m_trees[0]);
}

// Only the position is taken over; the width and height passed in are ignored.
void CUISkillBase::SetRect(int x, int y, int, int) {
    m_x = x;
    m_y = y;
    RepositionTrees();
}

// The base class step comes first, because SetRect then hands the resulting m_x and m_y on to the
// trees.
void CUISkillBase::OnResolutionChanged() {
    RescaleAndMove();
    SetRect(m_x, m_y, m_width, m_height);
}

void CUISkillBase::ResetPosition() {
    ResetToLayout();
    SetRect(m_x, m_y, m_width, m_height);
}

// The one place where the window's position is spread to its parts. Hidden trees move too, so a
// tab switch finds its class tree already in place.
void CUISkillBase::RepositionTrees() {
    SnapToScreenEdges(m_x, m_y, m_width, m_height);
    UpdateChildPositions();
    for (CUISkillCommon* tree : m_trees)
        if (tree) tree->SetPosition(m_x, m_y);
    if (m_gauge) m_gauge->SetRect(m_gauge->GetX(), m_gauge->GetY(), m_gauge->GetWidth(), m_gauge->GetHeight());
    // The loop above has put this hero tree at the window's own corner, so it must be moved again
    // afterwards. Beside a class tree at x 100 that is 300 wide it lands at x 400.
    if (shownHeroTree && shownTree) shownHeroTree->SetPosition(shownTree->GetX() + shownTree->GetWidth(), shownTree->GetY());
}

void CUISkillBase::MoveByDrag() {
    // The hero tree's width counts while dragging, so that the screen edge is judged for both
    // panels together.
    const int width = m_width + (shownHeroTree ? shownHeroTree->GetWidth() : 0);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // The offsets were stored when the caption was pressed, as cursor minus window corner.
    // Pressing at 130 with the window at 100 stores 30; a cursor at 200 then gives x 170, so the
    // grabbed point stays under the cursor.
    x -= dragOffsetX;
    y -= dragOffsetY;
    SnapToScreenEdges(x, y, width, m_height);
    m_x = x;
    m_y = y;
    RepositionTrees();
}

// --- Input -------------------------------------------------------------------------------------

bool CUISkillBase::OnLButtonDown() {
    // The order decides who gets the press: a waiting request swallows it, then an open dialog
    // takes it, then a running gauge refuses it, and only after that do the trees see it.
    if (Locked(kSkillReinforceOpcode) || Locked(kSkillReturnOpcode)) return true;
    if (m_reinforceConfirm) return m_reinforceConfirm->OnLButtonDown();
    if (m_returnConfirm) return m_returnConfirm->OnLButtonDown();
    if (m_gauge && m_gauge->IsActive()) return false;
    if (shownTree && shownTree->OnLButtonDown()) return true;
    return shownHeroTree && shownHeroTree->OnLButtonDown();
}

bool CUISkillBase::OnLButtonUp() {
    if (Locked(kSkillReinforceOpcode)) return true;
    if (m_reinforceConfirm) return m_reinforceConfirm->OnLButtonUp();
    if (m_returnConfirm) return m_returnConfirm->OnLButtonUp();
    // While the bar runs no release reaches the trees, so no tab can be changed and no item
    // dropped on an icon.
    if (m_gauge && m_gauge->IsActive()) return false;
    if (shownTree && shownTree->OnLButtonUp()) return true;
    return shownHeroTree && shownHeroTree->OnLButtonUp();
}

bool CUISkillBase::OnRButtonDown() {
    // For right clicks only the running gauge holds the trees back; an open dialog does not.
    if (m_gauge && m_gauge->IsActive()) return false;
    if (shownTree && shownTree->OnRButtonDown()) return true;
    return shownHeroTree && shownHeroTree->OnRButtonDown();
}

bool CUISkillBase::OnRButtonUp() {
    if (m_gauge && m_gauge->IsActive()) return false;
    if (shownTree && shownTree->OnRButtonUp()) return true;
    return shownHeroTree && shownHeroTree->OnRButtonUp();
}

bool CUISkillBase::OnMouseMove() {
    // Cleared before the trees are asked, since they only ever set these fields. Without this the
    // tooltip would stay after the cursor left an icon.
    hoveredSkill = 0;
    hoveredSlot = nullptr;
    if (m_reinforceConfirm) m_reinforceConfirm->OnMouseMove();
    if (m_returnConfirm) m_returnConfirm->OnMouseMove();
    if (shownTree) shownTree->OnMouseMove();
    if (shownHeroTree) shownHeroTree->OnMouseMove();
    return (shownTree && shownTree->HitTest()) || (shownHeroTree && shownHeroTree->HitTest());
}

bool CUISkillBase::HitTest() {
    // A dialog is placed on its own and may lie beyond the trees, so it is tested separately.
    if (m_reinforceConfirm && m_reinforceConfirm->HitTest()) return true;
    if (m_returnConfirm && m_returnConfirm->HitTest()) return true;
    return (shownTree && shownTree->IsMouseInRect()) || (shownHeroTree && shownHeroTree->IsMouseInRect());
}

// --- Frame -------------------------------------------------------------------------------------

void CUISkillBase::StartGauge() {
    if (!m_gauge) return;
    m_gauge->total = m_gaugeSeconds;
    // The gauge object is reused, so without this reset a second run would count as finished at
    // its first update.
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    hud::PlayUiSound("ing.wav");
}

void CUISkillBase::Update(float seconds) {
    if (m_gauge && m_gauge->IsActive()) {
        m_gauge->Update(seconds);
        // A full bar sends one request, chosen by which item is pending. The gauge stops
        // afterwards whether or not the request went out.
        if (m_gauge->elapsed >= m_gaugeSeconds) {
            if (m_reinforceItem) SendReinforce(m_step);
            else if (m_returnItem) SendReturn();
            m_gauge->Deactivate();
        }
    }
    if (m_reinforceConfirm) {
        m_reinforceConfirm->Update(seconds);
        // Result 1 goes on to the bar, 2 cancels, and any other value leaves the dialog open.
        // Closing deletes the dialog, so its result must be read before that.
        if (m_reinforceConfirm->result == 1) {
            CloseReinforceConfirm();
            StartGauge();
        } else if (m_reinforceConfirm->result == 2) {
            // CancelReinforce needs the pending item to give it back, so it has to run before
            // ResetPending forgets it.
            CancelReinforce();
            ResetPending();
            CloseReinforceConfirm();
        }
    }
    if (m_returnConfirm) {
        m_returnConfirm->Update(seconds);
        if (m_returnConfirm->result == 1) {
            CloseReturnConfirm();
            // The return request waits for the same bar; Update sends it once the bar is full.
            StartGauge();
        } else if (m_returnConfirm->result == 2) {
            CancelReturn();
            CloseReturnConfirm();
        }
    }
    if (shownTree) shownTree->Update(seconds);
    if (shownHeroTree) shownHeroTree->Update(seconds);
}

void CUISkillBase::Show() {
    if (shownTree) shownTree->Show();
    if (shownHeroTree) shownHeroTree->Show();
    // Zero means no icon is hovered. The slot may still be null, for a skill that is not learned.
    if (hoveredSkill > 0 && hoveredSkill <= 0xFFFF)
        if (CPlayer* player = Player()) player->GetSkillSlots().ShowSkillExplain(uint16_t(hoveredSkill), hoveredSlot);
    if (m_reinforceConfirm) m_reinforceConfirm->Show();
    if (m_gauge && m_gauge->IsActive()) m_gauge->Show();
    if (m_returnConfirm) m_returnConfirm->Show();
}

void CUISkillBase::Activate() {
    CUIBase::Activate();
    if (shownTree) shownTree->Activate();
    // SelectTab may just have swapped both pointers, and a hero tree that was hidden still sits at
    // the window's corner, so it is placed again before it is shown.
    if (shownHeroTree && shownTree) {
        shownHeroTree->SetPosition(shownTree->GetX() + shownTree->GetWidth(), shownTree->GetY());
        shownHeroTree->Activate();
    }
    m_inFlight = false;
}

// Also runs on a tab switch, through SelectTab, so changing the tab closes an open question and
// stops the bar.
void CUISkillBase::Deactivate() {
    CUIBase::Deactivate();
    if (shownTree) shownTree->Deactivate();
    if (shownHeroTree) shownHeroTree->Deactivate();
    CloseReinforceConfirm();
    CloseReturnConfirm();
    // The in-use flags are cleared while the item pointers are still set; the cancel calls below
    // can end in ResetPending, which drops them.
    if (m_returnItem) m_returnItem->inUse = false;
    if (m_reinforceItem) m_reinforceItem->inUse = false;
    if (NuvorItemSlotManager* slots = Slots()) slots->ClearSkillReservation();
    if (!Locked(kSkillReinforceOpcode)) CancelReinforce();
    if (!Locked(kSkillReturnOpcode)) CancelReturn();
    if (m_gauge) m_gauge->Deactivate();
    hoveredSkill = 0;
    hoveredSlot = nullptr;
    // Cleared only after the cancel calls, which return early while it is set.
    m_inFlight = false;
}

// --- Reinforce and return ----------------------------------------------------------------------

int CUISkillBase::CheckReinforce(int skill, int inventory, int slot) {
    // Returns 0 when nothing speaks against the drop. Skill 0 is refused silently; the refusals
    // below also show their code.
    if (skill == 0) return -58;
    auto refuse = [](int code) {
        ShowSkillError(code);
        return code;
    };
    if (m_reinforceSkill1 != 0) return refuse(-46);
    const SkillSlotEntry* learned = LearnedSlot(skill);
    if (!learned) return refuse(-62);
    NuvorItemSlotManager* slots = Slots();
    const NuvorItem* item = slots ? slots->GetItem(inventory, slot) : nullptr;
    // No item, or an item of another kind, also gives 0, so a result of 0 does not prove that a
    // reinforce item is in the slot.
    if (!item || item->GetAttribute(IAT_ITEM_TYPE) != kReinforceItemKind) return 0;
    // An item with step 2 needs a skill at stage 1 exactly: stage 0 gives code 4, a higher stage
    // gives 5. Items with another step value need stage 0 and otherwise give -61.
    if (item->GetAttribute(kStepAttribute) == 2) {
        if (learned->bonusLevel == 1) return 0;
        return refuse(learned->bonusLevel == 0 ? 4 : 5);
    }
    return learned->bonusLevel == 0 ? 0 : refuse(-61);
}

// Records the pending reinforcement. It returns 0 also when nothing was recorded, because the slot
// was empty or SelectSkillBook gave 0; OpenReinforceConfirm then finds no skill and shows -58.
int CUISkillBase::BeginReinforce(int skill, int inventory, int slot) {
    CPlayer* player = Player();
    NuvorItemSlotManager* slots = Slots();
    if (!player || !slots) return -1;
    // One reinforcement at a time: a second would overwrite the item that CancelReinforce has to
    // give back.
    if (m_reinforceItem) {
        ShowSkillError(-46);
        return -46;
    }
    if (!LearnedSlot(skill)) {
        ShowSkillError(-62);
        return -62;
    }
    NuvorItem* item = slots->GetItem(inventory, slot);
    if (item) {
        const int level = player->GetStatus() ? int(player->GetStatus()->level) : 0;
        // A limit of 0 means no limit on that side. With 50 and 100, levels 50 to 100 pass, while
        // 49 and 101 are refused with 43.
        const int least = item->GetAttribute(kLevelMinAttribute), most = item->GetAttribute(kLevelMaxAttribute);
        if ((least != 0 && level < least) || (most != 0 && most < level)) {
            hud::ChatLine(hud::GameText(6703), 6);
            return 43;
        }
    }
    const int step = slots->SelectSkillBook(skill, inventory, slot);
    m_step = step;
    if (!item || step == 0) return 0;
    // The two steps keep their skill in separate fields. SendReinforce picks the field by m_step,
    // and the trees draw a different marker for each.
    if (step == 1) m_reinforceSkill1 = skill;
    else m_reinforceSkill2 = skill;
    m_inventory = inventory;
    m_slot = slot;
    // From here on the item marks the workflow as busy, for BeginReinforce and BeginReturn alike.
    m_reinforceItem = item;
    m_inFlight = false;
    return 0;
}

void CUISkillBase::OpenReinforceConfirm() {
    // An older dialog is freed first, so the pointer is not overwritten while it still owns one.
    CloseReinforceConfirm();
    if (m_reinforceSkill1 == 0 && m_reinforceSkill2 == 0) {
        ShowSkillError(-58);
        return;
    }
    m_reinforceConfirm = NewConfirm(kWindowId, hud::GameText(80000));
}

// Returns 1 and changes nothing while a request is in flight, since the answer still needs the
// pending skill. In all other cases the state is cleared and -1 returned, even when nothing was
// pending.
int CUISkillBase::CancelReinforce() {
    if (m_inFlight) return 1;
    if (m_reinforceItem)
        if (NuvorItemSlotManager* slots = Slots()) {
            const NuvorID2 id = m_reinforceItem->GetId();
            slots->SkillReinforceItemResult(true, id.type, id.id, 0);
            slots->ClearSkillReservation();
        }
    ResetPending();
    return -1;
}

void CUISkillBase::BeginReturn(int skill, int inventory, int slot) {
    CPlayer* player = Player();
    NuvorItemSlotManager* slots = Slots();
    if (!player || !slots) return;
    // Either kind of pending item blocks a return, because both workflows share one ResetPending.
    if (m_returnItem || m_reinforceItem) {
        hud::ChatLine(hud::GameText(4343), 6);
        return;
    }
    if (!LearnedSlot(skill)) {
        hud::ChatLine(hud::GameText(4340), 6);
        return;
    }
    if (NuvorItem* item = slots->GetItem(inventory, slot)) {
        // Recorded before SelectSkillBook131, so that CancelReturn can release the item if that
        // call refuses.
        m_returnSkill = skill;
        m_returnItem = item;
    }
    const SkillData* data = FindSkillData(uint16_t(skill));
    if (!data) return;
    if (!slots->SelectSkillBook131(skill, inventory, slot)) {
        CancelReturn();
        ResetPending();
        return;
    }
    OpenReturnConfirm();
    // No dialog means the slot held no item: m_returnSkill stayed 0 and OpenReturnConfirm showed
    // -58.
    if (!m_returnConfirm) return;
    const std::string name = data->name;
    if (player->GetSkillSlots().LowerSkillLevel(uint16_t(skill), -1)) {
        m_returnConfirm->SetMessage((name + hud::GameText(4335)).c_str(), ChildDlgLine::kNormal);
        m_returnConfirm->SetMessage(hud::GameText(4336), ChildDlgLine::kNormal);
        m_returnConfirm->SetMessage(hud::GameText(4337), ChildDlgLine::kNormal);
    } else {
        m_returnConfirm->SetMessage((name + hud::GameText(4334)).c_str(), ChildDlgLine::kNormal);
    }
}

void CUISkillBase::OpenReturnConfirm() {
    CloseReturnConfirm();
    if (m_returnSkill == 0) {
        ShowSkillError(-58);
        return;
    }
    // Opened without text, because BeginReturn adds lines that depend on the skill.
    m_returnConfirm = NewConfirm(kWindowId, "");
}

void CUISkillBase::CancelReturn() {
    // Only SendReinforce sets this flag. A return must not be cancelled under it, since
    // ResetPending would also wipe the skill the reinforce answer needs.
    if (m_inFlight) return;
    if (m_returnItem) {
        m_returnItem->inUse = false;
        if (NuvorItemSlotManager* slots = Slots()) slots->ClearSkillReservation();
    }
    ResetPending();
}

// The step picks both the opcode and the skill field. Any step other than 1 or 2 sends nothing.
void CUISkillBase::SendReinforce(int step) {
    if (step != 1 && step != 2) return;
    const uint32_t opcode = step == 1 ? kSkillReinforceOpcode : kSkillReinforce2Opcode;
    const int skill = step == 1 ? m_reinforceSkill1 : m_reinforceSkill2;
    if (Locked(opcode)) {
        ShowSkillError(-47);
        return;
    }
    if (skill == 0) {
        ShowSkillError(-58);
        return;
    }
    if (!m_reinforceItem) return;
    uint8_t block[kRequestSize] = {};
    FillRequest(block, m_reinforceItem, m_inventory, m_slot, skill);
    // Locked only once the request went: a refused send gives the item back rather than leaving
    // the window waiting for an answer that never comes.
    if (SendSkillItemRequest(opcode, block) != 0) {
        ShowSkillError(-47);
        CancelReinforce();
        return;
    }
    // Keeps both cancel functions from clearing the pending skill until the answer, or closing the
    // window, resets the flag.
    m_inFlight = true;
    if (g_pNetLocker) g_pNetLocker->Lock(int32_t(opcode));
}

void CUISkillBase::SendReturn() {
    if (Locked(kSkillReturnOpcode)) {
        ShowSkillError(-47);
        return;
    }
    if (m_returnSkill == 0) {
        ShowSkillError(7);
        return;
    }
    if (!m_returnItem) return;
    uint8_t block[kRequestSize] = {};
    // The place is read from the item at the moment of sending; SendReinforce uses the one stored
    // by BeginReinforce instead.
    FillRequest(block, m_returnItem, m_returnItem->GetInven(), m_returnItem->GetSlot(), m_returnSkill);
    // As with reinforcing, the lock is taken only when the send returned 0.
    if (SendSkillItemRequest(kSkillReturnOpcode, block) == 0 && g_pNetLocker) g_pNetLocker->Lock(int32_t(kSkillReturnOpcode));
}

// Only forgets the state, for both workflows at once. In-use flags and slot reservations are not
// touched, so they have to be released before this call.
void CUISkillBase::ResetPending() {
    m_reinforceItem = nullptr;
    m_inFlight = false;
    m_returnItem = nullptr;
    m_reinforceSkill1 = m_reinforceSkill2 = m_returnSkill = 0;
    m_step = 0;
    m_inventory = m_slot = -1;
}

// Does nothing without a dialog, so callers need no test. The pointer must end as null, because
// input, Update and Show take it as the sign of an open question.
void CUISkillBase::CloseReinforceConfirm() {
    if (!m_reinforceConfirm) return;
    m_reinforceConfirm->Deactivate();
    delete m_reinforceConfirm;
    m_reinforceConfirm = nullptr;
}

void CUISkillBase::CloseReturnConfirm() {
    if (!m_returnConfirm) return;
    m_returnConfirm->Deactivate();
    delete m_returnConfirm;
    m_returnConfirm = nullptr;
}

// --- Answers -----------------------------------------------------------------------------------

void CUISkillBase::OnModelChanged(int change) {
    // The change value only says which answer came in; its data is read from the shared skill
    // board.
    const SkillBoard& board = GetSkillBoard();
    if (change == skillmsg::kReinforceAnswered) OnReinforceResult(board.result, board.success);
    else if (change == skillmsg::kReinforce2Answered) OnReinforce2Result(board.result, board.success, board.expiry);
    else if (change == skillmsg::kReturnAnswered) OnReturnResult(board.result, board.success);
    else if (change == skillmsg::kExpiryCheck && HasSkillNearExpiry())
        if (CTextMgr* texts = CTextMgr::GetInstance()) screens::PostLine(texts->GetText(622), 6);
}

void CUISkillBase::OnReinforceResult(int32_t result, bool success) {
    // A non-zero result is a refusal with its own error code. With 0 the attempt was carried out,
    // and success tells how it ended.
    if (result != 0) {
        ShowSkillError(result);
        ResetPending();
        return;
    }
    if (success) {
        // The answer carries no new stage, so the local one is counted up here. This needs
        // m_reinforceSkill1, which is why ResetPending comes last.
        if (SkillSlotEntry* slot = LearnedSlot(m_reinforceSkill1)) ++slot->bonusLevel;
        Effect(true);
        ShowSkillError(-55);
    } else {
        Effect(false);
        ShowSkillError(-54);
    }
    ResetPending();
}

void CUISkillBase::OnReinforce2Result(int32_t result, bool success, int32_t expiry) {
    if (result != 0) {
        ShowSkillError(result);
        ResetPending();
        return;
    }
    SkillSlotEntry* slot = LearnedSlot(m_reinforceSkill2);
    // The expiry is stored for a failed attempt too, as long as the result was 0.
    if (slot) slot->extraWord = uint32_t(expiry);
    if (success) {
        // Capped at 2: stage 1 becomes 2, and 2 stays 2.
        if (slot && slot->bonusLevel < 2) ++slot->bonusLevel;
        Effect(true);
        ShowSkillError(-55);
        if (CPlayer* player = Player()) player->PlayReinforceEffect();
    } else {
        Effect(false);
        ShowSkillError(-54);
    }
    ResetPending();
}

void CUISkillBase::OnReturnResult(int32_t result, bool success) {
    // Unlike the reinforce answers, a refusal here shows no error and only clears the state.
    if (result != 0) {
        ResetPending();
        return;
    }
    if (success) {
        Effect(true);
        if (CPlayer* player = Player()) player->PlayReinforceEffect();
        hud::ChatLine(hud::GameText(4338), 12);
        // The level is lowered locally only now that the answer reports success. A skill field
        // already cleared to 0 skips this.
        if (CPlayer* player = Player(); player && m_returnSkill > 0)
            player->GetSkillSlots().LowerSkillLevel(uint16_t(m_returnSkill), 1);
    } else {
        Effect(false);
        hud::ChatLine(hud::GameText(4339), 12);
    }
    ResetPending();
}

// Goes through all created trees, not just the shown ones.
bool CUISkillBase::HasSkillNearExpiry() const {
    const int64_t now = g_ServerTime.Now();
    for (const CUISkillCommon* tree : m_trees) {
        if (!tree) continue;
        for (int i = 0; i < tree->GetSlotCount(); ++i) {
            const SkillSlotEntry* slot = LearnedSlot(tree->GetSlotSkill(i));
            const int32_t expiry = slot ? int32_t(slot->extraWord) : 0;
            // Worked in 64 bits. An expiry of 200000 counts from 113600 on, and still does once it
            // has passed; 0 or a negative value means the skill does not expire.
            if (expiry > 0 && int64_t(expiry) - kNearExpirySeconds <= now) return true;
        }
    }
    return false;
}

void CUISkillBase::DrawSkillIcon(int skill, int x, int y, bool learned) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    gfx::Texture* texture = textures && skill > 0 ? textures->GetTexture(skill) : nullptr;
    if (!texture) return;
    CPlayer* player = Player();
    if (!learned) {
        bool learnable = false;
        if (player && player->GetStatus()) {
            // Character level, conqueror level and bonus are added: 100, 5 and 2 are tested as
            // 107. An icon that is not learnable at that level is drawn grey and partly
            // see-through.
            const int level = int(player->GetStatus()->level) + int(player->GetStatus()->conquerorLevel) +
                              player->GetLearnLevelBonus();
            learnable = player->GetSkillSlots().CanLearnLevel(player->GetTypeWord(), uint16_t(skill), 0, level);
        }
        DrawIcon(texture, x, y, learnable ? 0xFFFFFFFFu : Argb(170, 100, 100, 100));
        return;
    }
    // The skill waiting to be returned is tinted red until ResetPending clears the item.
    if (m_returnItem && skill == m_returnSkill) DrawIcon(texture, x, y, Argb(180, 200, 100, 100));
    else DrawIcon(texture, x, y, 0xFFFFFFFFu);
    auto* cooling = m_manager ? dynamic_cast<CUICoolingTimeImage*>(m_manager->FindWindowById(CUICoolingTimeImage::kWindowId)) : nullptr;
    if (!cooling || !player) return;
    CSkillSlotManager& skills = player->GetSkillSlots();
    // The cooldown is taken from the slot of the mapped stance kind, which may be another skill
    // than the icon's, and nothing is drawn if that slot is not learned.
    if (const SkillSlotEntry* slot = skills.GetSkill(skills.MapStanceKind(uint16_t(skill))))
        cooling->DrawSlotCooldown(*slot, x, y);
}
