// Sends arbitrary war list (0x1C21) and war situation (0x1C22) bodies through their handlers to the
// guild-war window (196) and its pages (on whatever layouts there are), with a guild model and a
// local player who leads a guild. Byte 0 picks the answer; the body follows. The pages get their
// layouts from the game folder that scripts/fuzz-seeds.sh lays beside the seed folders (".game").
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildWarNpcMgr.h"
#include "Network/Disposer.h"
#include "Network/GuildMessages.h"
#include "app/ContentsManager.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

struct GuildWarWorld {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CContentsManager contents;
    GuildDataManager guild;
    std::unique_ptr<CPlayer> player;

    GuildWarWorld() {
        RegisterGuildProtocols(core);
        ui.AddWindow(new CUIGuildWarNpcMgr(&ui));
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
    namespace fs = std::filesystem;
    for (int i = 1; i < *argc; ++i) {
        std::error_code ec;
        fs::path corpus = fs::path((*argv)[i]);
        if (!corpus.has_filename()) corpus = corpus.parent_path();  // "dir/"
        const fs::path game = corpus.parent_path() / ".game";
        if (fs::exists(game / "bitmaps" / "interface4" / "ui" / "guild_npc_war_1.ui", ec)) {
            plat::SetGameFolderOverride(game.string());
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuildWarWorld world;
    if (size < 1) return 0;
    g_pPlayerEntity = world.player.get();
    CProtocol* kind = world.core.FindProtocol((data[0] & 1) ? 0x1C22 : 0x1C21);
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 1), data + 1);
    if (kind && kind->unpack) kind->unpack(&body);
    g_pPlayerEntity = nullptr;
    return 0;
}
