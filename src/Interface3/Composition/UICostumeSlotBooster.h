#pragma once
// Window 546, laid out by "08_made_cumanage.ui".
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUICostumeSlotBooster : public CUIBase, public UIHeldItem, public UIProcessAnswer {
public:
    static constexpr int kWindowId = 546;
    static constexpr size_t kBoosterAnswerSize = 27;  // the answer to 0x231D
    static constexpr size_t kItemAnswerSize = 73;     // the answer to 0x231E
    explicit CUICostumeSlotBooster(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_made_cumanage.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0x231D: result 0 keeps the answer; another resets the window with the error. The socket
    // window follows either way.
    void TakeBoosterAnswer(const uint8_t* bytes, size_t size);
    // 0x231E: as above; a kept answer's item record (at 12) replaces the costume in the inventory
    // and the window holds the new copy.
    void TakeBoosterItemAnswer(const uint8_t* bytes, size_t size);
    void ResetBooster();

private:
    void RefreshSocketWindow();
    CUIMgr* m_manager;
};
