#pragma once
// Window 38.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

// A composition page that asks its own confirmation box (kind 60).
class CompositionConfirmPage {
public:
    virtual ~CompositionConfirmPage() = default;
    virtual void OnMsgBoxOk() {}
    virtual void OnMsgBoxCancel() {}
};

class CCompositionWindowMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 38;
    explicit CCompositionWindowMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The composition kind the NPC offers and its variant flag.
    void SelectComposition(int kind, int flag) {
        compositionKind = kind;
        compositionFlag = flag;
    }
    int compositionKind = 0, compositionFlag = 0;
    // The current page has work in progress: the close key passes the window over.
    bool HasWorkInProgress() const { return m_workInProgress; }
    void SetWorkInProgress(bool on) { m_workInProgress = on; }
    // The answers of the confirmation box go to the page shown now.
    void SetCurrentPage(CompositionConfirmPage* page) { m_currentPage = page; }
    bool OnMsgBoxOk() {
        if (m_currentPage) m_currentPage->OnMsgBoxOk();
        return true;
    }
    bool OnMsgBoxCancel() {
        if (m_currentPage) m_currentPage->OnMsgBoxCancel();
        return true;
    }

private:
    CUIMgr* m_manager;
    bool m_workInProgress = false;
    CompositionConfirmPage* m_currentPage = nullptr;
};
