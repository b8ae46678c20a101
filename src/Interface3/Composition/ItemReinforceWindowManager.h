#pragma once
// Window 392: the NPC's reinforcement service. One manager owns four inner windows (Normal,
// Premium and their option-choice pages), shows one at a time, sends 0x1453 and plays the
// roulette (premium material) or the gauge with window 239 before it applies the answer.
// CTrinityItemReinforceWinManager (555) is its twin on the same base.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/ItemUseMessages.h"
#include "Network/NuvorID.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CUIGauge;
class CUIEffect_SF;
class CUIItemReinforceRoulette;
class CReinforceWinManagerBase;
class NuvorItem;
class NuvorItemSlotManager;

namespace reinforce {

constexpr int kKindPremiumMaterial = 201;
constexpr int kKindTrinityMaterial = 242;
constexpr int kContentTicket = 223;
// The reinforcement level's option: 85 for kinds 1-12 and 233-235, else 86.
int LevelOption(int kind);
using itemuse::IsTrinityKind;
// The local player's item slot manager; null without a local player.
NuvorItemSlotManager* Slots();
// A held item by identity (null once it is gone), an item by its place, an item's kind.
NuvorItem* ItemById(const NuvorID2& id);
NuvorItem* ItemAt(int inven, int slot);
int KindOf(const NuvorItem* item);
// An option-choice row: the option's name and value in its format; empty for an option outside the table.
std::string OptionRowText(int option, int value);

}  // namespace reinforce

// The placement rule of window 392's work item.
bool IsReinforceableItem(const NuvorItem* item);
// The local player's item slot manager has a request pending.
bool IsItemSlotBusy();
// The check boxes among the 14 controls from first on are unchecked (other controls skipped).
void ClearChoiceBoxes(CUIBase& controls, int first);
// The same, then control index is checked.
void SelectChoiceBox(CUIBase& controls, int first, int index);
// The text boxes of the twelve option rows from first on are emptied.
void ClearOptionRows(CUIBase& controls, int first);

// One inner window of a reinforcement manager (window id 277).
class CReinforceChildWindow : public CUIBase {
public:
    enum Role { kNormal = 0, kPremium = 1, kNormalEx = 2, kPremiumEx = 3 };
    CReinforceChildWindow(CReinforceWinManagerBase* owner, Role role, const char* layout, size_t controls);
    Role GetRole() const { return m_role; }
    bool IsOptionChoice() const { return m_role == kNormalEx || m_role == kPremiumEx; }
    // The control that shows the work item's icon.
    int WorkSlotControl() const { return IsOptionChoice() ? 4 : 5; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

private:
    CReinforceWinManagerBase* m_owner;
    Role m_role;
};

class CUINormalReinforceWindow : public CReinforceChildWindow {
public:
    explicit CUINormalReinforceWindow(CReinforceWinManagerBase* owner, const char* layout = "ex_1-1.ui")
        : CReinforceChildWindow(owner, kNormal, layout, 7) {}
};
class CUIPremiumReinforceWindow : public CReinforceChildWindow {
public:
    explicit CUIPremiumReinforceWindow(CReinforceWinManagerBase* owner, const char* layout = "ex_1-2.ui")
        : CReinforceChildWindow(owner, kPremium, layout, 8) {}
};
class CUINormalReinforceExWindow : public CReinforceChildWindow {
public:
    explicit CUINormalReinforceExWindow(CReinforceWinManagerBase* owner)
        : CReinforceChildWindow(owner, kNormalEx, "ex_2-1.ui", 30) {}
};
class CUIPremiumReinforceExWindow : public CReinforceChildWindow {
public:
    explicit CUIPremiumReinforceExWindow(CReinforceWinManagerBase* owner)
        : CReinforceChildWindow(owner, kPremiumEx, "ex_2-2.ui", 30) {}
};

class CReinforceWinManagerBase : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr uint32_t kOpcode = RCM_ITEM_REINFORCE;
    static constexpr size_t kRequestSize = 33;
    static constexpr size_t kAnswerSize = 24;
    static constexpr int kRows = 12;           // option rows the layout holds
    static constexpr int kShownOptions = 14;   // options an item may hold
    static constexpr int kFirstChoiceBox = 6, kFirstOptionRow = 18;
    static constexpr float kGaugeSeconds = 3.0f;
    static constexpr float kNpcReach = 1000.0f;

    CReinforceWinManagerBase(CUIMgr* manager, int windowId, int rouletteOwnerKind);
    ~CReinforceWinManagerBase() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    bool CanOpen() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    virtual void SetMode(uint16_t mode);
    void ReleaseItems();
    void ResetResourceText();
    void UpdateResourceText();
    bool HasEnoughResources() const;
    bool NeedsOptionChoice() const;
    bool SendReinforceRequest();
    void OnReinforceAnswer(const uint8_t* record, size_t size);
    void StartGauge();
    void ProcessReinforceResult();
    void ConsumeResources();
    void FillOptionRows(CUIBase& controls, int first);
    void MoveMainWindows(int x, int y);
    void MoveExWindows(int x, int y);

    // The inner windows' input, by role and control index.
    void OnChildControl(CReinforceChildWindow& child, int index);
    void OnChildDrop(CReinforceChildWindow& child, int index);
    void OnChildHover(CReinforceChildWindow& child, int index);
    void OnExActivate(CReinforceChildWindow& child);
    void OnExDeactivate(CReinforceChildWindow& child);
    int* DragOffset(const CReinforceChildWindow& child) { return child.IsOptionChoice() ? m_dragEx : m_dragMain; }

    // The items the window holds, looked up by identity so that an item deleted meanwhile is gone.
    NuvorItem* WorkItem() const;
    NuvorItem* SideItem() const;
    NuvorItem* TicketItem() const;
    NuvorItem* HoveredItem() const;
    // The inventory logic's ticket (kinds 204/205 under switch 223), marked in use while held.
    void SetTicketItem(NuvorItem* item);

    int GetMode() const { return m_mode; }
    CReinforceChildWindow* CurrentChild() const { return m_current; }
    CReinforceChildWindow* Child(int role) const { return role >= 0 && role < 4 ? m_children[role].get() : nullptr; }
    CUIItemReinforceRoulette* Roulette() const { return m_roulette.get(); }
    CUIGauge* GetGauge() const { return m_gauge.get(); }
    CUIEffect_SF* ProgressWindow() const;
    int GetChosenRow() const { return m_chosenRow; }
    int ShownOption(int row) const { return row >= 0 && row < kShownOptions ? m_shownOptions[row] : 0; }
    const uint8_t* Answer() const { return m_answer; }
    // The resource line's text box of the Normal (6) or Premium (7) window.
    static constexpr int kNormalResourceText = 6, kPremiumResourceText = 7;

protected:
    // The placement rule of the work item and the drops of each manager.
    virtual bool IsWorkItemAllowed(const NuvorItem* item) const = 0;
    virtual void DropOnWork(CReinforceChildWindow& child, NuvorItem* item);
    virtual void DropOnSide(NuvorItem* item);
    // Reinforce pressed in the Normal or Premium window.
    virtual void OnReinforcePressed(CReinforceChildWindow& child);
    // The side item's log tag when the result deletes it; null keeps it.
    virtual const char* SideDeleteTag(int kind) const;
    virtual bool UsesTickets() const { return true; }
    void InitChildren();
    void PlaceWork(NuvorItem* item);
    void PlaceSide(NuvorItem* item);
    void ForgetWork();
    void ForgetSide();
    void ForgetTicket();
    void ApplyLevel(NuvorItem* item);
    void CloseLater();

    std::unique_ptr<CReinforceChildWindow> m_children[4];

private:
    CUIMgr* m_manager;
    CReinforceChildWindow* m_current = nullptr;
    std::unique_ptr<CUIItemReinforceRoulette> m_roulette;
    NuvorID2 m_work, m_side, m_ticket, m_hovered;
    float m_gaugeDuration = kGaugeSeconds;
    float m_lastFrame = 0.0f;
    int m_mode = -1;
    std::unique_ptr<CUIGauge> m_gauge;
    uint8_t m_answer[kAnswerSize] = {};
    int m_dragMain[2] = {0, 0};
    int m_dragEx[2] = {0, 0};
    int m_shownOptions[kShownOptions] = {};
    int m_chosenRow = -1;
};

class CItemReinforceWindowManager : public CReinforceWinManagerBase, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kReinforceWindow;
    // A reinforcement stone used from the bags is the ticket.
    bool TakeItem(int, NuvorItem* item) override {
        SetTicketItem(item);
        return true;
    }
    explicit CItemReinforceWindowManager(CUIMgr* manager);

protected:
    bool IsWorkItemAllowed(const NuvorItem* item) const override { return IsReinforceableItem(item); }
};
