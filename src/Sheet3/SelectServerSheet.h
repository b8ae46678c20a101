#pragma once
// Sheet 8 of the system frame: the server choice. Content switch 94 decides, at every call, which
// of its two windows is in use.
#include "Frame/SheetManager.h"
#include "Network/LoginScreens.h"

#include <memory>

class CUISelectServerBase;
class CUISelectServer;
class CUISelectServer2;

class SelectServerSheetClass2 : public SheetClass, public ServerChoice {
public:
    explicit SelectServerSheetClass2(int sheetId = SHEET_SELECT_SERVER);
    ~SelectServerSheetClass2() override;

    CUISelectServerBase* Window() const;
    // The list goes to the window in use.
    void ShowServers(std::vector<CServerItem> servers, int records) override;
    CUISelectServer* GetFirstWindow() const { return m_first.get(); }
    CUISelectServer2* GetSecondWindow() const { return m_second.get(); }

    void Enter() override;
    uint16_t Update(double stepSeconds) override;
    void Render(double stepSeconds) override;
    bool OnKeyDown(uintptr_t wParam, intptr_t lParam) override;
    bool OnKeyUp(uintptr_t wParam, intptr_t lParam) override;
    bool OnSysKey(uintptr_t wParam, intptr_t lParam) override;
    bool OnReservedKey(uintptr_t wParam, intptr_t lParam) override;
    bool OnChar(uintptr_t wParam, intptr_t lParam) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;

private:
    std::unique_ptr<CUISelectServer> m_first;
    std::unique_ptr<CUISelectServer2> m_second;
};
