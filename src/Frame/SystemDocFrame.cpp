#include "Frame/SystemDocFrame.h"

#include "Frame/DocFrameManager.h"
#include "Sheet3/LoginSheetClass3.h"
#include "app/ClientLoginInfo.h"
#include "app/base/ConsoleVariables.h"

#include <cstdlib>
#include <string>

SystemDocFrameClass2::SystemDocFrameClass2() : m_pSheets(std::make_unique<SheetManagerClass>()) {
    // No sheet is current until the first update enters the login sheet.
    m_pSheets->AddSheet(std::make_unique<LoginSheetClass3>());
    if (ChooseDeveloperGateServer(GetCVarString("DeveloperGateServer"), GetCVarValue("DeveloperGateService"),
                                  ClientLoginInfo.ChosenServer))
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestFrame(DOCFRAME_GATE);
}

SystemDocFrameClass2::~SystemDocFrameClass2() = default;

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
