#pragma once
// Tabs 11 and 12 of window 38: the ascent-skill window (five kind-52 stones gathered from the bags
// and a fee, one new item the server picks) and the option-item window (recipes of
// "ItemOptionCombination.bin" on two pages, a confirmation box, then the request). Both are built
// from a layout by name and bind their handlers to controls through a control event table instead
// of hand-written click code.
#include "Interface3/Composition/CompositionBase.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Network/NuvorID.h"
#include "item/QrItem.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMoneyExplain;
class CItemOptionCombinationTable;
struct OptionCombinationEntry;

// Handlers of one window by event kind and control index; a control keeps the first handler bound.
template <class Owner>
class ControlEventTable {
public:
    enum Event { kPressed = 0, kReleased = 1, kMoved = 2 };
    using Handler = void (Owner::*)();

    explicit ControlEventTable(Owner* owner) : m_owner(owner) {}

    std::map<int, Handler>& GetEventHandlers(int event) { return m_handlers[event]; }
    void BindControlEvent(int event, int first, int last, Handler handler) {
        std::map<int, Handler>& controls = GetEventHandlers(event);
        for (int control = first; control <= last; ++control) controls.try_emplace(control, handler);
    }
    void DispatchControlEvent(int event, int control) {
        if (control < 0 || !m_owner) return;
        std::map<int, Handler>& controls = GetEventHandlers(event);
        const auto at = controls.find(control);
        if (at != controls.end() && at->second) (m_owner->*(at->second))();
    }

private:
    Owner* m_owner;
    std::map<int, std::map<int, Handler>> m_handlers;
};

// A composition window made from a layout by name; it answers which control took the last press,
// release and move.
class CCompositionSubBase : public CCompositionBase {
public:
    CCompositionSubBase(const char* layoutName, CCompositionWindowMgr* manager, int windowId);
    ~CCompositionSubBase() override;

    bool IsGaugeRunning() const;
    // The layout's images and controls (a page drawn by the window that owns it).
    void ShowLayout() { ShowImagesAndControls(); }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void SetPosition(int x, int y) override;
    void Activate() override { CUIBase::Activate(); }
    void Deactivate() override { m_active = false; }

    // The sub windows have no recipe rows of the base's kind.
    const CombinationList* RecipeList() const override { return nullptr; }
    int SendRequest(bool) override { return kNotBuilt; }

    int hoveredControl = -1;
    std::string layoutName;
    int pressedControl = -1;
    int windowId;

protected:
    // The item of an id in the local player's inventories; null once the server moved or deleted it.
    static NuvorItem* FindItem(const NuvorID2& id);
    // The slot manager's busy flag, held for this window's request.
    bool SetBusy(uint32_t opcode, int interaction);
    void ReleaseBusy(uint32_t opcode);
    bool m_busy = false;
};

class CCompositionAscentSkill : public CCompositionSubBase {
public:
    static constexpr const char* kLayout = "07_Skill_A.ui";
    static constexpr uint32_t kOpcode = kComposeAscentSkillOpcode;
    static constexpr size_t kAnswerSize = 63;
    static constexpr uint32_t kResultType = 0x2C03E9;
    static constexpr int kMaterialKind = 52, kMaterials = 5, kInfoList = 4;

    CCompositionAscentSkill(const char* layoutName, CCompositionWindowMgr* manager, int windowId);
    ~CCompositionAscentSkill() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;

    void OnResult(const uint8_t* record, size_t size) override;
    void Compose() override;
    void StartComposition();
    bool SendCompositionRequest();
    void ApplyResult() override;
    void ClearAll();
    void RefreshInfoList();
    void OnCloseClick();
    void DragStart();
    void DragMove();
    // The reserved fee; -1 when the constant or the table is missing.
    static int64_t Fee();
    // Sends the 59-byte request of the gathered materials: 0 sent, 1 not (nor without the result's
    // item script).
    int SendAscentRequest() const;
    NuvorItem* Material(int i) const;

    ControlEventTable<CCompositionAscentSkill> events{this};
    std::vector<NuvorID2> materials;
    bool answerReceived = false;
    bool succeeded = false;
    bool infoDirty = true;
    bool requestPending = false;
    std::vector<uint8_t> resultRecord;
};

class CCompositionOptionItem : public CCompositionSubBase {
public:
    static constexpr const char* kLayout = "08_Trade_Collate_1.ui";
    static constexpr const char* kPage2Layout = "08_Trade_Collate_2.ui";
    static constexpr uint32_t kOpcode = kComposeOptionItemOpcode;
    static constexpr size_t kAnswerSize = 682;
    static constexpr int kMaxMaterials = 10, kFirstRow = 4, kLastRow = 33, kFeeBox = 34, kPageButton = 36;
    static constexpr int kBoxKind = 60;

    CCompositionOptionItem(const char* layoutName, CCompositionWindowMgr* manager, int windowId);
    ~CCompositionOptionItem() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override { return CCompositionBase::HitTest(); }
    void OnMsgBoxOk() override { SendCompositionRequest(); }
    void OnMsgBoxCancel() override;
    void SetPosition(int x, int y) override;

    void OnResult(const uint8_t* record, size_t size) override;
    void HoverRecipeRow();
    void SelectRecipeRow();
    void TogglePage();
    void OnCloseClick();
    void Compose() override;
    bool SendCompositionRequest();
    void ApplyResult() override;
    void ClearAll();
    // The materials of the selected recipe's 623-byte request, marked as in this composition; false
    // (nothing marked) when a material is missing or already in a composition.
    bool TakeMaterials(std::vector<const NuvorItem*>& items);

    CCompositionSubBase& CurrentPage() const { return *currentPage; }
    std::vector<const OptionCombinationEntry*> GroupList(int group) const;
    NuvorItem* Material(size_t i) const;

    std::unique_ptr<CCompositionSubBase> page1, page2;
    CCompositionSubBase* currentPage = nullptr;
    std::unique_ptr<CItemOptionCombinationTable> table;
    ControlEventTable<CCompositionOptionItem> events{this};
    std::vector<NuvorID2> materials;
    std::unique_ptr<CMoneyExplain> moneyExplain;
    int64_t fee = 0;
    bool feeHovered = false;
    int pageIndex = 0;
    std::vector<const OptionCombinationEntry*> recipeList;
    int selectedRow = -1;
    int composeState = 0;
    bool succeeded = false;
    bool gaugeDone = false;
    QR_ITEM resultItem;
    const OptionCombinationEntry* hoveredRecipe = nullptr;
    const OptionCombinationEntry* selectedRecipe = nullptr;

private:
    void SetFeeBox(const std::string& text);
    bool m_marked = false;  // the materials carry this window's in-composition marks
    static QR_ITEM EmptyRecord();
};
