#include "Frame/SystemDocFrame.h"

#include "Frame/DocFrameManager.h"
#include "Network/NetGameFunction.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/SelectServerSheet.h"
#include "app/state/ContentsManager.h"
#include "app/state/ClientLoginInfo.h"
#include "app/base/ConsoleVariables.h"

#include <string>

SystemDocFrameClass2::SystemDocFrameClass2() : m_pSheets(std::make_unique<SheetManagerClass>()) {
    // No sheet is current until the first update enters the login sheet.
    m_pSheets->AddSheet(std::make_unique<LoginSheetClass3>());
    m_pSheets->AddSheet(std::make_unique<SelectServerSheetClass2>());
    if (GetCVarValue("LOCALMODE") != 0.0) {
        // Offline: straight to the gate frame with a fixed character and service.
        SceneRequest.PostFrame(DOCFRAME_GATE);
        ChosenCharacterId = 27;
        if (CContentsManager* contents = CContentsManager::GetInstance()) contents->SetServiceTag("KV_8.0.0.0");
        return;
    }
    if (ChooseDeveloperGateServer(GetCVarString("DeveloperGateServer"), GetCVarValue("DeveloperGateService"),
                                  ClientLoginInfo.ChosenServer)) {
        m_DeveloperSkip = true;
        // No web login names the service: the developer names the one the gate serves (as the web
        // login's answer would), else it is the developer service, as in the offline mode, so that
        // service's content switches apply.
        const char* tag = GetCVarString("DeveloperServiceTag");
        if (CContentsManager* contents = CContentsManager::GetInstance())
            contents->SetServiceTag(tag && *tag ? tag : "KV_8.0.0.0");
        if (CContentsManager* contents = CContentsManager::GetInstance())
            contents->SwitchDeveloperContents(GetCVarString("DeveloperContentSwitches"));
    }
}

void SystemDocFrameClass2::Update(double stepSeconds) {
    // Posted here: the start request that built this frame is reset after its constructor.
    if (m_DeveloperSkip) {
        m_DeveloperSkip = false;
        SceneRequest.PostFrame(DOCFRAME_GATE);
        return;
    }
    UpdateSheetFrame(SHEET_LOGIN, stepSeconds);
}

SystemDocFrameClass2::~SystemDocFrameClass2() = default;

void SystemDocFrameClass2::OnKeyDown(uintptr_t wParam, intptr_t lParam) {
    if (SheetClass* sheet = Current()) sheet->OnKeyDown(wParam, lParam);
}
void SystemDocFrameClass2::OnKeyUp(uintptr_t wParam, intptr_t lParam) {
    if (SheetClass* sheet = Current()) sheet->OnKeyUp(wParam, lParam);
}
void SystemDocFrameClass2::OnSysKey(uintptr_t wParam, intptr_t lParam) {
    if (SheetClass* sheet = Current()) sheet->OnSysKey(wParam, lParam);
}
void SystemDocFrameClass2::OnReservedKey(uintptr_t wParam, intptr_t lParam) {
    if (SheetClass* sheet = Current()) sheet->OnReservedKey(wParam, lParam);
}
void SystemDocFrameClass2::OnChar(uintptr_t wParam, intptr_t lParam) {
    if (SheetClass* sheet = Current()) sheet->OnChar(wParam, lParam);
}

bool SystemDocFrameClass2::ChooseDeveloperGateServer(const char* hostPort, double service, CServerItem& server) {
    if (!hostPort || !*hostPort) return false;
    const std::string text = hostPort;
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon > 255 || colon + 1 >= text.size()) return false;
    const std::string portText = text.substr(colon + 1);
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
    const long port = std::strtol(portText.c_str(), nullptr, 10);
    if (port < 1 || port > 65535) return false;
    server.address = text.substr(0, colon);
    server.port = uint16_t(port);
    server.kind = service >= 0.0 && service < 1e6 ? int32_t(service) : 0;
    server.name = server.address;
    return true;
}
