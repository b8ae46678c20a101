#pragma once
// The one request record of frames and sheets. Whoever wants a change resets it and stores a code;
// the frame manager acts on frame switches between steps and the frames act on sheet changes. A
// later request overwrites one that has not been acted on.
#include <cstdint>

struct SceneRequestRecord {
    enum Code : int32_t {
        kNone = 0,
        kStartFrame = 1,   // value: the frame kind; posted once before the main loop
        kSwitchFrame = 2,  // value: the frame kind
        kChangeSheet = 23, // sheetId: the sheet; value bit 0: the new sheet enters
    };

    int32_t code = kNone;
    int32_t sheetId = 0;
    int32_t value = 0;

    void Reset() { code = sheetId = value = 0; }
    void Post(int32_t newCode, int32_t newSheetId, int32_t newValue) {
        Reset();
        code = newCode;
        sheetId = newSheetId;
        value = newValue;
    }
    void PostFrame(int32_t frameKind) { Post(kSwitchFrame, 0, frameKind); }
    void PostSheet(int32_t sheet, int32_t flags = 1) { Post(kChangeSheet, sheet, flags); }
    bool IsSheetChange() const { return code == kChangeSheet; }
};

extern SceneRequestRecord SceneRequest;
