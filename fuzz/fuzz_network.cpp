// Feeds arbitrary server bytes through the receive path: the worker's frame cutting from the
// receive ring into the public queue (in chunks whose sizes the input picks), then the main
// thread's dispatch with deciphering and unpack handlers that read fixed and counted records.
#include "Network/Disposer.h"
#include "Network/PayloadCipher.h"
#include "Network/qvTCP.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

class FuzzClient : public qvTCPBase {
public:
    FuzzClient(const qvServerSpec* spec, int* result) : qvTCPBase(spec, 1, 16, 8192, result, false) {}
    int mf__close() override { return 0; }
};

int Unflat_Fixed36(CProtocolData* body) {
    uint8_t record[36];
    return body->ReadBytes(sizeof(record), record);
}
// A counted text: u8 count, then that many bytes, then u16 and u32 fields.
int Unflat_Counted(CProtocolData* body) {
    uint8_t count = 0;
    if (body->ReadU8(&count)) return 1;
    uint8_t text[256];
    if (body->ReadBytes(count, text)) return 1;
    uint32_t a = 0, b = 0;
    if (body->ReadU16(&a) || body->ReadU32(&b)) return 1;
    return static_cast<int>((a + b + text[0]) & 0);
}
// Reads until the body ends.
int Unflat_Drain(CProtocolData* body) {
    uint8_t byte;
    while (body->ReadU8(&byte) == 0) {
    }
    return 0;
}
// Sets the key from a 172-byte field, as the gate hello answer does.
int Unflat_Key(CProtocolData* body) {
    char field[172];
    if (body->ReadBytes(sizeof(field), field)) return 1;
    PayloadCipher::SetKeyFromText(field, sizeof(field));
    return 0;
}

struct World {
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CDisposer> core;
    World() {
        pool = std::make_unique<CProtocolDataPool>(8, 4);
        core = std::make_unique<CDisposer>(0, 4096);
        const struct {
            uint32_t opcode;
            UnflatFunc unpack;
        } kinds[] = {{0x1001, Unflat_Fixed36}, {0xE002, Unflat_Counted}, {0xC003, Unflat_Drain},
                     {0x2001, Unflat_Key},     {0x8004, Unflat_Counted}, {0x1219, Unflat_Drain},
                     {0x0501, nullptr}};
        for (const auto& k : kinds) {
            ProtocolRecord r;
            r.opcode = k.opcode;
            r.unpack = k.unpack;
            core->RegisterProtocol(r);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 1) return 0;
    PayloadCipher::ResetState();
    int frameKind = (data[0] & 1) ? kFrameGate : kFrameGame;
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
        if (r == -1 || c->mf__IOCPRecv() < 0) client.mf__closeRecv(c);
        link->DispatchFrom(&client, frameKind);
    }
    link->DispatchFrom(&client, frameKind);
    return 0;
}
