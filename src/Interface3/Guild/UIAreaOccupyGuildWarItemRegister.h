#pragma once
// Window 216, laid out by "GuildWar_Item.ui": an item registered on a statue of a war area. A
// right click on the statue selects it and opens the window; an item of kind 108 for the area is
// dropped on the slot and the register button sends it. Controls: 0 close, 1 register, 2 item slot.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;
struct QR_ITEM;

class CUIAreaOccupyGuildWarItemRegister : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarItemRegisterWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 3;
    enum Control { kClose = 0, kRegister = 1, kItemSlot = 2 };
    static constexpr int kStatueKind = 0x47, kRegisterItemKind = 108, kGuildMasterGrade = 5;
    static constexpr float kStayDistance = 1000.0f;
    static constexpr uint32_t kRegisterableState = 0x1001;

    explicit CUIAreaOccupyGuildWarItemRegister(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    // The game frame's right click on an entity of kind 0x47: the statue becomes the target and
    // the window opens, unless the player may not register there (its text posted): the war
    // area's waiting time (70329), a guild master (70255), another guild's statue (70303), the
    // statue in state 0x1001 (no text).
    void OnStatueClicked(uint32_t typeWord, uint32_t id);
    // A carried inventory item on the slot: kind 108 of the player's war area, no request
    // pending; it is marked in use while it lies here. Other items post 2135.
    bool TakeDrop(NuvorItem* item);
    // The register button: the slot manager sends 0x220D for the item and the statue.
    bool Register();
    // The answer to 0x220D: a refusal lets the item go with its text; an accepted one is applied
    // by the slot manager and posts 70315. The window closes either way.
    void OnRegisterResult(int result, const QR_ITEM& record);
    void CloseLater();
    bool IsTargetInRange() const;
    // A living guild master with a slot manager, neither riding nor hidden.
    bool CanRegister() const;

    uint32_t targetType = 0, targetId = 0;
    NuvorItem* registeredItem = nullptr;
    int dragX = 0, dragY = 0;
    bool hover = false;

private:
    void ReleaseItem();
    CUIMgr* m_manager;
};
