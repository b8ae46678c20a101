// What answering a plain message box does: one row per box kind and answer, each naming the step
// the feature that opened the box asked for.
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrameManager.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/WebMallCall.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/UIEquipMentReinforce.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Interface3/MainInterface/UIAssassinKillPoint.h"
#include "Interface3/NpcService/UIConsignmentSellMgr.h"
#include "Interface3/NpcService/UIStatusExchange.h"
#include "Interface3/PvpDungeon/UIIndunRestrictDelete.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/CommWebPageCall.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Network/AppearanceNoticeMessages.h"
#include "Network/Disposer.h"
#include "Network/EntityStateMessages.h"
#include "Network/GuildRequests.h"
#include "Network/IndunRequests.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/ItemUseRequests.h"
#include "Network/NetGameFunction.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"
#include "Network/PvPActionMessages.h"
#include "Network/SkillMessages.h"
#include "Network/SkillRequests.h"
#include "Network/StatusHudProtocols.h"
#include "Network/WindowFeedMessages.h"
#include "Network/WorldMessageKit.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillSlotManager.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "quest/QuestSystemManager.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Which answers a row takes.
enum class MsgBoxAnswer : uint8_t { kOk, kCancel, kOkOrCancel, kNotOk, kAny };

// Only 1 and 0 have a meaning of their own; a box may also hand over other values. An answer of 2,
// for instance, matches kNotOk and kAny but neither kCancel nor kOkOrCancel. So a pair of kOk and
// kNotOk rows covers every answer, while a pair of kOk and kCancel rows leaves the rest without a
// step.
bool MsgBoxTakesAnswer(MsgBoxAnswer when, int answer) {
    switch (when) {
        case MsgBoxAnswer::kOk: return answer == 1;
        case MsgBoxAnswer::kCancel: return answer == 0;
        case MsgBoxAnswer::kOkOrCancel: return answer == 1 || answer == 0;
        case MsgBoxAnswer::kNotOk: return answer != 1;
        case MsgBoxAnswer::kAny: return true;
    }
    // Reached only by a value outside the enumeration; such a row never runs.
    return false;
}

// A step may collect a line; OnResult prints it afterwards.
using MsgBoxStep = void (*)(CUIMsgBox& box, int answer, std::string& collected);

// One table row. The step is a plain function pointer, so a lambda used here cannot capture
// anything: all it knows comes from the box, the answer and the globals, and all it gives back to
// OnResult is the collected line.
struct MsgBoxAction {
    int kind;
    MsgBoxAnswer when;
    MsgBoxStep step;
};

// Null while there is no player entity; the steps that need a player test this and do nothing.
CPlayer* MsgBoxLocalPlayer() { return g_pPlayerEntity; }
// The own character id for guild requests, 0 without a player.
uint32_t MsgBoxOwnId() { return g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0; }
// Where a box is about an entity, the first owner value holds the type and the second the id, the
// order EntityKey takes them in. Boxes about a player, a guild or a recall use the second one
// alone. Steps that need a signed number (kinds 20 and 35) cast it back.
uint32_t MsgBoxOv1(const CUIMsgBox& box) { return uint32_t(box.GetOwnerValue1()); }
uint32_t MsgBoxOv2(const CUIMsgBox& box) { return uint32_t(box.GetOwnerValue2()); }

// Missing player or status counts as no money: any fee above 0 is then refused, while a limit of 0
// is still met.
int64_t MsgBoxLocalMoney() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

// -1 tells a missing table apart from a stored 0: MsgBoxGatherWithFee refuses on a negative fee
// but lets a fee of 0 pass.
int MsgBoxReserved(int group, int key) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    return reserved ? reserved->GetInt(group, key) : -1;
}

// Posts at once, unlike a collected line, which OnResult posts after the step has returned. Both
// use the same second argument, so the two ways look alike to the player.
void MsgBoxPrintText(int number) { worldmsg::Post(worldmsg::Text(number), 12); }

void MsgBoxPlayVoice23() {
    if (GameClientManagerClass* game = GameClientManagerClass::GetInstance())
        game->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
}

void MsgBoxPlayClickSound() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// One null test on the result covers both a missing player and a missing slot manager.
NuvorItemSlotManager* MsgBoxLocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The box keeps the item's identity, not a pointer, so the item is looked up afresh when the
// answer comes. Null means the slot manager no longer finds it, and callers must test for that.
NuvorItem* MsgBoxBoxItem(const CUIMsgBox& box) {
    NuvorItemSlotManager* slots = MsgBoxLocalSlots();
    return slots ? slots->FindItem(box.GetIdentity()) : nullptr;
}

// Finds registered windows whether open or closed, so a step can reach a feature's window that is
// not on screen. Null without the manager or without a window of that id.
CUIBase* MsgBoxWindow(int id) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? ui->FindWindowById(id) : nullptr;
}

// Closes by kind and not by object, so the box being answered may be among those closed. Steps
// therefore make this their last action and do not touch the box afterwards.
void MsgBoxCloseKind(int kind) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kind, false);
}

void MsgBoxShowGuildResult(int code) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
}

// Kinds 12 and 39: a request about a player in sight, whose shown name the collected line starts with.
void MsgBoxAskAboutPlayer(const CUIMsgBox& box, bool guildJoin, int text, std::string& collected) {
    // The player is searched in the scene at the time of the answer. If nobody with that id is
    // there now, guild result 1 is shown, no request goes out, and the collected line stays empty
    // so that OnResult posts nothing.
    EntityObjectClass* target = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(MsgBoxOv2(box)) : nullptr;
    if (!target) {
        MsgBoxShowGuildResult(1);
        return;
    }
    // Kind 39 only sends its invitation. Kind 12 sends both ids, and only a return of 0 from
    // SendGuildJoinRequest marks the join request as pending; any other return leaves the mark as
    // it was.
    if (!guildJoin) SendOldGuildInvite(MsgBoxOv2(box));
    else if (SendGuildJoinRequest(MsgBoxOv2(box), MsgBoxOwnId()) == 0 && g_pGuildDataMgr) g_pGuildDataMgr->joinRequestPending = 1;
    CPlayer* player = MsgBoxLocalPlayer();
    // The local player decides under which name the target is shown; without a player or a shown
    // name the target's plain name is used. The text is appended directly, so any space between
    // name and text must be part of the text.
    const char* shown = player ? player->GetShownName(target, false) : nullptr;
    collected = std::string(shown ? shown : target->name.c_str()) + worldmsg::Text(text);
}

// Kind 20: accept a recall unless it leads into the gated area with its quest still open.
void MsgBoxAcceptRecall(CUIMsgBox& box, int, std::string& collected) {
    CPlayer* player = MsgBoxLocalPlayer();
    const CClientPvPSystem* pvp = player ? player->GetPvP() : nullptr;
    // The destination comes from the player's PvP state, not from the box, which only carries the
    // value sent back in the accept. Without that state a default vector is used.
    const Vector3 to = pvp ? pvp->recallPoint : Vector3();
    NuvorItemSlotManager* slots = MsgBoxLocalSlots();
    // Positions are turned into tile numbers by dividing by 262144 and cutting the fraction: x =
    // 600000 gives 2.28, so tile 2. The cut goes toward zero, so x = -100000 gives tile 0 as well.
    // A dismount is requested only for a rider whose riding item is bound by the zone rule, and
    // not a second time while a request is pending.
    if (slots && CRegionMgr::IsSpecialTile(int(to.x / 262144.0f), int(to.z / 262144.0f)) && slots->IsRiding() &&
        !slots->RidingItemIgnoresZoneRule() && !slots->IsRidingRequestPending())
        slots->RequestDismount();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // A missing quest manager counts as an unfinished quest, so the recall into this area is
    // refused in that case too. The refusal returns before the accept is sent and before boxes of
    // kind 20 are closed by kind.
    if (regions && regions->IsInRoom201(to.x, to.z) && !(quests && quests->IsQuestCompleted(MsgBoxReserved(0, 0)))) {
        collected = worldmsg::Text(7768);
        return;
    }
    // The accept is sent first because the box's value is read for it; closing the kind may take
    // this box away.
    SendRecallAccept(int32_t(MsgBoxOv2(box)));
    MsgBoxCloseKind(20);
}

// Kind 24: the attitude change, refused in a party, far from the non-player character or without
// the assassin's fee.
void MsgBoxChangeAttitude(CUIMsgBox& box, int, std::string& collected) {
    // The checks run in a fixed order and the first that fails decides the message: party,
    // character present, distance, cooldown, money. The first four hand their text to OnResult;
    // the money check posts its own and adds a voice.
    CPlayer* player = MsgBoxLocalPlayer();
    if (!player) return;
    const CPartyMgr* party = player->GetParty();
    if (party && party->IsInParty()) {
        collected = worldmsg::Text(7401);
        return;
    }
    // The character is looked up again by its key, since it may have left the scene while the
    // question was open. A missing one gives the same text as one too far away.
    EntityObjectClass* npc = g_pSceneGraph ? g_pSceneGraph->FindEntity(EntityKey(MsgBoxOv1(box), MsgBoxOv2(box))) : nullptr;
    if (!npc) {
        collected = worldmsg::Text(992);
        return;
    }
    const float dx = npc->position.x - player->position.x, dy = npc->position.y - player->position.y,
                dz = npc->position.z - player->position.z;
    // The distance counts height too, and exactly 1000 is still near enough: offsets of 600, 0 and
    // 800 give 1000 and pass.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1000.0f) {
        collected = worldmsg::Text(992);
        return;
    }
    // Stays 0 for a player who is not in assassin mode, so the money check below lets that player
    // through even with no money.
    int64_t limit = 0;
    const bool assassin = player->IsAssassinMode();
    if (assassin) {
        const CharacterStatusRecord* status = player->GetStatus();
        const int level = status ? int(uint16_t(status->level)) : 0;
        if (level >= 31 && level <= 50) limit = MsgBoxReserved(8, 13);
        else if (level >= 52) limit = MsgBoxReserved(8, 15);
    }
    // The cooldown applies in both directions of the change, but only with the content switch on
    // and the kill point window registered; otherwise the step goes straight on to the money
    // check.
    if (worldmsg::ContentOn(198))
        if (auto* kills = dynamic_cast<CUIAssassinKillPoint*>(MsgBoxWindow(CUIAssassinKillPoint::kWindowId)))
            if (!kills->IsCooldownOver()) {
                collected = worldmsg::Text(2924);
                return;
            }
    // Only checks that the money is there; nothing is taken from the player here.
    if (MsgBoxLocalMoney() >= limit) {
        // The request names the mode wanted, so the current one is inverted: a player in assassin
        // mode sends false.
        SendChangeAttitude(!assassin);
        return;
    }
    MsgBoxPrintText(400024);
    MsgBoxPlayVoice23();
}

// Kinds 57, 58: the gathering requests cost the reserved fee; a missing fee refuses.
void MsgBoxGatherWithFee(const CUIMsgBox& box, bool secondKind) {
    // A negative fee means the reserved table is missing and refuses like too little money. Having
    // exactly the fee is enough: with a fee of 500, for example, 500 passes and 499 gets text 85.
    const int fee = MsgBoxReserved(7, 11);
    if (fee < 0 || MsgBoxLocalMoney() < fee) {
        MsgBoxPrintText(85);
        return;
    }
    // Both requests carry 0 as their second argument here; kind 63 uses the same two requests with
    // a number from 1 to 3 or from 5 to 9 and without a fee check.
    const EntityKey object(MsgBoxOv1(box), MsgBoxOv2(box));
    if (secondKind) SendGatherKind2(object, 0);
    else SendGatherKind(object, 0);
}

// Kinds 36, 37: the box's item, sent with its bag place.
using MsgBoxItemPlaceRequest = int (*)(const NuvorID2& item, uint8_t inventory, uint8_t slot);
// Both kinds share this path and differ only in the request passed in. The bag place is read from
// the item now, so an item moved while the question was open is sent from where it lies at this
// moment. If it is not found, nothing is sent.
void MsgBoxSendItemPlace(const CUIMsgBox& box, MsgBoxItemPlaceRequest send) {
    if (!MsgBoxLocalPlayer()) return;
    const NuvorItem* item = MsgBoxBoxItem(box);
    if (!item) return;
    send(NuvorID2(MsgBoxOv1(box), MsgBoxOv2(box)), uint8_t(item->GetInven()), uint8_t(item->GetSlot()));
}

// The summon answer (0x8001) goes through its own packer, which also closes the summon questions.
void MsgBoxSummonAnswer(uint8_t answer, const CUIMsgBox& box, uint16_t value) {
    // Kinds 21 and 49 send answer 1 with the box's extra value, of which only the low 16 bits fit;
    // kind 22 sends answer 2 with 0.
    SummonAnswer block;
    block.answer = answer;
    block.value = int32_t(MsgBoxOv2(box));
    block.value2 = value;
    SendSummonAnswer(block);
}

// The sheet is fetched by its id and checked by cast, so without a frame manager or a login sheet
// of this class the retry quietly does nothing.
void MsgBoxRunLoginSheetRetry() {
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    if (auto* login = frames ? dynamic_cast<LoginSheetClass3*>(frames->FindSheet(SHEET_LOGIN)) : nullptr)
        login->RetryChannelLogin();
}

// Kinds 26, 27, 38: the point reset item's use starts in window 24; any other answer cancels it.
void MsgBoxStartPointReset(const CUIMsgBox& box, uint32_t opcode) {
    // The opcode is all that separates the three kinds: 26 and 38 pass the two stat reset codes
    // and 27 the skill reset code. Without a player or the window the use does not start.
    if (!MsgBoxLocalPlayer()) return;
    if (auto* reset = dynamic_cast<CPointResetItemUse*>(MsgBoxWindow(CPointResetItemUse::kWindowId)))
        reset->StartUse(box.GetIdentity(), opcode, 1);
}

// Refusing sends no request from here. It calls the slot manager's result function directly, with
// the item's key and zeros for the rest; the skill reset box, kind 27, goes through this same stat
// reset function.
void MsgBoxCancelPointReset(CUIMsgBox& box, int, std::string&) {
    if (NuvorItemSlotManager* slots = MsgBoxLocalPlayer() ? MsgBoxLocalSlots() : nullptr)
        slots->UseStatPointResetItemResult(84, box.GetIdentity().type, box.GetIdentity().id, 0, 0, 0, 0);
}

// Kind 34: the class change item, for a player whose type word has bit 1.
void MsgBoxChangeClass(CUIMsgBox& box, int, std::string&) {
    // Whether the player can change is tested again when the answer comes, and the next job type
    // is taken from the player at that moment, not from the box.
    CPlayer* player = MsgBoxLocalPlayer();
    if (!player || !player->CanChangeJob()) return;
    const NuvorItem* item = MsgBoxBoxItem(box);
    if (!item) return;
    SendClassChangeItem(NuvorID2(MsgBoxOv1(box), MsgBoxOv2(box)), uint8_t(item->GetInven()), uint8_t(item->GetSlot()),
                        player->GetNextJobType());
}

// Kind 65: the item the box asked about leaves the bags, or stays; the cursor lets go either way.
// The item is sent from its own place: the cursor has carried others since the box opened.
void MsgBoxGroundDrop(CUIMsgBox& box, int answer, std::string&) {
    NuvorItemSlotManager* slots = MsgBoxLocalSlots();
    NuvorItem* item = MsgBoxBoxItem(box);
    if (!slots || !item) return;
    slots->ReleasePendingFlags();
    // Cleared only if it still points at this item; another item put in use since the box opened
    // keeps its place.
    if (slots->request.useItem == item) slots->request.useItem = nullptr;
    if (answer == 1)
        if (auto* inventory = dynamic_cast<CItemInventory*>(MsgBoxWindow(CItemInventory::kWindowId)))
            inventory->MoveItemTo(item, item->GetInven(), item->GetSlot(), item->GetAttribute(IAT_CUR_STACK));
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
}

// Kind 70: the consignment register page takes the box's item, which stays in use meanwhile.
void MsgBoxConsignItem(CUIMsgBox& box, int answer, std::string&) {
    NuvorItemSlotManager* slots = MsgBoxLocalSlots();
    NuvorItem* item = MsgBoxBoxItem(box);
    auto* window = dynamic_cast<CUIConsignmentSellMgr*>(MsgBoxWindow(CUIConsignmentSellMgr::kWindowId));
    // All three are needed for either answer: without the window even a refusal leaves the item's
    // marks untouched.
    if (!slots || !item || !window) return;
    if (answer == 1) {
        window->GetRegisterPage()->HoldItem(item);
    } else {
        // A refusal undoes both marks together: the one on the item and the slot manager's pending
        // request.
        item->inUse = false;
        slots->request.requestPending = 0;
    }
}

// Kinds 88-90: the status exchange's three confirmations; any answer closes the box.
void MsgBoxStatusExchange(int kind, bool ok) {
    // The kind is passed along because one window serves all three confirmations and has to tell
    // them apart. The window is reached even while it is closed.
    if (auto* window = dynamic_cast<CUIStatusExchange*>(MsgBoxWindow(CUIStatusExchange::kWindowId)))
        window->OnConfirmBox(kind, ok);
}

// Looks a window up by its class's own kWindowId. The cast gives null when the window registered
// under that id is of another class, so one null test covers every way the lookup can fail.
template <typename Window>
Window* MsgBoxFind() {
    return dynamic_cast<Window*>(MsgBoxWindow(Window::kWindowId));
}

// Searched from the top, and the first row that fits wins. Rows of one kind must therefore take
// different answers, or the later one never runs; this also holds for rows whose kind is a named
// constant, which must not equal a number used here for the same answer. A kind or answer without
// a row runs no step. Rows that send the answer itself use kOkOrCancel, so only 0 or 1 ever goes
// out.
const MsgBoxAction kMsgBoxActions[] = {
    {12, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string& t) { MsgBoxAskAboutPlayer(b, true, 7633, t); }},
    {13, MsgBoxAnswer::kOkOrCancel,
     [](CUIMsgBox& b, int a, std::string&) { SendGuildJoinAnswer(uint8_t(a), MsgBoxOwnId(), MsgBoxOv2(b)); }},
    {15, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { SendGuildLeave(); }},
    {18, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         // The request names the non-player character the box was opened for; content switch 97
         // alone decides the quest flag.
         GuildFoundRequest found;
         found.npcType = MsgBoxOv1(b);
         found.npcId = MsgBoxOv2(b);
         found.withQuest = worldmsg::ContentOn(97);
         SendGuildFound(found);
     }},
    {19, MsgBoxAnswer::kOkOrCancel,
     [](CUIMsgBox& b, int a, std::string&) { SendAllianceReply(uint8_t(a), MsgBoxOv2(b)); }},
    {20, MsgBoxAnswer::kOk, MsgBoxAcceptRecall},
    {20, MsgBoxAnswer::kCancel, [](CUIMsgBox&, int, std::string&) { MsgBoxCloseKind(20); }},
    {21, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         MsgBoxSummonAnswer(1, b, uint16_t(b.GetExtraValue()));
     }},
    {22, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxSummonAnswer(2, b, 0); }},
    {23, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) { SendRecallListAnswer(MsgBoxOv2(b), MsgBoxOv1(b)); }},
    {24, MsgBoxAnswer::kOk, MsgBoxChangeAttitude},
    {26, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxStartPointReset(b, RCM_ITEM_USE_STAT_RESET); }},
    {26, MsgBoxAnswer::kNotOk, MsgBoxCancelPointReset},
    {27, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxStartPointReset(b, RCM_ITEM_USE_SKILL_RESET); }},
    {27, MsgBoxAnswer::kNotOk, MsgBoxCancelPointReset},
    {28, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (MsgBoxLocalPlayer()) SendExpRecovery(EntityKey(MsgBoxOv1(b), MsgBoxOv2(b)));
     }},
    {31, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (MsgBoxLocalPlayer()) SendSkillResetInfo(EntityKey(MsgBoxOv1(b), MsgBoxOv2(b)), 1, 0);
     }},
    {32, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (MsgBoxLocalPlayer()) SendGuildSecede();
     }},
    {33, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         // Only raises the countdown to 1 when it is not running: 0 becomes 1, while a countdown
         // already at 5 keeps its value.
         if (g_QuitCountdown < 1) g_QuitCountdown = 1;
     }},
    {34, MsgBoxAnswer::kOk, MsgBoxChangeClass},
    {34, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox& b, int, std::string&) {
         // As with the point reset, a refusal calls the result function directly and sends nothing
         // from here.
         if (NuvorItemSlotManager* slots = MsgBoxLocalPlayer() ? MsgBoxLocalSlots() : nullptr)
             slots->JobChangeItemResult(104, b.GetIdentity().type, b.GetIdentity().id, 0);
     }},
    {35, MsgBoxAnswer::kOkOrCancel,
     [](CUIMsgBox& b, int a, std::string&) {
         // The row lets only 0 and 1 through, so false here means a real refusal and not a box
         // closed in another way.
         if (MsgBoxLocalPlayer() && g_pGuildDataMgr) g_pGuildDataMgr->AnswerWarEndRequest(int32_t(MsgBoxOv2(b)), a == 1);
     }},
    {36, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxSendItemPlace(b, SendExpRecoveryItemAt); }},
    {36, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox& b, int, std::string&) {
         // Works from the identity alone, so unlike the OK row it does not depend on the item
         // still being found.
         if (MsgBoxLocalPlayer()) RefuseExpRecoveryItem(b.GetIdentity());
     }},
    {37, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxSendItemPlace(b, SendReleaseMurdererItem); }},
    {37, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalPlayer() ? MsgBoxLocalSlots() : nullptr)
             slots->ReleaseMurdererResult(104, b.GetIdentity().type, b.GetIdentity().id, 0, 0);
     }},
    {38, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxStartPointReset(b, RCM_ITEM_USE_STAT_RESET_EX); }},
    {38, MsgBoxAnswer::kNotOk, MsgBoxCancelPointReset},
    {39, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string& t) { MsgBoxAskAboutPlayer(b, false, 61017, t); }},
    {40, MsgBoxAnswer::kOkOrCancel,
     [](CUIMsgBox& b, int a, std::string&) { SendOldGuildInviteReply(uint8_t(a), MsgBoxOv2(b)); }},
    {41, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (MsgBoxLocalPlayer()) SendOldGuildLeave();
     }},
    {42, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { SendGuildChartPlace(MsgBoxOv2(b), 0, 0); }},
    {43, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { SendGuildChartPlace(MsgBoxOv2(b), 0, 0); }},
    {44, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { SendCurrentBankMoney(true); }},
    {45, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { SendCurrentBankMoney(false); }},
    {47, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (CPlayer* player = MsgBoxLocalPlayer()) player->GetSkillSlots().SendPendingSkillRequest(b.GetExtraValue());
     }},
    {48, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { SendGuildSkillPoints(1); }},
    {49, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         // The same answer as kind 21, sent only while content switch 109 is on; with it off, OK
         // does nothing more than close the box.
         if (worldmsg::ContentOn(109)) MsgBoxSummonAnswer(1, b, uint16_t(b.GetExtraValue()));
     }},
    {50, MsgBoxAnswer::kAny,
     [](CUIMsgBox& b, int a, std::string&) {
         // The row takes every answer, so a reply always goes out; anything but 1 is sent as a no.
         SendSkillEraseAnswer(uint16_t(b.GetExtraValue()), a == 1);
     }},
    {51, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) { SendCancelAffect(uint16_t(b.GetExtraValue())); }},
    {53, MsgBoxAnswer::kAny,
     [](CUIMsgBox&, int a, std::string&) {
         // Told of every answer as well, so the slot manager learns of a refusal and not just of
         // an OK.
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->ConfirmUseItem130(a == 1);
     }},
    {54, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { SendDivorce(); }},
    {55, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->TryUsePingRecharge(nullptr, true);
     }},
    {56, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->ConfirmRecipeBox();
     }},
    {56, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox&, int, std::string&) {
         // Cancelling has to release the pending flags here, since ConfirmRecipeBox runs only on
         // OK; kind 62 is built the same way.
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->ReleasePendingFlags();
     }},
    {57, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxGatherWithFee(b, false); }},
    {58, MsgBoxAnswer::kOk, [](CUIMsgBox& b, int, std::string&) { MsgBoxGatherWithFee(b, true); }},
    {59, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (auto* search = MsgBoxFind<CUITradeSearch>()) search->UseSearchTicket();
     }},
    {59, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox&, int, std::string&) {
         CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
         if (MsgBoxWindow(CUITradeSearch::kWindowId) && boxes && boxes->HasBoxOfKind(59)) MsgBoxCloseKind(59);
     }},
    {60, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         // Nothing from the box is passed on: the composition window must know by itself which of
         // its questions was open.
         if (auto* composition = MsgBoxFind<CCompositionWindowMgr>()) composition->OnMsgBoxOk();
     }},
    {60, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox&, int, std::string&) {
         if (auto* composition = MsgBoxFind<CCompositionWindowMgr>()) composition->OnMsgBoxCancel();
     }},
    // The bind-on-equip question: the item the cursor carries is equipped by the character window,
    // else the waiting item is put on.
    {CCharacterWindowManager::kBindBoxKind, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         NuvorItemSlotManager* slots = MsgBoxLocalSlots();
         if (!slots) return;
         // Clears the mark on the item the box was about, if it is still found. The confirmation
         // runs either way, because it is given nothing from the box and works from the slot
         // manager's own state.
         if (NuvorItem* boxed = slots->FindItem(b.GetIdentity())) boxed->inUse = false;
         slots->ConfirmBindAndEquip();
     }},
    {CCharacterWindowManager::kBindBoxKind, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->ReleasePendingFlags();
         // A static call, made even without a slot manager, so the character window's side hears
         // of the refusal in any case.
         CCharacterWindowManager::OnBindAnswer(b.GetIdentity(), false);
     }},
    {62, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->ConfirmRecipeItemBox();
     }},
    {62, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox&, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->ReleasePendingFlags();
     }},
    {63, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         const int extra = b.GetExtraValue();
         const EntityKey object(MsgBoxOv1(b), MsgBoxOv2(b));
         // The extra value picks the request and is also sent with it: 7 goes out as
         // SendGatherKind2 with 7, and 2 as SendGatherKind with 2. Values outside both ranges,
         // such as 0 or 4, send nothing. The ranges also ensure that the cast to 8 bits loses
         // nothing.
         if (extra >= 5 && extra <= 9) SendGatherKind2(object, uint8_t(extra));
         else if (extra >= 1 && extra <= 3) SendGatherKind(object, uint8_t(extra));
     }},
    // Only web addresses: a box's text never names a local file or program to run.
    {64, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (b.GetData() && b.GetDataLength() > 0) {
             const char* text = static_cast<const char*>(b.GetData());
             // The text ends at its first zero byte or at the data's length, whichever comes
             // first. Data without a terminator is thus not read past its end, and 20 bytes with a
             // zero at index 12 give 12 characters.
             plat::OpenWebPage(std::string(text, strnlen(text, size_t(b.GetDataLength()))));
         }
     }},
    // The ground-drop question: OK throws the carried item's whole stack away; either answer lets go.
    {65, MsgBoxAnswer::kAny, MsgBoxGroundDrop},
    {66, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { plat::PostQuitMessage(0); }},
    {67, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { plat::PostQuitMessage(0); }},
    {68, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { MsgBoxRunLoginSheetRetry(); }},
    {68, MsgBoxAnswer::kNotOk, [](CUIMsgBox&, int, std::string&) { plat::PostQuitMessage(0); }},
    {69, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { MsgBoxCloseKind(69); }},
    {70, MsgBoxAnswer::kAny, MsgBoxConsignItem},
    {71, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (auto* inventory = MsgBoxFind<CItemInventory>())
             if (CUIItemOpen* opening = inventory->GetItemOpenWindow()) opening->GiveUp();
     }},
    {72, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         auto* mall = MsgBoxFind<CWebMallCall>();
         if (!mall) return;
         const std::string text = b.GetData() && b.GetDataLength() > 0
                                      ? std::string(static_cast<const char*>(b.GetData()),
                                                    strnlen(static_cast<const char*>(b.GetData()), size_t(b.GetDataLength())))
                                      : std::string();
         // Missing or empty text is passed as null and not as an empty string, so the mall window
         // sees a single form of "no page given".
         mall->OpenMallPage(text.empty() ? nullptr : text.c_str());
     }},
    {73, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { plat::PostQuitMessage(0); }},
    // The box's own copy of the counted-item request, never more than its 30 bytes.
    {75, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         // SendCountedItemUse gets a bare pointer and no length, so the size has to be checked
         // here: shorter data would be read past its end.
         if (b.GetData() && b.GetDataLength() >= CUIMsgBox::kUseRequestSize)
             SendCountedItemUse(static_cast<const uint8_t*>(b.GetData()));
     }},
    {76, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         auto* reset = MsgBoxFind<CUIIndunRestrictDelete>();
         if (reset && reset->IsActive()) reset->SendReset();
     }},
    {76, MsgBoxAnswer::kNotOk,
     [](CUIMsgBox&, int, std::string&) {
         auto* reset = MsgBoxFind<CUIIndunRestrictDelete>();
         CUIMgr* ui = CUIMgr::GetInstance();
         // Queued, not closed at once: the window manager closes it when it next works through its
         // pending list, outside the handling of this answer.
         if (reset && reset->IsActive() && ui) ui->CloseWindowLater(CUIIndunRestrictDelete::kWindowId);
     }},
    {77, MsgBoxAnswer::kAny,
     [](CUIMsgBox&, int a, std::string&) {
         MsgBoxPlayClickSound();
         // Every answer is reported, and only 1 counts as a yes, so closing the box in another way
         // is sent as a no.
         SendIndunMemberState(a == 1);
     }},
    {78, MsgBoxAnswer::kAny,
     [](CUIMsgBox&, int, std::string&) {
         CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
         // Runs on OK too, since kind 78 has no other row.
         if (MsgBoxWindow(CUITradeSearch::kWindowId) && boxes && boxes->HasBoxOfKind(78)) MsgBoxCloseKind(78);
     }},
    // A quest not taken yet: OK walks to its giver.
    {KavelUIHelper::kQuestNpcBoxKind, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) { KavelUIHelper::GotoQuestNpc(int32_t(b.GetOwnerValue1())); }},
    // The card games' closing notice: OK ends the card games. Other boxes of kind 9 only inform.
    {CUICardGame::kNoticeBoxKind, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (b.GetId() != CUICardGame::kNoticeDialogId) return;
         if (auto* cards = MsgBoxFind<CUICardGame>()) cards->Close();
     }},
    {81, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         // The second extra value and the first owner value make up the request; kind 82 sends the
         // same two.
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->SendMallItemTake(b.GetExtraValue2(), MsgBoxOv1(b));
     }},
    {82, MsgBoxAnswer::kOk,
     [](CUIMsgBox& b, int, std::string&) {
         if (NuvorItemSlotManager* slots = MsgBoxLocalSlots()) slots->SendMallItemTake(b.GetExtraValue2(), MsgBoxOv1(b));
     }},
    {85, MsgBoxAnswer::kOk,
     [](CUIMsgBox&, int, std::string&) {
         if (auto* call = dynamic_cast<CCommWebPageCall*>(MsgBoxWindow(CCommWebPageCall::kWindowId))) call->OpenWebPage();
     }},
    {86, MsgBoxAnswer::kCancel,
     [](CUIMsgBox&, int, std::string&) {
         // There is no OK row for this kind, so after OK the target stays held; only the answer 0
         // releases it. Kind 87 treats its stone window's target the same way.
         if (auto* reinforce = MsgBoxFind<CUIEquipMentReinforce>()) reinforce->ReleaseTarget();
     }},
    {87, MsgBoxAnswer::kCancel,
     [](CUIMsgBox&, int, std::string&) {
         if (auto* stone = MsgBoxFind<CUITranscendenceStoneDlg>()) stone->ClearTarget();
     }},
    {88, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { MsgBoxStatusExchange(88, true); }},
    {89, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { MsgBoxStatusExchange(89, true); }},
    {90, MsgBoxAnswer::kOk, [](CUIMsgBox&, int, std::string&) { MsgBoxStatusExchange(90, true); }},
    {88, MsgBoxAnswer::kNotOk, [](CUIMsgBox&, int, std::string&) { MsgBoxStatusExchange(88, false); }},
    {89, MsgBoxAnswer::kNotOk, [](CUIMsgBox&, int, std::string&) { MsgBoxStatusExchange(89, false); }},
    {90, MsgBoxAnswer::kNotOk, [](CUIMsgBox&, int, std::string&) { MsgBoxStatusExchange(90, false); }},
};

}  // namespace

// Runs the one step that fits the box's kind and the answer. The close request is set before the
// step because the box may no longer exist once the step returns; for the same reason the message
// text lives in a local string and not in the box.
void CUIMsgBox::OnResult(int answer) {
    // A box answered by a feature's call closes at the next update.
    if (!m_answered) m_closeRequest = true;
    std::string collected;
    // One row per kind and answer; a step may close this very box, so nothing of it is read after.
    for (const MsgBoxAction& action : kMsgBoxActions)
        if (action.kind == m_kind && MsgBoxTakesAnswer(action.when, answer)) {
            action.step(*this, answer, collected);
            // Needed for more than speed: another turn of the loop would read m_kind from a box
            // the step may have closed.
            break;
        }
    // An empty string means the step had nothing to say, or has already posted its own message.
    if (!collected.empty()) worldmsg::Post(collected, 12);
}

// Gives the box its own copy, so the caller may free or reuse its buffer straight away. Data can
// be set once: a second call returns false and leaves the first copy in place, as do a null
// pointer and a size of 0 or less.
bool CUIMsgBox::SetUserData(const void* data, int size, bool terminate) {
    if (!data || size <= 0 || m_data) return false;
    // The length passed on counts the added terminator: "abc" with size 3 and terminate set is
    // stored as 4 bytes. Readers of text therefore cut at the first zero byte instead of trusting
    // the length.
    const int length = size + (terminate ? 1 : 0);
    // The empty parentheses fill the array with zeros, and that is what makes the extra byte a
    // terminator; the copy below writes only the first size bytes.
    char* copy = new char[size_t(length)]();
    std::memcpy(copy, data, size_t(size));
    SetData(copy, length);
    return true;
}
