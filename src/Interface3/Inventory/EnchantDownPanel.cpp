/*
 * Runs one lowering from the drop of an item to the server's result; the stat and rank panels are
 * one class fed with different Shape data. A drop fills target and the selected cell, drawing
 * works out the cost, and OK sends the request and starts the gauge and the reel. Answers are
 * stored first and applied when both reel and gauge have ended, or at once when the panel is
 * deactivated. Reset() closes a round: it releases the items and the request flag. Items are
 * borrowed pointers, marked inUse while they lie in the panel.
 */
#include "Interface3/Inventory/EnchantDownPanel.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/AbilityDown.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/RankDown.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/base/BugReport.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ItemResetTables.h"
#include "utility/TextureHandles.h"

#include <cstdio>
#include <string>

namespace {

// A booster is recognised by attribute 0 being 210; the rate shown beside it is read from
// attribute 143.
constexpr int kEdpBoosterKind = 210, kEdpBoosterRateAttribute = 143;
constexpr int kEdpSendingInteraction = 10;
constexpr int kEdpPlacedText = 704, kEdpNoRecordText = 1090, kEdpStatLevelText = 719, kEdpRankLevelText = 720;
constexpr int kEdpNotBoosterText = 2002000, kEdpBoosterText = 1500318, kEdpNoMoneyText = 2300, kEdpBusyText = 4201;
constexpr int kEdpLoweredText = 700, kEdpFailedText = 701, kEdpNoTargetText = 1101;
constexpr int kEdpSlotReportKey = 3962;

NuvorItemSlotManager* EdpPanelSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Falls back to the global manager, so callers work without a CDownEnchantMgr but must still check
// for null.
CUIMgr* EdpPanelUi(CDownEnchantMgr* mgr) {
    CUIMgr* ui = mgr ? mgr->GetManager() : nullptr;
    return ui ? ui : CUIMgr::GetInstance();
}

// Without a player or status record the money counts as 0, so a positive cost is refused.
int64_t EdpPlayerMoney() {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

void EdpSetPlayerMoney(int64_t money) {
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr) status->money = money;
}

void EdpScriptSound(const NuvorItem* item) {
    if (item) NuvorItemManager::PlayItemSound(item->GetId().type);
}

void EdpAddInterfaceEffect(int kind) {
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(kind);
        effects->SetEffectTime(2.0f);
    }
}

void EdpDrawIcon(NuvorItem* item, const CUIControlBase* at) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || !at || !items) return;
    if (gfx::Texture* icon = items->GetItemIconTexture(item))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
            render->DrawTexture(icon, float(at->GetX()), float(at->GetY()), 2);
}

}  // namespace

CEnchantDownPanel::CEnchantDownPanel(CDownEnchantMgr* mgr, Shape shape)
    : CUIBase(kPanelWindowId), m_mgr(mgr), m_shape(std::move(shape)) {
    LoadLayout(m_shape.layout);
    // Cells and buttons are addressed by control index, so a layout with another number of
    // controls would send clicks and prices to the wrong places.
    if (GetControlCount() != m_shape.controls) {
        // Without its controls the panel takes no item (it has no table either).
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_table = std::make_unique<CItemEnchantTable>();
    m_table->Load((ClientRoot() + "\\data\\ItemEnchant.bin").c_str());
    // Brings the fields to their empty values, but does nothing while there is no player entity.
    Reset();
}

CEnchantDownPanel::~CEnchantDownPanel() = default;

// Looked up on each use and not cached, since the reel is a separate window; null when it is
// missing or of another type.
CUIEffect_SF* CEnchantDownPanel::Reel() const {
    CUIMgr* ui = EdpPanelUi(m_mgr);
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

const CEnchantDownPanel::Cell* CEnchantDownPanel::CellOfControl(int index) const {
    for (const Cell& cell : m_shape.cells)
        if (cell.control == index) return &cell;
    return nullptr;
}

// A selection of -1 matches no cell, because the shapes number their selections from 0.
const CEnchantDownPanel::Cell* CEnchantDownPanel::CellOfSelection(int selection) const {
    for (const Cell& cell : m_shape.cells)
        if (cell.selection == selection) return &cell;
    return nullptr;
}

void CEnchantDownPanel::ReportPosition() {
    // Only the stat panel tells the tutorial where it stands.
    if (!m_shape.rank && g_pTutorialMgr) g_pTutorialMgr->SetAbilityPosition(m_x, m_y);
}

void CEnchantDownPanel::Activate() {
    m_active = true;
    ReportPosition();
}

void CEnchantDownPanel::Deactivate() {
    m_active = false;
    if (CUIEffect_SF* reel = Reel()) reel->Deactivate();
    // A result that arrived while the reel was still turning would otherwise be lost on closing.
    // The Reset() inside also releases the placed items.
    ApplyAnswers();
}

// ---------------------------------------------------------------- input

bool CEnchantDownPanel::OnLButtonDown() {
    if (m_mgr && m_mgr->IsGaugeRunning()) return false;
    return hud::PressAndStartDrag(*this, kDrag, dragX, dragY);
}

bool CEnchantDownPanel::OnLButtonUp() {
    if (m_mgr && m_mgr->IsGaugeRunning()) return false;
    CUIMgr* ui = EdpPanelUi(m_mgr);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        const int index = int(i);
        // Two cases are told apart for each control: OnLButtonUp() true is a click on it, while
        // OnLButtonRelease() further down is the button let go over it, which may drop a carried
        // item.
        if (control->OnLButtonUp()) {
            if (index == kClose || index == kClose2) {
                hud::PlayUiSound("click.wav");
                if (ui) ui->CloseWindow(CDownEnchantMgr::kWindowId);
            } else if (index == kOk) {
                hud::PlayUiSound("click.wav");
                // With nothing placed the cost is -1, so even 0 money passes this test and the
                // missing target below is what stops the request. Failing the test empties the
                // panel.
                if (!CheckMoney()) {
                    Reset();
                    return false;
                }
                // One request at a time: a second OK before the answer is ignored.
                if (pending) return false;
                if (target) Confirm();
            } else if (index == kSwitch) {
                hud::PlayUiSound("click.wav");
                // SelectPanel() deactivates this panel, so its placed items are released before
                // the other one is shown.
                if (m_mgr) m_mgr->SelectPanel(m_shape.switchTo);
                if (m_shape.switchTo == 2 && ui) ui->OpenWindow(CDownEnchantMgr::kWindowId, 0);
            } else if (control->GetId() == m_shape.boosterId) {
                if (booster) {
                    hud::PlayUiSound("click.wav");
                    RemoveBooster();
                }
            } else if (CellOfControl(index)) {
                // Clicking any item cell empties the whole panel, booster included, not just that
                // cell.
                hud::PlayUiSound("click.wav");
                Reset();
            }
            return true;
        }
        if (!control->OnLButtonRelease()) continue;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
        if (!item) return false;
        // An item whose inventory number is 0 is not accepted; it is taken off the cursor and the
        // panel stays as it was.
        if (item->GetInven() == 0) {
            mouse->Clear();
            return false;
        }
        if (control->GetId() == m_shape.boosterId) {
            // PlaceBooster() has already cleared the cursor when it returns true, so the search
            // ends. After a refusal the remaining controls are still tried.
            if (PlaceBooster(item)) return false;
            continue;
        }
        if (!PlaceItem(index, item)) return false;
    }
    return false;
}

bool CEnchantDownPanel::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kDrag, dragX, dragY, x, y)) {
        // Dragging moves the container, which moves both panels along; moving this panel alone
        // would leave the other at the old place.
        if (m_mgr) m_mgr->SetPosition(x, y);
        else MoveAndPlace(x, y);
    }
    // Despite its type of use in drawing, hoverCost holds the control index of the price under the
    // cursor, not an amount. 0 can mean none because both shapes start their price controls at 13.
    hoverCost = 0;
    hoverItem = nullptr;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->HitTest(cx, cy)) {
            // The item tip belongs to the cell that holds the item, so hovering over another cell
            // shows nothing.
            if (const Cell* cell = CellOfControl(int(i)); cell && cell->selection == selectedCell) hoverItem = target;
            for (const Cell& cell : m_shape.cells)
                if (cell.price == int(i)) hoverCost = int(i);
        }
        control->OnMouseMove();
    }
    return HitTest();
}

// ---------------------------------------------------------------- drops

bool CEnchantDownPanel::PlaceItem(int index, NuvorItem* item) {
    if (!item) return false;
    // One target at a time: the placed item must be released by Reset() before another is taken.
    if (target) {
        hud::ChatLine(hud::GameText(kEdpPlacedText), 6);
        return false;
    }
    const Cell* cell = CellOfControl(index);
    if (!cell) {
        selectedCell = -1;
        return false;
    }
    // Stored before the remaining checks. A refusal below leaves these two set, but target stays
    // null, and drawing and sending both look at target first.
    selectedCell = cell->selection;
    targetLevel = cell->level;
    // A panel that could not be laid out has no table and takes nothing.
    if (!m_table) return false;
    // The stat panel refuses an item type without a table record at once; the rank panel goes by
    // the level check alone here.
    if (!m_shape.rank && !m_table->Find(int(item->GetId().type))) {
        hud::ChatLine(hud::GameText(kEdpNoRecordText), 6);
        return false;
    }
    if (!CheckLevel(*cell, *item)) return false;
    // An item already marked inUse is lying in some window, and taking it twice would let two
    // places claim it.
    if (item->inUse) return false;
    EdpScriptSound(item);
    target = item;
    // Cleared again by Reset(); the panel does not own the item.
    item->inUse = true;
    return true;
}

bool CEnchantDownPanel::CheckLevel(const Cell& cell, const NuvorItem& item) const {
    const int current = item.GetAttribute(StatAttribute(cell.row));
    // Rank goes down a single step: an item at 7 fits the cell of level 6 and no other. A stat may
    // drop several: at 4 it fits levels 1, 2 and 3. A current value of 1 or less fits nowhere.
    const bool fits = m_shape.rank ? current > 1 && current - cell.level == 1 : current > 1 && current > cell.level;
    if (!fits) hud::ChatLine(hud::GameText(m_shape.rank ? kEdpRankLevelText : kEdpStatLevelText), 6);
    return fits;
}

void CEnchantDownPanel::SetBoosterText(const char* value) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_shape.boosterText));
    if (!box) return;
    char text[512] = "";
    if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(kEdpBoosterText, text, sizeof text, "%s", value);
    box->SetText(text);
}

bool CEnchantDownPanel::PlaceBooster(NuvorItem* item) {
    // A booster that is already placed must be removed first; it is not swapped.
    if (booster || !item || item->inUse) return false;
    if (item->GetAttribute(0) != kEdpBoosterKind) {
        hud::ChatLine(hud::GameText(kEdpNotBoosterText), 6);
        return false;
    }
    // The handle is fetched once here, so drawing need not look the icon up through the item each
    // frame.
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) boosterIcon = items->GetItemIconHandle(item);
    booster = item;
    item->inUse = true;
    // The cursor lets go of the booster now that the panel refers to it.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    SetBoosterText(std::to_string(item->GetAttribute(kEdpBoosterRateAttribute)).c_str());
    return true;
}

void CEnchantDownPanel::RemoveBooster() {
    // Frees the item before the pointer is dropped. The pointer must still be valid here, which is
    // why ApplyAnswer() clears it beforehand.
    if (booster) booster->inUse = false;
    booster = nullptr;
    boosterIcon = ResHandle::Null();
    SetBoosterText(" ");
}

// ---------------------------------------------------------------- OK

bool CEnchantDownPanel::CheckMoney() {
    // The loot division shows its own text while money is staked.
    if (CUIPartyBootyDivision::IsMoneyStakedIn(EdpPanelUi(m_mgr))) return false;
    // Compares with the cost that UpdateCost() set during the last drawing, so the price checked
    // is the one on show.
    if (EdpPlayerMoney() >= cost) return true;
    hud::ChatLine(hud::GameText(kEdpNoMoneyText), 6);
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
        app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    return false;
}

void CEnchantDownPanel::Confirm() {
    const Cell* cell = CellOfSelection(selectedCell);
    // The stat rows 0, 1 and 2 are sent as 1, 2 and 3; 0 is the rank lowering.
    Send(cell && !m_shape.rank ? cell->row + 1 : 0);
}

void CEnchantDownPanel::Send(int lowering) {
    // Must be set before SendRequest(), which reads it to choose the message.
    kind = int16_t(lowering);
    if (pending || !SendRequest()) return;
    // Gauge and reel start only after the request has gone out. The reel is merely activated here;
    // its outcome is given when an answer is stored.
    if (m_mgr) m_mgr->StartGauge();
    if (CUIEffect_SF* reel = Reel()) reel->Activate();
}

bool CEnchantDownPanel::SendRequest() {
    if (pending || !target) return false;
    NuvorItemSlotManager* slots = EdpPanelSlots();
    if (!slots) return false;
    // The flag is shared with other item requests. Reset() here does not clear it, because
    // m_busyMine is false for a request this panel did not send.
    if (slots->IsRequestPending()) {
        hud::ChatLine(hud::GameText(kEdpBusyText), 6);
        Reset();
        return false;
    }
    lowering::DownEnchantRequest request;
    request.npcId = m_mgr ? m_mgr->npcKey.id : 0;
    // Type and id name the item, inventory and slot its place; the answer is matched on type and
    // id.
    request.target = {target->GetId().type, target->GetId().id, uint8_t(target->GetInven()), uint8_t(target->GetSlot())};
    request.level = uint8_t(targetLevel);
    // Without a booster that part of the request keeps its default value.
    if (booster)
        request.booster = {booster->GetId().type, booster->GetId().id, uint8_t(booster->GetInven()),
                           uint8_t(booster->GetSlot())};
    // A non-zero result means the request was not sent. The items are released, and no flag has
    // been set yet that would need undoing.
    if (lowering::SendDownEnchant(m_shape.rank ? 0 : int(kind), request) != 0) {
        Reset();
        return false;
    }
    slots->request.requestPending = 1;
    // Remembers who raised the shared flag, so that ReleaseBusy() takes back this panel's own and
    // no other.
    m_busyMine = true;
    slots->SetInteractionState(kEdpSendingInteraction);
    pending = true;
    return true;
}

// ---------------------------------------------------------------- answers

void CEnchantDownPanel::StoreAnswer(const lowering::DownEnchantAnswer& answer) {
    // Nothing changes on the item yet: the outcome stays hidden until the reel has shown it. Index
    // 3 of answerStored marks this long answer, 0 to 2 the short ones.
    longAnswer = answer;
    answerStored[3] = true;
    if (CUIEffect_SF* reel = Reel()) reel->Start(answer.success != 0);
}

void CEnchantDownPanel::StoreShortAnswer(int slot, const lowering::DownEnchantShortAnswer& answer) {
    // The arrays are indexed with slot, so a number outside 0 to 2 is dropped.
    if (slot < 0 || slot > 2) return;
    shortAnswers[size_t(slot)] = answer;
    answerStored[size_t(slot)] = true;
    if (CUIEffect_SF* reel = Reel()) reel->Start(answer.success != 0);
}

void CEnchantDownPanel::Update(float seconds) {
    // UpdateGauge() also moves the gauge forward, so this call is the gauge's only step in a
    // frame. Without a gauge no lowering runs and the rest is skipped.
    if (!m_mgr || !m_mgr->UpdateGauge(seconds)) return;
    CUIEffect_SF* reel = Reel();
    if (!reel || !reel->IsActive()) return;
    if (!reel->IsFinished()) {
        reel->Update(seconds);
        return;
    }
    // Both have to end: if the reel stops after 3 seconds of a 4 second gauge, the result waits
    // for the last second.
    if (!m_mgr->IsGaugeDone()) return;
    reel->Deactivate();
    ApplyAnswers();
}

void CEnchantDownPanel::ApplyAnswers() {
    if (!g_pPlayerEntity) return;
    // The long answer goes first, then at most one short answer, the lowest numbered. Reset()
    // discards whatever else was stored and deletes the gauge, so Update() does not apply a result
    // twice.
    if (answerStored[3]) ApplyAnswer();
    for (int slot = 0; slot < 3; ++slot)
        if (answerStored[size_t(slot)]) {
            ApplyShortAnswer(slot);
            break;
        }
    Reset();
}

int CEnchantDownPanel::RowOfOpcode(uint16_t opcode) const {
    // Rank has a single row. For stats the opcodes follow one another, so the distance from the
    // strength opcode is the row: 0, 1 or 2, and -1 for an opcode outside them.
    if (m_shape.rank) return 0;
    return opcode >= lowering::kStrengthDownOpcode && opcode <= lowering::kIntelligenceDownOpcode
               ? int(opcode - lowering::kStrengthDownOpcode)
               : -1;
}

// The place the server names wins; a difference is reported (the bodies are the ones the server
// side searches for, the dexterity success one included).
void CEnchantDownPanel::ReportPlace(NuvorItem& item, const lowering::ItemPlace& place, bool success, int row) {
    // The comparison has to come before the new place is written below, or a difference could not
    // be seen.
    if (item.GetInven() != place.inven || item.GetSlot() != place.slot) {
        const char* body = "Rank Enchant Item Slot Wrong";
        if (!m_shape.rank) {
            // The middle entry is empty because row 1 gets its text from the line below, where it
            // depends on success.
            static const char* const kBodies[] = {"Strength Enchant Item Slot Wrong", "", "Intelligence Enchant Item Slot Wrong"};
            body = row == 1 ? (success ? "Dexteruty Enchant Item Slot Wrong" : "Dexterity Enchant Item Slot Wrong")
                            : row >= 0 && row <= 2 ? kBodies[row] : "";
        }
        SendBugReport(kEdpSlotReportKey, "Item Slot Wrong", body);
    }
    // Changes the place noted in the item itself; the slot manager is not called here.
    item.SetInven(place.inven);
    item.SetSlot(place.slot);
}

void CEnchantDownPanel::ApplyAnswer() {
    const lowering::DownEnchantAnswer& a = longAnswer;
    const bool success = a.success != 0;
    // The item may have been released in the meantime; then a text is all that remains to be done.
    if (!target) {
        hud::ChatLine(hud::GameText(kEdpNoTargetText), 12);
    } else {
        hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
        hud::ChatLine(hud::GameText(success ? kEdpLoweredText : kEdpFailedText), 12);
        EdpAddInterfaceEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        if (success) EdpScriptSound(target);
        // Sound and text have already been given, but the item and the money change only when the
        // answer names this very item by both id and type.
        if (a.target.id == target->GetId().id && a.target.type == target->GetId().type) {
            const int row = RowOfOpcode(a.opcode);
            if (m_shape.rank) {
                if (success) {
                    // Attribute 11 takes the rank value, which comes from the server and is not
                    // computed from targetLevel.
                    target->SetAttribute(11, a.value);
                    NuvorItemSlotManager* slots = EdpPanelSlots();
                    NuvorItem* other = slots ? slots->GetItem(a.target.inven, a.target.slot) : nullptr;
                    // Another item at the place the server named is reported, and the lowering is
                    // still applied.
                    if (other && other != target) {
                        char body[512];
                        std::snprintf(body, sizeof body, "Inven:%d, Slot:%d, Cur Item:%s Id:%x, Rank Enchant Item:%s Id:%x",
                                      int(a.target.inven), int(a.target.slot), other->GetName(), other->GetId().id,
                                      target->GetName(), target->GetId().id);
                        SendBugReport(kEdpSlotReportKey, "Rank Enchant Item Slot Duplicate", body);
                    }
                    ReportPlace(*target, a.target, true, 0);
                } else {
                    // After a failed rank lowering the place is taken over without a report when
                    // it differs.
                    target->SetInven(a.target.inven);
                    target->SetSlot(a.target.slot);
                }
            } else {
                // Rows 0, 1 and 2 write attributes 6, 7 and 8. An opcode that gives row -1 changes
                // no attribute.
                if (success && row >= 0) target->SetAttribute(6 + row, a.value);
                ReportPlace(*target, a.target, success, row);
            }
            // The server sends the new total, so it replaces the old amount and nothing is
            // subtracted. This happens after a failure too.
            EdpSetPlayerMoney(a.money);
        }
    }
    longAnswer = {};
    answerStored[3] = false;
    // The answer handler has already deleted the booster item.
    booster = nullptr;
    // Both booster fields must be empty before ApplyAnswers() goes on to Reset(), because
    // RemoveBooster() would otherwise write inUse through a pointer to a deleted item.
    boosterIcon = ResHandle::Null();
    ReleaseBusy();
}

void CEnchantDownPanel::ApplyShortAnswer(int slot) {
    const lowering::DownEnchantShortAnswer& a = shortAnswers[size_t(slot)];
    // Worked out once for both outcomes: the sound and text need a target, the change of the item
    // needs the same id and type.
    const bool matches = target && a.target.id == target->GetId().id && a.target.type == target->GetId().type;
    if (a.success) {
        if (!target) {
            hud::ChatLine(hud::GameText(kEdpNoTargetText), 12);
        } else {
            hud::PlayUiSound("suces.wav");
            hud::ChatLine(hud::GameText(kEdpLoweredText), 12);
            EdpAddInterfaceEffect(CUIEffectMgr::kSuccess);
            EdpScriptSound(target);
            if (matches) {
                // Unlike the long answer, this one brings neither a money change nor a booster to
                // forget; a placed booster is released by the Reset() that follows.
                target->SetAttribute(StatAttribute(slot), a.value);
                ReportPlace(*target, a.target, true, slot);
            }
        }
    } else if (m_shape.rank && target) {
        // A failed short answer is announced in the rank panel only; in the stat panel it passes
        // without sound or text.
        hud::PlayUiSound("fail.wav");
        hud::ChatLine(hud::GameText(kEdpFailedText), 12);
        EdpAddInterfaceEffect(CUIEffectMgr::kFailure);
        if (matches) {
            target->SetInven(a.target.inven);
            target->SetSlot(a.target.slot);
        }
    }
    // The reference a points at this entry, so its values are gone from here on.
    shortAnswers[size_t(slot)] = {};
    answerStored[size_t(slot)] = false;
    ReleaseBusy();
}

void CEnchantDownPanel::ReleaseBusy() {
    // Only the flag this panel's own request set: another window's request stays pending.
    if (!m_busyMine) return;
    // Makes a second call harmless: ApplyAnswer() releases the flag and the Reset() after it calls
    // here again.
    m_busyMine = false;
    if (NuvorItemSlotManager* slots = EdpPanelSlots()) slots->request.requestPending = 0;
}

void CEnchantDownPanel::Reset() {
    // Without a player nothing is touched, the item pointers included.
    if (!g_pPlayerEntity) return;
    if (m_mgr) m_mgr->DeleteGauge();
    if (CUIEffect_SF* reel = Reel()) reel->Deactivate();
    answerStored.fill(false);
    hoverItem = nullptr;
    selectedCell = targetLevel = -1;
    // -1 stands for no price, which keeps CheckMoney() from refusing while the panel is empty.
    cost = -1;
    kind = 0;
    pending = false;
    if (target) {
        // The item's own sound is played as it is put back, as it was when it was placed.
        EdpScriptSound(target);
        target->inUse = false;
        target = nullptr;
    }
    RemoveBooster();
    shortAnswers.fill({});
    longAnswer = {};
    ReleaseBusy();
}

// ---------------------------------------------------------------- drawing

void CEnchantDownPanel::UpdateCost() {
    // With no item the price boxes are emptied; cost needs no change, since Reset() set it to -1
    // when the item left.
    if (!target || !m_table) {
        for (const Cell& cell : m_shape.cells)
            if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(cell.price))) box->SetText("");
        return;
    }
    const Cell* cell = CellOfSelection(selectedCell);
    if (!cell) return;
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(cell->price));
    const int type = int(target->GetId().type);
    // Rank has its own steps; otherwise the row of the cell picks strength, dexterity or
    // intelligence. Type and level together name the step, and null means the table has none.
    const EnchantStep* step = m_shape.rank      ? m_table->GetRankStep(type, targetLevel)
                              : cell->row == 0 ? m_table->GetStrengthStep(type, targetLevel)
                              : cell->row == 1 ? m_table->GetDexterityStep(type, targetLevel)
                                               : m_table->GetIntelligenceStep(type, targetLevel);
    if (!step) {
        if (box) box->SetText("");
    } else {
        // CheckMoney() relies on this value, so the cost is kept current by drawing.
        cost = int64_t(step->money);
        std::string text;
        FontClass::FormatNumber(text, cost);
        if (box) box->SetText(text);
        // Control indices are compared here: the tip appears while the cursor is on the price of
        // the selected cell.
        if (hoverCost == cell->price && m_mgr) m_mgr->ShowCostTip(cost);
    }
}

void CEnchantDownPanel::Show() {
    ReportPosition();
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // Has to run before the controls are drawn, so that the price text of this frame is the right
    // one.
    UpdateCost();
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    if (target)
        if (const Cell* cell = CellOfSelection(selectedCell)) EdpDrawIcon(target, GetControl(cell->control));
    if (gfx::Texture* icon = booster ? textures::TextureOf(boosterIcon) : nullptr)
        if (const CUIControlBase* at = FindControlById(m_shape.boosterId))
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(icon, float(at->GetX()), float(at->GetY()), 2);
    // Drawn after controls and icons so that they do not cover it; the gauge and the reel follow
    // on top.
    if (hoverItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(hoverItem, true, true, false, false, -1, 0);
    if (m_mgr && m_mgr->GetGauge()) m_mgr->GetGauge()->Show();
    if (CUIEffect_SF* reel = Reel(); reel && reel->IsActive()) reel->Show();
}

// ---------------------------------------------------------------- the two panels

namespace {

CEnchantDownPanel::Shape EdpStatShape() {
    CEnchantDownPanel::Shape shape{"Enchant_Stat_new.ui", CAbilityDown::kControls, {}, 29, 30, 2, false};
    const int cells[3][4] = {{4, 5, 6, 23}, {7, 8, 9, 24}, {10, 11, 12, 25}};
    const int prices[3][4] = {{13, 14, 15, 26}, {16, 17, 18, 27}, {19, 20, 21, 28}};
    // Builds twelve cells, each with control, selection, level, row and price control. Row 1 with
    // n = 3 gives control 9, selection 6, level 3 and price control 18. The fourth column has
    // indices of its own, so the tables are needed instead of a formula.
    for (int row = 0; row < 3; ++row)
        for (int n = 1; n <= 4; ++n)
            shape.cells.push_back({cells[row][n - 1], 4 * row + n - 1, n, row, prices[row][n - 1]});
    return shape;
}

CEnchantDownPanel::Shape EdpRankShape() {
    CEnchantDownPanel::Shape shape{"Enchant_Rank_new.ui", CRankDown::kControls, {}, 23, 24, 1, true};
    // Levels run downwards while controls run upwards: s = 0 gives control 4, level 9 and price
    // 13; s = 8 gives control 12, level 1 and price 21. An item of rank 10 thus fits the first
    // cell, one of rank 2 the last.
    for (int s = 0; s < 9; ++s) shape.cells.push_back({4 + s, s, 9 - s, 0, 13 + s});
    return shape;
}

}  // namespace

// The two classes differ here in the shape they hand over; the behaviour follows from its rank
// flag and cell list.
CAbilityDown::CAbilityDown(CDownEnchantMgr* mgr) : CEnchantDownPanel(mgr, EdpStatShape()) {}
CRankDown::CRankDown(CDownEnchantMgr* mgr) : CEnchantDownPanel(mgr, EdpRankShape()) {}
