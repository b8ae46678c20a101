// The NPC talk menu: greeting, service rows by function code, quest rows; the rows' actions run in
// NpcMenuActions.cpp.
#include "Interface3/NpcService/UINpcMenu.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Frame/GameDocFrame.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "rules/IndunSystem.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface3/NpcService/NpcScriptFile.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/TamFileSystem.h"
#include "platform/Random.h"
#include "platform/FileSystem.h"
#include "quest/QuestSystemManager.h"
#include "tables/IndunTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kList = 2, kCloseButton = 1, kDragControl = 0;
constexpr int kGreetingColour = 13, kServiceColour = 17;
constexpr int kTargetWindow = 20;
constexpr int kNpcKind = 5, kPlayerKind = 3;
constexpr int kAskServerCode = 8;
constexpr int kAreaWarCode = 16, kPinStatusCode = 7;

// Number 0 means that no switch is asked for, so it counts as on.
bool On(int content) { return content == 0 || hud::ContentOn(content); }

void PostGameText(int textId, short type) {
    const char* text = hud::GameText(textId);
    if (*text) hud::ChatLine(text, type);
}

// Greeting names come from the template table: a bare file name, nothing that leaves the folder.
bool IsBareFileName(const std::string& name) {
    // The name is joined to the script folder in AddGreeting, so separators, colons and double
    // dots are refused: "guard.txt" passes, "../guard.txt" does not.
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

int PlayerLevel() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    // The status record is preferred, and the entity's own level stands in while there is none.
    // Without a player the level is 0, which is below the minimums tested in this menu.
    const CharacterStatusRecord* status = player->GetStatus();
    return status ? status->level : player->GetLevel();
}

}  // namespace

// Maps function codes to menu rows. An entry gives the first and last code it serves, then rows of
// action, text id and optional content switches. Code 1032 lists action 40 twice under switch 5:
// with text 2818 when switch 80 is also on, with text 140008 when it is off, so one of the two
// shows at a time. The table is built on the first call and lives until the program ends, so the
// reference stays valid.
const std::vector<NpcServiceRows>& NpcServiceRowTable() {
    static const std::vector<NpcServiceRows> table = {
        {1025, 1025, {{14, 140002}, {53, 140022, 39}}},
        {1026, 1026, {{15, 140003}, {54, 140023, 39}}},
        {1029, 1029, {{16, 140004}}},
        {1281, 1281, {{17, 140005}}},
        {1, 1, {{18, 140007}, {76, 70399, 144}}},
        {1027, 1027, {{19, 140008}}},
        {1028, 1028, {{38, 140008}, {55, 140024, 39}}},
        {1030, 1030, {{20, 140009}}},
        {4, 4, {{34, 6124}}},
        {2306, 2306, {{35, 6125}}},
        {5, 5, {{36, 404}}},
        {6, 6, {{37, 140013}}},
        {1031, 1031, {{39, 140004}}},
        {1038, 1038, {{75, 621, 134}, {105, 627, 183}}},
        {24, 24, {{78, 4315, 152}}},
        {263, 263, {{49, 5063, 49}}},
        {1032, 1032, {{40, 2818, 5, 80}, {40, 140008, 5, 0, 80}}},
        {1033, 1033, {{41, 140015, 6}}},
        {1034, 1034, {{42, 140016}}},
        {1035, 1035, {{43, 1400014, 9}}},
        {7, 7, {{46, 140017}, {76, 70399, 144}}},
        {267, 267, {{66, 70300, 98}, {69, 70372, 98}, {45, 140018, 0, 0, 98}}},
        {19, 19, {{70, 70376, 126}}},
        {8, 8, {{50, 1800001, 45}, {104, 3700, 150}}},
        {9, 9, {{51, 1800002, 45}}},
        {10, 10, {{56, 1900100, 58}}},
        {11, 11, {{57, 1900101, 58}}},
        {1036, 1036, {{52, 140021, 46}, {61, 1901101, 46, 47}, {261, 140044}}},
        {12, 12, {{58, 1900200, 56}, {117, 6539}}},
        {13, 13, {{59, 1900201, 56}}},
        {1037, 1037, {{63, 1901102}}},
        {15, 15, {{64, 1901103}}},
        {18, 18, {{65, 1905299, 132}, {64, 1901103, 0, 0, 132}}},
        {17, 17, {{68, 1901115, 107}}},
        {20, 20, {{72, 601001, 135}, {73, 601002, 135}}},
        {21, 21, {{74, 601003, 135}}},
        {22, 22, {{77, 601004, 158}}},
        {27, 27, {{106, 7680, 113}}},
        {28, 28, {{107, 7682, 113}}},
        {25, 25, {{79, 601005, 160}}},
        {26, 26, {{80, 601006, 160}}},
        {29, 29, {{108, 11500, 185}}},
        {30, 30, {{109, 11503, 185}}},
        {31, 31, {{110, 11501, 185}}},
        {32, 32, {{111, 11503, 185}}},
        {33, 33, {{112, 11502, 185}}},
        {34, 34, {{113, 11503, 185}}},
        {1039, 1039, {{81, 6413}, {82, 6414}, {83, 6415}, {84, 6416}}},
        {1040, 1040, {{85, 6417}, {86, 6418}, {87, 6419}, {88, 6420}, {89, 6421}}},
        {1041, 1041, {{93, 6424}}},
        {1042, 1042, {{94, 6425}}},
        {1043, 1043, {{95, 6426}}},
        {1044, 1044, {{96, 6427}}},
        {1045, 1045, {{97, 6428}}},
        {1046, 1046, {{103, 6429}}},
        {1047, 1047, {{114, 11504}}},
        {1048, 1048, {{115, 11505}}},
        {1049, 1049, {{116, 11506}}},
        {1050, 1050, {{118, 11507}}},
        {1054, 1054, {{122, 11509}}},
        {1053, 1053, {{121, 11508}}},
        {35, 35, {{123, 11510}}},
        {36, 36, {{124, 11511}}},
        {58, 58, {{160, 11530}}},
        {59, 59, {{161, 11531}}},
        {61, 61, {{163, 11533}}},
        {1056, 1056, {{164, 140002}, {165, 140022}}},
        {1057, 1057, {{166, 140045}}},
        {1058, 1058, {{167, 140046}}},
        {1059, 1059, {{168, 140047}}},
        {65, 65, {{260, 1990000}}},
        {62, 62, {{250, 1953109}}},
        {63, 63, {{251, 1953110}}},
        {64, 64, {{252, 1953111}}},
        {52, 52, {{144, 11730}, {149, 11807}}},
        {56, 56, {{148, 11804}}},
        {53, 53, {{145, 11787}}},
        {54, 54, {{147, 2006004}, {151, 2006061}, {152, 2006062}}},
        {57, 57, {{204, 7000067}}},
        {72, 72, {{262, 9150}}},
        {68, 68, {{263, 9180}}},
        {69, 69, {{264, 9181}}},
        {70, 70, {{265, 9182}}},
        {71, 71, {{266, 9183}}},
        {73, 73, {{268, 15003}, {269, 15004}}},
        {1060, 1060, {{270, 90102}}},
        {272, 272, {{271, 90108}}},
    };
    return table;
}

CUINpcMenu::CUINpcMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("NpcTalk.ui");
    // Buttons and list are found by fixed index, so a layout with another count must not open.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    if (CUIControlListBox* list = GetList()) {
        list->SetFont(7);
        list->SetLineSpacing(5);
    }
    UpdateChildPositions();
}

CUINpcMenu::~CUINpcMenu() = default;

CUIControlListBox* CUINpcMenu::GetList() const { return dynamic_cast<CUIControlListBox*>(GetControl(kList)); }

// The list and the two row vectors have to be emptied together: the vectors are matched to the
// list's selectable rows by position, and leftovers would give new rows old actions. The null key
// also makes Update treat the NPC as out of reach.
void CUINpcMenu::Reset() {
    npcKey = g_NullNuvorID2;
    if (CUIControlListBox* list = GetList()) list->ResetContent();
    rowActions.clear();
    rowEntries.clear();
}

void CUINpcMenu::AddMenuRow(int action, const std::string& text) {
    CUIControlListBox* list = GetList();
    if (!list) return;
    // AddString answers with the number of list rows the text took. A text wrapped over three rows
    // gets its action three times, so a click on any of its lines finds the same action. Entry -1
    // marks a row without a quest or ranking group.
    const int rows = list->AddString(text.c_str(), kServiceColour, true, 15, 0, 0, 2);
    for (int i = 0; i < rows; ++i) {
        rowActions.push_back(action);
        rowEntries.push_back(-1);
    }
}

void CUINpcMenu::AddRowIf(bool condition, int action, int textId) {
    if (condition) AddMenuRow(action, hud::GameText(textId));
}

void CUINpcMenu::AddRows(const NpcServiceRows& rows) {
    // A row appears when both needed switches are on and the excluding one is off; 0 in any of the
    // three places sets no condition.
    for (const NpcServiceRow& row : rows.rows)
        AddRowIf(On(row.needSwitch) && On(row.needSwitch2) && (row.withoutSwitch == 0 || !hud::ContentOn(row.withoutSwitch)),
                 row.action, row.textId);
}

void CUINpcMenu::AddGreeting(const CNpcScript& script) {
    CUIControlListBox* list = GetList();
    const std::string* names[3] = {&script.ScriptFile, &script.ScriptFile2, &script.ScriptFile3};
    // One of the three names is picked at random for each talk. If the pick is empty, too short or
    // unreadable, no other is tried and the menu goes without a greeting.
    const std::string& name = *names[plat::Rand() % 3];
    if (!list || name.size() <= 4 || !IsBareFileName(name)) return;
    const std::string root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : plat::GameFolder();
    std::string text;
    if (!LoadNpcScript(root + kNpcScriptFolder + name, text)) return;
    const int before = list->GetCount();
    // Greeting text and the blank line after it are added as not selectable, so they get no
    // entries in rowActions; adding any would shift the action of every row below.
    list->AddString(text.c_str(), kGreetingColour, false, 15, 0, 0, 2);
    char line[48];
    std::snprintf(line, sizeof line, "npc greeting: %d rows", list->GetCount() - before);
    DeveloperTrace(line);
    list->AddString("\n", kGreetingColour, false, 15, 0, 0, 2);
}

// Offers the class change steps at the four trainer codes. For code 516 the player's type word
// needs bit 0x200; state 1 then adds action 28 and state 5 adds action 29, while any other state
// adds nothing.
void CUINpcMenu::AddClassChangeRows(int code) {
    CPlayer* player = g_pPlayerEntity;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!player || !quests || !hud::ContentOn(40)) return;
    const uint32_t type = player->GetTypeWord();
    struct ClassChange { int code; uint32_t raceBit; int stateA, actionA, textA, stateB, actionB, textB; };
    static const ClassChange kRows[] = {
        {513, 0x100, 0, 26, 6103, 4, 27, 6104}, {516, 0x200, 1, 28, 6109, 5, 29, 6110},
        {519, 0x400, 2, 30, 6115, 6, 31, 6116}, {522, 0x800, 3, 32, 6122, 7, 33, 6123},
    };
    int state = -1;
    for (const ClassChange& row : kRows) {
        if (row.code != code) continue;
        // The state is asked for last and filled in by the call, so the two rows below are reached
        // only with a value from the quest system.
        if (int(type >> 16) != kPlayerKind || !(type & row.raceBit) || !quests->GetCompletedClassChangeKind(state)) return;
        AddRowIf(state == row.stateA, row.actionA, row.textA);
        AddRowIf(state == row.stateB, row.actionB, row.textB);
    }
}

void CUINpcMenu::AddDungeonRows(int code) {
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    // The entrance rows show the dungeon's level limits (its first two limit values).
    auto formatted = [&](int textId, int dungeonType, std::string& out) {
        const IndunInfoRecord* info = infos ? infos->GetIndunInfo(dungeonType) : nullptr;
        if (!info) return;
        char buffer[1024] = "";
        texts->FormatText(textId, buffer, sizeof buffer, "%d,%d", info->LimitValue[0], info->LimitValue[1]);
        out = buffer;
    };
    struct DungeonRow { int code, action, textId, dungeonType; };
    static const DungeonRow kRows[] = {
        {46, 138, 11726, 1}, {47, 139, 11727, 1}, {48, 140, 11728, 1},
        {66, 242, 11832, 3}, {66, 243, 11833, 4}, {66, 244, 11834, 5},
    };
    // The loop goes on after a match because a code may own several rows: 66 lists dungeon types
    // 3, 4 and 5, while 46, 47 and 48 have one row each.
    for (const DungeonRow& row : kRows) {
        if (row.code != code) continue;
        std::string text;
        formatted(row.textId, row.dungeonType, text);
        AddMenuRow(row.action, text);
    }
    // Inside a dungeon: its mission choices and the way out.
    CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
    if (code != 67 || !dungeon) return;
    const std::string name = dungeon->GetIndunName();
    for (int choice = 1; choice <= 2; ++choice) {
        char buffer[1024] = "";
        texts->FormatText(11835, buffer, sizeof buffer, "%s,%d", name.c_str(), choice);
        // Choices 1 and 2 become actions 245 and 246, following on from 244, the last of the
        // entrance actions above.
        AddMenuRow(244 + choice, buffer);
    }
    AddMenuRow(149, hud::GameText(11807));
}

void CUINpcMenu::SendPinStatusRequest() {
    // A result of 0 means the request went out. Only then is the PIN window's status marked
    // unknown, so the old status is not taken for the coming answer; after a failed send it stays
    // as it was.
    if (SendBankPinStatusRequest() != 0) return;
    if (m_manager)
        if (auto* pin = dynamic_cast<CUIBank_SecretNum*>(m_manager->FindWindowById(CUIBank_SecretNum::kWindowId)))
            pin->pinStatusKnown = false;
}

// Opens the area war entrance in place of the talk menu. The refusals are tested in a fixed order
// and each posts its own text, so a player who is under level 30 and has no guild sees only the
// level message while switch 130 is on. War states 2 and 3 let the player through.
void CUINpcMenu::RunAreaWarEntrance() {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !m_manager) return;
    if (hud::ContentOn(130) && PlayerLevel() < 30) return PostGameText(70388, 6);
    if (auto* war = dynamic_cast<CUIAreaOccupyGuildWarNpcMgr*>(m_manager->FindWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId)))
        if (war->GetWarState() != 2 && war->GetWarState() != 3) return PostGameText(70318, 6);
    if (player->GetGuildName().empty()) return PostGameText(70299, 6);
    if (!g_pGuildDataMgr || g_pGuildDataMgr->GetOwnPermissions() == 0) return PostGameText(70305, 6);
    constexpr int kEntrance = 217;
    // The entrance is closed first and given the NPC's key before it opens, so it starts again for
    // this NPC even if it was already up for another.
    m_manager->CloseWindow(kEntrance);
    if (auto* entrance = dynamic_cast<NpcServiceWindow*>(m_manager->FindWindowById(kEntrance))) entrance->SetNpc(npcKey);
    m_manager->OpenWindow(kEntrance, 0);
}

void CUINpcMenu::AddServiceRows(int code) {
    // The menu is shown unless the area war case below says otherwise. BuildMenu reads the mark
    // right after this call, so it has to be set anew for each NPC.
    m_showMenu = true;
    // Shops first: every function code with the shop bit but two.
    if ((code & CNpcScript::kShopJobBit) && code != 1281 && code != 272) {
        // Code 267 has its shop row only under switch 106. Codes 257 to 260 swap the plain shop
        // row for others while switch 28 is on: 258 then gets action 48, and action 47 above it if
        // switch 167 is on too. With switch 28 off it gets action 2 like other shops.
        if (code == 267) {
            AddRowIf(hud::ContentOn(106), 2, 140001);
        } else if (hud::ContentOn(28) && code >= 257 && code <= 260) {
            AddRowIf(hud::ContentOn(167), 47, 140019);
            AddMenuRow(48, hud::GameText(140020));
        } else {
            AddMenuRow(2, hud::GameText(140001));
        }
    }
    // Shop rows, table rows and the special cases below add up, in that order from top to bottom.
    // Code 267 can draw on all three, so a change to one of them does not replace the others.
    for (const NpcServiceRows& rows : NpcServiceRowTable())
        if (code >= rows.firstCode && code <= rows.lastCode) AddRows(rows);
    switch (code) {
        case 513: case 516: case 519: case 522: AddClassChangeRows(code); break;
        case 46: case 47: case 48: case 66: case 67: AddDungeonRows(code); break;
        case kPinStatusCode:
            // The rows of code 7 come from the table, where action 76 hangs on the same switch;
            // here the PIN status is only asked for while the menu is being built.
            if (hud::ContentOn(144)) SendPinStatusRequest();
            break;
        case 267:
            if (hud::ContentOn(98)) {
                const CPlayer* player = g_pPlayerEntity;
                AddRowIf(player && g_pGuildDataMgr && player->GetCharacterId() == g_pGuildDataMgr->GetOwnGuildId(), 201,
                         700512);
                AddMenuRow(202, hud::GameText(700513));
                AddRowIf(hud::ContentOn(127), 71, 70389);
            }
            break;
        case 14: {
            const CPlayer* player = g_pPlayerEntity;
            // The action is 60 either way and only the text differs: 1900047 while timedValue is
            // above 0, otherwise 1900040, also when there is no player.
            AddMenuRow(60, hud::GameText(player && player->timedValue > 0 ? 1900047 : 1900040));
            break;
        }
        case 38: case 39: case 40: case 41: {
            const CPlayer* player = g_pPlayerEntity;
            if (!player) break;
            // The race is the byte in bits 8 to 15, one bit for each race: type word 0x00030200
            // gives 0x02, which is in mask 0x47. The masks 0x47 and 0xB8 share no bit and together
            // fill the byte, so codes 38 and 40 serve one group and codes 39 and 41 the other.
            const uint32_t race = (player->GetTypeWord() >> 8) & 0xFF;
            const int level = PlayerLevel();
            // Both ends count, so levels 10 and 30 still see the row. Codes 40 and 41 do not test
            // the level.
            const bool young = level >= 10 && level <= 30;
            if (code == 38) AddRowIf((race & 0x47) && young, 126, 11520);
            if (code == 39) AddRowIf((race & 0xB8) && young, 127, 11520);
            if (code == 40) AddRowIf(race & 0x47, 128, 11521);
            if (code == 41) AddRowIf(race & 0xB8, 129, 11521);
            break;
        }
        case kAreaWarCode:
            if (hud::ContentOn(98)) {
                m_showMenu = false;
                RunAreaWarEntrance();
            }
            break;
        default: break;
    }
}

// Finds the NPC through npcKey, so BuildMenu has to set the key before calling this. Without the
// NPC, the quest manager or the list no quest rows are added, and the service rows stay as they
// are.
void CUINpcMenu::AddQuestRows() {
    auto* npc = g_pSceneGraph ? dynamic_cast<CNpc*>(g_pSceneGraph->FindEntity(npcKey)) : nullptr;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    CUIControlListBox* list = GetList();
    if (!npc || !quests || !list) return;
    npc->RefreshQuestMark();
    // Each row keeps its own entry, so a quest whose text wraps still selects its own quest.
    for (const QuestSystemManager::NpcQuestMenuRow& row : quests->NpcQuestMenuRows(int(npcKey.type))) {
        const int rows = list->AddString(row.text.c_str(), row.style, true, 15, 0, 0, 2);
        // Action 9 goes in once for each list row the text took. A count below 0 is treated as 0,
        // because as a size it would turn into a huge number.
        rowActions.insert(rowActions.end(), size_t(rows > 0 ? rows : 0), 9);
        rowEntries.insert(rowEntries.end(), size_t(rows > 0 ? rows : 0), row.index);
    }
    if (!hud::ContentOn(73)) return;
    std::vector<std::string> groups;
    quests->GetNpcRankingQuestNames(int(npcKey.type), groups);
    const std::string suffix = hud::GameText(600026);
    for (size_t group = 0; group < groups.size(); ++group) {
        const int rows = list->AddString((groups[group] + suffix).c_str(), kServiceColour, true, 15, 0, 0, 2);
        // Ranking groups share action 62 and keep the group's position in rowEntries, where quest
        // rows keep a quest index. What an entry means therefore depends on the action beside it.
        rowActions.insert(rowActions.end(), size_t(rows > 0 ? rows : 0), 62);
        rowEntries.insert(rowEntries.end(), size_t(rows > 0 ? rows : 0), int32_t(group));
    }
}

// Fills the list for one NPC and then opens the windows. Text goes in from top to bottom, greeting
// first, then services, then quests, and the order of the calls is the order on the screen.
void CUINpcMenu::BuildMenu(const EntityKey& npc, int minLevel, int maxLevel) {
    // Another kind of entity is turned away before Reset, so a menu already on the screen keeps
    // its rows.
    if (npc.Kind() != kNpcKind) return;
    Reset();
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(npc) : nullptr;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    auto* script = scripts ? dynamic_cast<CNpcScript*>(scripts->FindScript(npc.type)) : nullptr;
    CUIControlListBox* list = GetList();
    // Leaving here, after Reset, means an empty list and a null key: an NPC without an entity or
    // script does not keep the rows of the one before.
    if (!entity || !script || !list) return;
    AddGreeting(*script);
    if (script->Job == kAskServerCode && hud::ContentOn(45)) {
        list->AddString("\n", kGreetingColour, false, 15, 0, 0, 2);
        // The level limits are kept only for this function code under switch 45, and Deactivate
        // sets them back to 0.
        levelMin = minLevel;
        levelMax = maxLevel;
    }
    // The key must be in place before the rows are added: the area war entrance passes it on to
    // its window, and AddQuestRows looks the NPC up by it.
    npcKey = npc;
    // Talking to the world map's search target ends the search arrow.
    if (CWorldMapManager* map = FindWorldMapManager()) map->ClearTargetIfNpc(int(npc.type));
    AddServiceRows(script->Job);
    // The area war case has dealt with the player by its own window or a message, so the menu
    // stays shut and the target is left unchanged.
    if (!m_showMenu) return;
    AddQuestRows();
    if (CPlayer* player = g_pPlayerEntity)
        if (TargetSelectClass* targets = player->GetTargetSelect()) targets->SelectTarget(entity);
    if (CUIMgr* ui = m_manager) {
        ui->OpenWindow(kTargetWindow, 0);
        ui->OpenWindow(kWindowId, 0);
    }
    hud::PlayUiSound("openwindow.wav");
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    // Show traces the rows once and sets the mark; clearing it here gives each new menu its own
    // trace.
    m_rowsTraced = false;
}

// Each visible action row's middle on the screen, once the menu is drawn: several rows of one NPC
// may open look-alike boxes, so what a click there would do shows in the trace.
void CUINpcMenu::TraceRows() {
    m_rowsTraced = true;
    const CUIControlListBox* list = GetList();
    if (!list) return;
    const int pitch = list->GetFontHeight() + list->GetLineSpacing();
    const int first = list->GetScrollBar() ? list->GetScrollBar()->GetPos() : 0;
    size_t row = 0;  // the selectable rows before the item, as a click's selection counts them
    // k counts every list row and row only the selectable ones. With two greeting lines and a
    // blank one on top, the first service sits at k = 3 but takes rowActions[0].
    for (int k = 0; k < list->GetCount() && row < rowActions.size(); ++k) {
        const CUIListBoxItem* item = list->GetItem(k);
        if (!item || !item->selectable) continue;
        // The count goes up before the visibility test, so rows scrolled out of view still use up
        // their action and the later ones stay matched.
        const size_t r = row++;
        // A row of several lines is one action.
        if (k < first || k >= first + list->GetPageRows() ||
            (r > 0 && rowActions[r] == rowActions[r - 1] && rowEntries[r] == rowEntries[r - 1]))
            continue;
        char line[80];
        // The height is that of the row's middle. With the list at y 100, a font height of 14, a
        // spacing of 5, scroll position 2 and k = 5, it is 100 + 19 * 3 + 7 = 164.
        std::snprintf(line, sizeof line, "npc menu row: action %d at %d, %d", rowActions[r],
                      list->GetX() + list->GetWidth() / 2, list->GetY() + pitch * (k - first) + list->GetFontHeight() / 2);
        DeveloperTrace(line);
    }
}

void CUINpcMenu::CloseMenu() {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

bool CUINpcMenu::OnLButtonDown() {
    return hud::PressAndStartDrag(*this, kDragControl, dragOffsetX, dragOffsetY);
}

bool CUINpcMenu::OnMouseMove() {
    int x = 0, y = 0;
    // The drag offsets were stored by the press in OnLButtonDown. The window moves before its
    // controls handle the mouse, so they test the cursor against their new places.
    if (hud::HeldDragPosition(*this, kDragControl, dragOffsetX, dragOffsetY, x, y)) SetPosition(x, y);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

// The first control to take the release ends the search. A release on the list runs the chosen
// row's action; one taken by a control without a case here is used up and does nothing more.
bool CUINpcMenu::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (i == size_t(kCloseButton)) {
            hud::PlayUiSound("click.wav");
            CloseMenu();
        } else if (i == size_t(kList)) {
            hud::PlayUiSound("openwindow.wav");
            DispatchAction();
        }
        return true;
    }
    return false;
}

bool CUINpcMenu::OnMouseWheel(int delta) {
    CUIControlListBox* list = GetList();
    return list && list->OnMouseWheel(delta);
}

// Closes the menu once the talk cannot go on: the key is null, the NPC has left the scene, there
// is no player, or the straight distance, height included, is above kTalkDistance. Standing
// exactly at that distance still counts as near.
void CUINpcMenu::Update(float) {
    EntityObjectClass* npc = g_pSceneGraph && !npcKey.IsNull() ? g_pSceneGraph->FindEntity(npcKey) : nullptr;
    const CPlayer* player = g_pPlayerEntity;
    bool near = false;
    if (npc && player) {
        const float dx = npc->position.x - player->position.x, dy = npc->position.y - player->position.y,
                    dz = npc->position.z - player->position.z;
        // A distance that is not a number is not near.
        near = std::sqrt(dx * dx + dy * dy + dz * dz) <= kTalkDistance;
    }
    if (near) return;
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
    // The window closes later but its rows go at once, so no action for an NPC out of reach is
    // left to click in between.
    Reset();
}

void CUINpcMenu::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (!m_rowsTraced) TraceRows();
}

void CUINpcMenu::Deactivate() {
    CUIBase::Deactivate();
    // The rows and npcKey stay after a close; it is the next BuildMenu that replaces them.
    levelMin = levelMax = 0;
}

void CUINpcMenu::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // The controls keep screen positions of their own and would stay behind if they were not
    // placed again after a move.
    UpdateChildPositions();
}

// The menu is built when the model reports it, so the board must already hold the NPC and its
// level limits at that moment. Other changes are ignored.
void CUINpcMenu::OnModelChanged(int change) {
    if (change != npcservice::kMenu) return;
    const NpcServiceBoard::Menu& menu = GetNpcServiceBoard().menu;
    BuildMenu(menu.npc, menu.levelMin, menu.levelMax);
}
