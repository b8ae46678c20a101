#pragma once
// Window 362, laid out by "08_Made_5.ui".
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUISlotBooster : public CUIBase, public UIRequestState, public UIProcessAnswer {
public:
    static constexpr int kWindowId = 362;
    static constexpr size_t kAnswerSize = 27;  // the answer to 0x2310 and 0x2320
    explicit CUISlotBooster(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_5.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Result 0 keeps the answer; another result resets the window and shows the error.
    void TakeBoosterAnswer(const uint8_t* bytes, size_t size);
    void ResetBooster();

private:
    CUIMgr* m_manager;
};
