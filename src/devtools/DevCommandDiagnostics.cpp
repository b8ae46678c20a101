// The diagnostic and test commands of the slash-command table: the outside logging library, the
// table dump, text voices, the animation test, the siege dump, the local spawner and the dungeon map tests.
#include "devtools/DevCommandManager.h"

#include "EntityManager/TestEntitySpawner.h"
#include "EntityObject/PlayerEntity.h"
#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIHomePortalWindow.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/KLogLibrary.h"
#include "app/WinMain.h"
#include "app/base/ConsoleVariables.h"
#include "devtools/TestManager.h"
#include "platform/FileSystem.h"
#include "quest/SiegeCastleTable.h"
#include "rules/IndunResourceMgr.h"
#include "rules/IndunSystem.h"
#include "tables/AniNameTable.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>

namespace {

constexpr const char* kElementalFolder = "Elemental\\";

CIndunResourceMgr* DungeonResources() {
    CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
    return dungeon ? dungeon->GetResources() : nullptr;
}

// The dungeon object of the game frame, made (the elemental kind) when there is none.
CIndunSystem* MakeDungeon() {
    if (!g_pGameDocFrame) return nullptr;
    if (!g_pGameDocFrame->GetIndunLogic()) g_pGameDocFrame->CreateIndunLogic(0);
    return g_pGameDocFrame->GetIndunLogic();
}

}  // namespace

bool CDevCommandManager::IsDumpFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
           plat::IsContainedRelativePath(name);
}

bool CDevCommandManager::DumpCommands(const std::string& fileName) const {
    if (!IsDumpFileName(fileName)) return false;
    // Each id with the word that sorts lowest (the map walks its words in byte order).
    std::map<int, std::string> lowest;
    for (const auto& [word, id] : m_commands) lowest.emplace(id, word);
    std::string text;
    for (const auto& [id, word] : lowest) text += std::to_string(id) + " : " + word + "\n";
    // A file of the game folder: what the client writes there lands in the user's data folder.
    // Written beside it and renamed over it, so a failed write keeps the last dump whole.
    const std::string real = plat::ResolveWritePath(plat::GameFolder() + "\\" + fileName);
    return !real.empty() && plat::ReplaceFileContents(real, text, 0644);
}

void CDevCommandManager::ViewAnimation(CommandArguments& args) {
    std::string word;
    if (!args.Word(word)) word = "/?";
    CAniNameTable* names = GetAniNameTable();
    if (strcasecmp(word.c_str(), "/?") == 0) {
        Say("/viewani [value]");
        Say(GameText(kViewAnimationHelpText));
    } else if (strcasecmp(word.c_str(), "list") == 0) {
        auto* window = m_manager ? dynamic_cast<CUIHomePortalWindow*>(m_manager->FindWindowById(CUIHomePortalWindow::kWindowId))
                                 : nullptr;
        if (!names || !window) return;
        for (const auto& [id, name] : names->Names()) window->AddDeveloperEntry(id, name);
        window->developerList = true;
        m_manager->OpenWindow(CUIHomePortalWindow::kWindowId, 0);
    } else {
        NuvorActorClass* actor = g_pPlayerEntity ? g_pPlayerEntity->GetActor() : nullptr;
        NuvorActorInstance* instance = actor ? actor->GetActorInstance() : nullptr;
        if (!instance) return;
        const bool digits = word.find_first_not_of("0123456789") == std::string::npos;
        const std::string name = !digits ? word : names ? names->GetName(CommandArguments::Number(word)) : std::string();
        // Played once, blending in over a quarter second.
        if (!instance->PlayAnimation(name, false, 0.25, 1.0f)) Say("ChangeAnimation " + name + " Failed!!");
    }
}

bool CDevCommandManager::RunDiagnosticCommand(int id, CommandArguments& args, const std::string& line, bool& handled) {
    handled = true;
    std::string word;
    switch (id) {
    case 101:
        if (!args.Word(word)) return false;
        if (CommandArguments::Number(word) == 1) LoadKLogLibrary(g_hMainWnd);
        else if (CommandArguments::Number(word) == 0) UnloadKLogLibrary();
        return false;
    case 131:
        if (args.Word(word)) DumpCommands(word);
        return false;
    case 123: {
        if (!args.Word(word)) return false;
        CTextMgr* texts = CTextMgr::GetInstance();
        CChatWindows* chat = CChatWindows::GetInstance();
        if (!texts || !chat) return false;
        const int number = CommandArguments::Number(word);
        // The developer's own number: shows no text.
        const char* text = texts->GetText(number);
        chat->AddMessage(std::string(text ? text : "") + "=>" + texts->GetVoiceById(number, texts->GetVoiceSelector()), 6);
        return false;
    }
    case 126:
    case 127:
    case 128:
        // The spawner exists only in a client that runs without a server.
        if (GetCVarValue("LOCALMODE") == 0.0 || !g_pGameDocFrame) return false;
        RunSpawnerCommand(g_pGameDocFrame->GetTestSpawner(), line);
        return false;
    case 135:
        ViewAnimation(args);
        return false;
    case 132:
        // The test harness reads the whole line, its own word first.
        nft::HandleCommand(line);
        return false;
    case 69:
        if (SiegeCastleTable* siege = SiegeCastleTable::GetInstance())
            siege->DumpState(plat::GameFolder() + "\\SiegeBuildingCurrentStatusInfomation.sbcsi");
        return false;
    case 43:
        if (CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr) dungeon->EnterIfKnown();
        return false;
    case 44:
        if (CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr) dungeon->RequestLeave();
        return false;
    case 45:
    case 46: {
        MakeDungeon();
        if (!args.Word(word)) return false;
        CIndunResourceMgr* resources = DungeonResources();
        if (!resources) return false;
        CIndunResourceMgr::UnloadMap();
        if (id == 45) {
            resources->LoadIndunMap(kElementalFolder + word);
        } else if (g_pPlayerEntity) {
            const Vector3& at = g_pPlayerEntity->position;
            resources->LoadStageMap(CommandArguments::Number(word), at.x, at.y, at.z);
        }
        return false;
    }
    case 47:
        if (DungeonResources()) CIndunResourceMgr::UnloadMap();
        return false;
    default:
        handled = false;
        return false;
    }
}
