/*
 * Loads its layout on construction and otherwise behaves as CUIBase does, keeping the window
 * manager it was given for callers.
 */
#pragma once
// Window 46, laid out by "Explain_Window_s.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CMenuExplain : public CUIBase {
public:
    static constexpr int kWindowId = 46;
    explicit CMenuExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Explain_Window_s.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
