#include "Frame/LoginFrames.h"

#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Frame/SystemDocFrame.h"

void RegisterLoginFrames() {
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new SystemDocFrameClass2()); });
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, [] { return static_cast<DocFrameClass*>(new GateDocFrameClass2()); });
}

namespace {
// The client links the whole game library, so this runs before main there.
const bool g_loginFramesRegistered = (RegisterLoginFrames(), true);
}  // namespace
