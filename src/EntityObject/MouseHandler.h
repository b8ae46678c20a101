#pragma once
// What the mouse cursor carries while the player drags something between windows, where it came
// from, and the flag by which the windows tell the game frame that they used a mouse event.
#include "app/base/Singleton.h"

#include <cstdint>

class CUIControlBase;
class NuvorItem;
struct SkillSlotEntry;

class CMouseHandler : public Singleton<CMouseHandler> {
public:
    enum Kind : int32_t {
        kNothing = 0, kItem = 1, kShopItem = 3, kWindowIcon = 6, kSkill = 7, kScreenIcon = 8, kAction = 9,
        kQuickSlot = 10, kBankItem = 11, kStallItem = 12, kConsignItem = 15, kMagicBoxItem = 16,
        kGuildWarehouseItem = 18, kToolMode = 19, kEventItem = 20, kMallItem = 21, kExchangeItem = 22,
        kAutoEntry = 23, kIndunItem = 25, kHonourReward = 26, kHonourDecision = 27, kCostumeItem = 28,
    };
    struct SourceNpc {
        uint32_t type = 0, id = 0;
    };

    CMouseHandler() = default;
    virtual ~CMouseHandler();

    // Set by the window layer when a window used the mouse event; read by the game frame.
    uint8_t interfaceTookClick = 0;
    // Counts as carrying something (see IsCarrying).
    uint8_t carries = 0;
    // The character id of a guild member dragged onto the guild chart (0: none); the guild windows
    // set and clear it themselves and look the member up again when he is dropped.
    uint32_t guildMemberId = 0;

    // Setters: each replaces what is carried (a carried window icon is deleted first).
    void SetPickedItem(NuvorItem* item);
    void SetPickedShopItem(NuvorItem* item);
    // The handler owns the icon from now on. The icon's deleter is made where the icon's class is
    // known, so the model holds a window icon without knowing windows.
    template <class Icon>
    void SetPickedIcon(Icon* icon) {
        TakeIcon(icon, [](CUIControlBase* owned) { delete static_cast<Icon*>(owned); });
    }
    void SetPickedSkill(SkillSlotEntry* skill);
    void SetPickedScreenIcon(CUIControlBase* icon);
    void SetPickedAction(int32_t index);
    void SetPickedQuickSlot(void* entry, int32_t slot);
    void SetPickedAutoEntry(int32_t value);
    // Nothing for a null object; else Clear, then the object and kind.
    void SetPickedObject(void* object, int32_t kind);
    void SetSourceNpcId(SourceNpc key) { m_sourceNpc = key; }
    void SetSourceContainer(int32_t index) { m_sourceContainer = index; }
    void SetSourceSlot(int32_t index) { m_sourceSlot = index; }
    // Drops what is carried; the source fields stay.
    void Clear();
    void ClearToToolMode(bool toolMode);

    int32_t GetKind() const { return m_kind; }
    bool IsKind(int32_t kind) const { return m_kind == kind; }
    NuvorItem* GetPickedItem() const { return m_kind == kItem ? static_cast<NuvorItem*>(m_object) : nullptr; }
    NuvorItem* GetPickedShopItem() const { return m_kind == kShopItem ? static_cast<NuvorItem*>(m_object) : nullptr; }
    CUIControlBase* GetPickedIcon() const { return m_kind == kWindowIcon ? m_icon : nullptr; }
    CUIControlBase* GetPickedScreenIcon() const { return m_kind == kScreenIcon ? m_icon : nullptr; }
    SkillSlotEntry* GetPickedSkill() const { return m_kind == kSkill ? m_skill : nullptr; }
    int32_t GetPickedAction() const { return m_kind == kAction ? m_index : -1; }
    void* GetPickedObject() const { return m_object; }
    void* GetQuickSlotEntry() const { return m_quickSlotEntry; }
    int32_t GetQuickSlotValue() const { return m_quickSlotValue; }
    uint32_t GetHonourRewardValue() const {
        return m_kind == kHonourReward ? uint32_t(reinterpret_cast<uintptr_t>(m_object)) : 0;
    }
    void* GetHonourRewardDecision() const { return m_kind == kHonourDecision ? m_object : nullptr; }
    SourceNpc GetSourceNpcId() const { return m_sourceNpc; }
    int32_t GetSourceContainer() const { return m_sourceContainer; }
    int32_t GetSourceSlot() const { return m_sourceSlot; }

    bool IsCarrying() const { return m_object || m_icon || m_skill || carries || m_index >= 0; }
    bool HasPickedObject() const { return m_object != nullptr; }
    bool IsToolMode() const { return m_kind == kToolMode; }
    bool IsSpecialDragKind() const {
        return m_kind == 2 || m_kind == kShopItem || m_kind == kQuickSlot || m_kind == kAutoEntry ||
               m_kind == kHonourReward || m_kind == kHonourDecision;
    }

private:
    void TakeIcon(CUIControlBase* icon, void (*deleter)(CUIControlBase*));
    // Deletes an owned icon and clears every carried pointer; index -1.
    void Drop();

    int32_t m_kind = kNothing;
    void* m_object = nullptr;
    SkillSlotEntry* m_skill = nullptr;
    CUIControlBase* m_icon = nullptr;
    void (*m_iconDeleter)(CUIControlBase*) = nullptr;
    int32_t m_index = -1;
    void* m_quickSlotEntry = nullptr;
    int32_t m_quickSlotValue = 0;
    SourceNpc m_sourceNpc;
    int32_t m_sourceContainer = 0;
    int32_t m_sourceSlot = 0;
};
