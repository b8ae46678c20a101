#pragma once
// Window 316.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface3/Inventory/BankItemTable.h"
#include "Interface3/Inventory/BankWindowMoney.h"

class CUIMgr;

class CUIBankMgr : public CUIBase, public NpcServiceWindow, public BankWindowMoney {
public:
    static constexpr int kWindowId = 316;
    explicit CUIBankMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    bool requestPending = false;  // the bank's contents were asked for
    BankItemTable bankItems;

private:
    CUIMgr* m_manager;
};
