#include "Frame/GateDocFrame.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityTemplateDb.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/login_func.h"
#include "Sheet3/LoadingSheet.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "app/ClientLoginInfo.h"
#include "app/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "app/ServiceCode.h"
#include "app/base/ConsoleVariables.h"
#include "item/NuvorItemManager.h"
#include "tables/GameDataTables.h"
#include "tables/RecordTable.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

struct ErrorEntry {
    int code;
    int text;
    bool high;
};

// Error codes of the gate stage and their texts; the ranges 23..33 and -6024..-6018 follow the
// table.
constexpr ErrorEntry kErrors[] = {
    {4, 2030, false},        {9, 2030, false},        {20, 2030, false},       {5, 2044, false},
    {6, 2025, false},        {12, 2025, false},       {7, 2026, false},        {22, 2026, false},
    {8, 2029, false},        {10, 2041, false},       {11, 2043, false},       {14, 13, false},
    {16, 209, false},        {19, 2037, false},       {21, 2046, false},       {38, 207, false},
    {39, 208, false},        {40, 211, false},        {41, 212, false},        {42, 213, false},
    {45, 2950, false},       {46, 9001012, false},    {47, 9001011, false},    {-9000001, 106, false},
    {-6401, 70481, false},   {-6302, 70480, false},   {-6202, 70479, false},   {-6200, 70478, false},
    {-6100, 70477, false},   {-6025, 160, false},     {-6017, 70464, true},    {-6014, 70463, true},
    {-6010, 70462, true},    {-6009, 70461, true},    {-6008, 70460, true},    {-6007, 70469, false},
    {-6006, 70459, true},    {-6005, 70458, true},    {-6004, 70457, true},    {-6003, 70468, false},
    {-6002, 70467, false},   {-6001, 70466, false},   {-6000, 70465, false},   {-1224, 70482, false},
    {-1104, 70482, false},   {-1125, 70483, false},   {-1120, 7000088, false}, {-1118, 70445, true},
    {-1117, 1900111, false}, {-1116, 1900110, false}, {-1115, 1900070, false},
};

bool g_binFilesLoaded = false;

}  // namespace

GateDocFrameClass2::GateDocFrameClass2() : m_pSheets(std::make_unique<SheetManagerClass>()) {
    LoadBinFilesAfter();
    // No sheet is current until the first update enters the character choice.
    m_pSheets->AddSheet(std::make_unique<SelectPlayerSheetClass3>());
    m_pSheets->AddSheet(std::make_unique<PlayerCreateSheet>());
    m_pSheets->AddSheet(std::make_unique<CLoadingSheet>(SHEET_LOADING, this));
    if (GetCVarValue("LOCALMODE") == 0.0) ConnectGate();
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) clock->Reset();
}

bool GateDocFrameClass2::LoadBinFilesAfter() {
    if (g_binFilesLoaded || !g_pEntityTemplateDb || !g_pNuvor3D) return false;
    SetServiceIndex(ClientLoginInfo.ChosenServer.kind);
    // The tables with service variants are read again, now in the chosen service's files.
    if (CGameDataTables* tables = CGameDataTables::GetInstance()) {
        std::string failed;
        tables->ReloadServiceTables(std::string(g_pNuvor3D->GetRootPath()) + "\\data", &failed);
        if (!failed.empty()) {
            char subject[160];
            std::snprintf(subject, sizeof subject, "LoadBinFilesAfter Fail ( %s )", failed.c_str());
            SendBugReport(0, subject, "...");
        }
    }
    // The item manager: made once a run (here when start-up has not made it), deleted at shutdown.
    if (!NuvorItemManager::HasInstance()) new NuvorItemManager(g_pNuvor3D->GetRootPath(), ServiceCode);
    g_binFilesLoaded = true;
    return true;
}

bool GateDocFrameClass2::HasLoadedBinFiles() { return g_binFilesLoaded; }

void GateDocFrameClass2::ResetBinFilesLoaded() { g_binFilesLoaded = false; }

void GateDocFrameClass2::ConnectGate() {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return;
    core->ReplaceLink(0);
    const CServerItem& server = ClientLoginInfo.ChosenServer;
    char address[1024];
    std::snprintf(address, sizeof address, "%s:%d", server.address.c_str(), int(server.port));
    if (!core->ConnectServer(address, 1, server.port)) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            boxes->ShowCriticalError(NuvorID2(0x10000, kGateConnectFailCode));
        char body[1100];
        std::snprintf(body, sizeof body, "ip:%s, port:%d", server.address.c_str(), int(server.port));
        SendBugReport(33, "Gate connect fail", body);
    }
    core->SendProtocol(RCM_GATE_HELLO, nullptr, NuvorID2());
}

void GateDocFrameClass2::Update(double stepSeconds) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->IsBlocking()) {
        // A critical box ends the gate stage's connection.
        if (CDisposer* core = CDisposer::GetInstance()) {
            if (core->GetLink(0) && core->GetLink(0)->tcpClient) core->ReplaceLink(0);
            if (core->GetLink(1) && core->GetLink(1)->tcpClient) core->ReplaceLink(1);
        }
        ProcessSheetRequest();
        return;
    }
    UpdateSheetFrame(SHEET_SELECT_PLAYER, stepSeconds);
}

GateDocFrameClass2::~GateDocFrameClass2() = default;

int GateDocFrameClass2::ErrorText(int code, bool* high) {
    if (high) *high = false;
    if (code >= 23 && code <= 33) return code + 2024;
    if (code >= -6024 && code <= -6018) return 70470 + (-6018 - code);
    for (const ErrorEntry& e : kErrors) {
        if (e.code != code) continue;
        if (high) *high = e.high;
        return e.text;
    }
    return 0;
}

void GateDocFrameClass2::ShowError(int code) {
    ErrorBox box;
    box.code = code;
    box.textId = ErrorText(code, &box.high);
    if (box.textId == 0) return;
    if (CTextMgr* texts = CTextMgr::GetInstance()) box.text = texts->GetText(box.textId);
    m_ErrorBoxes.push_back(std::move(box));
}
