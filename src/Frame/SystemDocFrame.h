#pragma once
// The system frame (kind 2): the login and the server choice. It owns their sheets, runs the
// network at the "rate" limit, draws the message boxes over the sheet and hands keys and mouse to
// the current sheet. In LOCALMODE it asks for the gate frame at once. A developer may skip the
// login with the settings DeveloperGateServer ("host:port") and DeveloperGateService (the server's
// service type): the frame then chooses that server and asks for the gate frame at once.
#include "Frame/DocFrame.h"
#include "Frame/SheetManager.h"

#include <memory>

class CServerItem;

class SystemDocFrameClass2 : public DocFrameClass {
public:
    SystemDocFrameClass2();
    ~SystemDocFrameClass2() override;

    int GetFrameId() const override { return DOCFRAME_SYSTEM; }
    void Update(double stepSeconds) override;
    void Display(double stepSeconds) override { RenderSheetFrame(stepSeconds); }
    SheetManagerClass* GetSheetManager() const override { return m_pSheets.get(); }

    void OnKeyDown(uintptr_t wParam, intptr_t lParam) override;
    void OnKeyUp(uintptr_t wParam, intptr_t lParam) override;
    void OnSysKey(uintptr_t wParam, intptr_t lParam) override;
    void OnReservedKey(uintptr_t wParam, intptr_t lParam) override;
    void OnChar(uintptr_t wParam, intptr_t lParam) override;
    void OnLButtonDown(uintptr_t, intptr_t) override { RouteLButtonDown(); }
    void OnLButtonUp(uintptr_t, intptr_t) override { RouteLButtonUp(); }
    void OnLButtonDblClk(uintptr_t, intptr_t) override { RouteLButtonDblClk(); }
    void OnMouseMove(uintptr_t, intptr_t) override { RouteMouseMove(); }
    void OnMouseWheel(int steps) override { RouteMouseWheel(steps); }

    // Fills the server choice from a "host:port" text and a service type; false (nothing changed)
    // for an empty or malformed text.
    static bool ChooseDeveloperGateServer(const char* hostPort, double service, CServerItem& server);

private:
    SheetClass* Current() const { return m_pSheets->GetCurrentSheet(); }
    std::unique_ptr<SheetManagerClass> m_pSheets;
    bool m_DeveloperSkip = false;  // the developer's gate server was chosen: ask for the gate frame
};
