// Feeds arbitrary bytes to the hunting assistant as the player's settings file: a load either
// refuses the file and keeps the defaults, or gives a record that passes the validity rules with
// the player's own id and the manner and boss switches off.
#include "EntityObject/PlayerEntity.h"
#include "FuzzScratch.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string& scratch = fuzzkit::Scratch("huntsettings");
    static bool once = [] {
        plat::SetGameFolderOverride(scratch + "/game");
        plat::SetUserDirsOverride(scratch + "/user", scratch + "/config");
        plat::MakeDirectories(scratch + "/user");
        return true;
    }();
    (void)once;
    CPlayer player;
    player.SetCharacterId(500);
    player.name = "Fuzz";
    g_pPlayerEntity = &player;
    {
        CAutoBattleGuideMgr guide(nullptr);
        const std::string file = CAutoBattleGuideMgr::SettingsFilePath();
        if (file.empty() || !plat::ReplaceFileContents(file, std::string(reinterpret_cast<const char*>(data), size), 0600))
            __builtin_trap();
        const bool loaded = guide.LoadSettings();
        const AutoBattleSettings& s = guide.Settings();
        // A short file loads too, its missing fields at their defaults.
        if (loaded && (guide.HasInvalidSettings() || s.CharacterId != 500 || s.MannerMode || s.BossAvoid))
            __builtin_trap();
        if (!loaded) guide.ResetSettings();
        if (!loaded && !(s.HuntRadiusValue == 30 && s.HealPercent[0] == 50)) __builtin_trap();
        if (guide.SaveSettings() && s.Encode().size() != 336) __builtin_trap();
    }
    g_pPlayerEntity = nullptr;
    return 0;
}
