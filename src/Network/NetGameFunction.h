#pragma once
// The game server's messages of the map login: the order engine that sends the step of the step
// index, the step requests' packers (each marks its opcode as the loading sheet's pending step),
// the step answers (each clears it, applies its data and sends the next step), the game entry, the
// alive call and the warp request.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDisposer;
class CProtocolData;

enum MapLoginOpcode : uint32_t {
    RCM_MAP_SERVER_TIME = 0x1A23,
    RCM_MAP_SET_FILE_TIME = 0x1A2E,
    RCM_MAP_SET_FILE_UPLOAD = 0x1A2F,
    RCM_MAP_SUMMON_ANSWER = 0x8001,
    RCM_MAP_WARP = 0x8002,
    RCM_MAP_ALIVE_CALL = 0x8004,
    RCM_MAP_GETCHARACTER = 0xD101,
    RCM_MAP_GETITEMOFCHARACTER = 0xD102,
    RCM_SKILL_GETSKILLLIST = 0xD103,
    RCM_SKILL_GETAFFECTSKILLLIST = 0xD104,
    RCM_MAP_COMPLETION_QUEST_LIST = 0xD105,
    RCM_MAP_CHAR_QUEST_LIST = 0xD106,
    RCM_MAP_COMPLETION_QUEST_LIST2 = 0xD107,
    RCM_MAP_CHAR_QUEST_LIST2 = 0xD108,
    RCM_MAP_GETGUILD = 0xD109,
    RCM_MAP_GETCASTLEINFO = 0xD10A,
    RCM_MAP_GUILD_RELATIONS = 0xD10B,
    RCM_MAP_LOGIN_FRIEND_LIST = 0xD10C,
    RCM_MAP_LOGIN_BLOCK_LIST = 0xD10D,
    RCM_MAP_STARTGAME = 0xD10E,
    RCM_MAP_MSG_D10F = 0xD10F,
    RCM_MAP_LOGIN = 0xD110,
    RCM_MAP_TIMER = 0xD111,
    RCM_MAP_DIVORCE_STATE = 0xD112,
    RCM_MAP_ACHIEVE_LIST = 0xD113,
    RCM_MAP_ACHIEVE_PROGRESS_LIST = 0xD114,
};

// Body sizes and record bounds of the answers.
enum : int32_t {
    kCharacterAnswerSize = 193,
    kItemPageAnswerSize = 3666,
    kItemRecordMax = 60,
    kSkillListAnswerSize = 2808,
    kSkillRecordSize = 28,
    kLearnedSkillRecordSize = 16,
    kSkillRecordMax = 100,
    kAffectListAnswerSize = 3608,
    kCompletionListAnswerSize = 3505,
    kCompletionMax = 700,
    kQuestListAnswerSize = 40605,
    kQuestList2AnswerSize = 2859,
    kGuildAnswerSize = 49,
    kCastleAnswerSize = 19101,
    kRelationsAnswerSize = 322,
    kFriendListAnswerSize = 3202,
    kBlockListAnswerSize = 3302,
    kStartGameAnswerSize = 197,
    kAchieveListAnswerSize = 14705,
    kAchieveProgressAnswerSize = 1909,
};

// Content switches of the map login.
enum : int {
    kContentQuests = 12,
};

// The character the map login fetches (chosen at the character choice).
extern int32_t ChosenCharacterId;
// The item page the next item step asks for.
extern int32_t MapLoginItemPage;
// Alive calls sent minus their answers.
extern int32_t AliveCallCounter;

// Sends the request of the step at the step index (nothing for 0, 0xD110 or an opcode outside
// 0xD101-0xD114, and nothing once the loading sheet has failed the login), then advances the index.
void TryLoginStepByStep();

// The 21-byte warp request body: position, warp kind and two values.
struct WarpRequest {
    float x = 0, y = 0, z = 0;
    uint8_t kind = 0;
    int32_t valueA = 0, valueB = 0;
};
// The warp request (RCM_MAP_WARP); 0 when the network core took it. The server checks the move and
// its answer corrects the player, so most callers leave a failed send unreported.
int SendWarpRequest(const WarpRequest& warp);

// The 7-byte answer to a summon question: 1 accept, 2 refuse, then the question's two values.
struct SummonAnswer {
    uint8_t answer = 0;
    int32_t value = 0;
    uint16_t value2 = 0;
};
// The summon answer (RCM_MAP_SUMMON_ANSWER); 0 when the network core took it.
int SendSummonAnswer(const SummonAnswer& answer);
// The server time request (empty) and the alive call (its packer writes the call's index); 0 when the
// network core took it.
int SendServerTimeRequest();
int SendAliveCall();

constexpr size_t kSetFileCopyMax = 2500;
constexpr uint8_t kSetFileCopyCode = 200;

// One part of the set-file upload (message 0x1A2F): part index, last part index, the save time in
// the last part only, 1000 data bytes.
struct SetFileUploadPart {
    static constexpr size_t kDataBytes = 1000;
    static constexpr size_t kRecordBytes = 1010;
    uint8_t index = 0, last = 0;
    uint32_t timeLow = 0, timeHigh = 0;
    uint8_t data[kDataBytes] = {};
    // The 1010 bytes as they go on the wire.
    void Pack(uint8_t (&out)[kRecordBytes]) const;
};

// The upload of a set file's bytes: at most three parts; none for an empty file or one above the
// 2500 bytes the server keeps (such a file stays local).
std::vector<SetFileUploadPart> SplitSetFileForUpload(const std::vector<uint8_t>& file);
// One part (RCM_MAP_SET_FILE_UPLOAD, its 1010 bytes); 0 when the network core took it.
int SendSetFileUploadPart(const SetFileUploadPart& part);


// The character's set file, "<server number>_<character id>.set" beside the game data (a write
// lands in the user's data folder, and so the file is looked for there). The separator keeps
// server 1's character 23 and server 12's character 3 apart.
std::string SetFilePath();
// The 8 bytes 0x1A2E tells the server: the stored time of a file of version 1.97 or later, the
// file's last-write time (seconds, local time) for an older one, zeros without a file. False when
// the file time cannot be converted.
bool ReadSetFileTime(const std::string& path, uint64_t& time);
// A file the server sent back: at most 2500 bytes, written whole through a temporary file, so a
// failed write leaves the old file as it was.
bool WriteSetFileCopy(const std::string& path, const uint8_t* bytes, size_t size);

void RegisterMapLoginRequests(CDisposer& core);

// The step answers (registered with the requests).
int Unflat_MapLogin(CProtocolData* packet);
int Unflat_GetCharacter(CProtocolData* packet);
int Unflat_GetItemOfCharacter(CProtocolData* packet);
int Unflat_GetSkillList(CProtocolData* packet);
int Unflat_GetAffectSkillList(CProtocolData* packet);
int Unflat_CompletionQuestList(CProtocolData* packet);
int Unflat_CharQuestList(CProtocolData* packet);
int Unflat_CompletionQuestList2(CProtocolData* packet);
int Unflat_CharQuestList2(CProtocolData* packet);
int Unflat_GetGuild(CProtocolData* packet);
int Unflat_GetCastleInfo(CProtocolData* packet);
int Unflat_GuildRelations(CProtocolData* packet);
int Unflat_LoginFriendList(CProtocolData* packet);
int Unflat_LoginBlockList(CProtocolData* packet);
int Unflat_StartGame(CProtocolData* packet);
int Unflat_MsgD10F(CProtocolData* packet);
int Unflat_MapTimer(CProtocolData* packet);
int Unflat_DivorceState(CProtocolData* packet);
int Unflat_AchieveList(CProtocolData* packet);
int Unflat_AchieveProgressList(CProtocolData* packet);
int Unflat_AliveCall(CProtocolData* packet);
int Unflat_ServerTime(CProtocolData* packet);
