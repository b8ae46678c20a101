/*
 * Runs the client side of the elemental dungeon: server answers come in through the On... methods,
 * player wishes go out through the Request... methods, and both work on the stage values kept in
 * the object. Answers update those values first, then windows, pictures, sounds and the banner
 * line follow. Dice and reward data reach the windows through one shared Board, which is filled
 * before a window is told to read it. Two flows take a round trip: the element change is requested
 * and later confirmed, and the dice start must be accepted before the first dice action is sent.
 */
#include "rules/IndunElement.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "Skill/IndunInven.h"
#include "Skill/PartyMgr.h"
#include "action/BasicAction.h"
#include "rules/IndunEffect.h"
#include "rules/IndunResourceMgr.h"
#include "tables/IndunTables.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"

#include <array>
#include <cstring>

namespace {

// Window ids in the order of the window pointers.
constexpr int kWindowIds[CIndunElement::kWindowCount] = {416, 418, 428, 421, 422, 423, 424, 425, 426, 420};
// The score board's id is kept apart from the others because CloseDungeonWindows leaves it open.
// kEnter is not in kWindowIds, so HasWindow answers false for it and it is opened without that
// check.
constexpr int kScore = 418, kMsgBox = 428, kStageReward = 421, kSpecialItem = 422, kSpecialDice = 423, kDice = 424,
              kDiceResult = 425, kMission = 420, kEnter = 434;

// Gives an empty string instead of null when the text table or the entry is missing, so callers
// can build a std::string from the result directly.
const char* IndunText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

std::string IndunFormatName(int number, const std::string& name) {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return std::string();
    char buffer[512] = "";
    texts->FormatText(number, buffer, sizeof buffer, "%s", name.c_str());
    return buffer;
}

void IndunVoice(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

bool IndunShown(int id) { return screens::IsWindowOpen(id); }

// Reads four bytes, lowest first: 01 02 00 00 gives 513. When fewer than four bytes remain at the
// offset it gives 0, so a short block yields zero values instead of a read past the end.
uint32_t IndunU32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

void PushIndunNotification(const std::string& text) { worldmsg::PushBannerLine(text); }

// Needs at least 27 bytes, three packed records of nine; further bytes are ignored. On failure the
// output is left untouched.
bool ReadDiceReelRecords(const uint8_t* data, size_t size, std::array<DiceReelRecord, 3>& out) {
    if (!data || size < 3 * DiceReelRecord::kSize) return false;
    for (size_t i = 0; i < 3; ++i) {
        // The fields are packed without padding, so they are read one by one instead of copying
        // the struct. Record 1 starts at byte 9, with its count at 13, its bonus at 14 and its
        // extra at 16.
        const uint8_t* at = data + i * DiceReelRecord::kSize;
        out[i].value = le::I32(at);
        out[i].count = at[4];
        out[i].bonus = int16_t(le::U16(at + 5));
        out[i].extra = int16_t(le::U16(at + 7));
    }
    return true;
}

// One board for the whole program, made at the first call. It outlives the dungeon object, so old
// contents stay until the next answer overwrites them.
indunelement::Board& indunelement::GetBoard() {
    static Board board;
    return board;
}

CIndunElement::CIndunElement() : CIndunSystem(0), effects(std::make_unique<CIndunEffect>()) {
    // The countdown in Update runs only in state 0, so it stays quiet until the state changes.
    stageState = 8;
    if (g_pPlayerEntity) {
        // Deleting before creating gives each new dungeon a fresh inventory. The player entity
        // hands out the pointer and this object never deletes it; without a player entity it stays
        // null, which is why later uses test it.
        g_pPlayerEntity->DeleteIndunInventory();
        g_pPlayerEntity->CreateIndunInventory();
        inventory = g_pPlayerEntity->GetIndunInventory();
    }
    // Taken once, here: a window made after this point still counts as missing for HasWindow.
    for (int i = 0; i < kWindowCount; ++i) windows[i] = screens::WindowExists(kWindowIds[i]);
}

CIndunElement::~CIndunElement() {
    // CloseDungeonWindows skips the score board, so it needs its own call.
    CloseIndunWindow(kScore);
    CloseDungeonWindows();
    if (g_pPlayerEntity) g_pPlayerEntity->SetElement(0);
    // The position effects are cleared while the effects object still exists; after the reset
    // there is nothing left to clear them through.
    if (effects) effects->ClearPositionEffects();
    effects.reset();
}

// Answers from the snapshot taken in the constructor, not from the current window state. An id
// outside the table gives false.
bool CIndunElement::HasWindow(int id) const {
    for (int i = 0; i < kWindowCount; ++i)
        if (kWindowIds[i] == id) return windows[i];
    return false;
}

// The kind comes from the stage table by dungeon type and stage number. A missing table or row
// gives -1, which callers must handle before comparing with kLobby or kBossStage.
int CIndunElement::StageKind() const {
    CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
    const IndunStageRow* row = stages ? stages->Find(dungeonType, stageNumber) : nullptr;
    return row ? row->StageType : -1;
}

void CIndunElement::Render() { effects->Render(); }

void CIndunElement::Update(float dt) {
    CIndunSystem::Update(dt);
    effects->Update(dt);
    if (stageState == 0) {
        const int stageKind = StageKind();
        if (stageKind != -1 && stageKind != kLobby) effects->UpdateCountdown();
    }
}

int32_t CIndunElement::OnIndunInfo(const IndunInfoAnswer& answer) {
    const int32_t result = CIndunSystem::OnIndunInfo(answer);
    if (result == kIndunOk && entryMode == kEntryModeConfirm) OpenIndunWindow(kEnter);
    return result;
}

int32_t CIndunElement::OnStageMap(const IndunStageMapAnswer& answer) {
    const int32_t result = CIndunSystem::OnStageMap(answer);
    if (result == kIndunOk) RequestDungeonRespawn(true);
    return result;
}

int32_t CIndunElement::OnLeavePosition(float x, float y, float z) {
    const int32_t result = CIndunSystem::OnLeavePosition(x, y, z);
    // A refused leave stops here, so windows, element mark and effects stay as they are while the
    // player remains inside.
    if (result != kIndunOk) return result;
    CloseDungeonWindows();
    CloseIndunWindow(kScore);
    if (g_pPlayerEntity) g_pPlayerEntity->SetElement(0);
    effects->ClearPositionEffects();
    RequestDungeonRespawn(false);
    return result;
}

int32_t CIndunElement::RequestNextStage() {
    // With elementB at 0 the request is turned down locally with a banner line, and nothing is
    // sent.
    if (elementB == 0) {
        PushIndunNotification(IndunText(11742));
        return kIndunFail;
    }
    uint8_t block[4];
    // The dungeon id goes out lowest byte first whatever the machine's byte order: 0x0102 becomes
    // 02 01 00 00.
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(dungeonId >> (8 * i));
    return SendIndunRequest(kNextStageOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunElement::OnNextStageMap(const IndunNextStageAnswer& answer) {
    if (answer.result != 0) {
        ShowIndunNotice(int(answer.result));
        return kIndunFail;
    }
    // Effects placed at positions of the old stage go before the new map loads.
    effects->ClearPositionEffects();
    resources->LoadStageMap(int(answer.mapId), answer.x, answer.y, answer.z);
    NotifyMapLoaded();
    if (IndunShown(kMsgBox)) CloseIndunWindow(kMsgBox);
    return kIndunOk;
}

int32_t CIndunElement::OnStageEvent(const IndunStageEvent& event) {
    // Dialogs of the previous event are dismissed first, because the cases below may open a new
    // one in the same window.
    if (HasWindow(kMsgBox)) screens::TellWindow(kMsgBox, screens::kIndunDialogsClosed);
    // The event is stored even when the stage has no table row and the method then fails.
    StoreStageEvent(event);
    const int stageKind = StageKind();
    if (stageKind == -1) return kIndunFail;
    // Window 428 opens, then the dialog of the event.
    auto msgBoxForm = [&](int dialog) {
        OpenIndunWindow(kMsgBox);
        if (HasWindow(kMsgBox)) screens::TellWindow(kMsgBox, dialog);
    };
    switch (event.type) {
        case 0:
            if (g_pPlayerEntity) g_pPlayerEntity->StartCatalogEffect(15, 204);
            if (stageKind == kLobby) {
                effects->PlayRandomSound(0);
                effects->PlayRandomMusic(0);
                effects->ShowImage(20);
                if (elementB == 0) PushIndunNotification(IndunText(11701));
            } else {
                // A boss stage asks for a sound from list 11 and another from list 7, with music
                // list 1. Other stages outside the lobby use sound list 11 and music list 2.
                effects->PlayRandomSound(11);
                if (stageKind == kBossStage) {
                    effects->PlayRandomSound(7);
                    effects->PlayRandomMusic(1);
                } else {
                    effects->PlayRandomMusic(2);
                }
                effects->ShowStageNumber(stageNumber);
            }
            break;
        case 1:
            if (stageKind == kLobby) break;
            if (stageKind != kBossStage) effects->PlayRandomSound(4);
            effects->ShowStageEvent(1);
            IndunVoice("instantdungeon\\ele_vox_stagestart.wav");
            break;
        case 2:
            effects->PlayRandomSound(1);
            msgBoxForm(screens::kIndunWaitDialog);
            IndunVoice("instantdungeon\\ele_vox_timelimit.wav");
            break;
        case 3:
            effects->PlayRandomSound(6);
            if (inventory) {
                // Lists 1 and 0 are emptied, but list 2, which holds the dice rewards, is kept.
                inventory->ClearIndunInventory(1);
                inventory->ClearIndunInventory(0);
            }
            CloseDungeonWindows();
            PushIndunNotification(IndunText(11703));
            RequestDungeonRespawn(true);
            if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(21);
            if (CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr) {
                for (int i = 0; i < party->GetCount(); ++i) {
                    const NuvorID2 member = party->GetMemberIdAt(i);
                    // The lookup gives null for a member who is not in the scene or is of another
                    // entity type; such members get no effect.
                    auto* entity = g_pSceneGraph ? dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(member)) : nullptr;
                    // The own player is skipped here because the line after the loop starts the
                    // effect for it, in a party or alone. Without the test it would start twice.
                    if (entity && entity != g_pPlayerEntity) entity->StartCatalogEffect(15, 205);
                }
            }
            if (g_pPlayerEntity) g_pPlayerEntity->StartCatalogEffect(15, 205);
            effects->ShowStageEvent(3);
            break;
        case 4:
            effects->PlayRandomSound(12);
            if (inventory) inventory->ClearIndunInventory(0);
            CloseDungeonWindows();
            break;
        case 5:
            // Must come before the retry dialog: it also closes window 428, the one the dialog
            // opens in.
            CloseDungeonWindows();
            msgBoxForm(screens::kIndunRetryDialog);
            break;
        case 7: msgBoxForm(screens::kIndunExitDialog); break;
        case 12: effects->ShowStageEvent(7); break;
        case 13: effects->ShowStageEvent(4); break;
        default: break;
    }
    return kIndunOk;
}

int32_t CIndunElement::OnStageCount(uint32_t count) {
    // Worked out in 64 bits so that a count above the total goes negative instead of wrapping.
    // With a total of 10, a count of 4 leaves 6, and a count of 12 leaves 0.
    const int64_t left = int64_t(totalCount) - int64_t(count);
    remainingCount = left < 0 ? 0 : int(left);
    missionProgress = int(count);
    return kIndunOk;
}

int32_t CIndunElement::RequestStageInfo() {
    uint8_t block[4];
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(dungeonId >> (8 * i));
    return SendIndunRequest(kStageInfoOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunElement::OnStageInfo(const IndunStageInfo& info) {
    missionFlag = info.missionFlag;
    elementA = info.elementA;
    elementB = info.elementB;
    stageNumber = info.stageNumber;
    totalCount = info.totalCount;
    stageValue = info.stageValue;
    // Both counters restart with the new stage information and stay 0 until OnStageCount brings a
    // count.
    remainingCount = 0;
    missionProgress = 0;
    // The values above are stored in any case; only the windows depend on the player standing in
    // the dungeon region.
    if (!g_pPlayerEntity || !CRegionMgr::IsOnTile65(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z))
        return kIndunOk;
    if (!IndunShown(kScore)) OpenIndunWindow(kScore);
    if (HasWindow(kScore)) screens::TellWindow(kScore, indunelement::kStageProgressShown);
    if (missionFlag != 0) OpenIndunWindow(kMission);
    return kIndunOk;
}

int32_t CIndunElement::RequestElementChange(bool change) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    // In a party only the leader may ask; a member's request fails without being sent. A player
    // without a party passes. The player entity is known to exist here, since party is null
    // otherwise.
    if (party && party->IsInParty() && !party->IsLeader(g_pPlayerEntity->key.id)) return kIndunFail;
    uint8_t block[5];
    block[0] = change ? 1 : 0;
    for (int i = 0; i < 4; ++i) block[1 + i] = uint8_t(dungeonId >> (8 * i));
    return SendIndunRequest(kElementChangeOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunElement::OnElementChange(const IndunElementChange& answer) {
    // The score board's spin goes on through its phases.
    const auto spin = [this](int phase) {
        if (HasWindow(kScore)) screens::Deliver(kScore, indunelement::kSpinPhaseSet, phase);
    };
    // A changed value of 0 answers the first request, anything else the confirmation. A refused
    // first request leaves the spin unstarted, and an accepted one starts it.
    if (answer.changed == 0) {
        if (answer.result != 0) {
            ShowIndunNotice(int(answer.result));
            return kIndunFail;
        }
        spin(indunelement::kSpinRequested);
        return kIndunOk;
    }
    if (answer.result != 0) {
        // The spin is already running when a confirmation is refused, so it has to be brought to
        // its end before the notice.
        spin(indunelement::kSpinFinish);
        ShowIndunNotice(int(answer.result));
        return kIndunFail;
    }
    // Only the second element and the stage value change; elementA stays as OnStageInfo set it.
    elementB = int(answer.newElementB);
    stageValue = int(answer.newStageValue);
    effects->PlayRandomSound(5);
    spin(indunelement::kSpinAnswered);
    IndunVoice("instantdungeon\\elemental_change.wav");
    return kIndunOk;
}

int32_t CIndunElement::RequestDiceStart() {
    // The flag is set by dice notice 1, not by sending, so a request that failed can be repeated.
    // Once set it stays for the life of this object.
    if (diceStarted) return kIndunFail;
    const uint8_t start = 1;
    return SendIndunRequest(kIndunStartOpcode, &start) ? kIndunOk : kIndunFail;
}

int32_t CIndunElement::OnDiceStartResult(uint8_t result) {
    if (result != 0) {
        ShowIndunNotice(result);
        return kIndunFail;
    }
    // An accepted start leads straight to action 1; the dice window opens later, when notice 1
    // arrives in OnDiceAnswer.
    return SendDiceAction(1);
}

int32_t CIndunElement::SendDiceAction(uint8_t action) {
    return SendIndunRequest(kDiceActionOpcode, &action) ? kIndunOk : kIndunFail;
}

int32_t CIndunElement::OnDiceAnswer(const std::vector<uint8_t>& body) {
    std::array<DiceReelRecord, 3> records{};
    // All notice types need the full 28 bytes, the type byte and three records, even those that
    // use no record.
    if (body.empty() || !ReadDiceReelRecords(body.data() + 1, body.size() - 1, records)) return kIndunFail;
    const bool dice = HasWindow(kDice);
    indunelement::Board& board = indunelement::GetBoard();
    switch (body[0]) {
        case 1:
            diceStarted = true;
            OpenIndunWindow(kDice);
            board.dice = records;
            if (dice) screens::TellWindow(kDice, indunelement::kDiceSet);
            break;
        case 2:
            IndunVoice("instantdungeon\\ele_roll_vox01.wav");
            if (dice) screens::TellWindow(kDice, indunelement::kDiceRolled);
            break;
        case 3: IndunVoice("instantdungeon\\ele_vox_giveup.wav"); break;
        case 4:
            board.dice = records;
            if (dice) screens::TellWindow(kDice, indunelement::kDiceStopping);
            break;
        case 5:
            CloseIndunWindow(kDice);
            if (inventory) {
                // The reward list is emptied first, so it holds only the items of this result.
                inventory->ClearIndunInventory(2);
                for (const DiceReelRecord& record : records) {
                    // The search is repeated for each record because the item added before has
                    // taken a slot.
                    const int slot = inventory->FindEmptySlot(2);
                    // A full inventory drops the items that find no slot.
                    if (slot >= 0) inventory->AddIndunItem(2, uint32_t(record.value), slot);
                }
            }
            OpenIndunWindow(kDiceResult);
            board.dice = records;
            if (HasWindow(kDiceResult)) screens::TellWindow(kDiceResult, indunelement::kDiceResultSet);
            break;
        default: break;
    }
    return kIndunOk;
}

int32_t CIndunElement::OnStageReward(const std::vector<uint8_t>& body) {
    if (!inventory || !HasWindow(kStageReward)) return kIndunFail;
    effects->PlayRandomSound(3);
    indunelement::Board& board = indunelement::GetBoard();
    // Score sits at bytes 8 to 11 and rate at 12 to 15. A body that ends earlier gives 0 for the
    // part it lacks.
    board.score = int32_t(IndunU32(body, 8));
    const uint32_t rateBits = IndunU32(body, 12);
    // The four bytes are the float's bit pattern, so they are copied, not converted: 0x3F800000
    // becomes 1.0, where a cast would give 1065353216.
    std::memcpy(&board.rate, &rateBits, sizeof board.rate);
    screens::TellWindow(kStageReward, indunelement::kStageRewardSet);
    OpenIndunWindow(kStageReward);
    IndunVoice("instantdungeon\\elemental_clear_reward.wav");
    return kIndunOk;
}

int32_t CIndunElement::OnSpecialReward(const IndunSpecialReward& answer) {
    if (!HasWindow(kSpecialItem)) return kIndunFail;
    effects->PlayRandomSound(2);
    indunelement::Board& board = indunelement::GetBoard();
    using Winner = indunelement::Board::Winner;
    board.itemType = answer.itemId[0];
    // The board still holds the last reward, so the winner kind is reset. It stays kKept when
    // neither the player nor a party member matches.
    board.winner = Winner::kKept;
    const auto named = [&board](const std::string& name) {
        board.winner = Winner::kNamed;
        board.winnerName = name;
    };
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (g_pPlayerEntity && answer.winnerId == g_pPlayerEntity->key.id) {
        if (!inventory) {
            screens::TellWindow(kSpecialItem, indunelement::kSpecialItemSet);
            return kIndunFail;
        }
        // The server counts at most two items.
        const int count = answer.itemCount > 2 ? 2 : answer.itemCount;
        // The limit also keeps the index inside itemId, which has two entries: a count of 5 adds
        // two items at most.
        for (int i = 0; i < count; ++i) {
            const int slot = inventory->FindEmptySlot(0);
            if (slot >= 0) inventory->AddIndunItem(0, answer.itemId[i], slot);
        }
        if (answer.noWinner) board.winner = Winner::kNobody;
        else named(g_pPlayerEntity->GetName());
    } else if (party) {
        // Another member won, or nobody did: the party list serves to turn the winner's id into a
        // name. Members that cannot be found are skipped.
        for (int i = 0; i < party->GetCount(); ++i) {
            CPartyMember* member = party->FindMember(party->GetMemberIdAt(i).id);
            if (!member) continue;
            if (answer.noWinner) board.winner = Winner::kNobody;
            else if (member->key.id == answer.winnerId) named(member->GetName());
        }
    }
    // The window shows the item and its winner line before it opens.
    screens::TellWindow(kSpecialItem, indunelement::kSpecialItemSet);
    // The dice window is shown only in a party and only when somebody won; it gets the winner's id
    // before it opens. A lone player, or a reward without a winner, goes straight to the item
    // window.
    if (party && party->IsInParty() && party->GetCount() > 0 && answer.noWinner == 0 && HasWindow(kSpecialDice)) {
        screens::Deliver(kSpecialDice, indunelement::kSpecialDiceWinner, int(answer.winnerId));
        OpenIndunWindow(kSpecialDice);
    } else {
        OpenIndunWindow(kSpecialItem);
    }
    IndunVoice("instantdungeon\\elemental_special_reward.wav");
    return kIndunOk;
}

void CIndunElement::OnStageCleared(const std::string& name, int32_t value) {
    // Stored before the score board is told, since the board reads its texts again at that moment.
    stageValue = value;
    if (HasWindow(kScore)) screens::TellWindow(kScore, indunelement::kScoreTextsChanged);
    const std::string line = IndunFormatName(11822, name);
    screens::PostLine(line, 6);
    PushIndunNotification(line);
}

std::string CIndunElement::GetElementConditionText() const {
    CIndunElementMgr* elements = CIndunElementMgr::GetInstance();
    const IndunElementRow* row = elements ? elements->Get(dungeonType, elementB, elementA) : nullptr;
    if (!row) return std::string();
    const int conditionKind = row->FieldAttributeType1;
    // Kinds 1 to 8 map to texts 11733 to 11740, so kind 3 takes 11735 with the row's value filled
    // in. Other kinds get the fixed text 11741, and a missing row gives an empty string.
    if (conditionKind < 1 || conditionKind > 8) return IndunText(11741);
    CTextMgr* texts = CTextMgr::GetInstance();
    char buffer[512] = "";
    if (texts) texts->FormatText(11732 + conditionKind, buffer, sizeof buffer, "%d", row->FieldAttributeValue1);
    return buffer;
}

std::string CIndunElement::GetElementKindText() const {
    CIndunElementMgr* elements = CIndunElementMgr::GetInstance();
    const IndunElementRow* row = elements ? elements->Get(dungeonType, elementB, elementA) : nullptr;
    // Signs 0 to 4 map to texts 11808 to 11812; anything else gives an empty string.
    if (!row || row->SignType < 0 || row->SignType > 4) return std::string();
    return IndunText(11808 + row->SignType);
}

// The score board 418 is left out on purpose of the list: stage events call this while the dungeon
// goes on. Leaving and destruction close it separately.
void CIndunElement::CloseDungeonWindows() {
    CloseIndunWindow(416);
    for (int id : {416, 428, 421, 422, 423, 424, 425, 426, 420})
        if (IndunShown(id)) CloseIndunWindow(id);
    for (int id : {431, 432, 433}) CloseIndunWindow(id);
}

void CIndunElement::ShowIndunNotice(int code) {
    ShowIndunErrorText(code);
    // Codes 8, 33 and 44 have a banner text of their own. Any other code, such as 5, pushes an
    // empty line, and its message comes from ShowIndunErrorText alone.
    const int text = code == 8 ? 11704 : code == 33 ? 11788 : code == 44 ? 11706 : 0;
    PushIndunNotification(text ? IndunText(text) : "");
}
