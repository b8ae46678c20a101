// Sends arbitrary bodies to every registered group-0x03 handler (fishing too) with window 331, its
// card-game manager and its three rules alive and a local player. Byte 0 picks the handler; byte 1 first
// brings the manager to a place: its low two bits pick the channel page, a Sutda lobby (channel 1)
// or a Badugi lobby (channel 4), bit 2 then seats the player at a table of that lobby. The body
// follows.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Network/CardGameMessages.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class QuietCardReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct CardWorld {
    QuietCardReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CContentsManager contents;
    CChatWindows chat;
    CUIBaccaratData baccarat;
    std::unique_ptr<CUIMgr> ui;
    std::unique_ptr<CPlayer> player;
    CUICardGame* window = nullptr;
    std::vector<uint32_t> opcodes;

    CardWorld() {
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        // The card games with their one-to-one and room chats and the high-stakes lobbies, and fishing.
        for (int n : {153, 178, 186, 56}) contents.RegisterContent(n, 1, TAG_9_9_9_9, -1);
        // The baccarat hall (window 240 and its model) takes the hall's answers.
        contents.RegisterContent(30, 1, TAG_9_9_9_9, -1);
        RegisterAllProtocols(core);
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack && (opcode >> 8) == 0x03) opcodes.push_back(opcode);
        opcodes.push_back(RCM_CARD_ONE_TO_ONE_CHAT);
        ui = std::make_unique<CUIMgr>(false);
        ui->AddWindow(window = new CUICardGame(ui.get()));
        ui->AddWindow(new CUIBaccaratMgr(ui.get()));
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        g_pPlayerEntity = player.get();
    }

    void Answer(uint32_t opcode, const std::vector<uint8_t>& body) {
        CProtocolData packet = CProtocolData::Wrap(int32_t(body.size()), body.data());
        if (const CProtocol* kind = core.FindProtocol(opcode); kind && kind->unpack) kind->unpack(&packet);
    }

    // The open answer, then a channel and a room by the place byte.
    void Place(uint8_t place) {
        CCardGameManager* cards = window->GetCardGameManager();
        cards->ClearBusy();
        Answer(RCM_CARD_OPEN, {0, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0});
        if (cards->GetChannelType() != 0) Answer(RCM_CARD_CHANNEL_LEAVE, {0});
        const int channel = (place & 3) == 1 ? 1 : (place & 3) == 2 ? 4 : 0;
        if (channel == 0) return;
        cards->RequestEnterChannel(channel);
        Answer(RCM_CARD_CHANNEL, {0});
        if (!(place & 4)) return;
        std::vector<uint8_t> room(268, 0);
        const uint32_t id = player->GetId();
        // Seat 0 is the player (key {id, 9}, in the game), seat 2 another player.
        for (int i = 0; i < 4; ++i) room[52 + 1 + i] = room[52 + 9 + i] = uint8_t(id >> (8 * i));
        room[52 + 5] = room[52 + 13] = 9;
        room[52 + 17] = 100;
        for (int i = 0; i < 4; ++i) room[52 + 26 + i] = uint8_t(id >> (8 * i));
        room[52 + 26 + 4] = 9;
        room[52 + 26 + 8] = 2;
        room[52 + 26 + 76] = 42;
        room[52 + 26 + 76 + 8] = 2;
        Answer(RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, room);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CardWorld world;
    if (size < 2 || world.opcodes.empty()) return 0;
    world.Place(data[1]);
    const uint32_t opcode = world.opcodes[data[0] % world.opcodes.size()];
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 2), data + 2);
    if (const CProtocol* kind = world.core.FindProtocol(opcode); kind && kind->unpack) kind->unpack(&body);
    world.window->Update(1.5f);
    if (CUIBase* hall = world.ui->FindWindowById(CUIBaccaratMgr::kWindowId)) hall->Update(1.5f);
    return 0;
}
