#pragma once
// The ten recipe pages of window 38 share one request cycle: items dropped from the bags into the
// material cells of a recipe row, the compose press with its checks, the request, the 4-second gauge
// and window 239, then the stored answer applied to the inventory. Each family (weapon and shield,
// upgrade, armor, potion) fills in its layout, its column rules, its request record and its answer.
#include "Interface/UIBase.h"
#include "Network/CompositionRequests.h"
#include "Network/NuvorID.h"
#include "tables/ItemComposeTables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CCompositionWindowMgr;
class CUIChildDlg;
class CUIControlScrollBar;
class NuvorItem;
struct QR_ITEM;

// What a page's layout and messages look like; every control index is the page's own.
struct CompositionPageSpec {
    const char* layout = "";
    int tab = 0;
    int rows = 5;              // visible material rows
    int columns = 2;           // material columns of a row
    int firstCell = 0;         // control of row 0, column 0
    int rowStride = 2;         // controls from one row's first cell to the next
    int compose = -1, cancel = -1;
    int toggle = -1, toggleTab = 0;  // control 2 switches to the partner tab
    int listBar = -1;          // the list's (or grid's) scroll bar
    int resultIcon = -1, resultStride = 1;
    int costBox = -1;
    int specialColumn = -1;    // -1: no special material column
    int charmColumns[2] = {-1, -1};
    int specialKind = 0;
    int interaction = 5;       // the slot manager's interaction state while the request runs
    uint32_t opcode = 0, opcodeEx = 0;
    size_t answerSize = 0, answerExSize = 0;
    int resultRecords = 1;     // QR_ITEM records of a success answer
    bool fixesRecipe = true;   // the first drop fixes the recipe the others follow
    bool pickupFallback = false;  // "pickup.wav" for an item without its own sound
};

class CCompositionBase : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr int kOptionKinds = 107;
    static constexpr uint32_t kCharmEntity = 0xB0012;
    enum Column { kColumnA = 0, kColumnB = 1 };

    CCompositionBase(CCompositionWindowMgr* manager, const CompositionPageSpec& spec);
    ~CCompositionBase() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override { m_active = true; }
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    virtual bool IsOverOptionLimit();
    virtual void OnMsgBoxOk() {}
    virtual void OnMsgBoxCancel() {}

    // The manager's calls.
    virtual void OnResult(const uint8_t* record, size_t size);
    virtual void OnResultEx(const uint8_t* record, size_t size);
    virtual void OnResultFailed();
    virtual void SelectRecipeList(int flag) { (void)flag; }
    // The list's scroll range from the recipe list as it stands now.
    virtual void RefreshList();
    bool IsGaugeRunning() const;
    // Window 239, the progress reel of a composition; null when it is not made.
    class CUIEffect_SF* Progress() const;

    void CloseChildDialog();
    static bool IsComposeState();
    static bool CheckMaterialLevel(uint32_t resultType, const NuvorItem* item);
    void ShowOptionLimitWarning();

    // The request cycle.
    bool PlaceItem(int control, NuvorItem* item);
    virtual bool CanPlaceItem(int column, int row, NuvorItem* item);
    // The rule of a material or charm column once the common checks passed.
    virtual bool ColumnFits(int column, const CombinationEntry& recipe, NuvorItem* item);
    void ComposePressed();
    virtual void Compose();
    bool SendCompositionRequest();
    virtual void ApplyResult();
    void ClearAll(bool resetScroll);
    void RemoveHoveredItem();
    virtual void RecomputeCost();
    void ShowRowCost(int row);
    bool HasAnyItem() const;
    void ReleaseRecipeIfEmpty();

    // The recipe list the page shows (null: none) and its n-th entry.
    virtual const CombinationList* RecipeList() const = 0;
    const CombinationEntry* GetRecipe(int n) const;
    // The recipe of a visible row: the list entry for the list pages, the group's entry for the armor pages.
    virtual const CombinationEntry* RowRecipe(int row) const;
    // Slot of a visible row's column; -1 when the row holds no slots now.
    virtual int SlotOf(int row, int column) const;
    // Sends the page's request (the second opcode of its pair when ex): 0 sent, 1 not sent, kNotBuilt
    // when the page has nothing to send (the family posts why and clears what it must).
    static constexpr int kNotBuilt = -1;
    virtual int SendRequest(bool ex) = 0;
    // Slots consumed when the answer says the materials were kept.
    virtual bool ConsumedWhenKept(int column) const;
    // Whether the page's success answer has a result record i to create; fills it.
    virtual bool ResultRecord(int i, QR_ITEM& out) const;
    virtual bool AnswerSuccess() const;
    virtual uint32_t MaterialsKept() const;
    virtual int FailureText() const;

    const CompositionPageSpec& Spec() const { return m_spec; }
    // The item of a slot, looked up by its id in the local player's inventories: an item the server
    // moved away or deleted meanwhile reads as an empty slot, never as a stale pointer.
    NuvorItem* Slot(int index) const;
    int RowCount() const { return int(slots.size()) / m_spec.columns; }
    // The shield pages keep these two in the manager.
    virtual bool& Pending();
    virtual bool& Answered();
    bool Pending() const { return const_cast<CCompositionBase*>(this)->Pending(); }
    CUIControlScrollBar* ListBar() const;
    // Cell control to (visible row, column); false for another control.
    bool CellOf(int control, int& row, int& column) const;

    CCompositionWindowMgr* manager;
    std::unique_ptr<CUIChildDlg> childDialog;
    const int optionLimit = 12;
    bool specialPlaced = false;
    bool costHover = false;

    int dragX = 0, dragY = 0;
    int listTop = 0;
    const CombinationEntry* selectedRecipe = nullptr;
    int selectedRow = -1;
    std::vector<NuvorID2> slots;
    NuvorItem* hoveredItem = nullptr;  // valid only until the next frame: Show looks it up again
    int hoveredSlot = -1;
    const CombinationEntry* hoveredRecipe = nullptr;
    int hoveredColumn = 0;
    bool hoveredResult = false;
    bool pending = false, answerReceived = false;
    std::vector<uint8_t> answer, answerEx;
    bool answerWasEx = false;
    int64_t cost = 0;

protected:
    // Family hooks on the common frame of clicks and presses; true when the control was handled.
    virtual bool OnFamilyClick(int control) { (void)control; return false; }
    virtual void OnFamilyPress(int control) { (void)control; }
    virtual void OnFamilyHover(int control) { (void)control; }
    virtual void ShowFamily() {}
    virtual int TimerRefusalText() const { return 3517; }
    // The pre-compose checks of the family; false stops the press.
    virtual bool CheckBeforeCompose();
    virtual void ResetScroll();
    int64_t PlayerMoney() const;
    void PostChat(int text, short type) const;
    void PlayItemSound(const NuvorItem* item, bool fallback) const;
    void DrawResultIcon(int row, const CombinationEntry* recipe);
    void CloseByButton();
    void ToggleTab();

    CompositionPageSpec m_spec;
    bool m_setBusy = false;  // the slot manager's busy flag is this page's
    float m_frame = 0.0f;
};

// The request and answer records' common parts.
namespace composition {
// Appends the 10-byte item reference (type, id, inventory, slot) or ten zeros.
uint32_t U32At(const uint8_t* at);
// A QR_ITEM record that names an item (type or id non-zero).
bool ReadRecord(const std::vector<uint8_t>& answer, size_t offset, QR_ITEM& out);
}  // namespace composition
