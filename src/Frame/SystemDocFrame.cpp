#include "Frame/SystemDocFrame.h"

#include "Sheet3/LoginSheetClass3.h"

SystemDocFrameClass2::SystemDocFrameClass2() : m_pSheets(std::make_unique<SheetManagerClass>()) {
    // No sheet is current until the first update enters the login sheet.
    m_pSheets->AddSheet(std::make_unique<LoginSheetClass3>());
}

SystemDocFrameClass2::~SystemDocFrameClass2() = default;
