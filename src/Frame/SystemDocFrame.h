#pragma once
// The system frame (kind 2): the login and the server choice. It owns their sheets. A developer
// may skip both with the settings DeveloperGateServer ("host:port") and DeveloperGateService (the
// server's service type): the frame then chooses that server and asks for the gate frame at once.
#include "Frame/DocFrame.h"
#include "Frame/SheetManager.h"

#include <memory>

class CServerItem;

class SystemDocFrameClass2 : public DocFrameClass {
public:
    SystemDocFrameClass2();
    ~SystemDocFrameClass2() override;

    int GetFrameId() const override { return DOCFRAME_SYSTEM; }
    void Update(double stepSeconds) override { UpdateSheetFrame(SHEET_LOGIN, stepSeconds); }
    void Display(double stepSeconds) override { RenderSheetFrame(stepSeconds); }
    SheetManagerClass* GetSheetManager() const override { return m_pSheets.get(); }

    // Fills the server choice from a "host:port" text and a service type; false (nothing changed)
    // for an empty or malformed text.
    static bool ChooseDeveloperGateServer(const char* hostPort, double service, CServerItem& server);

private:
    std::unique_ptr<SheetManagerClass> m_pSheets;
};
