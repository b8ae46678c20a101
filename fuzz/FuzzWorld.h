#pragma once
// What the fuzz targets and their seed generator share: the client's network core with its real
// message handlers, the login frames and sheets those handlers address, and the fixtures the
// targets start from (so that the seeds are made by the same writers the targets read).
#include "FuzzQuiet.h"

#include "Frame/DocFrameManager.h"
#include "Frame/LoginFrames.h"
#include "Frame/SheetManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/SharedPackers.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/PayloadCipher.h"
#include "Network/ProtocolRegistration.h"
#include "Network/login_func.h"
#include "Network/qvTCP.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "PathFind/KavelNaviMeshMgr.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "app/base/TamArchiveWriter.h"
#include "platform/FileSystem.h"
#include "tables/TableSchemas.h"

#include <cstdio>
#include <cstdlib>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fuzzkit {

// A server on 127.0.0.1 that takes every connection and reads and drops all it is sent, so that the
// gate frame connects as it does in the game and what the handlers answer leaves through the real
// send path (the frames are not looked at: the targets fuzz what the client receives).
class LoopbackSink {
public:
    LoopbackSink() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), len) != 0 || ::listen(m_listen, 64) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
            return;
        m_port = ntohs(sa.sin_port);
        std::thread([this] { Drain(); }).detach();  // lives as long as the process
    }
    uint16_t Port() const { return m_port; }

private:
    void Drain() {
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
        uint8_t buffer[65536];
        for (;;) {
            if (::poll(fds.data(), fds.size(), -1) <= 0) continue;
            for (size_t i = fds.size(); i-- > 1;) {
                if (!fds[i].revents) continue;
                if (::recv(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) == 0 || (fds[i].revents & (POLLHUP | POLLERR))) {
                    ::close(fds[i].fd);
                    fds.erase(fds.begin() + long(i));
                }
            }
            if (fds[0].revents & POLLIN) {
                const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) fds.push_back({c, POLLIN, 0});
            }
        }
    }
    int m_listen = -1;
    uint16_t m_port = 0;
};

// The network core with every message kind the client registers, the frame manager in the gate
// frame with its select sheet (connected to a loopback sink, as to the chosen server), and the
// login record as a logged-in account leaves it.
struct ClientWorld {
    QuietReports reports;
    LoopbackSink server;
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<CDisposer> core;
    std::unique_ptr<DocFrameManagerClass2> frames;
    // The chat answers need the sink and a local player.
    std::unique_ptr<CChatWindows> chat;
    CPlayer player;

    ClientWorld() {
        chat = std::make_unique<CChatWindows>();
        player.SetCharacterId(500);
        player.name = "wanderer";
        SetBugReportSink(&reports);
        CContentsManager::GetInstance()->SetServiceTag("KV_0.0.0.0");
        pool = std::make_unique<CProtocolDataPool>(300, 50);
        boxes = std::make_unique<CUIMsgBoxMgr>();
        core = std::make_unique<CDisposer>(0, 20000);
        RegisterAllProtocols(*core);
        RegisterLoginFrames();
        frames = std::make_unique<DocFrameManagerClass2>();
        Reset(DOCFRAME_GATE);
        // The sanitizer's leak check at exit runs after every exit handler registered before it: the
        // network core's workers are joined first, so none is caught between its start and its stop.
        Current() = this;
        std::atexit([] {
            if (Current()) Current()->StopNetworkWorkers();
        });
    }
    ~ClientWorld() {
        StopNetworkWorkers();
        if (Current() == this) Current() = nullptr;
    }
    static ClientWorld*& Current() {
        static ClientWorld* world = nullptr;
        return world;
    }
    // Every link's worker joined (the connections stay: the process is ending).
    void StopNetworkWorkers() {
        if (!core) return;
        for (CServerPacketManager* link : core->links)
            if (link && link->tcpClient) link->tcpClient->mf__StopWorker();
    }
    // Puts the frame manager back into a frame of that kind with its entry sheet, and the login
    // record into its logged-in state.
    void Reset(int frameKind) {
        // The boxes of the last input go (the select sheet's wait box is opened again at every
        // entry, and nothing here answers it): a list that only grows would send every input
        // through a full leak scan.
        boxes->CloseAllBoxes();
        ClientLoginInfo.ChosenServer.address = "127.0.0.1";
        ClientLoginInfo.ChosenServer.port = server.Port();
        frames->RequestFrame(frameKind);
        frames->Input(0.0);
        frames->RequestSheet(frameKind == DOCFRAME_GATE ? SHEET_SELECT_PLAYER : SHEET_LOGIN);
        if (DocFrameClass* frame = frames->GetCurrentFrame()) frame->ProcessSheetRequest();
        CClientLoginInfo& v = ClientLoginInfo;
        v = CClientLoginInfo{};
        v.AccountNo = 0x01020304;
        v.LoginKey = std::string(36, 'k');
        v.LoginId = "wanderer";
        v.NationCode = "JP";
        v.ChosenServer.address = "127.0.0.1";
        v.ChosenServer.port = server.Port();
        PayloadCipher::ResetState();
        // In the game frame the game has started and the local player exists.
        g_pPlayerEntity = frameKind == DOCFRAME_GATE ? nullptr : &player;
        SetGameStarted(frameKind != DOCFRAME_GATE);
        DeleteAllLinkInfos();
    }
};

// The login and gate handlers, in a fixed order: the login target's first byte picks one.
struct LoginHandler {
    uint16_t opcode;
    UnflatFunc handler;
};
inline const std::vector<LoginHandler>& LoginHandlers() {
    static const std::vector<LoginHandler> handlers = {
        {RCM_ACCOUNT_HELLO, Unflat_AccountHello},
        {RCM_SYSTEM_ERROR, Unflat_SystemError},
        {RCM_GATE_HELLO, Unflat_GateHello},
        {RCM_GATE_HELLO_RETRY, Unflat_GateHelloRetry},
        {RCM_GATE_LOGIN, Unflat_GateLogin},
        {RCM_GATE_ALLCHARACTER, Unflat_GateAllCharacter},
        {RCM_GATE_ADAPTER_ADDRESS, Unflat_GateAdapterAddress},
        {RCM_GATE_LAST_CHARACTER, Unflat_GateLastCharacter},
        {RCM_GATE_MSG_E005, Unflat_GateMsgE005},
        {RCM_GATE_MSG_E006, Unflat_GateMsgE006},
        {RCM_GATE_RENAME_CHARACTER, Unflat_GateRenameCharacter},
        {RCM_GATE_MSG_E008, Unflat_GateMsgE008},
        {RCM_CHAR_CREATE, Unflat_CharCreate},
        {RCM_CHAR_DELETE, Unflat_CharDelete},
        {RCM_CHAR_SET_STATE1, Unflat_CharSetState1},
        {RCM_CHAR_CHECK_STATE1, Unflat_CharCheckState1},
        {RCM_CHAR_SET_STATE2, Unflat_CharSetState2},
        {RCM_CHAR_CHECK_STATE2, Unflat_CharCheckState2},
        {RCM_ACCOUNT_LOGIN, Unflat_AccountLogin},
        {RCM_ACCOUNT_AUTH, Unflat_AccountAuth},
        {RCM_ACCOUNT_SERVER_LIST, Unflat_AccountServerList},
        {RCM_ACCOUNT_SERVER_LIST2, Unflat_AccountServerList2},
        {RCM_ACCOUNT_MSG_C008, Unflat_AccountMsgC008},
        {RCM_ACCOUNT_WAIT_START, Unflat_AccountWaitStart},
        {RCM_ACCOUNT_ENTER_GATE, Unflat_AccountEnterGate},
        {RCM_ACCOUNT_WAIT_UPDATE, Unflat_AccountWaitUpdate},
        {RCM_ACCOUNT_MSG_C00D, Unflat_AccountMsgC00D},
    };
    return handlers;
}

// The body sizes the seeds give each handler: the fixed records of the login messages and the
// character list's whole block.
inline std::vector<size_t> SeedBodySizes() { return {0, 4, 5, 8, 12, 40, 71, 91, 127, 172, 340, kCharacterListSize}; }

// The archive the packed-file target starts from.
inline void TamFixture(std::vector<uint8_t>& pak, std::vector<uint8_t>& tel, std::string& config) {
    TamArchiveWriter writer(0x1234);
    writer.AddFile("a.bin", std::string(100, 'a'));
    writer.AddFile("sub\\b.bin", std::string(10, 'b'));
    writer.AddDeletedFile("gone.bin", std::vector<uint8_t>(7, 'g'));
    writer.Build(pak, tel);
    config = TamConfigLine("k\\", "k.pak", "") + "\n";
}

// A small navigation mesh built by Recast: its ".navi" file (written by the stream to path) and its
// first "NAVT" tile.
inline void NaviFixture(const std::string& path, std::vector<uint8_t>& navi, std::vector<uint8_t>& tile) {
    KavelRecast::KavelNaviMeshMgr manager;
    manager.m_tileSize = 16;
    manager.m_cellSize = 0.5f;
    manager.m_cellHeight = 0.25f;
    manager.m_regionMinSize = 2;
    manager.m_regionMergeSize = 4;
    std::vector<float> verts;
    std::vector<int32_t> tris;
    std::vector<float> normals;
    for (int q = 0; q < 2; ++q) {
        const float x0 = q * 8.0f, x1 = x0 + 8.0f;
        const int32_t base = int32_t(verts.size() / 3);
        verts.insert(verts.end(), {x0, 0, 0, x0, 0, 8, x1, 0, 8, x1, 0, 0});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        normals.insert(normals.end(), {0, 1, 0, 0, 1, 0});
    }
    float bmin[3], bmax[3];
    manager.CreateTiledMesh(verts.data(), int32_t(verts.size() / 3), tris.data(), normals.data(),
                            int32_t(tris.size() / 3), 0, 0, bmin, bmax);
    manager.BuildAllTiles();
    KavelRecast::KavelNaviMeshStream stream;
    stream.Save(path.c_str(), &manager);
    plat::ReadWholeFile(path, navi);
    std::remove(path.c_str());  // only its bytes are kept
    tile.clear();
    const plat::nav::TiledNavMesh* mesh = manager.GetNavMesh();
    for (int slot = 0; mesh && slot < mesh->MaxTiles() && tile.empty(); ++slot) {
        int x, z;
        if (const std::vector<uint8_t>* bytes = mesh->SlotTile(slot, x, z)) tile = *bytes;
    }
}

// The tables target's first byte picks one reader: a layout's binary records (0 .. n-1), a layout's
// text form (n .. 2n-1), then the readers below, in this order (modulo their count).
enum TableReader : int {
    kTableReservedArgs,   // the Args grammar of reserved definitions
    kTableTextFiles,      // "Text.bin" and "UIText.bin" through the text manager
    kTableReservedFile,   // "ReservedDef.bin" through the reserved definitions
    kTableRegionRecords,  // "Region.bin" and "Room.bin" through the region table and manager
    kTableRegionGrids,    // the region grid files after valid headers
    kTableRegionRaw,      // the region grid files as given
    kTablePlayer,         // "Player.bin" with its animation sub-records
    kTableLoadPaths,      // the table file opened by path, whole and record by record
    kTableRuleTables,     // the same bytes as every game-rule table, through their lookup tables
    kTablePortals,        // "portals.ptl" through the portal manager
    kTableEntityTemplates,  // every entity table through the template database, then an NPC placement file
    kTableSoundTables,    // "SkillSound.bin", "FarDistanceAmbiSound.bin" and "monsternpctalkvoice.bin" by their readers
    kTableReaderCount
};
inline size_t TableSelectorCount() { return 2 * AllTableLayouts().size() + kTableReaderCount; }
inline uint8_t TableSelector(size_t reader) { return static_cast<uint8_t>(reader % TableSelectorCount()); }
inline uint8_t TableReaderSelector(TableReader reader) { return TableSelector(2 * AllTableLayouts().size() + reader); }

// A region grid file's header: its magic and 32-bit words.
inline std::string GridHeader(const char* magic, std::initializer_list<int32_t> words) {
    std::string h(magic, 4);
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) h += char(uint8_t(uint32_t(w) >> (8 * i)));
    return h;
}
inline std::string RegionGridHeader() { return GridHeader("RDF ", {0, 512, 512}); }
inline std::string SoundGridHeader() { return GridHeader("NRD ", {2, 512, 512, 8, 8}); }

}  // namespace fuzzkit
