// The actions of the NPC talk menu's rows. Most actions belong to a family (open a service window
// with the NPC, send a block, run a portal routine) and are data; the rest are handled one by one.
#include "Interface3/NpcService/UINpcMenu.h"

#include "Actor/SceneGraph.h"
#include "Interface3/PvpDungeon/NpcWarpDestination.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/PartyMgr.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/MailRecords.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/UIProcessingInfo.h"
#include "Interface3/Composition/UIProcessingList.h"
#include "Interface3/Composition/UIRecipeInfo.h"
#include "Interface3/Composition/UIRecipeSortList.h"
#include "Interface3/PvpDungeon/UIHonorMngRanking.h"
#include "Frame/GameDocFrame.h"
#include "rules/IndunElement.h"
#include "rules/IndunEshikina.h"
#include "rules/IndunSystem.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UITrinityWeaponCopy.h"
#include "Interface3/MainInterface/UITrinityWeaponEvolution.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface3/NpcService/UISkillPointInit.h"
#include "Network/NetGameFunction.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"
#include "app/base/BugReport.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Clock.h"
#include "rules/PortalRules.h"
#include "quest/QuestSystemManager.h"
#include "tables/PortalMgr.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cstdio>

namespace {

// Action rows that open this window as well do so after the service window, with the same zero
// second argument.
constexpr int kInventory = 1;
constexpr int kNpcTradeWindow = 36;

// What follows an action: the menu closes, stays open, or the action closed it itself.
enum class After { Close, Stay, Done };

// The family decides which fields of an NpcAction are read: Window uses the window fields, Send
// uses service and bytes, and Portal needs nothing but the chosen action id.
enum class Family {
    Window,  // give the window the NPC and open it
    Send,    // send the entry's service request
    Portal,  // run the action's warp
};

// Open shows the window at once, while Queue hands its id to OpenWindowLater.
enum class Opening { Open, Queue, Toggle, None };

// The requests the send family sends; the dungeon ones carry the entry's two bytes.
enum class Service { ExpRecovery, TimedService, AreaWarNpc, IndunEntry, IndunRank, GuildCompensation };

// One rule for the action ids first to last, both ends included. A needSwitch of 0 means the
// action depends on no content switch; any other value must be on, or the action does nothing but
// close the menu.
struct NpcAction {
    int first, last;
    Family family;
    int needSwitch = 0;
    // Window family.
    int window = 0;
    // Closes a window that may still be open from an earlier talk before it is given the new NPC.
    bool closeFirst = false;
    Opening opening = Opening::Open;
    bool withInventory = false;
    // Send family.
    Service service = Service::ExpRecovery;
    // Arguments of the dungeon requests: IndunEntry sends both bytes, IndunRank the first one, and
    // the other services ignore them.
    uint8_t bytes[2] = {};
};

// Builds a Window row. Fields of the Send family keep their defaults, which the Window branch of
// RunAction does not read.
NpcAction Window(int first, int last, int window, bool closeFirst, Opening opening, bool inventory, int needSwitch = 0) {
    NpcAction a{first, last, Family::Window, needSwitch};
    a.window = window;
    a.closeFirst = closeFirst;
    a.opening = opening;
    a.withInventory = inventory;
    return a;
}

// Builds a Send row. For example action 243 is stored with bytes 2 and 4, so choosing it calls
// SendIndunEntry(2, 4).
NpcAction Send(int first, int last, Service service, int needSwitch = 0, uint8_t b0 = 0, uint8_t b1 = 0) {
    NpcAction a{first, last, Family::Send, needSwitch};
    a.service = service;
    a.bytes[0] = b0;
    a.bytes[1] = b1;
    return a;
}

// Builds a Portal row. Ids in one range share the switch, but the warp routine still receives the
// exact id, so 72 and 74 remain distinct.
NpcAction Portal(int first, int last, int needSwitch = 0) { return NpcAction{first, last, Family::Portal, needSwitch}; }

const std::vector<NpcAction>& ActionTable() {
    // Built once on the first call and never changed afterwards, so the entry pointers FindAction
    // returns stay valid until the program ends.
    static const std::vector<NpcAction> table = {
        Window(20, 20, 43, true, Opening::Open, true),
        Window(36, 36, 119, false, Opening::Open, false),
        Window(45, 45, 196, false, Opening::Open, false),
        Window(49, 49, 51, true, Opening::Open, true),
        Window(61, 61, 249, true, Opening::Open, true, 47),
        Window(64, 64, 275, true, Opening::Open, false),
        Window(65, 65, 314, true, Opening::Open, false),
        Window(68, 68, 305, true, Opening::Open, false, 107),
        Window(71, 71, 221, false, Opening::Open, false),
        Window(103, 103, 350, false, Opening::Queue, false),
        Window(104, 104, 341, false, Opening::Open, false),
        Window(108, 108, 366, false, Opening::Open, false),
        Window(110, 110, 366, false, Opening::Open, false),
        Window(112, 112, 366, false, Opening::Open, false),
        Window(121, 121, 392, false, Opening::Queue, false),
        Window(145, 145, 430, false, Opening::Open, false),
        Window(151, 151, 491, false, Opening::Open, false),
        Window(152, 152, 496, false, Opening::Open, false),
        Window(166, 166, 555, false, Opening::Queue, false),
        Window(262, 262, 568, false, Opening::Open, false),
        Send(41, 41, Service::ExpRecovery, 6),
        Send(60, 60, Service::TimedService),
        Send(69, 69, Service::AreaWarNpc),
        Send(138, 138, Service::IndunEntry, 0, 0, 0),
        Send(139, 139, Service::IndunEntry, 0, 0, 1),
        Send(140, 140, Service::IndunEntry, 0, 0, 2),
        Send(242, 242, Service::IndunEntry, 0, 2, 3),
        Send(243, 243, Service::IndunEntry, 0, 2, 4),
        Send(244, 244, Service::IndunEntry, 0, 2, 5),
        Send(148, 148, Service::IndunRank, 0, 2),
        Send(201, 201, Service::GuildCompensation),
        // Warps: the routine of the action id checks its own conditions.
        Portal(51, 51, 45), Portal(56, 56, 58), Portal(57, 57, 58), Portal(58, 59, 56), Portal(63, 63),
        Portal(72, 74, 135), Portal(77, 77, 158), Portal(79, 80, 160), Portal(106, 107, 113), Portal(109, 109),
        Portal(111, 111), Portal(113, 113), Portal(117, 117), Portal(123, 124), Portal(128, 129),
        Portal(160, 161), Portal(163, 163), Portal(263, 266),
    };
    return table;
}

// Linear search where the first matching row wins; null means the action has no rule. RunAction
// asks here before its own cases, so a new row must not overlap another range or cover an id
// handled there, or that other handling is no longer reached.
const NpcAction* FindAction(int action) {
    for (const NpcAction& entry : ActionTable())
        if (action >= entry.first && action <= entry.last) return &entry;
    return nullptr;
}

// The crafting and reinforcement windows that hold the player while open.
constexpr int kBusyWindows[] = {555, 392, 571, 569, 349, 234};

// Shows a game text as a chat line of the given type. An empty text is skipped, so no blank line
// appears.
void Post(int textId, short type) {
    const char* text = hud::GameText(textId);
    if (*text) hud::ChatLine(text, type);
}

// The level in the status record takes precedence; the entity's own level serves while there is no
// record.
int PlayerLevel(CPlayer& player) {
    const CharacterStatusRecord* status = player.GetStatus();
    return status ? status->level : player.GetLevel();
}

// Without a status record the player counts as having no money, so a check against any positive
// cost refuses.
int64_t PlayerMoney(CPlayer& player) {
    const CharacterStatusRecord* status = player.GetStatus();
    return status ? status->money : 0;
}

// Shows a box bound to the owner's key, centred across the screen with its middle a quarter of the
// way down. On a 1024 x 768 screen, x is (1024 - 300) / 2 = 362 and y is 768 / 4 - 60 = 132.
void ShowUpperBox(int windowId, int kind, const EntityKey& owner, const std::string& text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    const int w = 300, h = 120;
    boxes->ShowMsgBox(windowId, kind, int(owner.type), int(owner.id), (CUIBase::GetScreenWidth() - w) / 2,
                      CUIBase::GetScreenHeight() / 4 - h / 2, w, h, text.c_str(), true, true);
}

}  // namespace

// Runs the action of the row selected in the list. RunAction relies on the player and manager
// checks made here, and its result decides whether the menu closes.
void CUINpcMenu::DispatchAction() {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !m_manager) return;
    // While one of the busy windows is open, the choice is refused with a message and the menu
    // stays as it is, because the return comes before CloseMenu.
    for (int busy : kBusyWindows)
        if (m_manager->IsWindowOpen(busy)) return Post(6545, 12);
    CUIControlListBox* list = GetList();
    // -1 stands for a missing list or no selection. The check below must come before the casts to
    // size_t, which would turn a negative index into a huge one.
    const int selection = list ? list->GetCurSel() : -1;
    if (selection < 0 || size_t(selection) >= rowActions.size()) return;
    // A refusal the player can react to returns false and leaves the menu up for another choice.
    const After after = RunAction(rowActions[size_t(selection)], rowEntries[size_t(selection)]) ? After::Close : After::Stay;
    if (after == After::Close) CloseMenu();
}

// True when the menu closes after the action.
bool CUINpcMenu::RunAction(int action, int entry) {
    // Both pointers are dereferenced unchecked, so this may be called only with a player and a
    // window manager present, as DispatchAction ensures.
    CPlayer& player = *g_pPlayerEntity;
    CUIMgr& ui = *m_manager;
    // Passes the NPC to a window that can hold one and returns the window. A window that is no
    // NpcServiceWindow is returned too, so null means just that no window has this id.
    auto give = [&](int window) -> CUIBase* {
        CUIBase* found = ui.FindWindowById(window);
        if (auto* holder = dynamic_cast<NpcServiceWindow*>(found)) holder->SetNpc(npcKey);
        return found;
    };
    // The inventory is opened second, after the service window it accompanies.
    auto openWithInventory = [&](int window) {
        ui.OpenWindow(window, 0);
        ui.OpenWindow(kInventory, 0);
    };
    // Null when the scene holds no entity for the key, for example because the NPC has left.
    // Requests that need just the key still work; a case that reads the position or the type of
    // the entity must test this first.
    EntityObjectClass* npc = g_pSceneGraph ? g_pSceneGraph->FindEntity(npcKey) : nullptr;

    if (const NpcAction* rule = FindAction(action)) {
        // A switched-off action ends here without a message and closes the menu; it does not fall
        // through to the cases further down.
        if (rule->needSwitch && !hud::ContentOn(rule->needSwitch)) return true;
        switch (rule->family) {
            case Family::Window: {
                // The order is close, hand over the NPC, open. The window thus opens already
                // knowing its NPC, and whatever its closing does happens before the new key is
                // set.
                if (rule->closeFirst) ui.CloseWindow(rule->window);
                // With no such window nothing is opened, not even the inventory.
                if (!give(rule->window)) return true;
                if (rule->opening == Opening::Open) ui.OpenWindow(rule->window, 0);
                else if (rule->opening == Opening::Queue) ui.OpenWindowLater(rule->window);
                if (rule->withInventory) ui.OpenWindow(kInventory, 0);
                return true;
            }
            case Family::Send: {
                switch (rule->service) {
                    case Service::ExpRecovery: SendExpRecoveryOffer(); break;
                    case Service::TimedService: {
                        // The player's current target replaces the menu's NPC when there is a
                        // target selector; the NPC key is the fallback.
                        EntityKey target = npcKey;
                        if (TargetSelectClass* targets = player.GetTargetSelect()) target = targets->GetTargetId();
                        SendTimedNpcService(target);
                        break;
                    }
                    case Service::AreaWarNpc: SendAreaWarNpcRequest(); break;
                    case Service::IndunEntry: SendIndunEntry(rule->bytes[0], rule->bytes[1]); break;
                    case Service::IndunRank: SendIndunRankRequest(rule->bytes[0]); break;
                    case Service::GuildCompensation: SendGuildCompensationRequest(0); break;
                }
                return true;
            }
            case Family::Portal:
                // The chosen id is passed on, not the row's first id, since a row may cover
                // several warps.
                PortalRules::MoveByTable(action);
                return true;
        }
    }

    // The warp characters' destination lists.
    if (action >= 207 && action <= 240) {
        // Without the NPC entity the list is opened with the position 0, 0, 0.
        const float at[3] = {npc ? npc->position.x : 0.0f, npc ? npc->position.y : 0.0f, npc ? npc->position.z : 0.0f};
        OpenNpcWarpList(action, at);
        return true;
    }

    // The remaining actions each need steps of their own. As above, returning true closes the menu
    // and false keeps it open.
    switch (action) {
        case 2: case 47: case 48: {
            // Closing the shop clears the shop-page flag: the flag is set after the close.
            ui.CloseWindow(kNpcTradeWindow);
            // Action 47 sets the flag to 0 and 48 sets it to 1; action 2 leaves it as the close
            // left it.
            if (action != 2)
                if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->SetShopPageFlag(action == 47 ? 0 : 1);
            auto* trade = dynamic_cast<CNpcTrade*>(ui.FindWindowById(kNpcTradeWindow));
            // The menu stays open when there is no trade window to show.
            if (!trade) return false;
            trade->SetNpc(npcKey);
            // The modes follow the actions: 2 gives mode 0, 47 gives mode 1 and 48 gives mode 2.
            // NPC and mode are both set before the window opens.
            trade->SetTradeMode(int16_t(action == 2 ? 0 : action == 47 ? 1 : 2));
            openWithInventory(kNpcTradeWindow);
            return true;
        }
        case 9: {
            // The cast yields null both when the entity is gone and when it is not a CNpc, so one
            // test covers both.
            auto* talker = dynamic_cast<CNpc*>(npc);
            if (!talker) return true;
            // A row without an entry carries a negative number and is taken as the first entry, 0.
            talker->SelectQuestMenuEntry(entry >= 0 ? entry : 0);
            return true;
        }
        case 14: case 15: case 19: case 38: case 53: case 54: case 55: case 75: case 105: case 164: case 165: {
            // Maps each action to the kind and flag of the composition tab. Actions 164 and 165
            // reuse kinds 3 and 10 of actions 14 and 53 and differ from them by flag 1. A new case
            // label above needs a row here too, or the window opens without a tab being selected.
            struct Kind { int action, kind, flag; };
            static constexpr Kind kKinds[] = {{14, 3, 0}, {15, 1, 0}, {19, 5, 0}, {38, 6, 0}, {53, 10, 0}, {54, 8, 0},
                                              {55, 9, 0}, {75, 11, 0}, {105, 12, 0}, {164, 3, 1}, {165, 10, 1}};
            auto* composition = dynamic_cast<CCompositionWindowMgr*>(ui.FindWindowById(CCompositionWindowMgr::kWindowId));
            // A composition window already in use is left alone, so its NPC and tab do not change
            // under the player.
            if (!composition || composition->IsCurrentWindowActive()) return true;
            composition->SetNpc(npcKey);
            for (const Kind& k : kKinds)
                if (k.action == action) composition->SelectTab(k.kind, k.flag);
            // Opened last, once the NPC and the tab are set.
            openWithInventory(CCompositionWindowMgr::kWindowId);
            return true;
        }
        case 16: {
            CUIBase* window = ui.FindWindowById(39);
            // An active window keeps the NPC it has; the key is handed over only when the window
            // is about to open.
            if (!window || window->IsActive()) return true;
            give(39);
            openWithInventory(39);
            return true;
        }
        case 17: {
            // The required level is 30 with switch 97 on and 20 with it off, so a level 25 player
            // is refused in the first case and passes in the second.
            const int limit = hud::ContentOn(97) ? 30 : 20;
            if (PlayerLevel(player) < limit) {
                if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(20);
                return true;
            }
            ui.CloseWindow(130);
            if (give(130)) ui.OpenWindow(130, 0);
            return true;
        }
        case 18: {
            // The pin window is looked up only with switch 144 on; otherwise pin stays null and
            // the bank is requested directly.
            auto* pin = hud::ContentOn(144) ? dynamic_cast<CUIBank_SecretNum*>(ui.FindWindowById(CUIBank_SecretNum::kWindowId))
                                            : nullptr;
            // When a bank pin is set, no bank request is sent here. The pin window gets the banker
            // and the purpose, so it knows what the entered number is for.
            if (pin && pin->bankPinSet) {
                pin->SetBanker(npcKey.type, npcKey.id);
                pin->purpose = CUIBank_SecretNum::kOpenBank;
                openWithInventory(CUIBank_SecretNum::kWindowId);
                return true;
            }
            const bool extended = hud::ContentOn(104);
            BankWindowCore* bank = CurrentBankWindow();
            if (!bank) return true;
            ui.CloseWindow(bank->BankWindow()->GetId());
            // One request at a time: while an answer is awaited no second one goes out. The NPC
            // and the pending mark are recorded only when the send returns 0, so a failed send
            // does not block the next attempt.
            if (!bank->requestPending && SendBankOpen(npcKey, extended) == 0) {
                bank->SetNpc(npcKey);
                bank->requestPending = true;
            }
            return true;
        }
        case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: {
            // The new class type is computed from this word, so it is read once and used for both
            // the check and the request.
            const uint32_t type = player.GetTypeWord();
            if (PlayerLevel(player) < 50 || !CPlayer::IsAdvancedClassType(type)) return true;
            QuestSystemManager* quests = QuestSystemManager::GetInstance();
            const int quest = quests ? quests->GetCompletedClassChangeQuestId() : -1;
            // -1 means there is no quest manager or no completed class change quest, and then no
            // request is sent.
            if (quest == -1) return true;
            // The actions come in pairs, the even id adding 1 to the type and the odd id adding 2:
            // action 28 gives (28 - 26) % 2 = 0 and so type + 1, action 29 gives type + 2.
            SendClassChange(npcKey, uint32_t(quest), type + ((action - 26) % 2 == 0 ? 1u : 2u));
            return true;
        }
        case 34: {
            const uint32_t type = player.GetTypeWord();
            // Either of these two affects refuses the request, whatever the player's type, because
            // they are tested first.
            if (player.GetSkillSlots().HasAffect(0x9021) || player.GetSkillSlots().HasAffect(0xA00F)) {
                Post(7404, 12);
            } else if ((type >> 16) == 3 && (type & 0x8800)) {
                // The question is a common opening followed by an ending chosen by whether the
                // player is in assassin mode now. Nothing is changed here; the box is shown with
                // the NPC as its owner.
                std::string text = hud::GameText(5000011);
                text += hud::GameText(player.IsAssassinMode() ? 5000012 : 400026);
                ShowUpperBox(0, 24, npcKey, text);
            } else {
                Post(7403, 12);
            }
            return true;
        }
        case 37: {
            // The nearest portal is found from the NPC's position, so without the entity there is
            // nothing to search from and the remembered key is dropped.
            if (!npc) {
                npcKey = g_NullNuvorID2;
                return true;
            }
            CPortalMgr* portals = CPortalMgr::GetInstance();
            if (!portals) return true;
            const gfx::Vector3 at(npc->position.x, npc->position.y, npc->position.z);
            const std::string name = portals->FindNearestPortalName(at, false);
            const int value = GetPortalUniqueValue(name);
            // Zero is treated as no usable portal: the player gets a message, the key is dropped,
            // and the portal name and position are reported.
            if (value != 0) {
                SendReturnPointAtNpc(uint32_t(value), npcKey.id);
                return true;
            }
            Post(104, 12);
            npcKey = g_NullNuvorID2;
            char body[512];
            // snprintf cuts the text at the size of the buffer, so a long portal name shortens the
            // report instead of overrunning it.
            std::snprintf(body, sizeof body, "%s x:%f, y:%f, z:%f", name.c_str(), double(at.x), double(at.y), double(at.z));
            SendBugReport(0x21, "bind stone error", body);
            return true;
        }
        case 39: {
            auto* manager = dynamic_cast<CDownEnchantMgr*>(ui.FindWindowById(CDownEnchantMgr::kWindowId));
            // A manager already open keeps its NPC and panel.
            if (!manager || manager->IsActive()) return true;
            manager->SetNpc(npcKey);
            manager->SelectPanel(1);
            openWithInventory(CDownEnchantMgr::kWindowId);
            return true;
        }
        case 40: {
            // The switch chooses which of the two windows serves this action; just the chosen one
            // receives the NPC.
            const int window = hud::ContentOn(80) ? 234 : 231;
            if (give(window)) ui.OpenWindow(window, 0);
            return true;
        }
        case 43: {
            if (!hud::ContentOn(9)) return true;
            auto* reset = dynamic_cast<CUISkillPointInit*>(ui.FindWindowById(CUISkillPointInit::kWindowId));
            if (reset && !reset->IsActive()) {
                ui.OpenWindow(CUISkillPointInit::kWindowId, 0);
                // Here the mode is set after the window has been opened, and only if it was closed
                // before.
                reset->SetNpcMode();
            }
            return true;
        }
        case 46: {
            auto* pin = hud::ContentOn(144) ? dynamic_cast<CUIBank_SecretNum*>(ui.FindWindowById(CUIBank_SecretNum::kWindowId))
                                            : nullptr;
            if (pin) {
                // Post returns nothing; the comma runs it first and then yields true, so the
                // message is shown and the menu closes. The same form is used for the other
                // refusals.
                if (!pin->pinStatusKnown) return Post(70417, 6), true;
                if (player.GetGuildName().empty()) return Post(70416, 6), true;
                // With a warehouse pin set, the number is asked for first; without one, control
                // goes on to window 202 below.
                if (pin->warehousePinSet) {
                    pin->SetBanker(npcKey.type, npcKey.id);
                    pin->purpose = CUIBank_SecretNum::kOpenWarehouse;
                    openWithInventory(CUIBank_SecretNum::kWindowId);
                    return true;
                }
            }
            give(202);
            ui.OpenWindow(202, 0);
            return true;
        }
        case 50: {
            if (!hud::ContentOn(45)) return true;
            const int level = PlayerLevel(player);
            // Both limits are included. Outside them the menu stays open after the message.
            if (level < levelMin || level > levelMax) {
                Post(1800006, 12);
                return false;
            }
            PortalRules::EnterFreeCombatArea();
            return true;
        }
        case 52: {
            if (!hud::ContentOn(46)) return true;
            ui.CloseWindow(248);
            give(248);
            // Window 340 is closed as well before 248 opens again with the new NPC.
            ui.CloseWindow(340);
            openWithInventory(248);
            return true;
        }
        case 66:
            if (player.GetGuildName().empty()) return Post(70283, 6), true;
            ui.CloseWindow(204);
            if (ui.FindWindowById(204)) ui.OpenWindow(204, 0);
            return true;
        case 70:
            // The conditions are tested in order and the first that fails gives the message: no
            // item pet, no party with members, then war phase 2 or 3.
            if (player.itemPet) return Post(5012, 12), true;
            if (player.GetParty() && player.GetParty()->GetCount() > 0) return Post(70397, 12), true;
            if (player.occupationWarPhase == 2 || player.occupationWarPhase == 3) {
                if (give(275)) ui.OpenWindow(275, 0);
                return true;
            }
            Post(70318, 6);
            return true;
        case 76: {
            auto* pin = dynamic_cast<CUIBank_SecretNum*>(ui.FindWindowById(CUIBank_SecretNum::kWindowId));
            // True leads to window 321, false to the pin window. It stays true when there is no
            // pin window or its kind is neither of the two below.
            bool adjust = true;
            if (pin) {
                pin->SetBanker(npcKey.type, npcKey.id);
                if (pin->pinKind == CUIBank_SecretNum::kWarehousePin) {
                    if (!pin->pinStatusKnown) return Post(70417, 6), true;
                    if (!player.IsGuildMaster()) return Post(70414, 6), true;
                    pin->purpose = CUIBank_SecretNum::kChangeWarehousePin;
                    // An existing pin is changed in the pin window; a pin not yet set goes to
                    // window 321. With warehousePinSet true, adjust becomes false and the purpose
                    // set above applies.
                    adjust = !pin->warehousePinSet;
                } else if (pin->pinKind == CUIBank_SecretNum::kBankPin) {
                    pin->purpose = CUIBank_SecretNum::kChangeBankPin;
                    adjust = !pin->bankPinSet;
                }
                if (!adjust) ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
            }
            if (adjust && ui.FindWindowById(321)) ui.OpenWindow(321, 0);
            return true;
        }
        case 78:
            ShowUpperBox(0, 54, npcKey, hud::GameText(4316));
            return true;
        case 81: case 85: {
            NuvorItemSlotManager* slots = player.GetItemSlotManager();
            // Four slots of inventory 0 must be empty: 18 to 21 for action 81, 23 to 26 for action
            // 85. One occupied slot refuses and keeps the menu open.
            const int firstSlot = action == 81 ? 18 : 23;
            for (int slot = firstSlot; slot < firstSlot + 4; ++slot)
                if (slots && slots->GetItem(0, slot)) return Post(action == 81 ? 6498 : 6499, 12), false;
            CReservedDef* reserved = CReservedDef::GetInstance();
            // A missing table gives -1 too, so both an absent table and a negative value end in
            // the report below.
            const int cost = reserved ? reserved->GetInt(7, 11) : -1;
            // Without the reserved cost the price cannot be shown: refuse rather than ask for -1.
            if (cost < 0) {
                SendBugReport(0x21, "npc menu", "reserved cost (7, 11) missing");
                return false;
            }
            std::string number;
            FontClass::FormatNumber(number, cost);
            char text[1024] = "";
            if (CTextMgr* texts = CTextMgr::GetInstance())
                texts->FormatText(action == 81 ? 1500220 : 1500301, text, sizeof text, "%s", number.c_str());
            // The box kind, 57 or 58, tells the two actions apart once the box is answered.
            ShowUpperBox(CUIBase::kInnerWindowId, action == 81 ? 57 : 58, npcKey, text);
            return true;
        }
        case 82: case 83: case 84: case 86: case 87: case 88: case 89: {
            // The code is 1 for action 82 and 8 for action 89. Action 85 has its own case above,
            // so code 4 does not occur here.
            const int code = action - 81;
            char text[1024] = "";
            if (CTextMgr* texts = CTextMgr::GetInstance())
                texts->FormatText(1500152, text, sizeof text, "%s", texts->GetCodeText6405(code));
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
                const int w = 300, h = 120;
                // The code is attached to the box as its extra value, because all these actions
                // share box kind 63. ShowMsgBox may return null, in which case there is nothing to
                // attach it to.
                if (CUIMsgBox* box = boxes->ShowMsgBox(CUIBase::kInnerWindowId, 63, int(npcKey.type), int(npcKey.id),
                                                       (GetScreenWidth() - w) / 2, GetScreenHeight() / 4 - h / 2, w, h,
                                                       text, true, true))
                    box->SetExtraValue(code);
            }
            return true;
        }
        case 114: case 115: case 116: case 118: case 122: {
            NuvorItemSlotManager* slots = player.GetItemSlotManager();
            // A lock on the items is reported before the gathering kind is looked at, so its
            // message comes first.
            if (const int reason = slots ? slots->GetItemLockReason() : 0) {
                if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(reason);
                return true;
            }
            // Actions 114, 115 and 116 need gathering kind 1, 2 and 3. Actions 118 and 122 skip
            // this test and are told apart by their list kind, 10 and 11.
            if (action <= 116 && player.gatheringKind != action - 113) return Post(6542, 6), true;
            give(CUIProcessingInfo::kWindowId);
            if (auto* processing = dynamic_cast<CUIProcessingList*>(ui.FindWindowById(CUIProcessingList::kWindowId))) {
                // The list kind and the NPC are set before the window is queued.
                processing->listKind = action == 118 ? 10 : action == 122 ? 11 : 0;
                processing->SetNpc(npcKey);
                ui.OpenWindowLater(360);
            }
            return true;
        }
        case 62: {
            // The entity itself must be present, although the call below uses just the key and the
            // entry.
            if (!hud::ContentOn(73) || !npc) return true;
            if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
                quests->OpenRankingQuest(int(npcKey.type), entry >= 0 ? entry : 0);
            return true;
        }
        case 93: case 94: case 95: case 96: case 97: {
            // Action 93 needs kind 5 and action 97 kind 9; any other kind is refused with a
            // message.
            if (player.secondGatheringKind != action - 88) return Post(6508, 12), true;
            if (auto* recipes = dynamic_cast<CUIRecipeSortList*>(ui.FindWindowById(CUIRecipeSortList::kWindowId))) {
                recipes->npcBound = true;
                recipes->SetNpc(npcKey);
            }
            give(CUIRecipeInfo::kWindowId);
            // Sent last, after both recipe windows have been given the NPC. No window is opened
            // here.
            SendRecipeListRequest();
            return true;
        }
        case 144: case 149: case 245: case 246: {
            // The running dungeon's logic, null outside one. The casts below make an action for
            // one kind of dungeon do nothing in another.
            CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
            if (!dungeon) return true;
            if (action == 144) {
                if (auto* elemental = dynamic_cast<CIndunElement*>(dungeon)) elemental->RequestDiceStart();
            } else if (action == 149) {
                dungeon->RequestLeave();
            } else if (auto* mission = dynamic_cast<CIndunEshikina*>(dungeon)) {
                // Action 245 asks for mission 1 and action 246 for mission 2.
                mission->RequestMission(uint32_t(action - 244));
            }
            return true;
        }
        case 147: {
            auto* ranking = dynamic_cast<CUIHonorMngRanking*>(ui.FindWindowById(CUIHonorMngRanking::kWindowId));
            if (!ranking) return true;
            ranking->SetNpc(npcKey);
            // The NPC is set before the page is selected; this case makes no open call of its own.
            ranking->SelectPage(CUIHonorMngRanking::kKillPage);
            return true;
        }
        case 126: case 127: {
            const int level = PlayerLevel(player);
            // Levels 10 to 30 are accepted, both included; outside them the message is shown and
            // the menu stays open.
            if (level < 10 || level > 30) return Post(1800006, 12), false;
            PortalRules::EnterGJ(action == 126 ? 38 : 39);
            return true;
        }
        case 167: case 168: {
            const int window = action == 167 ? CUITrinityWeaponEvolution::kWindowId : CUITrinityWeaponCopy::kWindowId;
            // Needed because the next call toggles: on an open window it would close it.
            if (ui.IsWindowOpen(window)) return true;
            ui.ToggleWindow(window);
            // The window is open by now; without the entity it just receives no position.
            if (!npc) return true;
            if (auto* weapon = dynamic_cast<NpcPositionWindow*>(ui.FindWindowById(window)))
                weapon->SetNpcPosition(npc->position.x, npc->position.y, npc->position.z);
            return true;
        }
        case 202: {
            WarpRequest warp;
            // The request carries the player's own position, not the NPC's.
            warp.x = player.position.x;
            warp.y = player.position.y;
            warp.z = player.position.z;
            warp.kind = 42;
            SendWarpRequest(warp);
            return true;
        }
        case 204: {
            // The mail windows close once the player walks away from this NPC.
            KavelUIHelper::SetPostNpcKey(npcKey);
            SendNpcMail(player.GetCharacterId(), npcKey.id);
            return true;
        }
        case 250: case 251: case 252: {
            CReservedDef* reserved = CReservedDef::GetInstance();
            // The costs lie side by side in the table: action 250 reads column 173, 251 reads 174
            // and 252 reads 175.
            const int cost = reserved ? reserved->GetInt(330, 173 + (action - 250)) : -1;
            if (cost < 0) {
                SendBugReport(0x21, "npc menu", "reserved cost of the paid service missing");
                return true;
            }
            // Compared in 64 bits, as money may exceed the range of an int. Nothing is deducted
            // here.
            if (PlayerMoney(player) < int64_t(cost)) return Post(7619, 6), true;
            const uint32_t now = plat::TickCount();
            // The sent mark keeps the first request from being measured against a time that was
            // never set. A wait of exactly kPaidRequestSpacingMs is still refused; it has to be
            // longer.
            if (m_paidRequestSent && now - lastPaidRequestTime <= kPaidRequestSpacingMs) return Post(1953112, 6), true;
            SendPaidNpcService(uint8_t(action - 250), npcKey.id);
            // Time and mark are updated only when a request goes out, so a refused click does not
            // lengthen the wait.
            lastPaidRequestTime = now;
            m_paidRequestSent = true;
            return true;
        }
        case 260:
            // Toggled only while closed, so choosing the row again cannot close the window.
            if (!ui.IsWindowOpen(544)) ui.ToggleWindow(544);
            return true;
        case 261: {
            ui.CloseWindow(547);
            auto* costumes = dynamic_cast<CUICostumeBanker*>(ui.FindWindowById(547));
            // No second request is sent while the window still awaits the answer to an earlier
            // one.
            if (costumes && !costumes->requestPending) {
                SendCostumeBankOpen(npcKey);
                costumes->SetNpc(npcKey);
                costumes->requestPending = true;
            }
            return true;
        }
        case 268: case 269:
            // An aura grade of 0 is refused; any other grade enters, with argument 0 for action
            // 268 and 1 for action 269.
            if (player.auraGrade == 0) return Post(15002, 12), true;
            PortalRules::EnterPhlox(action - 268);
            return true;
        case 270: case 271:
            if (player.auraGrade == 0) return Post(90101, 12), true;
            // Action 270 uses window 587 and action 271 window 588. The NPC is handed over after
            // the window has been opened.
            ui.OpenWindow(action == 270 ? 587 : 588, 0);
            give(action == 270 ? 587 : 588);
            return true;
        default:
            // An id with no handling does nothing and closes the menu.
            return true;
    }
}
