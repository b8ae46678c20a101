/*
 * Sends and receives messages by opcode, through a registry that pairs an opcode with a pack and
 * an unpack handler. SendProtocol looks the kind up and routes it by its flags: to a server link,
 * where reliable kinds go straight out over TCP and others are queued, or to the core heap and the
 * peers as datagrams. FlushSend collects queued packets into batches of less than 1024 bytes.
 * ProcessNetwork works the other way, taking TCP messages from links 3 and 0 and handing known
 * kinds to their unpack handlers. Packets are use-counted and given up through ReleasePacket.
 */
#include "Network/Disposer.h"

#include "Network/MessageBody.h"
#include "Network/PayloadCipher.h"
#include "Network/TransportCallbacks.h"
#include "Network/TransportOpcodes.h"
#include "Network/qvTCP.h"
#include "app/base/BugReport.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Shared by all links; DispatchFrom sends no more reports once it reaches 20.
uint32_t g_unknownCount = 0;

// Lowest byte first, whatever the machine's own order: 0xFFFFFFFE is written as FE FF FF FF.
void WriteLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
net::TransportCallbacks g_callbacks;

// An unset callback counts as switched off, so callers need no check of their own.
bool ContentEnabled(int number) { return g_callbacks.contentEnabled && g_callbacks.contentEnabled(number); }
// The character has entered the game.
bool LocalPlayerExists() { return g_callbacks.inGame && g_callbacks.inGame(); }
void ShowCritical(uint32_t code) {
    if (g_callbacks.showCriticalError) g_callbacks.showCriticalError(code);
}
// Every message sent or dispatched goes to the test harness at once, while it is enabled.
void ReportToHarness(bool flat, uint32_t opcode) {
    if (g_callbacks.messageSeen) g_callbacks.messageSeen(flat, opcode);
}
}  // namespace

void net::SetTransportCallbacks(const TransportCallbacks& callbacks) { g_callbacks = callbacks; }
const net::TransportCallbacks& net::GetTransportCallbacks() { return g_callbacks; }

double NetClockSeconds() {
    return static_cast<double>(plat::PerfCounter()) / static_cast<double>(plat::PerfFrequency());
}

void ReleasePacket(CProtocolData* packet) {
    if (!packet) return;
    // While the pool exists it takes the packet back. The count is lowered here only when the pool
    // is gone, and the last holder then deletes the packet.
    if (CProtocolDataPool* pool = CProtocolDataPool::GetInstance()) {
        pool->Release(packet);
    } else if (--packet->useCount < 1) {
        delete packet;
    }
}

// ---- message kinds ------------------------------------------------------------------------------

CProtocol::CProtocol(const ProtocolRecord& r)
    : pack(r.pack),
      unpack(r.unpack),
      opcode(r.opcode),
      heaped(r.heaped),
      reliable(r.reliable),
      option(r.option),
      priority(r.priority),
      flags(r.flags),
      timeLimit(r.timeLimit),
      sizeLimit(r.sizeLimit + 1) {}

// The body is packed without its opcode, since SendPacket puts that into the frame header. On
// success the caller has to release the packet; on failure *packet stays null.
int CProtocol::Pack(const void* argumentBlock, CProtocolData** packet, int32_t* bodyLength) {
    *packet = nullptr;
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    if (!pack || !pool) return 1;
    CProtocolData* p = pool->Get();
    if (pack(p, argumentBlock) != 0) {
        pool->Release(p);
        return 1;
    }
    *packet = p;
    *bodyLength = p->length;
    return 0;
}

int CProtocol::PackWithOpcode(const void* argumentBlock, CProtocolData** packet) {
    *packet = nullptr;
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    if (!pack || !pool) return 1;
    CProtocolData* p = pool->Get();
    // PacketHeapLess and FlushQueue read the reliable mark and the priority through this pointer,
    // so a queued packet needs it.
    p->protocol = this;
    // A batched message has no frame header, so the opcode leads its bytes and counts in its
    // length.
    p->WriteU16(opcode);
    if (pack(p, argumentBlock) != 0) {
        pool->Release(p);
        return 1;
    }
    *packet = p;
    return 0;
}

// A kind without an unpack handler gives the same 1 as a handler that failed.
int CProtocol::Unpack(CProtocolData* body) { return unpack ? unpack(body) : 1; }

// The heap functions keep the greatest element on top, so the greater side leaves first: a
// reliable kind of priority 0 goes before an unreliable one of priority 200, and between equals
// the larger time stamp wins. A packet without a kind ranks as unreliable with priority 0.
bool PacketHeapLess::operator()(const CProtocolData* a, const CProtocolData* b) const {
    uint8_t ra = a->protocol ? a->protocol->reliable : 0, rb = b->protocol ? b->protocol->reliable : 0;
    if (ra != rb) return ra < rb;
    uint8_t pa = a->protocol ? a->protocol->priority : 0, pb = b->protocol ? b->protocol->priority : 0;
    if (pa != pb) return pa < pb;
    return a->timeStamp < b->timeStamp;
}

// ---- server link --------------------------------------------------------------------------------

CServerPacketManager::CServerPacketManager() : m_receiveBuffer(kReceiveBufferSize) {}

CServerPacketManager::~CServerPacketManager() {
    delete tcpClient;  // stops its worker
    tcpClient = nullptr;
    // A packet moves between these containers but sits in one at a time, so none is released
    // twice.
    for (auto* list : {&pendingAck, &held, &plain})
        for (CProtocolData* p : *list) ReleasePacket(p);
    for (CProtocolData* p : heap) ReleasePacket(p);
}

bool CServerPacketManager::Connect(uint16_t port) {
    // The old client goes first, so a failed attempt leaves the link without one: SendPacket then
    // returns 1 and ReceivePackets does nothing.
    delete tcpClient;
    tcpClient = nullptr;
    qvServerSpec spec;
    spec.host = address.AddressText();
    spec.port = port;
    spec.connections = 1;
    spec.recvLog2 = 15;
    spec.sendLog2 = 14;
    // Starts as a failure; the link takes the client only if this has become 0.
    int result = -1;
    auto* client = new qvTCPClient(&spec, 1, 20, 8192, &result, false);
    if (result != 0) {
        delete client;
        return false;
    }
    tcpClient = client;
    return true;
}

// Reliable kinds are framed and sent within this call. Other kinds are only queued, so their 0
// means queued, not sent. Without a TCP client both are refused.
int CServerPacketManager::SendPacket(CProtocol* kind, const void* argumentBlock, uint32_t opcode) {
    if (!tcpClient) return 1;
    if (kind->reliable != 1) {
        CProtocolData* packet = nullptr;
        if (kind->PackWithOpcode(argumentBlock, &packet) != 0) return 1;
        if (kind->heaped == 1) {
            HeapPush(packet);
        } else {
            plain.push_back(packet);
        }
        // This count stands for the queue that now holds the packet.
        ++packet->useCount;
        ReportToHarness(true, opcode);
        return 0;
    }
    CProtocolData* packet = nullptr;
    int32_t bodyLength = 0;
    if (kind->Pack(argumentBlock, &packet, &bodyLength) != 0) return 1;
    // The exemption compares the whole flags value, not one bit: a kind that combines it with
    // other flags is not exempt.
    bool cipher = PayloadCipher::SendsEnciphered(opcode) && kind->flags != PayloadCipher::kCipherExemptFlags;
    Rc4Stream saved;
    if (cipher) {
        // Enciphering advances the key stream, so the state from before it is kept in case the
        // send fails.
        saved = PayloadCipher::SaveState();
        PayloadCipher::Apply(packet->data, static_cast<size_t>(bodyLength));
    }
    // Both numbers are little endian: opcode 0x230A with a 4-byte body gives 0A 23 04 00. The hook
    // gets these four bytes with the length of the whole frame, here 8.
    uint8_t header[4] = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8),
                         static_cast<uint8_t>(bodyLength), static_cast<uint8_t>(bodyLength >> 8)};
    OnSend(header, bodyLength + 4);
    qvMessage message;
    message.opcode = static_cast<uint16_t>(opcode & 0xFFFF);
    message.length = static_cast<uint16_t>(bodyLength);
    message.body = packet->data;
    qvPseudoTCP* connection = tcpClient->mf__Connection(0);
    // A missing connection is treated like a send that returned 0: the cipher state goes back and
    // the code is 5001.
    int r = connection ? connection->mf__Send(message) : 0;
    ReleasePacket(packet);
    if (r == 2 || r == 3 || r == 4) {
        ReportToHarness(true, opcode);
        return 0;
    }
    // The frame never left: take its stretch of the key stream back so the peer stays in step.
    if (cipher) PayloadCipher::RestoreState(saved);
    // On a link with server kind 0 no box is shown, and the caller learns of the failure only from
    // the 1.
    if (serverKind) ShowCritical(r == 0 ? 5001u : r == 1 ? 5002u : r == -1 ? 5003u : 5004u);
    return 1;
}

void CServerPacketManager::ReceivePackets(int frameKind) {
    if (tcpClient) DispatchFrom(tcpClient, frameKind);
}

void CServerPacketManager::DispatchFrom(qvTCPBase* client, int frameKind) {
    CDisposer* core = CDisposer::GetInstance();
    uint8_t* buffer = m_receiveBuffer.data();
    // While the depth is above 0, ReplaceLink parks a replaced link instead of deleting it, as a
    // handler may replace the very link whose loop runs here. The loop is left by break, so the
    // decrement behind it is reached.
    if (core) ++core->m_dispatchDepth;
    const double began = NetClockSeconds();
    // Bytes still to take of what was queued behind the first message (each record has an 8-byte head).
    uint32_t allowance = 0;
    for (int taken = 0;; ++taken) {
        if (taken > 0 && allowance == 0) break;
        // One costly message (a set file written and laid out) can take milliseconds: the clock is read for each.
        if (taken > 0 && NetClockSeconds() - began > kDispatchBudgetSeconds) break;
        qvMessage record;
        record.body = buffer;
        // Set anew for each message: going in it is the room in the buffer, coming out the length
        // of the body.
        record.length = static_cast<uint16_t>(kReceiveBufferSize);
        if (client->mf__GetMessage(&record) < 0) break;
        const uint32_t size = 8u + record.length;
        // Measured once, after the first message is taken, so later arrivals do not prolong the
        // loop. With bodies of 12 and 100 bytes waiting it is 20 + 108 = 128, then falls to 108
        // and to 0. The min keeps the unsigned value from wrapping.
        if (taken == 0) allowance = client->mf__QueuedBytes();
        else allowance -= std::min(allowance, size);
        // The opcode alone is not enough: without the local mark in its connection number the
        // message is looked up like others. A marked one reaches no handler, whatever its body.
        if (record.opcode == kQvCloseNoticeOpcode && (record.connection & kQvLocalNotice)) {
            if (record.length >= 4 && ReadLE32(buffer) == kQvCloseNoticeBody) {
                if (qvPseudoTCP* c = client->mf__Connection(record.connection & ~kQvLocalNotice))
                    client->mf__closeSend(c);
                uint32_t code = serverKind ? 5101u : 10001u;
                // The box is left out only when content 162 is on and a protocol error is already
                // marked as shown.
                if (!(ContentEnabled(162) && core && core->protocolErrorShown)) ShowCritical(code);
            }
            continue;
        }
        CProtocol* kind = core ? core->FindProtocol(record.opcode) : nullptr;
        if (!kind) {
            // Counted even when nothing is reported, so unknown messages that come before the
            // character is in the game use up part of the 19 possible reports.
            uint32_t count = ++g_unknownCount;
            // One report for each unknown kind: a server repeating one cannot fill the reports.
            if (LocalPlayerExists() && count < 20 && FirstProtocolReport(record.opcode)) {
                char body[96];
                std::snprintf(body, sizeof(body), "Invalid Protocol %d / count(%d)", record.opcode, count);
                SendBugReport(0, "Invalid Protocol Check!", body);
            }
            continue;
        }
        // Done before the gate check below: a message skipped there has still used its stretch of
        // the key stream, and passing over it would garble the ones that follow.
        if (PayloadCipher::ReceivesEnciphered(record.opcode) && kind->flags != PayloadCipher::kCipherExemptFlags)
            PayloadCipher::Apply(buffer, record.length);
        CProtocolData body = CProtocolData::Wrap(record.length, buffer);
        // In the gate frame a message passes only if its opcode has one of the bits of 0x3300:
        // 0x2308 passes, 0x0405 is taken from the queue and dropped.
        if (frameKind == kFrameGate && (record.opcode & 0x3300) == 0) continue;
        if (kind->Unpack(&body) != 1) ReportToHarness(false, record.opcode);
        // A handler may have replaced this link; its old client is then retired with it.
        if (core && std::find(std::begin(core->links), std::end(core->links), this) == std::end(core->links)) break;
    }
    if (core) --core->m_dispatchDepth;
    double start = NetClockSeconds();
    client->mf__flushAll();
    if (NetClockSeconds() - start > 5.0) SendBugReport(0, "tcpflushlong", "w");
}

void CServerPacketManager::SetSequencedMode(const NuvorID2& id) {
    character = id;
    mode = 1;
}

void CServerPacketManager::ResetBatch() {
    // Leaves room for the header SendBatch writes: four 32-bit values in sequenced mode, otherwise
    // a single marker. It depends on the mode, so a change of mode needs a reset before packets
    // are appended.
    batchLength = mode == 1 ? 16 : 4;
    reliableInBatch = 0;
}

bool CServerPacketManager::AppendToBatch(const CProtocolData* packet) {
    // The total has to stay under 1024: behind a 16-byte header a packet of 1007 bytes fits and
    // one of 1008 is refused. A refusal writes nothing, and the caller still holds the packet.
    if (batchLength + packet->length >= kBatchSize) return false;
    std::memcpy(batch + batchLength, packet->data, static_cast<size_t>(packet->length));
    batchLength += packet->length;
    return true;
}

void CServerPacketManager::HeapPush(CProtocolData* packet) {
    heap.push_back(packet);
    std::push_heap(heap.begin(), heap.end(), PacketHeapLess());
}

CProtocolData* CServerPacketManager::HeapPop() {
    if (heap.empty()) return nullptr;
    std::pop_heap(heap.begin(), heap.end(), PacketHeapLess());
    CProtocolData* top = heap.back();
    heap.pop_back();
    return top;
}

// In mode 0 only the plain list is looked at, and only when flushInterval seconds have passed. In
// sequenced mode the heap fills the batch, and reliableState rules the reliable packets: 0 lets
// new ones in, 1 holds them back, another value puts the pending ones in again first.
int CServerPacketManager::FlushQueue() {
    int result = 0;
    if (mode == 0) {
        float now = static_cast<float>(NetClockSeconds());
        if (now - lastFlush >= flushInterval && !plain.empty()) {
            lastFlush = now;
            for (CProtocolData* p : plain)
                if (!AppendToBatch(p)) return 1;
        }
        return 0;
    }
    auto isReliable = [](const CProtocolData* p) { return p->protocol && p->protocol->reliable == 1; };
    auto popIntoBatch = [&]() {
        while (CProtocolData* p = HeapPop()) {
            if (!AppendToBatch(p)) {
                // The first packet that does not fit ends the filling, even if a smaller one
                // behind it would fit.
                HeapPush(p);
                break;
            }
            if (isReliable(p)) {
                reliableInBatch = 1;
                // Kept instead of released, since a later flush may have to put it into a batch
                // again.
                pendingAck.push_back(p);
            } else {
                ReleasePacket(p);
            }
        }
    };
    if (reliableState == 0) {
        popIntoBatch();
    } else if (reliableState == 1) {
        while (CProtocolData* p = HeapPop()) {
            if (isReliable(p)) {
                // SendBatch sets state 1 when a batch with reliable packets goes out; further
                // reliable ones wait while unreliable ones still go.
                held.push_back(p);
                continue;
            }
            if (!AppendToBatch(p)) {
                HeapPush(p);
                break;
            }
            ReleasePacket(p);
        }
    } else {
        // Pending packets go in ahead of new ones, while the batch holds nothing but its header
        // room. They stay in their list and keep their count.
        for (CProtocolData* p : pendingAck) AppendToBatch(p);
        reliableInBatch = 1;
        popIntoBatch();
    }
    // What is still in the heap found no room. Unreliable packets are dropped here instead of
    // going out late; reliable ones are set aside.
    while (CProtocolData* p = HeapPop()) {
        if (isReliable(p)) {
            held.push_back(p);
        } else {
            ReleasePacket(p);
        }
    }
    // Pushed back only once the heap is drained, or the loops above would pop the same packets
    // without end.
    for (CProtocolData* p : held) HeapPush(p);
    held.clear();
    return result;
}

void CServerPacketManager::SendBatch(CUdpLayer& socket) {
    if (mode == 1) {
        // Nothing but header room: no datagram goes out and no sequence number is used up.
        if (batchLength <= 16) return;
        uint32_t seq = sequence;
        if (reliableInBatch) {
            // The top bit marks a batch with reliable packets: sequence 5 is written as
            // 0x80000005, while lastReliableSequence keeps the plain 5.
            seq |= 0x80000000u;
            // In state 2 the pending packets are being repeated, so the toggle stays as it was,
            // though the batch gets a new sequence number.
            if (reliableState != 2) toggle ^= 1;
            reliableState = 1;
            lastReliableSequence = sequence;
        }
        ++sequence;
        WriteLE32(batch, character.type);
        WriteLE32(batch + 4, character.id);
        WriteLE32(batch + 8, seq);
        WriteLE32(batch + 12, ack | (ackFlag ? 0x80000000u : 0));
    } else {
        if (batchLength <= 4) return;
        // Marks a batch without identity or sequence; peer and broadcast batches carry 0xFFFFFFFE
        // in this place.
        WriteLE32(batch, 0xFFFFFFFFu);
    }
    socket.SendTo(batch, batchLength, address);
}

// ---- core ---------------------------------------------------------------------------------------

CDisposer::CDisposer(uint16_t port, int socketBufferSize) {
    Open(port, socketBufferSize);  // the TCP link does not depend on the datagram socket
    // The links exist from the start but have no TCP client until Connect succeeds, so sends over
    // them return 1 until then.
    for (auto& link : links) link = new CServerPacketManager();
}

CDisposer::~CDisposer() {
    for (CProtocolData* p : coreHeap) ReleasePacket(p);
    coreHeap.clear();
    peers.clear();
    // The registry owns its kinds, which RegisterProtocol creates.
    for (auto& entry : registry) delete entry.second;
    registry.clear();
    for (auto& link : links) {
        delete link;
        link = nullptr;
    }
    for (CServerPacketManager* link : m_retired) delete link;
    Close();
}

uint32_t CDisposer::GetUnknownCount() { return g_unknownCount; }
void CDisposer::ResetUnknownCount() {
    g_unknownCount = 0;
    ResetProtocolReports();
}

int CDisposer::RegisterProtocol(const ProtocolRecord& record) {
    auto it = registry.find(record.opcode);
    if (it != registry.end() && it->second) {
        // Noted only when a handler differs; a repeat that changes just the flags or the priority
        // is refused without a trace here.
        if (it->second->pack != record.pack || it->second->unpack != record.unpack) shadowedKinds.push_back(record.opcode);
        return 1;
    }
    registry[record.opcode] = new CProtocol(record);
    return 0;
}

int CDisposer::RegisterProtocol(uint32_t opcode, uint8_t heaped, uint8_t reliable, FlatFunc pack, UnflatFunc unpack,
                                uint32_t flags, uint8_t priority, uint8_t option, int32_t sizeLimit, float timeLimit) {
    ProtocolRecord record;
    record.opcode = opcode;
    record.heaped = heaped;
    record.reliable = reliable;
    record.pack = pack;
    record.unpack = unpack;
    record.flags = flags;
    record.priority = priority;
    record.option = option;
    record.sizeLimit = sizeLimit;
    record.timeLimit = timeLimit;
    return RegisterProtocol(record);
}

CProtocol* CDisposer::FindProtocol(uint32_t opcode) const {
    auto it = registry.find(opcode);
    return it == registry.end() ? nullptr : it->second;
}

int CDisposer::SendProtocol(uint32_t opcode, const void* argumentBlock, NuvorID2 target) {
    CProtocol* kind = FindProtocol(opcode);
    if (!kind) return 1;
    // Link flags win over the datagram flags, and link 3 over link 0: flags 0x21 go to link 3, and
    // flags 0x03 go to link 0 without touching the core heap.
    if (kind->flags & (kProtoFlagLink3 | kProtoFlagLink0)) {
        CServerPacketManager* link = (kind->flags & kProtoFlagLink3) ? links[3] : links[0];
        if (!link) return 1;
        return link->SendPacket(kind, argumentBlock, opcode);
    }
    CProtocolData* packet = nullptr;
    if (kind->PackWithOpcode(argumentBlock, &packet) != 0) return 1;
    int result = 0;
    ++packet->useCount;  // held by this call until the end
    if (kind->flags & kProtoFlagCoreHeap) {
        // The heap needs a count of its own, because this call gives up its hold before FlushSend
        // gets to the packet.
        ++packet->useCount;
        coreHeap.push_back(packet);
        std::push_heap(coreHeap.begin(), coreHeap.end(), PacketHeapLess());
    }
    if (kind->flags & kProtoFlagPeer) result = SendToPeer(packet, target);
    ReleasePacket(packet);
    return result;
}

bool CDisposer::ConnectServer(const char* hostPortText, uint8_t serverKind, uint16_t port) {
    CServerPacketManager* link = links[0];
    if (!link) link = ReplaceLink(0);
    link->address.SetAddress(hostPortText);
    link->serverKind = serverKind;
    // Server kind 0 only stores the address and the kind, so true does not mean there that a
    // connection exists.
    if (serverKind) return link->Connect(port);
    return true;
}

CServerPacketManager* CDisposer::ReplaceLink(int index) {
    if (index < 0 || index >= kLinkCount) return nullptr;
    CServerPacketManager* old = links[index];
    // The new link starts blank: address, server kind, queues and sequence numbers are not carried
    // over.
    links[index] = new CServerPacketManager();
    if (old) {
        // A link cannot be destroyed while one of its messages is being dispatched.
        if (m_dispatchDepth > 0) {
            m_retired.push_back(old);
        } else {
            delete old;
        }
    }
    return links[index];
}

void CDisposer::ProcessNetwork(int frameKind) {
    if (links[3]) links[3]->ReceivePackets(frameKind);
    if (links[0]) links[0]->ReceivePackets(frameKind);
    // At depth 0 no dispatch loop is running on a retired link. A call made from inside a handler
    // finds the depth above 0 and leaves the list alone.
    if (m_dispatchDepth == 0 && !m_retired.empty()) {
        for (CServerPacketManager* link : m_retired) delete link;
        m_retired.clear();
    }
}

void CDisposer::ResetBatches() {
    for (CServerPacketManager* link : links)
        if (link) link->ResetBatch();
    broadcastBatchLength = 4;
}

void CDisposer::CloseAll() {
    // The peers stay in the map; SendToPeer and the broadcast pass over inactive ones.
    for (auto& entry : peers) entry.second.active = false;
    for (CServerPacketManager* link : links) {
        if (!link) continue;
        // Set before ResetBatch, which picks the header room by the mode.
        link->mode = 0;
        link->character = NuvorID2();
        link->ResetBatch();
    }
    broadcastBatchLength = 4;
}

void CDisposer::FlushSend() {
    // A box raised by a failed send below waits with the link served (the idle hook flushes): that
    // flush must not run the heap and the batches this one is in the middle of.
    if (m_flushing) return;
    // The destructor clears the flag on each way out of the function.
    struct Flushing {
        bool& on;
        explicit Flushing(bool& flag) : on(flag) { on = true; }
        ~Flushing() { on = false; }
    } flushing(m_flushing);
    ResetBatches();
    static const int kOrder[] = {3, 2, 0, 1};
    for (int i : kOrder)
        if (links[i]) links[i]->FlushQueue();
    while (!coreHeap.empty()) {
        std::pop_heap(coreHeap.begin(), coreHeap.end(), PacketHeapLess());
        CProtocolData* p = coreHeap.back();
        coreHeap.pop_back();
        if (p->protocol && (p->protocol->flags & kProtoFlagCoreHeap)) {
            // A packet that does not fit goes back and waits for the next flush, unlike the
            // unreliable packets of a link, which are dropped.
            if (broadcastBatchLength + p->length >= CServerPacketManager::kBatchSize) {
                coreHeap.push_back(p);
                std::push_heap(coreHeap.begin(), coreHeap.end(), PacketHeapLess());
                break;
            }
            std::memcpy(broadcastBatch + broadcastBatchLength, p->data, static_cast<size_t>(p->length));
            broadcastBatchLength += p->length;
        }
        ReleasePacket(p);
    }
    for (int i : kOrder)
        if (links[i]) links[i]->SendBatch(*this);
    // One datagram is built and sent to each active peer. With no active peer its packets are gone
    // all the same, as they were released above.
    if (broadcastBatchLength > 4) {
        WriteLE32(broadcastBatch, 0xFFFFFFFEu);
        for (auto& entry : peers)
            if (entry.second.active) SendTo(broadcastBatch, broadcastBatchLength, entry.second.endpoint);
    }
}

uint32_t CDisposer::AddPeer(const CIpLayer& endpoint, const NuvorID2& identity) {
    Peer peer;
    peer.endpoint.address = endpoint.address;
    peer.endpoint.port = endpoint.port;
    peer.identity = identity;
    // Keys count up from 0, and the caller gets the key of the new entry.
    peers[m_nextPeer] = peer;
    return m_nextPeer++;
}

int CDisposer::SendToPeer(CProtocolData* packet, const NuvorID2& target) {
    peerBatchLength = 4;
    // The 4-byte marker needs room too: a packet of 1019 bytes fits, one of 1020 is refused.
    if (packet->length + 4 >= CServerPacketManager::kBatchSize) return 1;
    ++packet->useCount;
    std::memcpy(peerBatch + peerBatchLength, packet->data, static_cast<size_t>(packet->length));
    peerBatchLength += packet->length;
    ReleasePacket(packet);
    WriteLE32(peerBatch, 0xFFFFFFFEu);
    for (auto& entry : peers) {
        // Only the first active peer with this identity gets the packet; if there is none, the
        // result is 1.
        if (entry.second.identity == target && entry.second.active) {
            SendTo(peerBatch, peerBatchLength, entry.second.endpoint);
            return 0;
        }
    }
    return 1;
}

void CDisposer::ShowProtocolError(int code, uint32_t opcode) {
    // These defaults stand unless an opcode below replaces one or both: the magic box case changes
    // only the second, the first PIN case only the first.
    int first = 20005, second = 1700025;
    if ((opcode >= transport::kPinFirstOpcode && opcode <= transport::kPinLastLockedOpcode) ||
        opcode == transport::kPinLastOpcode) {
        first = 70413;
    } else if (opcode == transport::kPinGuildMasterOpcode) {
        first = 70414;
        second = 70415;
    } else if (opcode == transport::kPinNoGuildOpcode) {
        first = 70416;
        second = 70415;
    } else if (opcode == transport::kMagicBoxClosedOpcode) {
        second = 2000001;
    }
    char suffix[48];
    // Opcode 0x2309 with code 1 gives "[8969 - 1]".
    std::snprintf(suffix, sizeof(suffix), "[%d - %d]", static_cast<int>(opcode), code);
    if (g_callbacks.showProtocolError) g_callbacks.showProtocolError(first, second, suffix);
}
