#pragma once
// Window 415, without layout or controls: asks with a message box (kind 72) whether to open the item
// mall in the browser, logged in with the account's id, and opens it when the player confirms.
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CWebMallCall : public CUIBase {
public:
    static constexpr int kWindowId = 415;
    static constexpr int kBoxKind = 72;
    static constexpr int kQuestionText = 1700031;
    explicit CWebMallCall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // Each opening asks once.
    void Activate() override;
    // One box at a time: an open one is replaced.
    void ShowMallPrompt();
    // The confirmed box: the address it carries when that is a page of the mall's own https site,
    // else the mall's login page with the account's id.
    void OpenMallPage(const char* address);
    // The login page of the mall site (the "MallPage" setting, https only) for the account; empty
    // when the setting is no https address.
    static std::string MallPageAddress(const std::string& mallSite, const std::string& accountId);

private:
    CUIMgr* m_manager;
};
