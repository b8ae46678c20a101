// Feeds arbitrary bodies to the client's login and gate message handlers: the first byte picks the
// handler and whether the gate frame (with its select sheet) or the system frame (with the login
// sheet; the creation sheet for the creation answer) is current; the rest is the body, as the network core hands it over after deciphering.
#include "FuzzWorld.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzkit::ClientWorld world;
    if (size < 1) return 0;
    const auto& handlers = fuzzkit::LoginHandlers();
    const uint8_t pick = data[0];
    world.Reset((pick & 0x80) ? DOCFRAME_SYSTEM : DOCFRAME_GATE);
    const fuzzkit::LoginHandler& h = handlers[(pick & 0x7F) % handlers.size()];
    // The creation answer acts on the creation sheet: it is current when the gate frame is.
    if (h.opcode == RCM_CHAR_CREATE && !(pick & 0x80))
        if (DocFrameClass* frame = world.frames->GetCurrentFrame())
            if (SheetManagerClass* sheets = frame->GetSheetManager()) sheets->ChangeSheet(SHEET_PLAYER_CREATE, 1);
    std::vector<uint8_t> body(data + 1, data + size);
    CProtocolData packet = CProtocolData::Wrap(static_cast<int32_t>(body.size()), body.data());
    h.handler(&packet);
    // A second message of the same kind sees what the first one left behind.
    CProtocolData again = CProtocolData::Wrap(static_cast<int32_t>(body.size()), body.data());
    h.handler(&again);
    world.frames->Input(0.0);
    world.core->FlushSend();
    return 0;
}
