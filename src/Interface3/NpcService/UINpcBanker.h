#pragma once
// Window 32, laid out by "Bank.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface3/Inventory/BankItemTable.h"
#include "Interface3/Inventory/BankWindowMoney.h"

class CUIMgr;

class CUINpcBanker : public CUIBase, public NpcServiceWindow, public BankWindowMoney {
public:
    static constexpr int kWindowId = 32;
    explicit CUINpcBanker(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Bank.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool requestPending = false;  // the bank's contents were asked for
    BankItemTable bankItems;

private:
    CUIMgr* m_manager;
};
