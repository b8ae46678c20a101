#pragma once
// The system frame (kind 2): the login and the server choice. It owns their sheets.
#include "Frame/DocFrame.h"
#include "Frame/SheetManager.h"

#include <memory>

class SystemDocFrameClass2 : public DocFrameClass {
public:
    SystemDocFrameClass2();
    ~SystemDocFrameClass2() override;

    int GetFrameId() const override { return DOCFRAME_SYSTEM; }
    void Update(double stepSeconds) override { UpdateSheetFrame(SHEET_LOGIN, stepSeconds); }
    void Display(double stepSeconds) override { RenderSheetFrame(stepSeconds); }
    SheetManagerClass* GetSheetManager() const override { return m_pSheets.get(); }

private:
    std::unique_ptr<SheetManagerClass> m_pSheets;
};
