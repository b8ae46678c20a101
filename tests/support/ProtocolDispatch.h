#pragma once
// Handing a message body to the client's unpackers as the network core does on a received frame:
// through the core's registration of the opcode, or straight to one unpacker.
#include "Network/Disposer.h"
#include "Network/ProtocolData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <string>
#include <vector>

namespace kit {

// Runs the unpacker over the body and returns its result.
inline int CallUnflat(UnflatFunc unflat, const uint8_t* bytes, size_t size) {
    CProtocolData packet = CProtocolData::Wrap(int32_t(size), bytes);
    return unflat(&packet);
}
inline int CallUnflat(UnflatFunc unflat, const std::vector<uint8_t>& body) {
    return CallUnflat(unflat, body.data(), body.size());
}
inline int CallUnflat(UnflatFunc unflat, const std::string& body) {
    return CallUnflat(unflat, reinterpret_cast<const uint8_t*>(body.data()), body.size());
}

// Runs the unpacker the core registered for the opcode; a missing one fails the test and gives -1.
inline int DispatchBody(const CDisposer& core, uint32_t opcode, const std::vector<uint8_t>& body) {
    const CProtocol* kind = core.FindProtocol(opcode);
    EXPECT_TRUE(kind && kind->unpack) << std::hex << opcode;
    if (!kind || !kind->unpack) return -1;
    return CallUnflat(kind->unpack, body);
}

}  // namespace kit
