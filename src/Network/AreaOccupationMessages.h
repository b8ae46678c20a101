#pragma once
// The area-occupation war's messages (group 0x22): the war state, the apply and own-application
// answers, the application list, the war items, the possessed NPCs and their rates (all through the
// war NPC's window 204), the war's end, the area flags, the war notice, the war objects' states and
// destruction, and the state banners (window 309).
#include "Network/AreaWarRecords.h"
#include "Network/AreaWarShared.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"

#include <array>
#include <cstdint>
#include <string>

class MessageBody;

constexpr uint32_t kAreaWarStateOpcode = 0x2201, kAreaWarApplyOpcode = 0x2202, kAreaWarOwnApplicationOpcode = 0x2203,
                   kAreaWarApplicationsOpcode = 0x2204, kAreaWarItemOpcode = 0x2213,
                   kAreaWarItemRemovedOpcode = 0x2214, kAreaWarOrderOpcode = 0x2205,
                   kAreaWarNpcListOpcode = 0x2210, kAreaWarNpcRatesOpcode = 0x2211, kAreaWarRateChangeOpcode = 0x2212,
                   kAreaWarPermissionOpcode = 0x2215, kAreaWarKindRatesOpcode = 0x2227,
                   kAreaWarApplyAllRatesOpcode = 0x2228, kAreaWarResultOpcode = 0x220F, kAreaWarFlagsOpcode = 0x2219,
                   kAreaWarNoticeOpcode = 0x221A, kAreaWarDestroyedOpcode = 0x221B, kAreaWarKillOpcode = 0x2221,
                   kAreaWarAllianceAskOpcode = 0x2206, kAreaWarAllianceReplyOpcode = 0x2207,
                   kAreaWarAllianceResultOpcode = 0x2208, kAreaWarAllianceListOpcode = 0x2216,
                   kAreaWarAllianceCancelOpcode = 0x2217, kAreaWarAllianceSearchOpcode = 0x2237,
                   kAreaWarEnterOpcode = 0x2209, kAreaWarLeaveOpcode = 0x220A, kAreaWarCurrentPointsOpcode = 0x2218, kAreaWarScoresOpcode = 0x2220,
                   kAreaWarObserverAreasOpcode = 0x2231, kAreaWarObjectStateOpcode = 0x221C,
                   kAreaWarBannerAOpcode = 0x221D, kAreaWarBannerBOpcode = 0x221E, kAreaWarBannerCOpcode = 0x221F;
// Kinds whose bodies the client reads and does not use, and their sizes.
constexpr uint32_t kAreaWar2229Opcode = 0x2229, kAreaWar222BOpcode = 0x222B, kAreaWar222EOpcode = 0x222E,
                   kAreaWar222FOpcode = 0x222F, kAreaWar2230Opcode = 0x2230, kAreaWar2232Opcode = 0x2232,
                   kAreaWar2233Opcode = 0x2233, kAreaWar2234Opcode = 0x2234, kAreaWar2235Opcode = 0x2235,
                   kAreaWar2236Opcode = 0x2236;
constexpr int32_t kAreaWar2229Size = 10, kAreaWar222ESize = 603, kAreaWar2230Size = 2502, kAreaWar2232Size = 40,
                  kAreaWar2233Size = 223, kAreaWar2234Size = 247, kAreaWar2236Size = 12;
// Body sizes of the answers.
constexpr int32_t kAreaWarStateSize = 2, kAreaWarApplicationsSize = 4268, kAreaWarApplicationEntrySize = 71,
                  kAreaWarItemRemovedSize = 10, kAreaWarOrderHeaderSize = 6, kAreaWarOrderEntrySize = 52,
                  kAreaWarNpcListHeaderSize = 14, kAreaWarNpcEntrySize = 18, kAreaWarNpcRatesSize = 28,
                  kAreaWarKindRatesSize = 20, kAreaWarRateChangeSize = 10, kAreaWarPermissionSize = 3,
                  kAreaWarResultSize = 56, kAreaWarFlagsSize = 2, kAreaWarDestroyedSize = 16,
                  kAreaWarAllianceListSize = 4148, kAreaWarAllianceEntrySize = 69, kAreaWarAllianceAskSize = 5,
                  kAreaWarAllianceRequestSize = 22, kAreaWarAllianceResultSize = 28, kAreaWarAllianceCancelSize = 23,
                  kAreaWarEnterSize = 5, kAreaWarCurrentPointsSize = 35, kAreaWarObserverAreasSize = 28,
                  kAreaWarObjectStateSize = 24, kAreaWarBannerSize = 8;

void RegisterAreaOccupationMessages(CDisposer& core);

// What the war's answers tell its windows; each window reads the board (or the value or record kept
// for it) when told.
namespace areawar {
enum Change : int {
    // The war NPC's window (204).
    kNpcPermissions = 640,  // the value: the permission bits
    kNpcList,               // the board's NPC list
    kNpcRates,              // the board's rates of one NPC
    kKindRates,             // the board's rates of a kind
    kRateChanged,           // the board's rate change
    kRatesApplied,          // every rate applied: the kind's rates are asked again
    kTimedNotice,           // the board's notice, for six seconds
    kOrderList,             // the board's order list
    kWarState,              // the board's war state
    kApplyResult,           // the value: the apply's result
    kOwnApplicationResult,  // the value: the own application's result
    kApplicationList,       // the board's list page
    kApplicationItem,       // kept whole: the war item's record
    kApplicationSlotCleared,  // the board's cleared slot
    kAllianceList,          // the board's list page
    kAllianceSearched,      // the board's list page, then the searched guild selected
    kAllianceRequestResult,  // the board's alliance result
    kAllianceAnswer,        // the board's alliance answer
    kAllianceBroken,        // the board's alliance result
    // The other war windows.
    kObjectDestroyed,  // the item register (216): the board's destroyed object
    kKillCounted,      // the score (308): one kill more
    kKillCount,        // the score (308): the value is the kill count
    kGuildPoints,      // the score, the information window and the observer board: the board's points
    kEnterAnswer,      // the entrance (217): the value is the answer's code
    kAllianceAsked,    // the alliance question (215): the board's asking guild
    kCurrentPoints,    // the current points (214): the board's points
    kAreaValues,       // the observer window (220): the board's area values
    kBannerNotice3,    // the banner (309): picture 3
    kBannerNotice5,    // the banner (309): picture 5
};

// The text of a war result code in the chat (an unknown code: an empty line).
int ResultText(int code);
void ShowResult(int code);
}  // namespace areawar

// The war's last answers, read by the windows they were told to.
struct AreaWarBoard {
    AreaOccupyNpcList npcList;
    AreaOccupyRates rates;
    struct RateChange {
        uint8_t result = 0;
        NuvorID2 npc;
    } rateChange;
    std::string notice;
    AreaOccupyOrderList orderList;
    struct WarState {
        uint8_t state = 0, stage = 0;
    } warState;
    AreaOccupyListPage page;
    struct Slot {
        uint8_t inventory = 0, slot = 0;
    } clearedSlot;
    struct AllianceResult {
        uint8_t result = 0;
        int32_t guild = 0;
    } allianceResult;
    struct AllianceAnswer {
        uint8_t result = 0;
        bool accepted = false;
        int32_t askingGuild = 0, otherGuild = 0;
        std::string otherName;
    } allianceAnswer;
    NuvorID2 destroyed;
    struct AllianceAsk {
        uint32_t guild = 0;
        std::string guildName;
    } allianceAsk;
    areawar::GuildPoints guildPoints;
    struct CurrentPoints {
        uint8_t result = 0;
        uint32_t first = 0, second = 0;
        int32_t third = 0;
        std::string text;
    } currentPoints;
    struct AreaValue {
        uint8_t area = 0;
        uint64_t value = 0;
    };
    std::array<AreaValue, areawar::kAreaCount> areaValues{};
};
AreaWarBoard& GetAreaWarBoard();

// 0x2204: result, page, last page and the entries the count names, within the body and at most 60.
bool ReadApplicationPage(const MessageBody& body, AreaOccupyListPage& page);

// 0x2216 and 0x2237: result, page, page count and the entries the count names, within the body and at
// most 60; entries whose count is not above 0 are left out.
bool ReadAlliancePage(const MessageBody& body, AreaOccupyListPage& page);

// 0x2205: result, area, count and the entries it names, within the body and at most 4.
bool ReadOrderList(const MessageBody& body, AreaOccupyOrderList& list);

// 0x2210: result, kind, total and the NPCs the count names, within the body and at most 100.
bool ReadNpcList(const MessageBody& body, AreaOccupyNpcList& list);
// 0x2211 (one NPC's rates) and 0x2227 (a kind's rates).
bool ReadNpcRates(const MessageBody& body, AreaOccupyRates& rates);
bool ReadKindRates(const MessageBody& body, AreaOccupyRates& rates);

int Unflat_AreaWarOrder(CProtocolData* body);
int Unflat_AreaWarPermissions(CProtocolData* body);
int Unflat_AreaWarNpcList(CProtocolData* body);
int Unflat_AreaWarNpcRates(CProtocolData* body);
int Unflat_AreaWarKindRates(CProtocolData* body);
int Unflat_AreaWarRateChange(CProtocolData* body);
int Unflat_AreaWarApplyAllRates(CProtocolData* body);
int Unflat_AreaWarResult(CProtocolData* body);
int Unflat_AreaWarFlags(CProtocolData* body);
int Unflat_AreaWarNotice(CProtocolData* body);
int Unflat_AreaWarDestroyed(CProtocolData* body);
int Unflat_AreaWarKill(CProtocolData* body);
int Unflat_AreaWarState(CProtocolData* body);
int Unflat_AreaWarApply(CProtocolData* body);
int Unflat_AreaWarOwnApplication(CProtocolData* body);
int Unflat_AreaWarApplications(CProtocolData* body);
int Unflat_AreaWarItem(CProtocolData* body);
int Unflat_AreaWarItemRemoved(CProtocolData* body);
int Unflat_AreaWarAllianceList(CProtocolData* body);
int Unflat_AreaWarAllianceSearch(CProtocolData* body);
int Unflat_AreaWarAllianceAsk(CProtocolData* body);
int Unflat_AreaWarAllianceRequest(CProtocolData* body);
int Unflat_AreaWarAllianceResult(CProtocolData* body);
int Unflat_AreaWarAllianceCancel(CProtocolData* body);
// 0x2209: codes 207 and 208 post their texts; any other goes to the entrance window, starts the war
// music and gives the score window the answer's kill count.
int Unflat_AreaWarEnter(CProtocolData* body);
// 0x2218 (35 bytes): the current points window's record, or the result text.
int Unflat_AreaWarCurrentPoints(CProtocolData* body);
// 0x220A: an observer leaves the area by the observer request (12 zero bytes).
int Unflat_AreaWarLeave(CProtocolData* body);
// 0x2220 (the 40-byte guild-points record): the observer board for a watching player, else the
// information and score windows.
int Unflat_AreaWarScores(CProtocolData* body);
// 0x2231 (28 bytes): the observer window's area values.
int Unflat_AreaWarObserverAreas(CProtocolData* body);
// 0x221C (24 bytes): a war object in view takes its display value, owner guild, life and mana and
// restarts its stand (state 0xC0001).
int Unflat_AreaWarObjectState(CProtocolData* body);
// 0x221D and 0x221E (8 bytes, a type word with a template): banner 5; 0x221F (1 byte): banner 3.
int Unflat_AreaWarBannerA(CProtocolData* body);
int Unflat_AreaWarBannerB(CProtocolData* body);
int Unflat_AreaWarBannerC(CProtocolData* body);
// 0x222C (673 bytes: result, the reward's item record, ten records not read): the result text, or
// the item put into its bag slot and the weight counted again.
int Unflat_AreaWarReward(CProtocolData* body);
