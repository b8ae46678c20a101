#pragma once
// The item use messages of opcode group 0x14: potions, teleport and party scrolls, the automatic
// check, fire crackers, skill scroll items, experience items, region-teleport scrolls, item time
// and cool-down notices. Every answer goes to the local player's item slot manager.
#include <cstdint>
#include <string>

class CDisposer;
class CProtocolData;

enum ItemUseOpcode : uint32_t {
    RCM_ITEM_POTION_USED_NOTICE = 0x1408,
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
};

enum : int32_t {
    kUseScrollRequestSize = 18,
    kUsePartyScrollRequestSize = 14,
    kPotionUsedNoticeSize = 33,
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
};

int Flat_ItemUseScroll(CProtocolData* packet, const void* argumentBlock);
int Flat_ItemUsePartyScroll(CProtocolData* packet, const void* argumentBlock);

int Unflat_ItemPotionUsedNotice(CProtocolData* packet);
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
