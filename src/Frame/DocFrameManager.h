#pragma once
// The document-frame manager: owns the current frame and acts on the frame requests of SceneRequest
// at the start of the next input step, draws every frame (begin, clear, the frame's display,
// present) and owns the network core's request locks, which it ages every update. Frames register a
// creator for their kind; a switch to a kind without a creator, or whose frame cannot be made,
// keeps the current frame.
#include "Frame/DocFrame.h"
#include "Frame/SceneRequest.h"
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

    // Posts a frame switch (code 2) to SceneRequest.
    void RequestFrame(int frameId) { SceneRequest.PostFrame(frameId); }
    // Code 1 with the system frame, posted once before the main loop; the record is not reset first.
    void RequestSystemFrame() {
        SceneRequest.code = SceneRequestRecord::kStartFrame;
        SceneRequest.value = DOCFRAME_SYSTEM;
    }
    // The frame kind of a pending switch, DOCFRAME_NONE when none is pending.
    static int GetRequestedFrame();
    DocFrameClass* GetCurrentFrame() const { return m_pCurrentFrame; }
    int GetCurrentFrameId() const { return m_pCurrentFrame ? m_pCurrentFrame->GetFrameId() : DOCFRAME_NONE; }
    // The kind the last switch asked for (2 before the first switch).
    int GetKind() const { return m_Kind; }

    // Sheet requests (code 23): the current frame acts on them in its own steps; a later request
    // replaces one not yet acted on. Flags bit 0: the new sheet enters.
    void RequestSheet(int sheetId, int flags = 1) { SceneRequest.PostSheet(sheetId, flags); }
    static int GetRequestedSheet() { return SceneRequest.IsSheetChange() ? SceneRequest.sheetId : SHEET_NONE; }
    // Hands out the pending sheet request and resets the record; false when none is pending.
    bool TakeSheetRequest(int& sheetId, int& flags);
    // Acts on SceneRequest by its code: 1 and 2 switch the frame (code 1 keeps a request the new
    // frame posted in LOCALMODE); 5, 8, 10, 12 and 14 to 22 are dropped; the others stay pending.
    void ProcessRequest();
    // Replaces the current frame by one of the requested kind, after fading the old one out.
    void SwitchFrame();
    // Starts the screen fade and draws Display(0.0) until the screen is dark (the device lost, or
    // no fade running, ends it at once).
    void FadeOut();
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
    // With the frame-rate trace on, the frame being left: its display steps and the processor time
    // from its construction to cpuNow (process seconds, before the next frame is built).
    void TraceFrameCost(double cpuNow) const;

    int m_Kind = DOCFRAME_SYSTEM;
    NetLocker* m_pLocker = nullptr;
    DocFrameClass* m_pCurrentFrame = nullptr;
    int m_displays = 0;            // display steps of the current frame
    double m_frameCpuStart = 0.0;  // process processor seconds when it began to be built
};
