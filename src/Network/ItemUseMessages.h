#pragma once
// The item use messages of opcode group 0x14: potions, teleport and party scrolls, the automatic
// check, fire crackers, skill scroll items, experience items, region-teleport scrolls, item time
// and cool-down notices. Every answer goes to the local player's item slot manager.
#include "Network/NuvorID.h"
#include "Network/TransportOpcodes.h"
#include "item/QrItem.h"

#include <cstdint>
#include <string>

class CDisposer;
class CProtocolData;

enum ItemUseOpcode : uint32_t {
    RCM_ITEM_POTION_USED_NOTICE = 0x1408,
    RCM_ITEM_TARGET_NOTICE = 0x1409,
    RCM_ITEM_SKILL_ITEM_RESULT = 0x140A,
    RCM_ITEM_USE_POTION_ANSWER = 0x1413,
    RCM_ITEM_USE_SCROLL = 0x1414,
    RCM_ITEM_AUTO_CHECK = 0x141E,
    RCM_ITEM_USE_FIRECRACKER = 0x1421,
    RCM_ITEM_FIRECRACKER_NOTICE = 0x1422,
    RCM_ITEM_EFFECT_NOTICE = 0x142C,
    RCM_ITEM_TIME = 0x142D,
    RCM_ITEM_USE_SCROLL_EX = 0x1435,
    RCM_ITEM_USE_BUFF = 0x1438,
    RCM_ITEM_USE_LUCKBAG = 0x146D,
    RCM_ITEM_USE_EXP = 0x1477,
    RCM_ITEM_COOLDOWN = 0x1478,
    RCM_ITEM_GAIN_NOTICE = 0x1454,
    RCM_ITEM_GAIN_LIST = 0x1471,
    RCM_ITEM_ENTITY_ACTION = 0x140B,
    RCM_ITEM_ENTITY_ACTION_NOTICE = 0x140C,
    RCM_ITEM_MAGIC_BOX_OPEN = 0x140D,
    RCM_ITEM_MAGIC_BOX_OPENED = 0x140E,
    RCM_ITEM_MAGIC_BOX_CLOSE = 0x140F,
    RCM_ITEM_MAGIC_BOX_CLOSED = transport::kMagicBoxClosedOpcode,
    RCM_ITEM_MAGIC_BOX_TAKE_ALL = 0x1412,
    RCM_ITEM_USE_DEED = 0x1415,
    RCM_ITEM_POINT_RESET_INFO = 0x1416,
    RCM_ITEM_USE_STAT_RESET = 0x1417,
    RCM_ITEM_USE_SKILL_RESET = 0x1418,
    RCM_ITEM_USE_CLASS_CHANGE = 0x141C,
    RCM_AUTO_SYSTEM_SETTINGS = 0x1420,
    RCM_AUTO_SYSTEM_STATE = 0x142B,
    RCM_ITEM_USE_STAT_RESET_EX = 0x1433,
    RCM_ITEM_CRON_CHANGE = 0x1439,
    RCM_ITEM_USE_GUILD_POINT = 0x143A,
    RCM_AUTO_SYSTEM_COUNT = 0x1443,
    RCM_ITEM_USE_TIMED_BUFF = 0x1446,
    RCM_ITEM_BREAK_SEAL = 0x1452,
    RCM_ITEM_OPEN = 0x145A,
    RCM_ITEM_USE_FISHING = 0x1479,
    RCM_ITEM_REINFORCE = 0x1453,
    RCM_ITEM_SAFE_REINFORCE = 0x1472,
    RCM_FISHING_ROULETTE = 0x0314,
    RCM_AREAWAR_OBSERVE = 0x222D,
    RCM_AREAWAR_REGISTER_ITEM = 0x220D,
};

enum : int32_t {
    kUseScrollRequestSize = 18,
    kUsePartyScrollRequestSize = 14,
    kPotionUsedNoticeSize = 33,
    kItemTargetNoticeSize = 24,
    kSkillItemResultSize = 11,
    kPotionUseAnswerSize = 40,
    kScrollUseAnswerSize = 12,
    kAutoCheckAnswerSize = 16,
    kFireCrackerNoticeSize = 16,
    kItemEffectNoticeSize = 8,
    kItemTimeNoticeSize = 16,
    kUseBuffAnswerSize = 16,
    kUseExpAnswerSize = 23,
    kItemCooldownNoticeSize = 13,
    kItemGainNoticeSize = 9,
    kItemGainListHeader = 3,
    kItemGainListEntries = 108,
    kItemGainEntrySize = 10,
    kEntityActionAnswerSize = 9,
    kEntityActionNoticeSize = 16,
    kMagicBoxOpenAnswerSize = 630,
    kMagicBoxOpenedNoticeSize = 17,
    kMagicBoxClosedNoticeSize = 8,
    kMagicBoxTakeAllHeader = 2,
    kMagicBoxRecords = 10,
    kPointResetInfoSize = 63,
    kReinforceAnswerSize = 24,
    kSafeReinforceAnswerSize = 23,
    kStatResetAnswerSize = 205,
    kSkillResetAnswerSize = 194,
    kClassChangeAnswerSize = 196,
    kAutoSystemSettingsAnswerSize = 9,
    kAutoSystemStateSize = 8012,
    kAutoSystemCountSize = 2,
    kCronChangeAnswerSize = 15,
    kGuildPointAnswerSize = 16,
    kBreakSealAnswerSize = 66,
    kItemOpenHeader = 2,
    kItemOpenEntries = 16,
    kItemOpenEntrySize = 62,
    kFishingItemAnswerSize = 62,
    kAreaWarObserveAnswerSize = 14,
};

// The item-target notice: the targeted player takes the user's special pose, and a target that is
// the local player is asked with a box of this kind (the summon question's refusal kind) showing
// the user's name followed by the question text, then the message text.
constexpr int kItemTargetBoxKind = 22;

// What the windows that asked are told of the item use answers (the answer kept for them whole unless
// said otherwise): the magic box (41), the point reset (231) and its item (24), the cron exchange (305),
// reinforcement (392, Trinity items 555; the safe form 571) and lowering (40, 39, 310).
namespace itemuse {
enum Change : int {
    kMagicBoxContents,
    kPointResetAnswer,
    kPointResetUseEnded,  // {result, shown}
    kCronExchanged,       // the placed item is let go (nothing kept)
    kReinforceAnswer,
    kSafeReinforceAnswer,  // its code first
    kLoweringFailed,       // the waiting try ends (nothing kept)
    kLoweringAnswer,       // 40: the rank and stat answer; 39: the level answer; 310: the mall enchant answer
    kRankDownItem,
    kStrengthDownItem,
    kDexterityDownItem,
    kIntelligenceDownItem,
    kConserveAnswer,
};
// What window 257 (the challenge against automatic play) is told: a refused answer's verdict, a new
// challenge (the notice kept whole), the count of challenges and the announcement of the newer form.
enum AutoSystemChange : int { kAutoVerdict = 100, kAutoChallenge, kAutoCount, kAutoAnnounce };
struct AutoSystemBoard {
    int verdict = 0;
    uint32_t value = 0;
    uint32_t characterId = 0;
    int16_t count = 0;
};
AutoSystemBoard& GetAutoSystemBoard();
// What the teleport scroll's answer tells the world map (13) and the automatic check's answer its
// question window (256): the request they wait for is answered.
enum UseAnswerChange : int { kScrollAnswered = 120, kAutoCheckAnswered };
// The open answer's byte that counts the box's records (none: nothing to show).
constexpr int kMagicBoxCountAt = 19;
// Trinity items reinforce in their own window.
inline bool IsTrinityKind(int kind) { return kind >= 228 && kind <= 235; }
// people: the guild-war register's answer (0x220D), read by the register window (216) when told: its
// result and the register item's record.
enum RegisterChange : int { kWarItemRegistered = 210 };
struct WarRegisterAnswer {
    int result = 0;
    QR_ITEM record;
};
WarRegisterAnswer& GetWarRegisterAnswer();
// people: the special reinforcement tickets' windows. The first open one is told a safe reinforcement
// answer (kept whole) with the item it names, and takes it when it sent that item.
constexpr int kReinforceTicketWindows[] = {578, 579, 580, 581, 586};
enum TicketChange : int { kTicketAnswered = 211 };
struct TicketAnswer {
    NuvorID2 item;
    bool taken = false;  // set by the ticket window that took it
};
TicketAnswer& GetTicketAnswer();
// people: an item opening answer (kept whole) is told to the inventory (10); its item opening window,
// when it stands, takes the grants and marks the answer taken.
enum OpenChange : int { kItemOpenAnswered = 212 };
bool& ItemOpenTaken();
}  // namespace itemuse
constexpr int kItemTargetQuestionText = 56, kItemTargetMessageText = 24;
constexpr uint32_t kItemTargetPoseState = 0x40001;

int Flat_ItemUseScroll(CProtocolData* packet, const void* argumentBlock);
int Flat_ItemUsePartyScroll(CProtocolData* packet, const void* argumentBlock);

int Unflat_ItemPotionUsedNotice(CProtocolData* packet);
int Unflat_ItemTargetNotice(CProtocolData* packet);
int Unflat_ItemUsePotionAnswer(CProtocolData* packet);
int Unflat_ItemUseScrollAnswer(CProtocolData* packet);
int Unflat_ItemUsePartyScrollAnswer(CProtocolData* packet);
int Unflat_ItemAutoCheck(CProtocolData* packet);
int Unflat_ItemUseFireCracker(CProtocolData* packet);
int Unflat_ItemFireCrackerNotice(CProtocolData* packet);
int Unflat_ItemEffectNotice(CProtocolData* packet);
int Unflat_ItemTimeNotice(CProtocolData* packet);
int Unflat_ItemUseBuff(CProtocolData* packet);
int Unflat_ItemUseLuckBag(CProtocolData* packet);
int Unflat_ItemUseExp(CProtocolData* packet);
int Unflat_ItemCooldown(CProtocolData* packet);
int Unflat_ItemSkillItemResult(CProtocolData* packet);
int Unflat_ItemGainNotice(CProtocolData* packet);
int Unflat_ItemGainList(CProtocolData* packet);
// "%s %d %s": the wait of an automatic check in seconds up to 60, else in minutes.
std::string AutoCheckWaitText(int32_t seconds);

void RegisterItemUseProtocols(CDisposer& core);

// The answers to the special item uses and the windows that asked (ItemUseAnswers.cpp); registered
// by RegisterItemUseProtocols. The object-use answer (0x140B) and the magic box opening (0x140D)
// are registered with their requests by the entity requests.
int Unflat_ItemEntityAction(CProtocolData* packet);
// The lowering answers: window 40 (0x1404-0x1407, 0x142F-0x1432), window 39 (0x1403, 0x142E) and
// window 310 (0x1441).
int Unflat_DownEnchant(CProtocolData* packet);
int Unflat_RankDownItem(CProtocolData* packet);
int Unflat_StrengthDownItem(CProtocolData* packet);
int Unflat_DexterityDownItem(CProtocolData* packet);
int Unflat_IntelligenceDownItem(CProtocolData* packet);
int Unflat_LevelDown(CProtocolData* packet);
int Unflat_LevelDownConserve(CProtocolData* packet);
int Unflat_MallEnchantItem(CProtocolData* packet);
int Unflat_ItemEntityActionNotice(CProtocolData* packet);
int Unflat_ItemMagicBoxOpen(CProtocolData* packet);
int Unflat_ItemMagicBoxOpened(CProtocolData* packet);
int Unflat_ItemMagicBoxClose(CProtocolData* packet);
int Unflat_ItemMagicBoxClosed(CProtocolData* packet);
int Unflat_ItemMagicBoxTakeAll(CProtocolData* packet);
int Unflat_ItemUseDeed(CProtocolData* packet);
int Unflat_ItemPointResetInfo(CProtocolData* packet);
int Unflat_ItemUseStatReset(CProtocolData* packet);
int Unflat_ItemUseStatResetEx(CProtocolData* packet);
int Unflat_ItemUseSkillReset(CProtocolData* packet);
int Unflat_ItemUseClassChange(CProtocolData* packet);
int Unflat_AutoSystemSettings(CProtocolData* packet);
int Unflat_AutoSystemState(CProtocolData* packet);
int Unflat_AutoSystemCount(CProtocolData* packet);
int Unflat_ItemCronChange(CProtocolData* packet);
int Unflat_ItemUseGuildPoint(CProtocolData* packet);
int Unflat_ItemUseTimedBuff(CProtocolData* packet);
int Unflat_ItemBreakSeal(CProtocolData* packet);
int Unflat_ItemOpen(CProtocolData* packet);
int Unflat_ItemUseFishing(CProtocolData* packet);
int Unflat_FishingRoulette(CProtocolData* packet);
int Unflat_AreaWarObserve(CProtocolData* packet);
void RegisterItemUseAnswers(CDisposer& core);
