#pragma once
// A document frame: one of the client's top-level states (builder, system, game, gate). The frame
// manager runs the current frame's input, update and display steps once per main-loop frame and
// forwards the window messages to it.
#include <cstdint>

class SheetManagerClass;

enum DocFrameId : int {
    DOCFRAME_NONE = 0,  // also the kind field of the builder frame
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
    virtual void OnReservedKey(uintptr_t wParam, intptr_t lParam) {}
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
    // Acts on a pending sheet request (SceneRequest code 23): with a sheet current the screen is
    // faded out first; then the frame's sheet manager changes to the requested sheet and the
    // record is reset. Nothing for frames without sheets or for other codes.
    void ProcessSheetRequest();

protected:
    // The network step limiter of the frames that show sheets: true at most "rate" * 0.0125 times a
    // second (kept within 30 and 72), counted on the frame clock.
    static bool NetworkStepDue(double stepSeconds);
    // Adds a step to the limiter's clock without asking for a network step.
    static void NetworkStepClock(double stepSeconds);
    // The steps per second a "rate" value gives.
    static double NetworkStepRate(double rate);
    // The mouse routing of the system and gate frames: the message boxes are offered the event;
    // the sheet gets it unless a critical box blocks input.
    void RouteLButtonDown();
    void RouteLButtonUp();
    void RouteLButtonDblClk();
    void RouteMouseMove();
    // The wheel reaches the sheet even while a critical box blocks the clicks.
    void RouteMouseWheel(int steps);
    // The right button: the click flag is cleared and the sheet gets it (no message box takes it).
    void RouteRButtonDown();
    void RouteRButtonUp();
    // The update step of the frames that show sheets: with no current sheet the entry sheet is
    // requested; a pending sheet request is acted on; the network core runs for the frame's kind
    // and flushes its sends; then the current sheet updates.
    void UpdateSheetFrame(int entrySheetId, double stepSeconds);
    // The display step of those frames: the current sheet renders, then the actor billboards.
    void RenderSheetFrame(double stepSeconds);
};

// The builder frame (kind 1): an empty sheet manager, sheet changes without a fade. Nothing in the
// client asks for it; its kind field stays 0.
class BuilderDocFrameClass2 : public DocFrameClass {
public:
    BuilderDocFrameClass2();
    ~BuilderDocFrameClass2() override;
    int GetFrameId() const override { return DOCFRAME_NONE; }
    void Input(double stepSeconds) override;
    void Update(double stepSeconds) override;
    void Display(double stepSeconds) override;
    SheetManagerClass* GetSheetManager() const override { return m_pSheets; }

private:
    SheetManagerClass* m_pSheets;
};
