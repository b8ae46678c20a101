#include "Frame/LoginFrames.h"

#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Frame/SystemDocFrame.h"

void RegisterLoginFrames() {
    if (!DocFrameManagerClass2::HasFrameCreator(DOCFRAME_SYSTEM))
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new SystemDocFrameClass2()); });
    if (!DocFrameManagerClass2::HasFrameCreator(DOCFRAME_GATE))
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, [] { return static_cast<DocFrameClass*>(new GateDocFrameClass2()); });
}
