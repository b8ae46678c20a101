/*
 * Runs the map login as a chain of requests and answers, and handles later messages of the same
 * link such as warp, summon answer, server time, set file and alive call. TryLoginStepByStep sends
 * the request of the current step and moves the step index on; the answer's Unflat_ function
 * applies the body and calls it again. Steps packed through PackStep also mark themselves on the
 * loading sheet, and their answers clear that mark before reading. An answer that ends in
 * RefuseStep or RefuseUnreadable skips the call, which breaks the chain. ChosenCharacterId,
 * MapLoginItemPage and g_CharacterInfo carry state between the steps.
 */
#include "Network/NetGameFunction.h"
#include "Network/QuestProgressMessages.h"
#include "utility/ScreenIds.h"

#include "EntityObject/PvPBattlefieldState.h"

#include "Network/GuildMessages.h"

#include "Network/SkillMessages.h"
#include "Network/SiegeStateMessages.h"

#include "Actor/SceneGraph.h"
#include "Actor/SceneServices.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "utility/ScreenPort.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityObject/CharacterInfo.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityKinds.h"
#include "Guild/GuildDataManager.h"
#include "Network/MessageBody.h"
#include "Network/MessengerMessages.h"
#include "Network/MessagePlaces.h"
#include "Network/login_func.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "platform/Clock.h"
#include "quest/QuestSystemManager.h"
#include "utility/Timer.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Skill/SkillData.h"
#include "app/AliveCallIndex.h"
#include "app/state/LoginSteps.h"
#include "app/state/ServerTime.h"
#include "app/base/BugReport.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DeveloperTrace.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// Flat_GetCharInfo overwrites this when it is given a block. SetFilePath falls back on it while
// there is no player entity to ask for an id.
int32_t ChosenCharacterId = 0;
// The item page to ask for next: 0 after the character answer, then one more than the page just
// received.
int32_t MapLoginItemPage = 0;
// Replaced as a whole by each character answer that passes its checks, so nothing of an earlier
// character remains in it.
CharacterInfo g_CharacterInfo;
// Alive calls written minus alive answers received. It only informs the size report in
// Unflat_AliveCall.
int32_t AliveCallCounter = 0;

namespace {

constexpr int kSendReportCode = 33;
// The map number of the tutorial's room: a character that begins there plays the tutorial.
constexpr int32_t kTutorialMapNumber = 191;

// Pairs a step with the subject of its bug report. MarkStep searches the table only when the sheet
// is missing; an opcode without a row still stops the login, but sends no report.
struct StepName {
    uint32_t opcode;
    const char* subject;
};
// The report subjects of the step requests that need the loading sheet.
constexpr StepName kStepSubjects[] = {
    {RCM_MAP_GETCHARACTER, "send RCM_MAP_GETCHARACTER "},
    {RCM_MAP_GETITEMOFCHARACTER, "send RCM_MAP_GETITEMOFCHARACTER"},
    {RCM_SKILL_GETSKILLLIST, "send RCM_SKILL_GETSKILLLIST"},
    {RCM_SKILL_GETAFFECTSKILLLIST, "send RCM_SKILL_GETAFFECTSKILLLIST"},
    {RCM_MAP_COMPLETION_QUEST_LIST, "send RCM_MAP_COMPLETION_QUEST_LIST "},
    {RCM_MAP_CHAR_QUEST_LIST, "send RCM_MAP_CHAR_QUEST_LIST"},
    {RCM_MAP_COMPLETION_QUEST_LIST2, "send RCM_MAP_COMPLETION_QUEST_LIST "},
    {RCM_MAP_CHAR_QUEST_LIST2, "send RCM_MAP_CHAR_QUEST_LIST"},
    {RCM_MAP_GETGUILD, "send RCM_MAP_GETGUILD"},
    {RCM_MAP_GETCASTLEINFO, "send RCM_MAP_GETCASTLEINFO"},
    {RCM_MAP_STARTGAME, "send RCM_MAP_STARTGAME"},
    {RCM_MAP_LOGIN, "send RCM_MAP_LOGIN"},
};

// Writes the low byte first whatever the machine's own byte order: 0xD10F becomes 0F D1 00 00.
void PutU32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

// Sends the float's bit pattern, not a converted number: 1.0f is 0x3F800000 and goes out as 00 00
// 80 3F.
void PutF32(uint8_t* out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

// Marks the step as the loading sheet's pending one; without the sheet the login cannot go on.
int MarkStep(uint32_t opcode) {
    if (screens::LoginSteps* sheet = screens::LoadingSheet()) {
        sheet->SetLoginStep(int(opcode));
        return 0;
    }
    for (const StepName& name : kStepSubjects)
        if (name.opcode == opcode) SendBugReport(kSendReportCode, name.subject, "loading sheet must valid!");
    // The exception object is constructed but not thrown, so control goes on to set the stop flag
    // and return 1, which the Flat_ function hands back as its own result.
    NuvorException error(10, "connect to server failed!", "no function info", "Network/NetGameFunction", __LINE__);
    ApplicationStopFlag = true;
    return 1;
}

// The body is written first, then the step is marked.
int PackStep(CProtocolData* packet, uint32_t opcode, const uint8_t* body, int32_t size) {
    // Steps without a body pass nullptr and 0; the test keeps WriteBytes from being called with
    // them.
    if (size > 0) packet->WriteBytes(size, body);
    return MarkStep(opcode);
}

int Flat_GetCharInfo(CProtocolData* packet, const void* block) {
    // Without a block the id chosen earlier is sent again.
    if (block) std::memcpy(&ChosenCharacterId, block, 4);
    uint8_t body[4];
    PutU32(body, uint32_t(ChosenCharacterId));
    return PackStep(packet, RCM_MAP_GETCHARACTER, body, 4);
}

int Flat_GetItemOfCharacter(CProtocolData* packet, const void* block) {
    // The page goes out as a single byte; no block means page 0.
    const uint8_t page = block ? *static_cast<const uint8_t*>(block) : 0;
    return PackStep(packet, RCM_MAP_GETITEMOFCHARACTER, &page, 1);
}

int Flat_GetSkillList(CProtocolData* packet, const void*) {
    const uint8_t reserved[16] = {};
    return PackStep(packet, RCM_SKILL_GETSKILLLIST, reserved, 16);
}

// Defines the packers of the steps that send no body. They still go through PackStep, because the
// loading sheet must know which answer is pending.
#define KAVEL_EMPTY_STEP(Name, Opcode) \
    int Name(CProtocolData* packet, const void*) { return PackStep(packet, Opcode, nullptr, 0); }
KAVEL_EMPTY_STEP(Flat_GetAffectSkillList, RCM_SKILL_GETAFFECTSKILLLIST)
KAVEL_EMPTY_STEP(Flat_CompletionQuestList, RCM_MAP_COMPLETION_QUEST_LIST)
KAVEL_EMPTY_STEP(Flat_CharQuestList, RCM_MAP_CHAR_QUEST_LIST)
KAVEL_EMPTY_STEP(Flat_CompletionQuestList2, RCM_MAP_COMPLETION_QUEST_LIST2)
KAVEL_EMPTY_STEP(Flat_CharQuestList2, RCM_MAP_CHAR_QUEST_LIST2)
KAVEL_EMPTY_STEP(Flat_GetGuild, RCM_MAP_GETGUILD)
KAVEL_EMPTY_STEP(Flat_GetCastleInfo, RCM_MAP_GETCASTLEINFO)
KAVEL_EMPTY_STEP(Flat_MapLogin, RCM_MAP_LOGIN)
#undef KAVEL_EMPTY_STEP

int Flat_StartGame(CProtocolData* packet, const void*) {
    // Unflat_StartGame enters the game only while this is set and then clears it, so one start
    // request lets one answer through.
    if (CDisposer* core = CDisposer::GetInstance()) core->startGamePending = true;
    return PackStep(packet, RCM_MAP_STARTGAME, nullptr, 0);
}

// Marks no step on the loading sheet, unlike the PackStep requests; its answer handler therefore
// does not ask for the sheet either.
int Flat_BlockList(CProtocolData* packet, const void*) {
    const uint8_t reserved[16] = {};
    return packet->WriteBytes(16, reserved) == 0 ? 0 : 1;
}

int Flat_AliveCall(CProtocolData* packet, const void*) {
    AliveCallIndex* index = screens::AliveCalls();
    uint8_t body[8];
    // Bytes 0 to 3 hold the character id and 4 to 7 the next value of the alive index. Either is 0
    // when its source does not exist yet, and the call is still sent.
    PutU32(body, g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0);
    PutU32(body + 4, index ? index->Next() : 0);
    // The counter rises only after a successful write, so a call that was not packed does not
    // count as waiting for an answer.
    if (packet->WriteBytes(8, body) != 0) return 1;
    ++AliveCallCounter;
    return 0;
}

// Set while a summon answer or a warp waits for the server; their answers clear it.
void SetRequestPending(bool pending) {
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
        circumstances->requestPending = pending ? 1 : 0;
}

int Flat_SummonAnswer(CProtocolData* packet, const void* block) {
    if (!block) return 1;
    const SummonAnswer& summon = *static_cast<const SummonAnswer*>(block);
    // Seven packed bytes: the answer, value in bytes 1 to 4, then the low 16 bits of value2. A
    // value2 of 0x1234 goes out as 34 12.
    uint8_t body[7];
    body[0] = summon.answer;
    PutU32(body + 1, uint32_t(summon.value));
    body[5] = uint8_t(summon.value2);
    body[6] = uint8_t(summon.value2 >> 8);
    if (packet->WriteBytes(7, body) != 0) return 1;
    // Set only once the whole body is written; a failed write leaves no wait that no answer would
    // end.
    SetRequestPending(true);
    // The summon questions are answered: their boxes go.
    for (int kind : {49, 21, 22}) screens::CloseAllBoxesOfKind(kind);
    return 0;
}

// The body is not read: the arrival alone ends the wait that Flat_SummonAnswer began.
int Unflat_SummonAnswer(CProtocolData*) {
    SetRequestPending(false);
    return 0;
}

int Flat_Warp(CProtocolData* packet, const void* block) {
    if (!block) return 1;
    const WarpRequest& warp = *static_cast<const WarpRequest*>(block);
    // Three floats fill bytes 0 to 11, kind is byte 12, valueA starts at 13 and valueB at 17,
    // which makes 21 bytes without padding. Copying the struct directly could bring in alignment
    // gaps.
    uint8_t body[21];
    PutF32(body, warp.x);
    PutF32(body + 4, warp.y);
    PutF32(body + 8, warp.z);
    body[12] = warp.kind;
    PutU32(body + 13, uint32_t(warp.valueA));
    PutU32(body + 17, uint32_t(warp.valueB));
    if (packet->WriteBytes(21, body) != 0) return 1;
    SetRequestPending(true);
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Tests the place the player warps from, and plays when the request is packed, not when the
    // server answers.
    if (g_pPlayerEntity && regions && regions->IsInOccupationWarArea(g_pPlayerEntity->position))
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("tw_summon.wav", false, 0.0f);
    return 0;
}

// u8 code, u8, position: 0 changes nothing, 200 and 205 are guild results, any other code moves the
// local player there and shows the code's result text.
int Unflat_Warp(CProtocolData* packet) {
    // Cleared before anything is read, so an empty answer or code 0 also ends the wait.
    SetRequestPending(false);
    // A short answer leaves the rest of its record at zero.
    const MessageBody in(packet);
    // Byte 1 is not read here; the floats start at 2, 6 and 10, so a full answer has at least 14
    // bytes. An empty body gives code 0 and ends at the next test.
    const uint8_t code = in.Has(0, 1) ? in.U8(0) : 0;
    const float x = in.Has(2, 4) ? in.F32(2) : 0.0f, y = in.Has(6, 4) ? in.F32(6) : 0.0f,
                z = in.Has(10, 4) ? in.F32(10) : 0.0f;
    if (code == 0) return 0;
    // 55: the server took the player out of the honor battlefield.
    if (code == 55) PvPBattlefieldState::OnLeft();
    // These codes leave before the position check, so the coordinates that come with them are
    // neither judged nor used.
    if (code == 200 || code == 205) {
        if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
        return 0;
    }
    // A place outside the world moves nobody and shows nothing.
    if (MessagePositionRefused(RCM_MAP_WARP, x, y, z)) return 0;
    // Code 55 gets here as well: after OnLeft the player is moved and the result text is shown, as
    // with other codes.
    if (g_pPlayerEntity) g_pPlayerEntity->TeleportLocal(Vector3(x, y, z));
    screens::PostResult(screens::ResultTable::Service, code);
    // This code adds a second line, text 1652, after its normal result; without the text manager
    // that line is empty.
    if (code == 76) {
        CTextMgr* texts = CTextMgr::GetInstance();
        screens::PostLine(texts ? texts->GetText(1652) : "", 6);
    }
    return 0;
}


// --- Answers ---

bool LoginContentOn(int number) {
    // Before the contents manager exists each content counts as off.
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

// A map-login answer without the loading sheet cannot be applied: the login stops.
void FailWithoutSheet(const char* subject) {
    SendBugReport(kSendReportCode, subject, "loading sheet must valid!");
    NuvorException error(10, "connect to server failed!", "no function info", "Network/NetGameFunction", __LINE__);
    ApplicationStopFlag = true;
}

// The loading sheet of a step answer, its pending step cleared; null (and the login stopped) when
// there is none.
screens::LoginSteps* TakeStepAnswer(const char* subject) {
    // On null the stop flag is already set and the report sent, so a caller has nothing to do but
    // return 1.
    screens::LoginSteps* sheet = screens::LoadingSheet();
    if (!sheet) {
        FailWithoutSheet(subject);
        return nullptr;
    }
    sheet->SetLoginStep(0);
    return sheet;
}

// A refused step: the sheet reports it and the chain stops (unless content 162 keeps quiet).
int RefuseStep(screens::LoginSteps* sheet, uint32_t opcode, int result) {
    if (!LoginContentOn(kContentNoGateLoginBox)) sheet->LoginFail(int(opcode), result);
    // Handlers return this value directly, so they never reach TryLoginStepByStep and no further
    // step is sent.
    return 1;
}

bool TooShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Map Login Error");
}

// A list count bounded by its record room; the body must then hold the counted records.
bool ListTooShort(const MessageBody& body, uint32_t opcode, int32_t first, int32_t recordSize, int32_t& count,
                  int32_t bound) {
    // count is changed in place, and the caller loops over the bounded value. Bounding comes
    // before the product, which keeps it small: with first 9, records of 95 bytes and a bound of
    // 20, a count of 50 becomes 20 and needs 9 + 1900 = 1909 bytes.
    if (count < 0) count = 0;
    if (count > bound) count = bound;
    return TooShort(body, opcode, first + count * recordSize);
}

// A step answer that cannot be read has already cleared the pending step, so the sheet's time-out
// would never run: the login ends here with the failure box, whatever content 162 says.
constexpr int kUnreadableAnswer = -1;

// Returns true in each case, so that the && in the two functions below yields true exactly when
// the body was too short.
bool RefuseUnreadable(screens::LoginSteps* sheet, uint32_t opcode) {
    sheet->LoginFail(int(opcode), kUnreadableAnswer);
    return true;
}

bool StepTooShort(screens::LoginSteps* sheet, const MessageBody& body, uint32_t opcode, int32_t needed) {
    // The right side runs only for a short body, so LoginFail is not called for a good one. On
    // true the handler must return without touching the body.
    return TooShort(body, opcode, needed) && RefuseUnreadable(sheet, opcode);
}

bool StepListTooShort(screens::LoginSteps* sheet, const MessageBody& body, uint32_t opcode, int32_t first,
                      int32_t recordSize, int32_t& count, int32_t bound) {
    return ListTooShort(body, opcode, first, recordSize, count, bound) && RefuseUnreadable(sheet, opcode);
}

// The quest lists come at full size or cut after their counted entries: the count is taken up to
// the list's capacity and to the entries the body holds.
int32_t ClampListToBody(const MessageBody& body, int32_t first, int32_t recordSize, int32_t count, int32_t bound) {
    // Whole records only: with first 5 and records of 58 bytes, a body of 179 bytes holds (179 -
    // 5) / 58 = 3, so a count of 10 becomes 3. Unlike ListTooShort this shortens the list instead
    // of refusing it, and a negative count becomes 0.
    const int32_t held = body.Size() > first ? (body.Size() - first) / recordSize : 0;
    return std::clamp(count, 0, std::min(bound, held));
}

void ShowWindow(int id) { screens::OpenWindow(id); }

CPlayer* LocalPlayer() { return g_pPlayerEntity; }

}  // namespace

// Reads no body and does not continue the chain itself; Unflat_GetCharacter calls it first and
// goes on from there.
int Unflat_MapLogin(CProtocolData*) {
    screens::LoginSteps* sheet = screens::LoadingSheet();
    if (!sheet) {
        FailWithoutSheet("error RCM_MAP_LOGIN");
        return 1;
    }
    sheet->SetLoginStep(0);
    return 0;
}

int Unflat_GetCharacter(CProtocolData* packet) {
    // Does the work of the map-login answer first, so the character answer does not depend on that
    // one having been handled. Without the sheet the failure is already reported there.
    if (Unflat_MapLogin(packet) != 0) return 1;
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_GETCHARACTER ");
    if (!sheet) return 1;
    MessageBody body(packet);
    // The one size check for the fixed offsets read below, the last of which is byte 192. A newly
    // read field must lie inside kCharacterAnswerSize.
    if (StepTooShort(sheet, body, RCM_MAP_GETCHARACTER, kCharacterAnswerSize)) return 1;
    // Byte 0 is the result: 0 accepts, anything else is passed on as the reason of the refusal.
    if (body.U8(0) != 0) return RefuseStep(sheet, RCM_MAP_GETCHARACTER, body.U8(0));
    // A character placed outside the world cannot be shown: the login ends.
    if (MessagePositionRefused(RCM_MAP_GETCHARACTER, body.F32(80), body.F32(84), body.F32(88))) {
        RefuseUnreadable(sheet, RCM_MAP_GETCHARACTER);
        return 1;
    }

    CharacterInfo& info = g_CharacterInfo;
    // Starts from defaults so that fields the body does not fill hold nothing of the character
    // before.
    info = CharacterInfo();
    info.authorityLevel = body.U8(1);
    info.characterId = body.I32(2);
    info.name = body.Text(6, 21);
    info.typeWord = body.U32(27);
    info.level = body.U16(31);
    info.value35 = body.U16(35);
    info.displayFlags = body.U8(39);
    info.value41 = body.U8(41);
    info.value42 = body.U8(42);
    info.value44 = body.U16(44);
    info.value46 = body.U16(46);
    for (int i = 0; i < 6; ++i) info.baseAttributes[i] = body.U16(48 + 2 * i);
    info.value60 = body.U16(60);
    info.value72 = body.I32(72);
    info.value76 = body.I32(76);
    info.x = body.F32(80);
    info.y = body.F32(84);
    info.z = body.F32(88);
    // Bytes 92 to 112 are passed over here; the PvP block further down reads them straight from
    // the body.
    info.mapNumber = body.I32(113);
    info.appearanceFlags = body.I32(117);
    info.value121 = body.I32(121);
    info.timedState[0] = body.I32(125);
    info.timedDuration = body.I32(129);
    info.timedByte = body.U8(133);
    info.timedValues[0] = body.I32(134);
    info.timedValues[1] = body.I32(138);
    info.value142 = body.U8(142);
    info.value143 = body.I32(143);
    info.value147 = body.U8(147);
    info.value148 = body.I32(148);
    info.value152 = body.U8(152);
    for (int i = 0; i < 3; ++i) info.environment[i] = body.U8(153 + i);
    info.value172 = body.I32(172);
    info.value176 = body.I32(176);
    info.value180 = body.I32(180);
    info.value184 = body.I32(184);
    const int32_t window311 = body.I32(188);
    const uint8_t auraGrade = body.U8(192);
    // Any of bits 4 to 7 hides the character: flags of 0x20 do, 0x0F does not.
    info.hidden = (info.appearanceFlags & 0xF0) != 0;
    // Bug reports name the character after the server.
    BugReporter& reporter = BugReporter::Instance();
    // Cuts an earlier character off at the tab before adding the new one: "A", tab, "Old" becomes
    // "A", tab, "New". Without a tab find gives npos, and substr keeps the whole server name.
    reporter.ServerName = reporter.ServerName.substr(0, reporter.ServerName.find('\t')) + "\t" + info.name;

    const Vector3 position(info.x, info.y, info.z);
    screens::EnterWorld(position.x, position.y, position.z);
    CPlayer* player = LocalPlayer();
    // A player that already exists is kept and only updated below; the appear record is built just
    // for a new one.
    if (!player && g_pSceneGraph) {
        EntityAppearRecord record;
        // The upper half of the first key word is the entity kind and the lower half comes from
        // the type word. The mask keeps higher bits of the type word out of the kind: 0x00012345
        // adds only 0x2345.
        record.key = EntityKey(uint32_t(EntityKinds::kPlayer) << 16 | (info.typeWord & 0xFFFFu), uint32_t(info.characterId));
        record.name = info.name;
        record.position = position;
        // Without it the player would stand at level 0 until a level notice: no quest or skill
        // that asks for a level could be taken.
        record.level = int16_t(info.level);
        // The body fills neither gauge, so these are the defaults of a new CharacterInfo.
        // Unflat_StartGame applies the character's status message later.
        record.life = record.maxLife = info.gaugeA;
        record.mana = record.maxMana = info.gaugeB;
        player = g_pSceneGraph->AddLocalPlayer(record);
    }
    if (!player) ApplicationStopFlag = true;
    // The character answer's second byte is the server-given authority of the player.
    if (player) player->SetAuthorityLevel(info.authorityLevel);
    // The getting-started help gives way to the tutorial only where the character begins in it: every
    // service has the tutorial, so a beginner who starts in the world would never be shown the help.
    const bool inTutorial = info.mapNumber == kTutorialMapNumber && LoginContentOn(158);
    if (window311 == 1 && LoginContentOn(117) && !inTutorial) ShowWindow(311);
    if (player) {
        player->characterOptions = info.displayFlags;
        if (CClientPvPSystem* pvp = player->GetPvP()) {
            // Reset comes first, since the values set after it would otherwise be lost.
            pvp->Reset();
            pvp->countA = body.I32(92);
            pvp->timer.Set(body.U8(96), body.I32(97));
            pvp->SetCounts(std::max(0, body.I32(101)), std::max(0, body.I32(105)));
            // For kind 3 the time comes from offset 109 and replaces the one just set from offset
            // 97.
            if (body.U8(96) == 3) pvp->timer.Set(3, body.I32(109));
        }
        player->SetAuraGrade(auraGrade);
        if (inTutorial) screens::StartTutorial();
        if (info.mapNumber == 446) screens::StartTrial(player->GetTypeWord());
        if (CharacterStatusRecord* status = player->GetStatus())
            for (int i = 0; i < 6; ++i) status->baseValues[i] = info.baseAttributes[i];
        // Flat_AliveCall sends this index's Next(), so it has to be set up from the character
        // answer before the first alive call goes out.
        if (AliveCallIndex* alive = screens::AliveCalls()) alive->Init(info.environment[2], info.characterId);
        // Seconds become milliseconds on the tick clock: a duration of 90 ends 90,000 ticks from
        // now. The sum is unsigned 32-bit and wraps with the clock, so compare it by difference. A
        // duration of 0 or less leaves the default end.
        if (info.timedDuration > 0) info.timedStateEnd = plat::TickCount() + uint32_t(info.timedDuration) * 1000u;
    }
    if (CDisposer* core = CDisposer::GetInstance())
        if (CServerPacketManager* link = core->GetLink(0)) link->serverKind = 1;
    // Both must be back at 0 before TryLoginStepByStep, which takes the page of an item request
    // from MapLoginItemPage.
    MapLoginItemPage = 0;
    LoginExtraValue = 0;
    TryLoginStepByStep();
    return 0;
}

int Unflat_GetItemOfCharacter(CProtocolData* packet) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_GETITEMOFCHARACTER ");
    if (!sheet) return 1;
    MessageBody body(packet);
    // The header is the result byte, a four-byte page number and a one-byte record count.
    if (StepTooShort(sheet, body, RCM_MAP_GETITEMOFCHARACTER, 6)) return 1;
    if (body.U8(0) != 0) return RefuseStep(sheet, RCM_MAP_GETITEMOFCHARACTER, body.U8(0));
    const int32_t page = body.I32(1);
    int32_t count = body.U8(5);
    if (StepListTooShort(sheet, body, RCM_MAP_GETITEMOFCHARACTER, 6, int32_t(QR_ITEM::kSize), count, kItemRecordMax)) return 1;
    CPlayer* player = LocalPlayer();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // A record that QR_ITEM::Read refuses is left out and the others still go in. Without a player
    // or item manager the page is passed over, but the login continues.
    for (int32_t i = 0; i < count && player && items; ++i) {
        QR_ITEM record;
        if (QR_ITEM::Read(body.Bytes(6 + i * int32_t(QR_ITEM::kSize)), QR_ITEM::kSize, record))
            items->CreateAndAddItem(record, player, true);
    }
    // The weapon the page put on decides the attack animations.
    if (player) player->UpdateWeaponAnimationSet();
    // A page outside the five the list asks for leaves the login waiting.
    if (page < 0 || page > 4) return 0;
    // Set before the next send, which reads it: after page 0 an item request asks for page 1, and
    // after page 4 the value is 5.
    MapLoginItemPage = page + 1;
    LoginExtraValue = MapLoginItemPage;
    TryLoginStepByStep();
    return 0;
}

int Unflat_GetSkillList(CProtocolData* packet) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_SKILL_GETSKILLLIST ");
    if (!sheet) return 1;
    MessageBody body(packet);
    if (StepTooShort(sheet, body, RCM_SKILL_GETSKILLLIST, 8)) return 1;
    if (body.I32(0) != 0) return RefuseStep(sheet, RCM_SKILL_GETSKILLLIST, body.I32(0));
    int32_t count = body.I32(4);
    // An impossible count does not end the login: the exception object is not thrown, and the
    // clamps that follow bring the count into range.
    if (count < 0 || count > kSkillRecordMax)
        NuvorException error(10, "접속에 문제가 있습니다. 버그리포트로 신고해 주세요. skill count", "no function info",
                             "Network/NetGameFunction", __LINE__);
    // Only the records the body holds are applied.
    count = std::clamp<int32_t>(count, 0, kSkillRecordMax);
    count = std::min(count, std::max(0, body.Size() - 8) / kSkillRecordSize);
    CPlayer* player = LocalPlayer();
    // A new map login: a learn answer the last map never gave blocks nothing here.
    if (player) player->GetSkillSlots().learnRequestPending = false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = 8 + i * kSkillRecordSize;
        const uint16_t kind = body.U16(at);
        // An entry of kind 0 is left out alone; the records after it sit at fixed distances and
        // are still read.
        if (kind == 0) {
            NuvorException error(10, "접속에 문제가 있습니다. 버그리포트로 신고해 주세요. skill kind", "no function info",
                                 "Network/NetGameFunction", __LINE__);
            continue;
        }
        // The learned-skill record is the first 16 bytes of the slot; a level beyond the table's is
        // not taken.
        if (!body.Has(at, kLearnedSkillRecordSize) || body.U8(at + 2) >= kSkillLevelCount) continue;
        if (player) player->GetSkillSlots().AddLearnedSkillRecord(body.Bytes(at));
    }
    TryLoginStepByStep();
    return 0;
}

int Unflat_GetAffectSkillList(CProtocolData* packet) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_SKILL_GETAFFECTSKILLLIST ");
    if (!sheet) return 1;
    MessageBody body(packet);
    if (StepTooShort(sheet, body, RCM_SKILL_GETAFFECTSKILLLIST, 8)) return 1;
    if (body.I32(0) != 0) return RefuseStep(sheet, RCM_SKILL_GETAFFECTSKILLLIST, body.I32(0));
    // The affects of the list are not applied: the appear messages carry them.
    TryLoginStepByStep();
    return 0;
}

int Unflat_ServerTime(CProtocolData* packet) {
    MessageBody body(packet);
    // Nine words of four bytes. A short answer changes nothing, and a save that waits for the time
    // goes on waiting.
    if (TooShort(body, RCM_MAP_SERVER_TIME, 36)) return 0;
    ServerTimeRecord record;
    // The order of these pointers is the order of the words in the body; moving one would put a
    // value into the wrong field.
    int32_t* fields[] = {&record.second, &record.minute, &record.hour, &record.dayOfMonth, &record.month,
                         &record.yearsSince1900, &record.weekday, &record.dayOfYear, &record.daylight};
    for (int i = 0; i < 9; ++i) *fields[i] = body.I32(4 * i);
    // The answer is taken as a second old.
    g_ServerTime.Sync(record, 1000);
    // A reinforced skill that runs out within a day is announced.
    if (CContentsManager* contents = CContentsManager::GetInstance(); contents && contents->IsContentEnabled(134))
        screens::TellWindow(screens::kSkillWindow, skillmsg::kExpiryCheck);
    // A save waiting for the server's time (the exit dialog or the restart window opened) runs now.
    screens::ServerTimeArrived();
    return 0;
}

// Builds the path of the character's own set file: server 3 and character 1200 give the name
// 3_1200.set under the game's root. Before the player exists the chosen id is used, so the path is
// already right during the login.
std::string SetFilePath() {
    char name[48];
    std::snprintf(name, sizeof name, "\\%d_%d.set", int(ClientLoginInfo.ChosenServer.serverNo),
                  g_pPlayerEntity ? int(g_pPlayerEntity->GetCharacterId()) : int(ChosenCharacterId));
    const std::string root = g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : plat::GameFolder();
    return plat::ResolveWritePath(root + name);
}

// True with time 0 means that there is no usable time, as for a missing file or one under four
// bytes. False is kept for a write time that cannot be converted; Flat_SetFileTime then sends
// nothing.
bool ReadSetFileTime(const std::string& path, uint64_t& time) {
    time = 0;
    FILE* file = plat::OpenFile(path, "rb");
    if (!file) return true;  // no file: zeros
    uint8_t head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    // Asked through the open handle, before fclose, so the write time belongs to the same file
    // whose head was just read.
    struct stat info {};
    const bool stated = ::fstat(fileno(file), &info) == 0;
    std::fclose(file);
    if (got < 4) return true;
    float version;
    const uint32_t bits = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    std::memcpy(&version, &bits, sizeof version);
    // From this version on the file carries its own time in bytes 4 to 11, low byte first. The
    // loop stops at the bytes really read: a file of 8 bytes fills only the lower half and the
    // rest stays 0.
    if (version >= 1.97f) {
        for (int i = 0; i < 8 && 4 + i < int(got); ++i) time |= uint64_t(head[4 + i]) << (8 * i);
        return true;
    }
    if (!stated) return true;
    // The last-write time in local calendar fields, taken back to seconds without daylight saving.
    const time_t written = info.st_mtime;
    struct tm local {};
    if (!localtime_r(&written, &local) || local.tm_year < 0) return false;
    // Makes mktime read the fields as standard time. A file written at 14:00 during daylight
    // saving counts as 14:00 standard time, usually 3600 seconds more than st_mtime.
    local.tm_isdst = 0;
    const time_t seconds = std::mktime(&local);
    // mktime reports failure as -1, which must not be widened into a huge unsigned time.
    if (seconds == time_t(-1)) return false;
    time = uint64_t(int64_t(seconds));
    return true;
}

// Writes beside the target and renames over it at the end, so a failed or cut write leaves the old
// file as it was. Size 0 with a valid pointer makes an empty file; a null pointer is refused.
bool WriteSetFileCopy(const std::string& path, const uint8_t* bytes, size_t size) {
    if (!bytes || size > kSetFileCopyMax) return false;
    const std::string temporary = path + ".new";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = (size == 0 || std::fwrite(bytes, 1, size, file) == size);
    // The order matters: fclose runs first so that the handle is closed even after a short write
    // and late write errors are seen, and rename runs only when both succeeded. On any failure the
    // temporary file is removed.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

int Flat_SetFileTime(CProtocolData* packet, const void*) {
    uint64_t time = 0;
    // A time that cannot be determined cancels the request; a missing file does not, it sends 0.
    if (!ReadSetFileTime(SetFilePath(), time)) return 1;
    uint8_t body[8];
    for (int i = 0; i < 8; ++i) body[i] = uint8_t(time >> (8 * i));
    return packet->WriteBytes(8, body) == 0 ? 0 : 1;
}

// u8 code, then the server's copy of the set file: code 200 puts it in place of the character's file;
// the main interface then lays the file out.
int Unflat_SetFileTime(CProtocolData* packet) {
    // The file belongs to the character in the world, so without a player the answer is dropped.
    if (!g_pPlayerEntity) return 0;
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    const uint8_t code = in.U8(0);
    // The copy is everything after the code byte. Cutting it to the limit here means
    // WriteSetFileCopy does not refuse it for its size.
    const size_t size = size_t(std::min<int32_t>(in.Size() - 1, int32_t(kSetFileCopyMax)));
    if (screens::LoadSetFile(code, in.Bytes(1), size)) {
        DeveloperTrace("set file: answer laid out\n");
        return 0;
    }
    // Reached only when LoadSetFile did not take the answer. The copy then goes to disk; other
    // codes leave the file alone.
    if (code == kSetFileCopyCode && !WriteSetFileCopy(SetFilePath(), in.Bytes(1), size))
        DeveloperTrace("set file: the server's copy could not be written");
    return 0;
}

}  // namespace

int Unflat_AliveCall(CProtocolData* packet) {
    MessageBody body(packet);
    // Lowered before the size test, so the count in the report already includes this answer.
    --AliveCallCounter;
    // The answer names its size at offset 4, and that field is tested, not the length of the body.
    // A body too short to hold it reads as 0 and is reported too.
    const int32_t size = body.Has(4, 4) ? body.I32(4) : 0;
    if (size != 8) {
        char text[96];
        std::snprintf(text, sizeof text, "Packet Size (8 : %d)  FlagCount %d ", size, AliveCallCounter);
        SendBugReport(kSendReportCode, "recv RCM_MAP_ALIVE_CALL", text);
    }
    return 0;
}

namespace {

int CompletionQuestList(CProtocolData* packet, uint32_t opcode) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_COMPLETION_QUEST_LIST ");
    if (!sheet) return 1;
    // With quests off the body is not looked at, not even its result, but the next step must still
    // be sent or the login would stand still.
    if (!LoginContentOn(kContentQuests)) {
        TryLoginStepByStep();
        return 0;
    }
    MessageBody body(packet);
    // A result byte and a four-byte count come first, then records of 5 bytes: a body of 20 bytes
    // holds three of them.
    if (StepTooShort(sheet, body, opcode, 5)) return 1;
    if (body.U8(0) != 0) return RefuseStep(sheet, opcode, body.U8(0));
    const int32_t count = ClampListToBody(body, 5, 5, body.I32(1), kCompletionMax);
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->OnCompletedQuestList(body.Bytes(5), count);
    TryLoginStepByStep();
    return 0;
}

// Serves both forms of the accepted-quest list. first is the header size, and the opcode decides
// between RestoreAcceptedQuest and RestoreAcceptedQuestEx.
int CharQuestList(CProtocolData* packet, uint32_t opcode, int32_t first, int32_t recordSize, int32_t bound) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_CHAR_QUEST_LIST");
    if (!sheet) return 1;
    MessageBody body(packet);
    if (StepTooShort(sheet, body, opcode, first)) return 1;
    if (body.U8(0) != 0) return RefuseStep(sheet, opcode, body.U8(0));
    const int32_t count = ClampListToBody(body, first, recordSize, body.I32(1), bound);
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // Only the second form has this word at bytes 5 to 8, and its header size of 9 means the
    // length check above has covered it. It is handed over before any quest of the list is
    // restored.
    if (quests && opcode == RCM_MAP_CHAR_QUEST_LIST2) quests->SetServerTime(body.I32(5));
    for (int32_t i = 0; i < count && quests; ++i) {
        const int32_t at = first + i * recordSize;
        const int32_t id = body.I32(at);
        // An id of -1 is an unused entry. An entry whose byte after the id is not 0 is not
        // restored as accepted either.
        if (id == -1 || body.U8(at + 4) != 0) continue;
        if (opcode == RCM_MAP_CHAR_QUEST_LIST2) quests->RestoreAcceptedQuestEx(body.Bytes(at));
        else quests->RestoreAcceptedQuest(body.Bytes(at));
    }
    CPlayer* player = LocalPlayer();
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (quests && status && status->level == 1) quests->RefreshQuestTracker();
    TryLoginStepByStep();
    return 0;
}

}  // namespace

int Unflat_CompletionQuestList(CProtocolData* packet) { return CompletionQuestList(packet, RCM_MAP_COMPLETION_QUEST_LIST); }
int Unflat_CompletionQuestList2(CProtocolData* packet) { return CompletionQuestList(packet, RCM_MAP_COMPLETION_QUEST_LIST2); }
int Unflat_CharQuestList(CProtocolData* packet) { return CharQuestList(packet, RCM_MAP_CHAR_QUEST_LIST, 5, 58, 700); }
// The header is four bytes longer than in the first form, 9 against 5, for the server time. At
// full size this list takes 9 + 30 * 95 = 2859 bytes.
int Unflat_CharQuestList2(CProtocolData* packet) { return CharQuestList(packet, RCM_MAP_CHAR_QUEST_LIST2, 9, 95, 30); }

int Unflat_GetGuild(CProtocolData* packet) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_GETGUILD");
    if (!sheet) return 1;
    MessageBody body(packet);
    if (StepTooShort(sheet, body, RCM_MAP_GETGUILD, kGuildAnswerSize)) return 1;
    // The guild manager takes the whole answer when it exists. Only without it are grade, id and
    // name set directly on the player.
    if (GuildDataManager* guild = g_pGuildDataMgr) {
        guild->ApplyMapLoginGuild(body.Bytes(0));
    } else if (CPlayer* player = LocalPlayer()) {
        // The grade is tested as a signed byte: 0xFF counts as -1 and, like 0, leaves the player's
        // grade unchanged.
        if (int8_t(body.U8(4)) > 0) player->SetGuildGrade(body.U8(4));
        player->SetGuildId(body.U32(7));
        player->SetGuildName(body.Text(15, 34));
    }
    TryLoginStepByStep();
    return 0;
}

int Unflat_GetCastleInfo(CProtocolData* packet) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_GETCASTLEINFO");
    if (!sheet) return 1;
    MessageBody body(packet);
    if (StepTooShort(sheet, body, RCM_MAP_GETCASTLEINFO, 1)) return 1;
    // The count is one byte and is cut to 100; the body must then hold that many whole records, or
    // the login fails before any castle is applied.
    int32_t count = body.U8(0);
    if (StepListTooShort(sheet, body, RCM_MAP_GETCASTLEINFO, 1, kCastleRecordSize, count, 100)) return 1;
    for (int32_t i = 0; i < count; ++i) ApplyLoginCastleRecord(body, 1 + i * kCastleRecordSize);
    TryLoginStepByStep();
    return 0;
}

int Unflat_GuildRelations(CProtocolData* packet) {
    MessageBody body(packet);
    // Fixed layout: count A at 0, up to 20 pairs of 8 bytes from 1 to 160, count B at 161 and its
    // pairs from 162. Passing at most 161 as the size keeps the first list from running into the
    // second count. A short body applies nothing, but the chain goes on.
    if (!TooShort(body, RCM_MAP_GUILD_RELATIONS, 1)) {
        // Each list holds at most 20 pairs and no more than the body carries.
        const int32_t countA = guildmsg::ClampCount(body.U8(0), guildmsg::kRelationsMax, std::min(body.Size(), 161), 1, 8);
        const int32_t countB =
            body.Has(161, 1) ? guildmsg::ClampCount(body.U8(161), guildmsg::kRelationsMax, body.Size(), 162, 8) : 0;
        GuildDataManager* guild = g_pGuildDataMgr;
        if (guild && LocalPlayer()) {
            // Both lists are collected first and handed over in one call, even when one or both
            // are empty.
            std::vector<GuildDataManager::Relation> first, second;
            for (int32_t i = 0; i < countA; ++i) first.push_back({body.I32(1 + 8 * i), body.I32(5 + 8 * i)});
            for (int32_t i = 0; i < countB; ++i) second.push_back({body.I32(162 + 8 * i), body.I32(166 + 8 * i)});
            guild->ApplyLoginRelations(first, second);
        }
    }
    TryLoginStepByStep();
    return 0;
}

namespace {

// The messenger's login lists: an error is the messenger's; a list goes whole to its page. Without
// window 49 nothing is kept. True when the list was taken.
bool HandMessengerList(const MessageBody& body, bool friends) {
    if (!screens::WindowExists(screens::kMessengerWindow) || !body.Has(0, 2)) return false;
    if (body.U8(0) != 0) {
        messenger::ShowResult(body.U8(0));
        return false;
    }
    // The page gets the body from byte 0, with result and count, so it has to skip those two bytes
    // itself.
    screens::Deliver(screens::kMessengerWindow, friends ? messenger::kFriendListed : messenger::kBlockListed,
                     body.Bytes(0), size_t(body.Size()));
    return true;
}

}  // namespace

int Unflat_LoginFriendList(CProtocolData* packet) {
    MessageBody body(packet);
    // The names are kept only when the messenger took the list. They start at byte 2, with the
    // count in byte 1. The next step is sent in either case, since a missing messenger must not
    // stop the login.
    if (!TooShort(body, RCM_MAP_LOGIN_FRIEND_LIST, 2) && HandMessengerList(body, true))
        if (RecipientNames* names = KeptRecipientNames()) names->SetFriends(body.Bytes(2), body.U8(1), body.Size() - 2);
    TryLoginStepByStep();
    return 0;
}

int Unflat_LoginBlockList(CProtocolData* packet) {
    MessageBody body(packet);
    if (!TooShort(body, RCM_MAP_LOGIN_BLOCK_LIST, 2)) HandMessengerList(body, false);
    TryLoginStepByStep();
    return 0;
}

int Unflat_StartGame(CProtocolData* packet) {
    screens::LoginSteps* sheet = TakeStepAnswer("recv RCM_MAP_STARTGAME");
    if (!sheet) return 1;
    MessageBody body(packet);
    if (StepTooShort(sheet, body, RCM_MAP_STARTGAME, kStartGameAnswerSize)) return 1;
    // The result stands at byte 4 here, after the update sequence, and not at byte 0 as in the
    // other step answers.
    if (body.U8(4) != 0) return RefuseStep(sheet, RCM_MAP_STARTGAME, body.U8(4));
    CDisposer* core = CDisposer::GetInstance();
    // A second answer finds the mark cleared and changes nothing.
    if (!core || !core->startGamePending) return 0;
    sheet->EnterGame();
    // The server learns the time of the character's set file.
    core->SendProtocol(RCM_MAP_SET_FILE_TIME, nullptr, NuvorID2());
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance()) circumstances->worldEntered = 1;
    core->startGamePending = false;
    if (CPlayer* player = LocalPlayer()) {
        // The status words follow the sequence and the result byte, so they start at 5. The
        // sequence is accepted before the status is applied.
        player->AcceptUpdateSequence(body.U32(0));
        CharacterStatusMessage status;
        for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) status.words[i] = body.U32(5 + 4 * i);
        player->ApplyCharacterStatus(&status);
        player->SetExperience(body.U32(181), body.U32(185));
        // The party windows follow the player's party from now on.
        screens::FollowParty();
    }
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->OnGameStart();
    return 0;
}

// The answer carries nothing that is used; its arrival alone moves the chain on.
int Unflat_MsgD10F(CProtocolData*) {
    TryLoginStepByStep();
    return 0;
}

int Unflat_MapTimer(CProtocolData* packet) {
    MessageBody body(packet);
    if (!TooShort(body, RCM_MAP_TIMER, 5) && body.U8(0) == 0) {
        const uint32_t now = plat::TickCount();
        if (CTimer* timer = CTimer::GetInstance()) {
            // Both ticks take the same reading, so no time seems to have passed between start and
            // last update when the clock value arrives.
            timer->startTick = now;
            timer->lastTick = now;
            timer->clockValue = body.I32(1);
        }
    }
    TryLoginStepByStep();
    return 0;
}

// Nothing of the body is applied, and even a short one lets the login continue.
int Unflat_DivorceState(CProtocolData* packet) {
    MessageBody body(packet);
    (void)TooShort(body, RCM_MAP_DIVORCE_STATE, 1);
    TryLoginStepByStep();
    return 0;
}

int Unflat_AchieveList(CProtocolData* packet) {
    MessageBody body(packet);
    if (!TooShort(body, RCM_MAP_ACHIEVE_LIST, 5) && body.U8(0) == 0) {
        int32_t count = body.I32(1);
        // A list shorter than its count claims is dropped as a whole, and the login goes on
        // without it.
        if (!ListTooShort(body, RCM_MAP_ACHIEVE_LIST, 5, int32_t(AchieveSystemManager::kEntrySize), count, 700))
            if (AchieveSystemManager* achieve = AchieveSystemManager::GetInstance())
                achieve->RestoreCompleted(body.Bytes(5), count);
    }
    TryLoginStepByStep();
    return 0;
}

int Unflat_AchieveProgressList(CProtocolData* packet) {
    MessageBody body(packet);
    // The nine header bytes are the result, the count and four bytes that are not read here; the
    // entries start at 9.
    if (!TooShort(body, RCM_MAP_ACHIEVE_PROGRESS_LIST, 9) && body.U8(0) == 0) {
        int32_t count = body.I32(1);
        if (!ListTooShort(body, RCM_MAP_ACHIEVE_PROGRESS_LIST, 9, 95, count, 20))
            if (AchieveSystemManager* achieve = AchieveSystemManager::GetInstance())
                for (int32_t i = 0; i < count; ++i) {
                    const int32_t at = 9 + 95 * i;
                    // The same two tests as for accepted quests: no entry with id -1, and none
                    // whose byte after the id is set.
                    if (body.I32(at) != -1 && body.U8(at + 4) == 0) achieve->RestoreAccepted(body.Bytes(at), 95);
                }
    }
    // The title window builds its lists once both achievement lists are in, whatever the result.
    screens::TellWindow(screens::kAchieveTitleWindow, achieve::kLoginListsReady);
    TryLoginStepByStep();
    return 0;
}

namespace {
}  // namespace

// Sends the request for the current step index and then advances it, so a handler must finish
// storing its state, such as the item page, before calling this.
void TryLoginStepByStep() {
    const uint32_t opcode = GetLoginStepCode(GetLoginStepIndex());
    screens::LoginSteps* sheet = screens::LoadingSheet();
    CDisposer* core = CDisposer::GetInstance();
    // Codes outside this range send nothing. RCM_MAP_LOGIN is excluded too; its request is not
    // made from here.
    const bool sendable = opcode >= RCM_MAP_GETCHARACTER && opcode <= RCM_MAP_ACHIEVE_PROGRESS_LIST && opcode != RCM_MAP_LOGIN;
    // After a failed login nothing more is sent.
    if (sendable && core && !(sheet && sheet->HasFailed())) {
        const int32_t zero = 0;
        uint32_t achieve[2] = {0, 0};
        const void* argument = nullptr;
        // argument may point at this byte or at the other locals, which end with this call, so the
        // block must be packed before SendProtocol returns.
        uint8_t page = uint8_t(MapLoginItemPage);
        switch (opcode) {
            case RCM_MAP_GETCHARACTER: argument = &ChosenCharacterId; break;
            case RCM_MAP_GETITEMOFCHARACTER: argument = &page; break;
            case RCM_MAP_MSG_D10F: argument = &zero; break;
            case RCM_MAP_ACHIEVE_LIST: achieve[0] = 2; argument = achieve; break;
            case RCM_MAP_ACHIEVE_PROGRESS_LIST: achieve[0] = 1; argument = achieve; break;
            // The remaining steps go out with a null block; their packers take nothing from it.
            default: break;
        }
        core->SendProtocol(opcode, argument, NuvorID2());
    }
    // Advances even when nothing was sent, so a code that cannot be sent does not hold the index
    // in place.
    AdvanceLoginStepIndex();
}

// Flat_Warp packs the block and sets the pending mark. Without the core nothing is sent and the
// result is 1.
int SendWarpRequest(const WarpRequest& warp) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(RCM_MAP_WARP, &warp, g_NullNuvorID2) : 1;
}

// Ties each opcode to the function that packs its request and the one that reads its answer, all
// on link 0. SendProtocol callers here name only the opcode, so a new message needs its row in
// this list.
void RegisterMapLoginRequests(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_MAP_GETCHARACTER, Flat_GetCharInfo, Unflat_GetCharacter, link0);
    RegisterProtocolKind(core, RCM_MAP_GETITEMOFCHARACTER, Flat_GetItemOfCharacter, Unflat_GetItemOfCharacter, link0);
    RegisterProtocolKind(core, RCM_SKILL_GETSKILLLIST, Flat_GetSkillList, Unflat_GetSkillList, link0);
    RegisterProtocolKind(core, RCM_SKILL_GETAFFECTSKILLLIST, Flat_GetAffectSkillList, Unflat_GetAffectSkillList, link0);
    RegisterProtocolKind(core, RCM_MAP_COMPLETION_QUEST_LIST, Flat_CompletionQuestList, Unflat_CompletionQuestList, link0);
    RegisterProtocolKind(core, RCM_MAP_CHAR_QUEST_LIST, Flat_CharQuestList, Unflat_CharQuestList, link0);
    RegisterProtocolKind(core, RCM_MAP_COMPLETION_QUEST_LIST2, Flat_CompletionQuestList2, Unflat_CompletionQuestList2, link0);
    RegisterProtocolKind(core, RCM_MAP_CHAR_QUEST_LIST2, Flat_CharQuestList2, Unflat_CharQuestList2, link0);
    RegisterProtocolKind(core, RCM_MAP_GETGUILD, Flat_GetGuild, Unflat_GetGuild, link0);
    RegisterProtocolKind(core, RCM_MAP_GETCASTLEINFO, Flat_GetCastleInfo, Unflat_GetCastleInfo, link0);
    RegisterProtocolKind(core, RCM_MAP_GUILD_RELATIONS, Flat_Empty, Unflat_GuildRelations, link0);
    RegisterProtocolKind(core, RCM_MAP_LOGIN_FRIEND_LIST, Flat_Empty, Unflat_LoginFriendList, link0);
    RegisterProtocolKind(core, RCM_MAP_LOGIN_BLOCK_LIST, Flat_BlockList, Unflat_LoginBlockList, link0);
    RegisterProtocolKind(core, RCM_MAP_STARTGAME, Flat_StartGame, Unflat_StartGame, link0);
    // The shared packer must fit the block TryLoginStepByStep points at: four bytes for this step,
    // eight for the two achievement lists.
    RegisterProtocolKind(core, RCM_MAP_MSG_D10F, Flat_Bytes4, Unflat_MsgD10F, link0);
    RegisterProtocolKind(core, RCM_MAP_LOGIN, Flat_MapLogin, Unflat_MapLogin, link0);
    RegisterProtocolKind(core, RCM_MAP_TIMER, Flat_Empty, Unflat_MapTimer, link0);
    RegisterProtocolKind(core, RCM_MAP_DIVORCE_STATE, Flat_Empty, Unflat_DivorceState, link0);
    RegisterProtocolKind(core, RCM_MAP_ACHIEVE_LIST, Flat_Bytes8, Unflat_AchieveList, link0);
    RegisterProtocolKind(core, RCM_MAP_ACHIEVE_PROGRESS_LIST, Flat_Bytes8, Unflat_AchieveProgressList, link0);
    RegisterProtocolKind(core, RCM_MAP_SUMMON_ANSWER, Flat_SummonAnswer, Unflat_SummonAnswer, link0);
    RegisterProtocolKind(core, RCM_MAP_WARP, Flat_Warp, Unflat_Warp, link0);
    RegisterProtocolKind(core, RCM_MAP_SERVER_TIME, Flat_Empty, Unflat_ServerTime, link0);
    RegisterProtocolKind(core, RCM_MAP_SET_FILE_TIME, Flat_SetFileTime, Unflat_SetFileTime, link0);
    // The block is the record that SetFileUploadPart::Pack has already laid out. Flat_Empty also
    // stands in the answer's place.
    RegisterProtocolKind(core, RCM_MAP_SET_FILE_UPLOAD, Flat_Bytes1010, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_MAP_ALIVE_CALL, Flat_AliveCall, Unflat_AliveCall, link0);
}

int SendSummonAnswer(const SummonAnswer& answer) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(RCM_MAP_SUMMON_ANSWER, &answer, g_NullNuvorID2) : 1;
}

// Writes the ten header bytes: index, last, then the two halves of the time at 2 and 6, low byte
// first. The data starts at 10.
void SetFileUploadPart::Pack(uint8_t (&out)[kRecordBytes]) const {
    out[0] = index;
    out[1] = last;
    for (int i = 0; i < 4; ++i) {
        out[2 + i] = uint8_t(timeLow >> (8 * i));
        out[6 + i] = uint8_t(timeHigh >> (8 * i));
    }
    std::memcpy(out + 10, data, kDataBytes);
}

std::vector<SetFileUploadPart> SplitSetFileForUpload(const std::vector<uint8_t>& file) {
    std::vector<SetFileUploadPart> parts;
    // An empty result covers both an empty file and one over the limit, so the caller has nothing
    // to send in either case.
    if (file.empty() || file.size() > kSetFileCopyMax) return parts;
    uint32_t low = 0, high = 0;
    // The time sits in bytes 4 to 11, where ReadSetFileTime looks for it in newer files. A shorter
    // file sends 0.
    if (file.size() >= 12) {
        for (int i = 0; i < 4; ++i) {
            low |= uint32_t(file[size_t(4 + i)]) << (8 * i);
            high |= uint32_t(file[size_t(8 + i)]) << (8 * i);
        }
    }
    // Rounds up: a file of exactly kDataBytes makes one part, and one byte more makes two.
    const size_t count = (file.size() + SetFileUploadPart::kDataBytes - 1) / SetFileUploadPart::kDataBytes;
    parts.resize(count);
    for (size_t i = 0; i < count; ++i) {
        SetFileUploadPart& part = parts[i];
        part.index = uint8_t(i);
        // The index of the final part, not the number of parts: a file in three parts has 2 here
        // in each of them.
        part.last = uint8_t(count - 1);
        const size_t from = i * SetFileUploadPart::kDataBytes;
        // Full parts take kDataBytes and the final one what is left; the limit also keeps the copy
        // inside the part's data.
        const size_t n = std::min(SetFileUploadPart::kDataBytes, file.size() - from);
        std::memcpy(part.data, file.data() + from, n);
        // Only the final part carries the time; the earlier ones keep their initial values.
        if (i + 1 == count) {
            part.timeLow = low;
            part.timeHigh = high;
        }
    }
    return parts;
}

int SendSetFileUploadPart(const SetFileUploadPart& part) {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return 1;
    uint8_t record[SetFileUploadPart::kRecordBytes];
    part.Pack(record);
    return core->SendProtocol(RCM_MAP_SET_FILE_UPLOAD, record, NuvorID2());
}

// The answer goes to Unflat_ServerTime, which sets the clock and then lets a waiting save run.
int SendServerTimeRequest() {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(RCM_MAP_SERVER_TIME, nullptr, g_NullNuvorID2) : 1;
}

// Takes no block: Flat_AliveCall collects the character id and index itself and raises
// AliveCallCounter.
int SendAliveCall() {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(RCM_MAP_ALIVE_CALL, nullptr, g_NullNuvorID2) : 1;
}
