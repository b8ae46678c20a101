/*
 * Runs two crafting windows, one that uses up a fixed set of stones and one driven by a recipe
 * list, over a shared base that does hit testing, child dialog upkeep and the pending-request
 * lock. A compose click gathers materials and checks their count and the player's money; once the
 * request is sent, the gauge and the progress effect start. The answer comes in through OnResult,
 * and Update finishes the composition when the gauge has run. Materials are kept as item ids and
 * looked up again at each use, so an item that has gone resolves to null instead of a stale
 * pointer. The pending request lives on the local slot manager and is shared with other windows,
 * so it must be tested before sending and released only by its owner.
 */
#include "Interface3/Composition/CompositionSubWindows.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Network/CompositionRequests.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ItemComposeTables.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kSubTextFewStones = 616, kSubTextMoney = 7619, kSubTextState = 1652, kSubTextBusy = 4201;
constexpr int kSubTextMade = 615, kSubTextFailed = 601, kSubTextFewMaterials = 625, kSubTextConfirm = 1500297;
constexpr int kSubTextBelowBox = 626, kSubTextInfoHead = 617, kSubTextInfoFee = 1500289, kSubTextInfoFoot = 629;
constexpr int kSubTextFeeTip = 205;
constexpr int kAscentInteraction = 11;
// IAT_SUCCESS_PROBABILITY: a stone already given a success bonus is not an ascent material.
constexpr int kAttributeSuccessProbability = 36;

// Falls back to the global UI manager when the window manager is null or has none attached;
// callers still test the result for null.
CUIMgr* SubUi(CCompositionWindowMgr* manager) {
    return manager && manager->GetManager() ? manager->GetManager() : CUIMgr::GetInstance();
}

std::string Thousands(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

// The success or failure display after an applied composition; made is the new item, if any.
void ShowOutcome(bool success, const NuvorItem* made) {
    CUIEffectMgr* effects = CUIEffectMgr::GetInstance();
    GameClientManagerClass* game = GameClientManagerClass::GetInstance();
    hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
    hud::ChatLine(hud::GameText(success ? kSubTextMade : kSubTextFailed), success ? 6 : 12);
    if (effects) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
    if (game) game->PlaySystemVoice(success ? "SystemVoice\\sys_voice22.wav" : "SystemVoice\\sys_voice21.wav");
    // The item's own drop sound follows the outcome sound only when an item was made and its
    // script names one.
    const CItemScript* script = made ? made->GetScript() : nullptr;
    if (script && !script->dropSound.empty()) hud::PlayUiSound(script->dropSound.c_str());
}

// Adjusts the client's own status record and does nothing without a player or status. A negative
// amount would raise the money, so a fee that may be -1 has to be clamped before it gets here.
void LowerMoney(int64_t amount) {
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr)
        status->money = int64_t(status->money) - amount;
}

}  // namespace

// ---- CCompositionSubBase ----

CCompositionSubBase::CCompositionSubBase(const char* name, CCompositionWindowMgr* owner, int id)
    : CCompositionBase(owner, [name] {
          // The base class is constructed before any member of this class, so its spec is built
          // here from the constructor argument and not from layoutName.
          CompositionPageSpec spec;
          spec.layout = name;
          spec.columns = 0;
          return spec;
      }()),
      layoutName(name ? name : ""),
      windowId(id) {}

CCompositionSubBase::~CCompositionSubBase() = default;

bool CCompositionSubBase::IsGaugeRunning() const { return CCompositionBase::IsGaugeRunning(); }

// A null id returns null without a search, so cleared material entries can be passed in freely.
NuvorItem* CCompositionSubBase::FindItem(const NuvorID2& id) {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    return itemSlots && !id.IsNull() ? itemSlots->FindItem(id) : nullptr;
}

// Registers the wait on the shared slot manager and sets m_busy, which ReleaseBusy needs to know
// that this window started it. Call it only after a request has gone out, because the registered
// wait makes other compositions refuse.
bool CCompositionSubBase::SetBusy(uint32_t opcode, int interaction) {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    if (!itemSlots) return false;
    craft::AwaitAnswer(*itemSlots, opcode, interaction);
    m_busy = true;
    return true;
}

void CCompositionSubBase::ReleaseBusy(uint32_t opcode) {
    // Only the request this window sent: another window's pending request is not ours to end.
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    // Both tests matter: m_busy says this window began a wait, and the opcode says the wait
    // pending now is still that one.
    if (m_busy && itemSlots && itemSlots->IsRequestPending() && itemSlots->request.opcode == opcode)
        itemSlots->ClearPendingRequest();
    m_busy = false;
}

// The first control in index order that accepts the press wins. Derived windows dispatch on
// pressedControl, which is -1 when nothing was hit.
bool CCompositionSubBase::OnLButtonDown() {
    pressedControl = -1;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) {
            pressedControl = int(i);
            break;
        }
    return pressedControl >= 0;
}

// Overwrites pressedControl with the control that took the release, so a release handler runs for
// the control under the release and not for the one first pressed.
bool CCompositionSubBase::OnLButtonUp() {
    pressedControl = -1;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonUp()) {
            pressedControl = int(i);
            break;
        }
    return pressedControl >= 0;
}

// hoveredControl keeps its previous value when nothing is hit, so the return value has to be
// checked before trusting it.
bool CCompositionSubBase::OnMouseMove() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove()) {
            hoveredControl = int(i);
            return true;
        }
    return false;
}

void CCompositionSubBase::Update(float seconds) {
    if (!childDialog) return;
    childDialog->Update(seconds);
    // The pointer is tested again because the dialog may have been dropped during its own Update.
    // Results 1 and 2 both close it.
    if (childDialog && (childDialog->result == 1 || childDialog->result == 2)) CloseChildDialog();
}

void CCompositionSubBase::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// ---- CCompositionAscentSkill ----

CCompositionAscentSkill::CCompositionAscentSkill(const char* name, CCompositionWindowMgr* owner, int id)
    : CCompositionSubBase(name, owner, id), materials(size_t(kMaterials)), resultRecord(kAnswerSize, 0) {
    // The stored answer has two status bytes, then the item from byte 2. A blank item carries 255
    // as inventory and slot, so it points at no real place.
    QR_ITEM empty;
    empty.inventory = empty.slot = 255;
    empty.Write(resultRecord.data() + 2);
    using T = ControlEventTable<CCompositionAscentSkill>;
    // The two numbers are the first and last control index that a handler covers. Index -1,
    // meaning no control, falls outside every range bound here.
    events.BindControlEvent(T::kReleased, 3, 3, &CCompositionAscentSkill::OnCloseClick);
    events.BindControlEvent(T::kReleased, 2, 2, &CCompositionAscentSkill::Compose);
    events.BindControlEvent(T::kReleased, 1, 1, &CCompositionAscentSkill::OnCloseClick);
    events.BindControlEvent(T::kMoved, 0, 0, &CCompositionAscentSkill::DragMove);
    events.BindControlEvent(T::kPressed, 0, 0, &CCompositionAscentSkill::DragStart);
}

CCompositionAscentSkill::~CCompositionAscentSkill() = default;

// Resolves a stored id afresh; an index out of range, a cleared id or an item no longer found
// gives null.
NuvorItem* CCompositionAscentSkill::Material(int i) const {
    return i >= 0 && size_t(i) < materials.size() ? FindItem(materials[size_t(i)]) : nullptr;
}

// Returns -1 when the table is unavailable, so a missing fee can be told from a free one. Compose
// refuses on it, while ApplyResult and the info list clamp it to 0.
int64_t CCompositionAscentSkill::Fee() {
    CReservedDef* reserved = CReservedDef::GetInstance();
    if (!reserved) return -1;
    return int64_t(reserved->GetInt(CReservedDef::GetKeyIndex("KEY_COMPOSITION_ANCIENT_SKILLSTONE"),
                                     CReservedDef::GetSubKeyIndex("SKEY_GENERAL_COST")));
}

// Returns false even when a control took the press; the outcome is passed on through the event
// table instead.
bool CCompositionAscentSkill::OnLButtonDown() {
    CCompositionSubBase::OnLButtonDown();
    events.DispatchControlEvent(ControlEventTable<CCompositionAscentSkill>::kPressed, pressedControl);
    return false;
}

bool CCompositionAscentSkill::OnLButtonUp() {
    CCompositionSubBase::OnLButtonUp();
    events.DispatchControlEvent(ControlEventTable<CCompositionAscentSkill>::kReleased, pressedControl);
    return false;
}

bool CCompositionAscentSkill::OnMouseMove() {
    // The control pressed last keeps the moves (the title bar while dragging).
    events.DispatchControlEvent(ControlEventTable<CCompositionAscentSkill>::kMoved, pressedControl);
    CCompositionSubBase::OnMouseMove();
    return false;
}

void CCompositionAscentSkill::DragStart() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Keeps the cursor's offset from the window corner, so the window does not jump when a drag
    // starts: a corner at x 100 and a cursor at x 130 give dragX 30.
    dragX = x - m_x;
    dragY = y - m_y;
}

void CCompositionAscentSkill::DragMove() {
    int x = 0, y = 0;
    // The position goes to the window manager, so all its windows travel together and not just
    // this one.
    if (hud::HeldDragPosition(*this, 0, dragX, dragY, x, y) && manager) manager->MoveAllWindows(x, y);
}

void CCompositionAscentSkill::OnCloseClick() {
    hud::PlayUiSound("click.wav");
    if (CUIMgr* ui = SubUi(manager)) ui->CloseWindow(CCompositionWindowMgr::kWindowId);
    // Makes the next Show rebuild the info list, which reads the fee again.
    infoDirty = true;
}

void CCompositionAscentSkill::Compose() {
    hud::PlayUiSound("click.wav");
    // requestPending stays set from a successful send until ClearAll, so repeated clicks cannot
    // start a second composition.
    if (requestPending) return;
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    // Zeroed first, so entries the search leaves unfilled become null ids below.
    NuvorItem* found[kMaterials] = {};
    const int qualifying = itemSlots ? itemSlots->CollectItemsByKind(kMaterialKind, found, kMaterials, IAT_SUBTYPE, 0,
                                                                    kAttributeSuccessProbability, 0)
                                     : 0;
    // The ids are stored before the count is judged, so a refused attempt also replaces the stones
    // chosen by an earlier one.
    for (int i = 0; i < kMaterials; ++i) materials[size_t(i)] = found[i] ? found[i]->GetId() : NuvorID2();
    if (qualifying < kMaterials) {
        PostChat(kSubTextFewStones, 6);
        return;
    }
    // A missing fee (-1) refuses rather than letting every purse pass.
    const int64_t fee = Fee();
    if (fee < 0 || PlayerMoney() < fee) {
        PostChat(kSubTextMoney, 6);
        return;
    }
    StartComposition();
}

void CCompositionAscentSkill::StartComposition() {
    if (!IsComposeState()) {
        PostChat(kSubTextState, 6);
        return;
    }
    // The gauge starts only after a successful send, because Update uses it as the clock that
    // decides when the answer may be applied.
    if (!SendCompositionRequest()) return;
    if (manager) manager->StartGauge();
    if (CUIEffect_SF* progress = Progress()) progress->Activate();
    hud::PlayUiSound("ing.wav");
}

// Returns 0 only when the request was sent; a missing script or manager gives 1, which the caller
// treats like any other send failure. The stones are looked up again here, so one no longer found
// is passed as null.
int CCompositionAscentSkill::SendAscentRequest() const {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(kResultType)) : nullptr;
    if (!script || !manager) return 1;
    std::array<const NuvorItem*, kMaterials> items{};
    for (int i = 0; i < kMaterials; ++i) items[size_t(i)] = Material(i);
    return SendAscentSkillComposition(manager->npcKey.id, uint32_t(script->type), items);
}

bool CCompositionAscentSkill::SendCompositionRequest() {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    if (!itemSlots) return false;
    // The pending request is shared by all crafting windows, so a wait begun elsewhere also blocks
    // this one.
    if (itemSlots->IsRequestPending()) {
        PostChat(kSubTextBusy, 6);
        return false;
    }
    if (SendAscentRequest() != 0) return false;
    // Set only after the send succeeded; a lock taken earlier would stay behind after a failed
    // send, with no answer coming to end it.
    SetBusy(kOpcode, kAscentInteraction);
    requestPending = true;
    return true;
}

// Only stores the answer and starts the closing part of the effect; items and money change later
// in ApplyResult. Short records are ignored, which keeps the fixed offsets within bounds.
void CCompositionAscentSkill::OnResult(const uint8_t* record, size_t size) {
    if (!record || size < kAnswerSize) return;
    answerReceived = true;
    resultRecord.assign(record, record + kAnswerSize);
    succeeded = record[1] == 1;
    if (CUIEffect_SF* progress = Progress()) progress->Start(record[1] != 0);
}

// The gauge is the clock, and without one nothing advances. While the effect is active, it must
// finish first, then the gauge must be full, and only then is the answer applied.
void CCompositionAscentSkill::Update(float seconds) {
    CUIGauge* gauge = manager ? manager->GetGauge() : nullptr;
    if (!gauge) return;
    gauge->Update(seconds);
    const bool done = gauge->elapsed >= gauge->total;
    CUIEffect_SF* progress = Progress();
    if (!progress || !progress->IsActive()) {
        // Without window 239 the answer still applies once the gauge has run.
        if (done && answerReceived) ApplyResult();
        return;
    }
    if (!progress->IsFinished()) {
        progress->Update(seconds);
        return;
    }
    if (!done) return;
    progress->Deactivate();
    // If the answer has not come yet, the gauge is kept, so a later frame can still apply it.
    if (answerReceived) ApplyResult();
}

void CCompositionAscentSkill::ApplyResult() {
    // Leaves answerReceived set when there is no player, so the answer is kept for a later call.
    if (!g_pPlayerEntity) return;
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    // A nonzero first byte means the composition was refused: stones and money stay as they are.
    // With zero the stones are used up whether or not the ascent succeeded.
    if (resultRecord[0] != 0) {
        PostChat(kSubTextFailed, 12);
    } else {
        for (int i = 0; i < kMaterials; ++i) {
            // The item has to be fetched before its id is cleared, since Material looks it up
            // through that id.
            NuvorItem* item = Material(i);
            materials[size_t(i)] = NuvorID2();
            if (!item) continue;
            item->inUse = false;
            if (itemSlots) itemSlots->DeleteSlotItem(item, __LINE__, __FILE__, "AncientSkill");
        }
        // The clamp matters because Fee may return -1, and subtracting -1 would give the player
        // one coin.
        const int64_t fee = std::max<int64_t>(Fee(), 0);
        if (succeeded) {
            QR_ITEM made;
            NuvorItemManager* items = NuvorItemManager::GetInstance();
            NuvorItem* item = items && QR_ITEM::Read(resultRecord.data() + 2, QR_ITEM::kSize, made)
                                  ? items->CreateAndAddItem(made, g_pPlayerEntity, false)
                                  : nullptr;
            if (item) {
                LowerMoney(fee);
                ShowOutcome(true, item);
            }
        } else {
            LowerMoney(fee);
            ShowOutcome(false, nullptr);
        }
        if (itemSlots) itemSlots->UpdateWeight();
    }
    // Also clears answerReceived, which keeps the next Update from applying the same answer twice.
    ClearAll();
}

// Returns the window to idle. Clearing requestPending is what lets Compose run again, and the
// stored record goes back to the blank form set up by the constructor.
void CCompositionAscentSkill::ClearAll() {
    // The stones were never marked by this window: a mark on one is another window's.
    for (NuvorID2& id : materials) id = NuvorID2();
    std::fill(resultRecord.begin(), resultRecord.end(), 0);
    QR_ITEM empty;
    empty.inventory = empty.slot = 255;
    empty.Write(resultRecord.data() + 2);
    answerReceived = succeeded = requestPending = false;
    if (manager) manager->DestroyGauge();
    ReleaseBusy(kOpcode);
}

void CCompositionAscentSkill::Deactivate() {
    m_active = false;
    if (CUIEffect_SF* progress = Progress()) progress->Deactivate();
    // An answer already received is applied at once, so closing the window before the gauge is
    // full does not lose the result.
    if (answerReceived) ApplyResult();
    infoDirty = true;
    // With a request still unanswered, the chosen stones and the lock are kept for the answer.
    // After ApplyResult has run, this second ClearAll finds the window already idle and changes
    // nothing that matters.
    if (!requestPending) ClearAll();
}

void CCompositionAscentSkill::RefreshInfoList() {
    if (!infoDirty) return;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kInfoList));
    // infoDirty is still set on this path, so the rebuild is tried again at the next Show.
    if (!list) return;
    list->ResetContent();
    list->RebuildRows();
    list->SetScrollPos(0);
    infoDirty = false;
    char fee[256] = {};
    CTextMgr* texts = CTextMgr::GetInstance();
    // The temporary string from Thousands lives until the whole condition has been evaluated, long
    // enough for FormatText to read it. If formatting fails, the fee line is left empty.
    if (!texts || !texts->FormatText(kSubTextInfoFee, fee, sizeof fee, "%s", Thousands(std::max<int64_t>(Fee(), 0)).c_str()))
        fee[0] = 0;
    // The cast gives all three entries the type const char*; without it the char array would decay
    // to char* and the list's element type could not be deduced.
    for (const char* line : {hud::GameText(kSubTextInfoHead), static_cast<const char*>(fee), hud::GameText(kSubTextInfoFoot)}) {
        list->AddString(line, 13, false, 15, 0, 0, 2);
        list->RebuildRows();
    }
}

void CCompositionAscentSkill::Show() {
    ShowImagesAndControls();
    RefreshInfoList();
    CUIEffect_SF* progress = Progress();
    if (progress && progress->IsActive()) progress->Show();
}

// ---- CCompositionOptionItem ----

QR_ITEM CCompositionOptionItem::EmptyRecord() {
    QR_ITEM empty;
    empty.inventory = empty.slot = 255;
    return empty;
}

// This window has its own layout plus two pages, and the clickable rows and buttons are those of
// the current page. currentPage only borrows a pointer owned by page1 or page2, so both must live
// as long as the window.
CCompositionOptionItem::CCompositionOptionItem(const char* name, CCompositionWindowMgr* owner, int id)
    : CCompositionSubBase(name, owner, id),
      page1(std::make_unique<CCompositionSubBase>(kLayout, owner, id)),
      page2(std::make_unique<CCompositionSubBase>(kPage2Layout, owner, id)),
      currentPage(page1.get()),
      table(std::make_unique<CItemOptionCombinationTable>(ClientRoot() + "\\data")),
      moneyExplain(std::make_unique<CMoneyExplain>()),
      resultItem(EmptyRecord()) {
    // Must come after table is built, since GroupList reads it.
    recipeList = GroupList(0);
    using T = ControlEventTable<CCompositionOptionItem>;
    events.BindControlEvent(T::kReleased, 3, 3, &CCompositionOptionItem::OnCloseClick);
    events.BindControlEvent(T::kReleased, 2, 2, &CCompositionOptionItem::Compose);
    events.BindControlEvent(T::kReleased, 1, 1, &CCompositionOptionItem::OnCloseClick);
    events.BindControlEvent(T::kReleased, kPageButton, kPageButton, &CCompositionOptionItem::TogglePage);
    events.BindControlEvent(T::kReleased, kFirstRow, kLastRow, &CCompositionOptionItem::SelectRecipeRow);
    events.BindControlEvent(T::kMoved, kFirstRow, kLastRow, &CCompositionOptionItem::HoverRecipeRow);
}

// ClearAll runs while the pages still exist, lifting this window's marks from the materials and
// ending its pending request, so neither outlives the window.
CCompositionOptionItem::~CCompositionOptionItem() { ClearAll(); }

// Copies the pointers only; the entries belong to table and stay valid as long as it does. An
// unknown group gives an empty list.
std::vector<const OptionCombinationEntry*> CCompositionOptionItem::GroupList(int group) const {
    const auto* list = table ? table->GetByGrade(group) : nullptr;
    return list ? *list : std::vector<const OptionCombinationEntry*>();
}

NuvorItem* CCompositionOptionItem::Material(size_t i) const { return i < materials.size() ? FindItem(materials[i]) : nullptr; }

void CCompositionOptionItem::SetPosition(int x, int y) {
    CCompositionSubBase::SetPosition(x, y);
    page1->SetPosition(x, y);
    page2->SetPosition(x, y);
}

// Writes to the current page only, so when pages change, currentPage has to be switched before the
// box is blanked.
void CCompositionOptionItem::SetFeeBox(const std::string& text) { craft::SetBoxText(*currentPage, kFeeBox, text); }

bool CCompositionOptionItem::OnLButtonDown() {
    const bool found = currentPage->OnLButtonDown();
    if (found) events.DispatchControlEvent(ControlEventTable<CCompositionOptionItem>::kPressed, currentPage->pressedControl);
    // The drag offset is taken here directly from the title bar's state, since the constructor
    // binds no pressed handler.
    auto* bar = dynamic_cast<CUIControlButton*>(currentPage->GetControl(0));
    if (bar && bar->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        dragX = x - m_x;
        dragY = y - m_y;
    }
    return found;
}

bool CCompositionOptionItem::OnLButtonUp() {
    const bool found = currentPage->OnLButtonUp();
    // No button works while a composition is being confirmed, requested or applied.
    if (composeState == 0 && found)
        events.DispatchControlEvent(ControlEventTable<CCompositionOptionItem>::kReleased, currentPage->pressedControl);
    return found;
}

bool CCompositionOptionItem::OnMouseMove() {
    // Cleared on every move and set again by HoverRecipeRow only while the cursor is on a filled
    // row.
    hoveredRecipe = nullptr;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*currentPage, 0, dragX, dragY, x, y) && manager) {
        manager->MoveAllWindows(x, y);
        page1->SetPosition(x, y);
        page2->SetPosition(x, y);
    }
    const bool found = currentPage->OnMouseMove();
    if (found) events.DispatchControlEvent(ControlEventTable<CCompositionOptionItem>::kMoved, currentPage->hoveredControl);
    feeHovered = false;
    // The fee box hover is read from this window's own layout, not from the page. The loop has no
    // early exit, so each control gets the move and can update its own hover state.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const bool over = GetControl(int(i))->OnMouseMove();
        if (int(i) == kFeeBox) feeHovered = over;
    }
    hoveredControl = currentPage->hoveredControl;
    return found;
}

// Turns the control index into a list index: control kFirstRow + 3 is recipe 3. Rows past the end
// of the list, or of another grade than the page shows, leave nothing hovered.
void CCompositionOptionItem::HoverRecipeRow() {
    const int row = currentPage->hoveredControl - kFirstRow;
    hoveredRecipe = nullptr;
    if (row >= 0 && row <= 30 && size_t(row) < recipeList.size() && recipeList[size_t(row)]->grade == pageIndex)
        hoveredRecipe = recipeList[size_t(row)];
}

// The old recipe and fee are dropped first, so a click on an empty row leaves no recipe to compose
// and a blank fee box.
void CCompositionOptionItem::SelectRecipeRow() {
    selectedRecipe = nullptr;
    fee = 0;
    const int row = currentPage->pressedControl - kFirstRow;
    if (row >= 0 && row <= 30 && size_t(row) < recipeList.size() && recipeList[size_t(row)]) {
        selectedRecipe = recipeList[size_t(row)];
        SetFeeBox(Thousands(selectedRecipe->cost));
        fee = selectedRecipe->cost;
        selectedRow = row;
        return;
    }
    SetFeeBox("");
}

void CCompositionOptionItem::TogglePage() {
    CCompositionSubBase* next = currentPage == page1.get() ? page2.get() : page1.get();
    // Copied before the switch, so the new page appears where the old one stood.
    next->SetPosition(currentPage->GetX(), currentPage->GetY());
    currentPage = next;
    pageIndex = currentPage == page1.get() ? 0 : 1;
    recipeList = GroupList(pageIndex);
    // The selection indexes the old page's list, so it is dropped together with that list.
    selectedRecipe = nullptr;
    selectedRow = -1;
    SetFeeBox("");
    fee = 0;
}

void CCompositionOptionItem::OnCloseClick() {
    hud::PlayUiSound("click.wav");
    if (CUIMgr* ui = SubUi(manager)) ui->CloseWindow(CCompositionWindowMgr::kWindowId);
}

void CCompositionOptionItem::Compose() {
    // composeState is 0 when idle, 1 from the confirmation box until the answer, and 2 once the
    // answer is in and waits to be applied. This method only checks and asks;
    // SendCompositionRequest does the sending.
    if (composeState != 0) return;
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    if (itemSlots && itemSlots->IsRequestPending()) {
        PostChat(kSubTextBusy, 6);
        return;
    }
    if (!selectedRecipe || !itemSlots) return;
    // The request holds ten materials: a recipe asking for more cannot be sent.
    if (selectedRecipe->materialCount < 1 || selectedRecipe->materialCount > kMaxMaterials) return;
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* material = scripts ? scripts->Find(selectedRecipe->material) : nullptr;
    const size_t count = size_t(selectedRecipe->materialCount);
    std::vector<NuvorItem*> found(count, nullptr);
    // An unknown material script counts as none found. As materialCount is at least 1 here, the
    // check below then returns, so material->name is read only when there is a script.
    const int qualifying = material ? itemSlots->CollectItemsByScript(material, found.data(), int(count)) : 0;
    materials.assign(count, NuvorID2());
    for (size_t i = 0; i < count; ++i)
        if (found[i]) materials[i] = found[i]->GetId();
    if (qualifying < selectedRecipe->materialCount) {
        PostChat(kSubTextFewMaterials, 6);
        return;
    }
    if (PlayerMoney() < int64_t(selectedRecipe->cost)) {
        PostChat(kSubTextMoney, 6);
        return;
    }
    fee = selectedRecipe->cost;
    char text[256] = {};
    CTextMgr* texts = CTextMgr::GetInstance();
    if (texts)
        texts->FormatText(kSubTextConfirm, text, sizeof text, "%s,%d,%s", material->name.c_str(), selectedRecipe->materialCount,
                          Thousands(fee).c_str());
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // Without a message box manager composeState stays 0, so the window does not lock waiting for
    // a reply that nobody can give.
    if (!boxes) return;
    CUIMsgBox* box = boxes->ShowMsgBox(0, kBoxKind, 0, 0, 0, 0, 0, 0, text, true, true);
    if (box) {
        box->PlaceUpperQuarter();
        box->SetMessage(hud::GameText(kSubTextBelowBox), 13);
    }
    composeState = 1;
}

void CCompositionOptionItem::OnMsgBoxCancel() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // Ignores a cancel when this window's kind of box is not open, so another box's cancel does
    // not reset a running composition.
    if (!boxes || !boxes->HasBoxOfKind(kBoxKind)) return;
    boxes->CloseBoxes(0, kBoxKind, false);
    // No material needs unmarking here, because marks are first set in TakeMaterials, after the
    // confirmation.
    composeState = 0;
    selectedRow = -1;
    selectedRecipe = nullptr;
}

// Checks every material before marking any: if the second of three is already in use, it returns
// false with the first still unmarked and items untouched.
bool CCompositionOptionItem::TakeMaterials(std::vector<const NuvorItem*>& items) {
    if (!manager || !selectedRecipe || materials.size() > size_t(kMaxMaterials)) return false;
    std::vector<NuvorItem*> taken;
    for (size_t i = 0; i < materials.size(); ++i) {
        NuvorItem* item = Material(i);
        if (!item || item->inUse) return false;
        taken.push_back(item);
    }
    for (NuvorItem* item : taken) {
        item->inUse = true;
        items.push_back(item);
    }
    // Tells ClearAll that the marks are this window's own to lift.
    m_marked = true;
    return true;
}

bool CCompositionOptionItem::SendCompositionRequest() {
    // Any refusal after the confirmation returns the window to idle, so the compose button works again.
    if (!IsComposeState()) {
        PostChat(kSubTextState, 6);
        ClearAll();
        return false;
    }
    std::vector<const NuvorItem*> items;
    if (!TakeMaterials(items)) {
        ClearAll();
        return false;
    }
    // manager and selectedRecipe are known to be set, since TakeMaterials fails without them. The
    // count fits in a byte because Compose caps it at kMaxMaterials. On a failed send ClearAll
    // lifts the marks just made.
    if (SendOptionItemComposition(manager->npcKey, items, uint32_t(selectedRecipe->makeItem),
                                  uint8_t(selectedRecipe->materialCount)) != 0) {
        ClearAll();
        return false;
    }
    composeState = 1;
    SetBusy(kOpcode, -1);
    if (manager) manager->StartGauge();
    if (CUIEffect_SF* progress = Progress()) progress->Activate();
    hud::PlayUiSound("ing.wav");
    return true;
}

// Unlike the ascent window, this one takes the money and materials as soon as the answer arrives;
// only the new item and the outcome display wait for ApplyResult.
void CCompositionOptionItem::OnResult(const uint8_t* record, size_t size) {
    if (!record || size < kAnswerSize) return;
    if (CUIEffect_SF* progress = Progress()) progress->Start(record[1] != 0);
    // On refusal the materials stay in place and keep their marks until ClearAll lifts them.
    if (record[0] != 0) {
        if (manager) manager->ShowCompositionError(record[0], 0);
    } else {
        // The charged amount is read from bytes 674 to 681, lowest byte first: 0x10, 0x27 and six
        // zeros give 0x2710, or 10000. Using the amount in the answer keeps the local money in
        // step with what was really charged.
        int64_t charged = 0;
        for (int i = 0; i < 8; ++i) charged |= int64_t(record[674 + i]) << (8 * i);
        LowerMoney(charged);
        resultItem = EmptyRecord();
        // The item starts at byte 3 in this answer, one later than in the ascent answer.
        if (record[1] != 0) QR_ITEM::Read(record + 3, QR_ITEM::kSize, resultItem);
        // selectedRecipe is needed for this count, so it is cleared only at the end. Without a
        // recipe, all stored materials are used up.
        const size_t count = selectedRecipe ? std::min(materials.size(), size_t(selectedRecipe->materialCount)) : materials.size();
        NuvorItemSlotManager* itemSlots = craft::LocalSlots();
        for (size_t i = 0; i < count; ++i) {
            NuvorItem* item = Material(i);
            materials[i] = NuvorID2();
            if (!item) continue;
            item->inUse = false;
            if (itemSlots) itemSlots->DeleteSlotItem(item, __LINE__, __FILE__, "CompositionOptionItem");
        }
        if (itemSlots) itemSlots->UpdateWeight();
    }
    succeeded = record[1] != 0;
    // Signals Update and Deactivate that there is a result to apply.
    composeState = 2;
    selectedRecipe = nullptr;
    selectedRow = -1;
}

void CCompositionOptionItem::Update(float seconds) {
    // Show draws the item description for hoveredRecipe, so it is dropped once the cursor leaves
    // the page.
    if (!currentPage->HitTest()) hoveredRecipe = nullptr;
    CUIGauge* gauge = manager ? manager->GetGauge() : nullptr;
    if (!gauge) return;
    gauge->Update(seconds);
    if (gauge->elapsed >= gauge->total) gaugeDone = true;
    CUIEffect_SF* progress = Progress();
    if (!progress || !progress->IsActive()) {
        // Without window 239 the answer still applies once the gauge has run.
        if (gaugeDone && composeState == 2) ApplyResult();
        return;
    }
    // The effect is cut short when the gauge is full and the answer is in; otherwise it plays to
    // its end.
    if (!progress->IsFinished() && !(gaugeDone && composeState == 2)) {
        progress->Update(seconds);
        return;
    }
    if (!gaugeDone) return;
    gaugeDone = false;
    progress->Deactivate();
    ApplyResult();
}

void CCompositionOptionItem::ApplyResult() {
    NuvorItem* made = nullptr;
    // Money and materials were settled in OnResult, so only the new item is added here. The blank
    // record guards against adding an item from an earlier answer.
    if (succeeded && resultItem.id != 0 && g_pPlayerEntity)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) made = items->CreateAndAddItem(resultItem, g_pPlayerEntity, false);
    ShowOutcome(succeeded, made);
    ClearAll();
}

// Returns to idle but leaves selectedRecipe alone; OnResult and OnMsgBoxCancel drop the selection
// themselves.
void CCompositionOptionItem::ClearAll() {
    // Only the marks this window set: a material refused for another window's mark keeps it.
    for (NuvorID2& id : materials) {
        if (NuvorItem* item = m_marked ? FindItem(id) : nullptr) item->inUse = false;
        id = NuvorID2();
    }
    m_marked = false;
    ReleaseBusy(kOpcode);
    if (manager) manager->DestroyGauge();
    composeState = 0;
    hoveredRecipe = nullptr;
    gaugeDone = false;
    resultItem = EmptyRecord();
    if (currentPage) SetFeeBox("");
    fee = 0;
}

void CCompositionOptionItem::Activate() {
    m_active = true;
    currentPage->Activate();
}

void CCompositionOptionItem::Deactivate() {
    m_active = false;
    currentPage->Deactivate();
    // Applies a waiting answer before the window goes away. That sets composeState back to 0, so
    // the next test stops the effect in this case too.
    if (composeState == 2) ApplyResult();
    if (composeState == 0)
        if (CUIEffect_SF* progress = Progress()) progress->Deactivate();
    selectedRow = -1;
    if (manager) manager->DestroyGauge();
    hoveredRecipe = nullptr;
    gaugeDone = false;
}

void CCompositionOptionItem::Show() {
    currentPage->ShowLayout();
    int row = 0;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (const OptionCombinationEntry* entry : recipeList) {
        // Skipped entries take up no row, while SelectRecipeRow uses the row as a direct index
        // into recipeList. The two agree only while the list holds nothing but this page's grade.
        if (!entry || entry->grade != pageIndex) continue;
        CUIControlBase* button = currentPage->GetControl(kFirstRow + row);
        // Stops after the last row button, so a longer list never draws over the controls that
        // follow.
        if (!button || kFirstRow + row > kLastRow) break;
        const uint32_t colour = row == selectedRow ? 0xFF646464u : 0xFFFFFFFFu;
        craft::DrawIconAt(craft::IconOfType(uint32_t(entry->makeItem)), button, colour);
        if (row == selectedRow)
            if (CUIControlBase* mark = button->GetChild(1)) mark->Show();
        ++row;
    }
    if (hoveredRecipe && items) items->ShowItemTypeInfo(uint32_t(hoveredRecipe->makeItem), false, 0, 0, nullptr, nullptr, 0, 0);
    CUIEffect_SF* progress = Progress();
    if (progress && progress->IsActive()) progress->Show();
    CUIMgr* ui = SubUi(manager);
    // Requires this window manager to be the one under the cursor, so no fee tip appears when
    // another window covers the fee box.
    if (ui && moneyExplain && feeHovered && manager && ui->GetWindowUnderCursor() == manager) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        moneyExplain->ShowAmountTip(x, y, uint64_t(fee), hud::GameText(kSubTextFeeTip));
    }
}
