#include "Frame/DocFrame.h"
#include "Frame/DocFrameManager.h"
#include "Frame/SheetManager.h"
#include "Interface/UIIMEManager.h"
#include "Network/Disposer.h"

void DocFrameClass::ProcessSheetRequest() {
    SheetManagerClass* sheets = GetSheetManager();
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    if (!sheets || !frames) return;
    int sheetId = SHEET_NONE, flags = 0;
    if (frames->TakeSheetRequest(sheetId, flags)) sheets->ChangeSheet(sheetId, flags);
}

void DocFrameClass::UpdateSheetFrame(int entrySheetId, double stepSeconds) {
    SheetManagerClass* sheets = GetSheetManager();
    if (!sheets) return;
    if (!sheets->GetCurrentSheet())
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(entrySheetId, 1);
    ProcessSheetRequest();
    if (CDisposer* core = CDisposer::GetInstance()) {
        core->ProcessNetwork(GetFrameId());
        core->FlushSend();
    }
    if (SheetClass* sheet = sheets->GetCurrentSheet()) sheet->Update(stepSeconds);
}

void DocFrameClass::RenderSheetFrame(double stepSeconds) {
    SheetManagerClass* sheets = GetSheetManager();
    if (SheetClass* sheet = sheets ? sheets->GetCurrentSheet() : nullptr) sheet->Render(stepSeconds);
    CUIIMEManager::FrameStep();
}
