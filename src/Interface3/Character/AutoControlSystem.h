#pragma once
// The page of the auto-control window ("07_Auto1.ui", 83 controls): ten timed skills and two timed
// items dragged into slots, an interval each, which of them are active and three further options.
// Start sends the whole set to the server (0x1A1B) and locks the window until stop or death;
// nothing here acts on the client side.
#include "Interface/UIBase.h"
#include "Network/EntityRequests.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CAutoBattleMgr;
class CIconBase;
class NuvorItem;
struct SkillSlotEntry;

class CAutoControlSystem : public CUIBase {
public:
    static constexpr size_t kControlCount = 83;
    static constexpr int kSkillSlots = 10, kFirstItemSlot = 10, kSlotCount = 12;
    static constexpr int kMaxInterval = 7200, kIntervalStep = 10;
    static constexpr int kRefusedItemKind = 81;
    enum Control : int {
        kTitle = 0, kClose = 1, kStart = 2, kStop = 3, kClose2 = 4, kFirstSkillBox = 5, kFirstStepButton = 15,
        kLastStepButton = 34, kOption13Box = 38, kOption14Box = 39, kOption15Box = 40, kItem10Box = 41, kItem10Plus = 42,
        kItem10Minus = 43, kItem11Box = 44, kItem11Plus = 45, kItem11Minus = 46, kFirstNameBox = 47, kFirstSkillSlot = 57,
        kFirstIntervalEdit = 67, kItem10ValueEdit = 77, kItem11ValueEdit = 78, kItem10IntervalEdit = 79,
        kItem11IntervalEdit = 80, kItem10Slot = 81, kItem11Slot = 82,
    };
    enum Text : int { kStartedText = 9200, kStoppedText = 9201, kLockedText = 9202, kRefusedItemText = 1900071 };

    // What the settings request carries; the page fills it from its controls.
    using Settings = AutoControlSettings;

    explicit CAutoControlSystem(CAutoBattleMgr* owner);
    ~CAutoControlSystem() override;

    void ApplyOptionCheck(int control, int bit);
    void StepEditValue(int edit, bool up);
    // The edit's text as a decimal number; 0 when negative or not a number.
    int GetEditValue(int edit) const;
    bool IsDraggingSkill() const { return m_dragSkillSlot >= 0 && m_dragSkillSlot < kSkillSlots; }
    void RemoveSkillSlot(int slot);
    void RemoveItemSlot(int slot);
    void OnSkillRemoved(const SkillSlotEntry* skill);
    // The slots holding the skill of the identity are emptied.
    void OnSkillRemoved(const NuvorID2& identity);
    Settings CollectSettings() const;
    void SendSettings();
    void Start();
    void Stop();
    // The local player's death: the settings stop running (the player's active flag stays).
    void StopRunning() { m_running = false; }

    bool IsRunning() const { return m_running; }
    uint32_t GetOptions() const { return m_options; }
    uint16_t GetSkillId(int slot) const { return slot >= 0 && slot < kSkillSlots ? m_skillIds[size_t(slot)] : 0; }
    CIconBase* GetSlotIcon(int slot) const { return slot >= 0 && slot < kSlotCount ? m_icons[size_t(slot)] : nullptr; }
    int GetDragSkillSlot() const { return m_dragSkillSlot; }
    int GetDragItemSlot() const { return m_dragItemSlot; }
    // Registers a learned skill or an inventory item into a slot as a drop does (the checks of the
    // drop included); false when refused.
    bool RegisterSkill(int slot, SkillSlotEntry* skill);
    bool RegisterItem(int slot, NuvorItem* item);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    bool Locked() const;
    void OnButton(int control);
    bool DropOnSlots();
    void PlaceIcon(int slot);
    void SetIcon(int slot, CIconBase* icon);

    CAutoBattleMgr* m_owner;
    int m_dragSkillSlot = -1, m_dragItemSlot = -1;
    std::array<uint16_t, kSkillSlots> m_skillIds{};
    std::array<CIconBase*, kSlotCount> m_icons{};
    uint32_t m_options = 0;
    int m_dragX = 0, m_dragY = 0;
    std::string m_text;
    bool m_running = false;
};
