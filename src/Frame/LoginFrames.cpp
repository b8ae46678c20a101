/*
 * Gives the frame manager one creator for each of the system, gate and game frames, leaving
 * creators registered earlier in place.
 */
#include "Frame/LoginFrames.h"

#include "Frame/DocFrameManager.h"
#include "Frame/GameDocFrame.h"
#include "Frame/GateDocFrame.h"
#include "Frame/SystemDocFrame.h"

void RegisterLoginFrames() {
    if (!DocFrameManagerClass2::HasFrameCreator(DOCFRAME_SYSTEM))
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new SystemDocFrameClass2()); });
    if (!DocFrameManagerClass2::HasFrameCreator(DOCFRAME_GATE))
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, [] { return static_cast<DocFrameClass*>(new GateDocFrameClass2()); });
    // The game frame is built by the loading sheet; the switch adopts it.
    if (!DocFrameManagerClass2::HasFrameCreator(DOCFRAME_GAME))
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] {
            // The global is read when the creator runs, not when it is registered, so a game frame
            // built in between is found.
            return static_cast<DocFrameClass*>(g_pGameDocFrame ? g_pGameDocFrame : new GameDocFrameClass(DOCFRAME_GAME));
        });
}
