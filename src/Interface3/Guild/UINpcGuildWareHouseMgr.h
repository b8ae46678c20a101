#pragma once
// Window 202: the guild warehouse. It has no layout of its own: it shows one of twelve pages (one
// per warehouse inventory), routes input to it and keeps the count dialog for money and part
// stacks. The opener writes the warehouse keeper's key first; every request carries its id.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUIMgr;
class CUIItemCountInput;
class CUINpcGuildWareHousePage;
class CMoneyExplain;

class CUINpcGuildWareHouseMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 202;
    static constexpr int kPageCount = 12;
    static constexpr float kReach = 1000.0f;
    // The count dialog's modes: 1 puts money in, 18 takes money out or moves part of a stack.
    static constexpr int kDepositMode = 1, kWarehouseMode = 18;

    explicit CUINpcGuildWareHouseMgr(CUIMgr* manager);
    ~CUINpcGuildWareHouseMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    void ShowPage(int index);
    // Money (deposit or withdrawal), or part of the carried warehouse stack for (page, slot).
    void OpenCountDialog(bool money, bool deposit, int page = 255, int slot = 255);
    void ShowMoneyTip(int64_t amount);
    void StartDrag();
    void DragTo();

    CUINpcGuildWareHousePage* CurrentPage() const { return m_current; }
    CUINpcGuildWareHousePage* Page(int index) const;
    CUIItemCountInput* CountDialog() const { return m_countDialog.get(); }
    uint8_t moneyTipWanted = 0;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

private:
    // The count dialog's OK for the request it was opened for.
    void RunCountRequest(int64_t count);

    CUIMgr* m_manager;
    std::unique_ptr<CUIItemCountInput> m_countDialog;
    // What the count dialog moves: the carried item's key and where from and to.
    NuvorID2 m_countItem;
    int m_countFromPage = 255, m_countFromSlot = 255, m_countToPage = 255, m_countToSlot = 255;
    std::vector<std::unique_ptr<CUINpcGuildWareHousePage>> m_pages;
    CUINpcGuildWareHousePage* m_current = nullptr;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<CMoneyExplain> m_amountTip;
};
