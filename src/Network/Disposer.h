#pragma once
// The network core: the protocol registry, sending by opcode, receiving and dispatch, the server
// links and the datagram path.
#include "Network/IpLayer.h"
#include "Network/NuvorID.h"
#include "Network/ProtocolData.h"
#include "app/base/Singleton.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

class qvTCPBase;
class qvTCPClient;

// Handler signatures: 0 success, 1 failure.
using FlatFunc = int (*)(CProtocolData* packet, const void* argumentBlock);
using UnflatFunc = int (*)(CProtocolData* body);

// Routing and cipher flags of a message kind.
enum : uint32_t {
    kProtoFlagLink0 = 0x01,
    kProtoFlagCoreHeap = 0x02,
    kProtoFlagCipherExempt = 0x08,  // as the whole value
    kProtoFlagPeer = 0x10,
    kProtoFlagLink3 = 0x20,
};

// Frame kinds passed to ProcessNetwork.
enum : int { kFrameSystem = 2, kFrameGame = 3, kFrameGate = 5 };

// The record that registers one message kind.
struct ProtocolRecord {
    uint32_t opcode = 0;
    uint8_t heaped = 1;
    uint8_t reliable = 1;
    FlatFunc pack = nullptr;
    UnflatFunc unpack = nullptr;
    uint32_t flags = kProtoFlagLink0;
    uint8_t priority = 0;
    uint8_t option = 1;
    int32_t sizeLimit = 1023;
    float timeLimit = 3600.0f;
};

class CProtocol {
public:
    explicit CProtocol(const ProtocolRecord& record);
    virtual ~CProtocol() = default;

    // Packs the body into a pooled packet; on failure the packet is back in the pool.
    int Pack(const void* argumentBlock, CProtocolData** packet, int32_t* bodyLength);
    // Packs u16 opcode + body, remembering this kind in the packet (queued paths).
    int PackWithOpcode(const void* argumentBlock, CProtocolData** packet);
    int Unpack(CProtocolData* body);

    FlatFunc pack;
    UnflatFunc unpack;
    uint32_t opcode;
    uint8_t heaped;
    uint8_t reliable;
    uint8_t option;
    uint8_t priority;
    uint32_t flags;
    float timeLimit;
    int32_t sizeLimit;
};

// Max-heap order of queued packets: reliable kinds first, then priority, then time stamp.
struct PacketHeapLess {
    bool operator()(const CProtocolData* a, const CProtocolData* b) const;
};

class CServerPacketManager {
public:
    static constexpr int32_t kBatchSize = 1024;
    static constexpr int32_t kReceiveBufferSize = 20500;

    CServerPacketManager();
    virtual ~CServerPacketManager();
    CServerPacketManager(const CServerPacketManager&) = delete;
    CServerPacketManager& operator=(const CServerPacketManager&) = delete;

    // Hook called before every direct send with the frame header.
    virtual int OnSend(const uint8_t* header, int32_t length) { return 1; }

    int SendPacket(CProtocol* kind, const void* argumentBlock, uint32_t opcode);
    // Connects to this link's address on 'port'; false when the connection failed.
    bool Connect(uint16_t port);
    void ReceivePackets(int frameKind);
    // Dispatches one frame's worth of a client's public queue in order, then flushes its send rings:
    // the messages queued when it began (what the sockets hold is taken first when nothing is
    // queued), and no more once kDispatchBudgetSeconds have gone. What arrives meanwhile, or is left
    // over, waits for the next frame, so a flood of messages cannot hold the frame from drawing,
    // taking input or closing.
    void DispatchFrom(qvTCPBase* client, int frameKind);
    static constexpr double kDispatchBudgetSeconds = 0.05;

    // Datagram path.
    int FlushQueue();
    void ResetBatch();
    void SendBatch(CUdpLayer& socket);
    // The character identity of the sequenced header; switches the link to the sequenced mode.
    void SetSequencedMode(const NuvorID2& character);

    qvTCPClient* tcpClient = nullptr;
    uint8_t serverKind = 0;
    CIpLayer address;

    uint32_t sequence = 1;
    uint32_t ack = 0;
    uint8_t reliableInBatch = 0;
    uint8_t toggle = 0;
    uint8_t ackFlag = 0;
    float flushInterval = 10.0f;
    float lastFlush = 0.0f;
    std::list<CProtocolData*> pendingAck;
    std::list<CProtocolData*> held;
    std::list<CProtocolData*> plain;
    std::vector<CProtocolData*> heap;
    int32_t mode = 0;
    int32_t reliableState = 0;
    uint32_t lastReliableSequence = 0;
    uint8_t batch[kBatchSize] = {};
    int32_t batchLength = 4;
    NuvorID2 character;

private:
    bool AppendToBatch(const CProtocolData* packet);
    void HeapPush(CProtocolData* packet);
    CProtocolData* HeapPop();
    std::vector<uint8_t> m_receiveBuffer;
};

class CDisposer : public CUdpLayer, public Singleton<CDisposer> {
public:
    static constexpr int kLinkCount = 4;
    static constexpr uint16_t kDatagramPort = 27001;
    static constexpr int kSocketBufferSize = 20000;

    CDisposer(uint16_t port, int socketBufferSize);
    ~CDisposer() override;

    // 1 when the opcode is already registered (nothing changes), else 0.
    int RegisterProtocol(const ProtocolRecord& record);
    int RegisterProtocol(uint32_t opcode, uint8_t heaped, uint8_t reliable, FlatFunc pack, UnflatFunc unpack,
                         uint32_t flags, uint8_t priority, uint8_t option, int32_t sizeLimit, float timeLimit);
    CProtocol* FindProtocol(uint32_t opcode) const;
    size_t GetProtocolCount() const { return registry.size(); }

    // 0 when the message went out or was queued, 1 when it did not.
    int SendProtocol(uint32_t opcode, const void* argumentBlock, NuvorID2 target);
    bool ConnectServer(const char* hostPortText, uint8_t serverKind, uint16_t port);
    void ProcessNetwork(int frameKind);
    void FlushSend();
    void ResetBatches();
    // Leaving the world: the datagram peers of the map session are closed and every link leaves its
    // sequenced mode. The stream link stays: the way back to the character choice goes over it.
    void CloseAll();
    void ShowProtocolError(int code, uint32_t opcode);

    // Puts a fresh link in place of link 'index' (the gate frame does this for link 0).
    CServerPacketManager* ReplaceLink(int index);
    CServerPacketManager* GetLink(int index) const {
        return index >= 0 && index < kLinkCount ? links[index] : nullptr;
    }

    // Datagram peers.
    struct Peer {
        CIpLayer endpoint;
        NuvorID2 identity;
        bool active = true;
    };
    uint32_t AddPeer(const CIpLayer& endpoint, const NuvorID2& identity);
    int SendToPeer(CProtocolData* packet, const NuvorID2& target);

    // Unknown received opcodes of this run; the reset also starts the run's one-report-a-kind memory.
    static uint32_t GetUnknownCount();
    static void ResetUnknownCount();

    CServerPacketManager* links[kLinkCount] = {};
    bool startGamePending = false;
    float startGameSentAt = 0.0f;
    std::map<uint32_t, CProtocol*> registry;
    // Kinds a later registration named other handlers for: the first stays, so the later feature's
    // handlers would never run.
    std::vector<uint32_t> shadowedKinds;
    std::vector<CProtocolData*> coreHeap;
    std::map<uint32_t, Peer> peers;
    uint8_t peerBatch[CServerPacketManager::kBatchSize] = {};
    int32_t peerBatchLength = 4;
    uint8_t broadcastBatch[CServerPacketManager::kBatchSize] = {};
    int32_t broadcastBatchLength = 4;
    bool protocolErrorShown = false;

private:
    friend class CServerPacketManager;
    int m_dispatchDepth = 0;
    bool m_flushing = false;
    std::vector<CServerPacketManager*> m_retired;
    uint32_t m_nextPeer = 0;
};

// Releases a queued packet to the pool (or frees it when the pool is gone).
void ReleasePacket(CProtocolData* packet);
// Seconds of the performance clock.
double NetClockSeconds();
