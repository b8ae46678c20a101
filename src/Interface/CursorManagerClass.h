#pragma once
// The mouse cursor: drawn by the game or shown as the system's hardware cursor.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "app/base/Singleton.h"

class CursorManagerClass : public Singleton<CursorManagerClass> {
public:
    explicit CursorManagerClass(bool hardwareCursor = true) : m_bHardwareCursor(hardwareCursor) {}
    virtual ~CursorManagerClass() = default;

    bool UsesHardwareCursor() const { return m_bHardwareCursor; }
    void SetHardwareCursor(bool on) { m_bHardwareCursor = on; }
    // Shows the system cursor over the main window.
    void ShowHardwareCursor();
    // Gives back what the cursors hold before deletion (device reset, shutdown).
    void Release() {}
    // The cursor's shape by kind (1 the plain arrow, 19 an item carried).
    int GetCursorKind() const { return m_cursorKind; }
    // Back to the plain arrow (kind 1) also drops a picture cursor.
    void SetCursorKind(int kind);
    // A carried icon's picture as the cursor (32-bit pictures; others keep the arrow).
    void SetCursorTexture(const ResHandle& image);
    const ResHandle& GetCursorTexture() const { return m_cursorTexture; }

private:
    bool m_bHardwareCursor;
    int m_cursorKind = 1;
    ResHandle m_cursorTexture;
};
