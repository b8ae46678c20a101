#pragma once
// A document frame: one of the client's top-level states (builder, system, game, gate). The frame
// manager runs the current frame's input, update and display steps once per main-loop frame and
// forwards the window messages to it.
#include <cstdint>

class SheetManagerClass;

enum DocFrameId : int {
    DOCFRAME_NONE = 0,
    DOCFRAME_BUILDER = 1,
    DOCFRAME_SYSTEM = 2,
    DOCFRAME_GAME = 3,
    DOCFRAME_GATE = 5,
};

class DocFrameClass {
public:
    virtual ~DocFrameClass() = default;
    virtual int GetFrameId() const = 0;

    virtual void Input(double stepSeconds) {}
    virtual void Update(double stepSeconds) {}
    virtual void Display(double stepSeconds) {}

    virtual void OnKeyDown(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnKeyUp(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnSysKey(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnChar(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnLButtonDown(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnLButtonUp(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnLButtonDblClk(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnRButtonDown(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnRButtonUp(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnRButtonDblClk(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnMouseMove(uintptr_t wParam, intptr_t lParam) {}
    virtual void OnMouseWheel(int steps) {}

    // The frame's sheets, for the frames that show sheets (system and gate); null otherwise.
    virtual SheetManagerClass* GetSheetManager() const { return nullptr; }
    // Acts on a pending sheet request of the frame manager: the frame's sheet manager changes to
    // the requested sheet. Nothing for frames without sheets.
    void ProcessSheetRequest();

protected:
    // The update step of the frames that show sheets: with no current sheet the entry sheet is
    // requested; a pending sheet request is acted on; the network core runs for the frame's kind
    // and flushes its sends; then the current sheet updates.
    void UpdateSheetFrame(int entrySheetId, double stepSeconds);
    // The display step of those frames: the current sheet renders, then the actor billboards.
    void RenderSheetFrame(double stepSeconds);
};
