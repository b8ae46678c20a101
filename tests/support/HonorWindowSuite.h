#pragma once
// The fixture of the honor window suites (the honor hub and its pages, the mercenary windows): the
// game's own layouts and a fixed font, the chat as the sink of result lines, the local player with
// a PvP system, the network core connected to the game-server double with the honor, party, PvP,
// entity-state, window-feed and world-state handlers, and the windows a suite makes on one window
// manager. Answers go in through the registered handlers; requests are read back from the double.
//
//   class MercenaryWindows : public kit::HonorWindowSuite {
//       MercenaryWindows() : HonorWindowSuite(MercenaryTexts) {}
//       void SetUp() override { SetUpDesk(); list = Make<CUIHonorSoldierListDlg>(); }
//   };
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/EntityStateMessages.h"
#include "Network/HonorRewardMessages.h"
#include "Network/PartyMessages.h"
#include "Network/ProtocolData.h"
#include "Network/PvPActionMessages.h"
#include "Network/WindowFeedMessages.h"
#include "Network/WorldStateMessages.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class HonorWindowSuite : public ::testing::Test {
protected:
    // texts: the suite's own text table, made before the windows and gone after them.
    explicit HonorWindowSuite(std::unique_ptr<CTextMgr> (*makeTexts)()) : texts(makeTexts()) {}

    // Layouts, font, chat sink, handlers, the player (id 500, "Me") and the connection; fails the
    // test where one does not stand.
    void SetUpDesk() {
        ASSERT_TRUE(WriteWindowLayouts(root));
        FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &FixedFontFactory::Make);
        if (!CChatWindows::GetInstance()) sink = std::make_unique<CChatWindows>();
        RegisterPartyProtocols(core);  // the marker request of Sent()
        RegisterPvPActionProtocols(core);
        RegisterEntityStateProtocols(core);
        RegisterWindowFeedProtocols(core);
        RegisterWorldStateProtocols(core);
        RegisterHonorRewardProtocols(core);
        player.SetCharacterId(500);
        player.name = "Me";
        player.status = std::make_unique<CharacterStatusRecord>();
        player.CreatePvPSystem();
        g_pPlayerEntity = &player;
        ASSERT_TRUE(ConnectToDouble(core, server));
    }
    void TearDown() override {
        for (CUIBase* w : added) ui.RemoveWindow(w);
        g_pPlayerEntity = nullptr;
        // The window manager's timed-event watcher runs the process's server clock on.
        g_ServerTime.Clear();
    }
    template <typename W>
    W* Make() {
        auto* w = new W(&ui);
        owned.emplace_back(w);
        ui.AddWindow(w);
        added.push_back(w);
        return w;
    }
    // A reserved key's arguments, as the reserved definitions file gives them.
    void Reserve(const char* key, const char* args) {
        if (!reserved) reserved = std::make_unique<CReservedDef>((root.Path() + "/data").c_str());
        ASSERT_GT(reserved->ParseArgs(args, CReservedDef::GetKeyIndex(key)), 0) << key;
    }
    // The message through its registered handler.
    void Answer(uint32_t opcode, const std::vector<uint8_t>& body) {
        CProtocol* kind = core.FindProtocol(opcode);
        ASSERT_TRUE(kind && kind->unpack) << std::hex << opcode;
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        kind->unpack(&data);
    }
    // What the client sent since the last call (a marker request closes the batch).
    std::vector<GameServerDouble::Frame> Sent() { return TakeSentUntilMarker(core, server, 0x1713); }
    // The chat lines posted since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const auto& history = CChatWindows::GetInstance()->History();
        for (size_t i = seen; i < history.size(); ++i) out.push_back(history[i].text);
        seen = history.size();
        return out;
    }
    void Press(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr) << control;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
    }
    void Click(CUIBase& window, int control) {
        Press(window, control);
        window.OnLButtonUp();
    }
    std::string TextOf(CUIBase& window, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
        return box ? box->GetText() : "<none>";
    }

    TempDataRoot root;
    TextInputRig rig;
    std::unique_ptr<CTextMgr> texts;
    std::unique_ptr<FontClass> fonts;
    CursorState cursor;
    TextQueue queue;
    std::unique_ptr<CChatWindows> sink;
    std::unique_ptr<CReservedDef> reserved;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    GameServerDouble server;
    CUIMgr ui{false};
    CPlayer player;
    std::vector<std::unique_ptr<CUIBase>> owned;
    std::vector<CUIBase*> added;
    size_t seen = 0;
};

}  // namespace kit
