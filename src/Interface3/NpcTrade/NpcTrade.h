#pragma once
// Window 36, laid out by "NpcTrade_Mgr.ui": the NPC shop. It owns one tab container a shop kind,
// picks the one that fits the NPC when it opens and hands it all input, drawing and updates.
#include "Interface/UIBase.h"
#include "Interface3/NpcService/NpcServiceWindow.h"

#include <array>
#include <cstdint>
#include <memory>

class CUIMgr;
class CNpc;
class CNpcTrader;

class CNpcTrade : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 36;
    static constexpr int kNpcKind = 5;
    static constexpr int kShopBit = 0x100;

    explicit CNpcTrade(CUIMgr* manager);
    ~CNpcTrade() override;

    CUIMgr* GetManager() const { return m_manager; }
    // Nothing unless the key names an existing NPC (kind 5); then as SetNpcEntity.
    void SetNpc(const EntityKey& key) override;
    // The NPC whose shop is shown; it builds its goods now if it has not yet.
    void SetNpcEntity(CNpc* npc);
    void SetTradeMode(int16_t mode) { tradeMode = mode; }
    int16_t GetTradeMode() const { return tradeMode; }
    // The NPC of the NPC key in the scene; null when gone or not an NPC.
    CNpc* FindNpc() const;

    // The current page of the active container starts buying its selected goods.
    void BuySelected();
    // A left-button release for the active container (the inventory's Shift sale); false without one.
    bool DropOnActiveContainer();
    bool IsUnderCursor() const;
    // Snapped to the screen edges, then every container and page is placed.
    void MoveTo(int x, int y);

    CUIBase* GetActiveContainer() const { return m_active; }
    CUIBase* GetContainer(int index) const {
        return index >= 0 && size_t(index) < m_containers.size() ? m_containers[size_t(index)].get() : nullptr;
    }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void SetRect(int x, int y, int width, int height) override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    int16_t tradeMode = 0;  // 0 plain, 1 and 2 the two shop-page modes of the talk menu

private:
    static bool SwitchOn(int contentSwitch);
    // The containers of switches that are on now and were not at construction: start-up builds this
    // window before the login names the service, when every switch reads off.
    void MakeSwitchedContainers();
    void PlaceContainers(int x, int y);

    CUIMgr* m_manager;
    CUIBase* m_active = nullptr;
    std::array<std::unique_ptr<CUIBase>, 15> m_containers;
};
