#pragma once
// The document-frame manager: owns the current frame and switches to a requested one at the start
// of the next input step, draws every frame (begin, clear, the frame's display, present) and owns the
// network core's request locks, which it ages every update. Frames register a creator for their
// id; a request for an id without a creator leaves the current frame in place.
#include "Frame/DocFrame.h"
#include "Frame/SheetManager.h"
#include "app/base/Singleton.h"

#include <cstdint>

class NetLocker;

class DocFrameManagerClass2 : public Singleton<DocFrameManagerClass2> {
public:
    using FrameCreator = DocFrameClass* (*)();

    DocFrameManagerClass2();
    virtual ~DocFrameManagerClass2();

    static void RegisterFrameCreator(int frameId, FrameCreator creator);
    static bool HasFrameCreator(int frameId);

    void RequestFrame(int frameId) { m_RequestedFrame = frameId; }
    void RequestSystemFrame() { RequestFrame(DOCFRAME_SYSTEM); }
    int GetRequestedFrame() const { return m_RequestedFrame; }
    DocFrameClass* GetCurrentFrame() const { return m_pCurrentFrame; }
    int GetCurrentFrameId() const { return m_pCurrentFrame ? m_pCurrentFrame->GetFrameId() : DOCFRAME_NONE; }

    // Sheet requests: the current frame acts on them in its own steps; a later request replaces
    // one not yet acted on. Flags bit 0: the new sheet enters.
    void RequestSheet(int sheetId, int flags = 1) {
        m_RequestedSheet = sheetId;
        m_RequestedSheetFlags = flags;
    }
    int GetRequestedSheet() const { return m_RequestedSheet; }
    // Hands out the pending sheet request and clears it; false when none is pending.
    bool TakeSheetRequest(int& sheetId, int& flags);
    // The sheet with that id of the current frame when it is the system or gate frame; else null.
    SheetClass* FindSheet(int sheetId) const;

    void Input(double stepSeconds);
    void Update(double stepSeconds);
    // Begins the engine frame cleared to black (to the fog colour in the game frame) with the LIGHTR,
    // LIGHTG and LIGHTB ambient light, draws the current frame and presents. Nothing while the
    // device is lost.
    void Display(double stepSeconds);
    // The clear colour of the current frame (0-255 each).
    void GetClearColor(int& r, int& g, int& b) const;
    NetLocker* GetNetLocker() const { return m_pLocker; }

    void OnKeyDown(uintptr_t wParam, intptr_t lParam);
    void OnKeyUp(uintptr_t wParam, intptr_t lParam);
    void OnSysKey(uintptr_t wParam, intptr_t lParam);
    void OnChar(uintptr_t wParam, intptr_t lParam);
    void OnLButtonDown(uintptr_t wParam, intptr_t lParam);
    void OnLButtonUp(uintptr_t wParam, intptr_t lParam);
    void OnLButtonDblClk(uintptr_t wParam, intptr_t lParam);
    void OnRButtonDown(uintptr_t wParam, intptr_t lParam);
    void OnRButtonUp(uintptr_t wParam, intptr_t lParam);
    void OnRButtonDblClk(uintptr_t wParam, intptr_t lParam);
    void OnMouseMove(uintptr_t wParam, intptr_t lParam);
    void OnMouseWheel(int steps);

private:
    void SwitchToRequestedFrame();

    DocFrameClass* m_pCurrentFrame = nullptr;
    NetLocker* m_pLocker = nullptr;
    int m_RequestedFrame = DOCFRAME_NONE;
    int m_RequestedSheet = SHEET_NONE;
    int m_RequestedSheetFlags = 0;
};
