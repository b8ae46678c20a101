#pragma once
// How the patch engine and the single-file patcher report to their owner, the launcher window.
// The window's two private messages become one call on an interface the window implements; the
// message numbers, codes and data are those the window handles.
#include <cstdint>

// wParam 0: a run stopped; lParam says why (kPatchStopReconnect, kPatchStopFailed).
constexpr uint32_t kMsgPatchStopped = 0x0400 + 1;  // WM_USER+1
// wParam: a notification code (kNotify...); lParam its data.
constexpr uint32_t kMsgPatchNotify = 0x0400 + 2;  // WM_USER+2

enum : intptr_t {
    kPatchStopReconnect = 2,  // reconnecting to the patch server failed
    kPatchStopFailed = 3,     // an item failed on every attempt, or a package could not be applied
};

// Notification codes (wParam of kMsgPatchNotify) and their lParam.
enum : uintptr_t {
    kNotifyFileRunStart = 0,      // 0
    kNotifyFileStart = 1,         // const char*: the item's label or path
    kNotifyFilePlacing = 2,       // 0 (single-file list: a file is being moved into place)
    kNotifyFilePlaced = 3,        // 0
    kNotifyFileRunDone = 4,       // 0
    kNotifyPackStep = 5,          // sent by the worker (pack compaction)
    kNotifyPackStepDone = 6,      // sent by the worker
    kNotifyManualRunStart = 7,    // 0
    kNotifyPackageDownload = 8,   // const char*: the package name
    kNotifyPackageEntry = 11,     // const char*: "rp.<version>.<position>"
    kNotifyPackageApplyStart = 12,// 0
    kNotifyPackageApplied = 13,   // 0
    kNotifyPackageDone = 14,      // const uint32_t*: the entry's to version
    kNotifyManualRunDone = 15,    // 0
};

class MCTransferOwner {
public:
    virtual ~MCTransferOwner() = default;
    // The window's handling of message (kMsgPatchStopped or kMsgPatchNotify) with wParam and
    // lParam, run synchronously on the caller's thread (the engine's transfer thread) as a sent
    // message is; the data behind lParam lives only for the call.
    virtual intptr_t SendTransferMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

// One piece of progress: the item's name, its total and done bytes, the bytes of this piece and
// the item's 1-based position in the work list (0-based position inside a package).
struct MCTransferProgress {
    const char* name;
    uint32_t total;
    uint32_t done;
    uint32_t chunk;
    int index;
};

using MCTransferProgressCallback = void (*)(const MCTransferProgress& progress, MCTransferOwner* owner);
