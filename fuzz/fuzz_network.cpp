// Feeds arbitrary server bytes through the receive path: the worker's frame cutting from the
// receive ring into the public queue (in chunks whose sizes the input picks), then the main
// thread's dispatch with deciphering into the client's own message handlers (every kind the client
// registers), in the gate frame or the game frame as the first byte says. The handlers' answers
// leave through the gate frame's real connection (to a loopback sink) and the send flush.
#include "FuzzWorld.h"
#include "Network/qvTCP.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class FuzzClient : public qvTCPBase {
public:
    FuzzClient(const qvServerSpec* spec, int* result) : qvTCPBase(spec, 1, 16, 8192, result, false) {}
    int mf__close() override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzkit::ClientWorld world;
    if (size < 1) return 0;
    int frameKind = (data[0] & 1) ? kFrameGate : kFrameGame;
    world.Reset(frameKind == kFrameGate ? DOCFRAME_GATE : DOCFRAME_SYSTEM);
    size_t chunk = 1 + (data[0] >> 1) * 97;
    data += 1;
    size -= 1;

    qvServerSpec spec;
    spec.host = "127.0.0.1";
    int result = -1;
    FuzzClient client(&spec, &result);
    if (result != 0) return 0;
    qvPseudoTCP* c = client.mf__Connection(0);
    if (c->mf__CreateTrans(15, 14) != 0) return 0;
    c->m__state = qvPseudoTCP::kStateConnected;
    CServerPacketManager* link = world.core->GetLink(0);

    size_t pos = 0;
    while (pos < size && c->m__lpRecv) {
        plat::IoSlice slices[2];
        int count = c->m__lpRecv->m__queue.FreeSlices(slices);
        if (count == 0) break;
        size_t n = size - pos < chunk ? size - pos : chunk;
        size_t copied = 0;
        for (int i = 0; i < count && copied < n; ++i) {
            size_t take = slices[i].size < n - copied ? slices[i].size : n - copied;
            std::memcpy(slices[i].data, data + pos + copied, take);
            copied += take;
        }
        pos += copied;
        int r = c->mf__UpdateAllQueues(client.mf__PublicQueue(), static_cast<uint32_t>(copied));
        if (r == -1 || (!c->m__stalled && c->mf__IOCPRecv() < 0)) client.mf__closeRecv(c);
        link->DispatchFrom(&client, frameKind);
    }
    link->DispatchFrom(&client, frameKind);
    // What the handlers answered goes out as the frame's end does it.
    world.core->FlushSend();
    return 0;
}
