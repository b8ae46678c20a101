/*
 * Owns a frame's sheets and switches between them by id.
 */
#include "Frame/SheetManager.h"

SheetClass* SheetManagerClass::AddSheet(std::unique_ptr<SheetClass> sheet) {
    if (!sheet) return nullptr;
    m_Sheets.push_back(std::move(sheet));
    return m_Sheets.back().get();
}

SheetClass* SheetManagerClass::FindSheet(int id) const {
    for (const auto& sheet : m_Sheets)
        if (sheet->GetId() == id) return sheet.get();
    return nullptr;
}

void SheetManagerClass::ChangeSheet(int id, int flags) {
    // Leave runs before the pointer moves, so the old sheet is still the current one during it.
    if (m_pCurrent) m_pCurrent->Leave();
    m_pCurrent = FindSheet(id);
    if (m_pCurrent && (flags & 1)) m_pCurrent->Enter();
}
