#pragma once
// Window 415.
#include "Interface/UIBase.h"

class CUIMgr;

class CWebMallCall : public CUIBase {
public:
    static constexpr int kWindowId = 415;
    explicit CWebMallCall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The mall page in the browser: the given address, else the login page with the account's id.
    static constexpr const char* kMallLoginPage = "https://mall.kavel.example/login.aspx?";
    void OpenMallPage(const char* address);

private:
    CUIMgr* m_manager;
};
