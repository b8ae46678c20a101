#pragma once
// Window 491, laid out by "KillingList_merce_popup_register.ui": registers the local player as a
// mercenary at the broker, with a typed message.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIMgr;

class CUIHonorSoldierRegisterDlg : public CUIMercenaryDialog, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 491;
    static constexpr int kMessageLength = 80;
    enum Control { kTitle = 0, kRegister = 1, kClose = 2, kMessageEdit = 3 };

    explicit CUIHonorSoldierRegisterDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonUp() override;
    // Closes the dialog and sends the registration with the typed message.
    void Register();

private:
    CUIMgr* m_manager;
    MercenaryRecord m_record;
};
