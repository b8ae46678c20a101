// Sends arbitrary war list (0x1C21) and war situation (0x1C22) bodies through their handlers to the
// guild-war window (196) and its pages (on whatever layouts there are), with a guild model and a
// local player who leads a guild. Byte 0 picks the answer (bit 0), the page then shown (bits 1-3) and
// how its dialogs are answered (bit 4); the body follows. Every control of the shown page is then
// clicked as a person would, the dialogs this opens are answered, and the window is updated and
// drawn. The pages get their layouts from the game folder that scripts/fuzz-seeds.sh lays beside the
// seed folders (".game").
#include "EntityObject/PlayerEntity.h"
#include "FuzzGameFolder.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildWarNpcMgr.h"
#include "Interface3/Guild/UIGuildWarNpcPages.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/GuildMessages.h"
#include "app/state/ContentsManager.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

struct GuildWarWorld {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CContentsManager contents;
    InputDeviceClass input;
    CMouseHandler mouse;
    GuildDataManager guild;
    CUIGuildWarNpcMgr* war = nullptr;
    std::unique_ptr<CPlayer> player;

    GuildWarWorld() {
        RegisterGuildProtocols(core);
        war = new CUIGuildWarNpcMgr(&ui);
        ui.AddWindow(war);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        player->SetGuildId(7);
        guild.guildId = 7;
        guild.SetGuildName("Oaks");
        guild.GetOrCreateGuild(7)->allyGuildId = 8;
    }
};

}  // namespace

// The game folder beside a corpus folder given on the command line, when it has the war pages' layouts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string game = fuzzkit::SeedGameFolder(*argc, *argv, "bitmaps/interface4/ui/guild_npc_war_1.ui");
    if (!game.empty()) plat::SetGameFolderOverride(game);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuildWarWorld world;
    if (size < 1) return 0;
    g_pPlayerEntity = world.player.get();
    CProtocol* kind = world.core.FindProtocol((data[0] & 1) ? 0x1C22 : 0x1C21);
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 1), data + 1);
    if (kind && kind->unpack) kind->unpack(&body);
    CUIGuildWarNpcMgr& war = *world.war;
    static const int kPages[] = {CUIGuildWarNpc_GuildsInfoPage::kWindowId, CUIGuildWarNpc_RejectPage::kWindowId,
                                 CUIGuildWarNpc_ApplicationPage::kWindowId, CUIGuildWarNpc_SituationPage::kWindowId,
                                 CUIGuildWarNpc_AllianceSituationPage::kWindowId};
    war.Activate();
    war.ShowPage(kPages[(data[0] >> 1 & 7) % 5]);
    CUIBase* page = war.CurrentPage();
    for (uint32_t control = 0; page && control < page->GetControlCount(); ++control) {
        if (CUIControlBase* c = page->GetControl(int(control))) {
            world.input.m_PrevMouseX = world.input.m_MouseX;
            world.input.m_PrevMouseY = world.input.m_MouseY;
            world.input.m_MouseX = c->GetX() + 2;
            world.input.m_MouseY = c->GetY() + 2;
        }
        war.OnMouseMove();
        war.OnLButtonDown();
        war.OnLButtonUp();
        for (CUIChildDlg* dialog : {war.AllianceDialog(), war.ChallengeDialog(), war.EndAllianceDialog(), war.WarEndDialog()})
            if (dialog) dialog->result = (data[0] & 0x10) ? 1 : 2;
        war.Update(0.01f);
        page = war.CurrentPage();
    }
    // As the window manager moves the window and asks what the cursor is over.
    war.SetRect(int(data[0]) * 4 - 512, int(data[0]) * 3 - 256, 0, 0);
    war.HitTest();
    war.OnMouseWheel(-1);
    war.Show();
    war.Deactivate();
    g_pPlayerEntity = nullptr;
    return 0;
}
