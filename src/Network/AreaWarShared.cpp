/*
 * Builds the bodies of the area-occupation war's requests and holds the small lookups, record
 * reading and countdown arithmetic that its windows share. A request function lays its fields out
 * byte by byte, then hands the opcode and a bare pointer to SendAreaWarRequest, which passes them
 * to the network core; the guild description goes through SendGuildSummaryRequest instead. A
 * returned true means the request was taken for sending, not that the server agreed. Nothing here
 * keeps state between calls: the player, the region manager and the core are looked up anew, and
 * their absence gives 0, false or an unsent request.
 */
#include "Network/AreaWarShared.h"

#include "EngineLib/Src/render/NuvorDevice.h"
#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ItemUseMessages.h"
#include "Network/MessageBody.h"
#include "Network/NuvorID.h"
#include "Network/WorldMessageKit.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemRequestBlock.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>

namespace areawar {

// The range check keeps an outside value from picking an unrelated text: area 2 gives 70275 + 2 -
// 1 = 70276, while PlayerArea's 0 gives "".
std::string AreaName(int area) {
    return area >= 1 && area <= kAreaCount ? texts::Text(kFirstAreaText + area - 1) : "";
}

int PlayerArea() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions ? regions->GetOccupationWarAreaIndex(g_pPlayerEntity->position) : 0;
}

bool PlayerInWarArea() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->IsInOccupationWarArea(g_pPlayerEntity->position);
}

// Loops over entries must use this and not count, which keeps the sent value: 7 gives 3, and -1
// gives 0.
int GuildPoints::Used() const { return std::clamp(count, 0, kEntries); }

// The one length check covers every read below, since the last entry ends at 10 + 3 * 10 = 40. A
// short body leaves out untouched; a full one resets it first, so entries of an earlier record do
// not linger.
bool ReadGuildPoints(const MessageBody& body, GuildPoints& out) {
    if (!body.Has(0, GuildPoints::kSize)) return false;
    out = GuildPoints{};
    out.firstWord = body.U16(0);
    out.count = body.I32(2);
    out.remainSeconds = body.I32(6);
    // A larger count never reads or keeps more than the record's three entries.
    for (int k = 0; k < out.Used(); ++k) {
        // Entries are packed without padding, 2 + 4 + 4 bytes, so they start at 10, 20 and 30 and
        // are read by offset rather than copied as a struct.
        const int32_t at = GuildPoints::kEntriesAt + k * GuildPoints::kEntrySize;
        out.entries[size_t(k)] = {body.U16(at), body.U32(at + 2), body.U32(at + 6)};
    }
    return true;
}

// With remain 90, mark 100.0 and now 130.5, 30.5 seconds have passed and 59.5 is cut to 59. The
// negated comparison also returns 0 for a time that is not a number, before the cast to int.
int SecondsLeft(int remain, double mark, double now) {
    const double elapsed = now - mark;
    if (!(elapsed < double(remain))) return 0;
    return std::max(0, int(double(remain) - elapsed));
}

// 3725 seconds give "01: 02: 05". Hours are not wrapped into days, so 360000 gives "100: 00: 00".
std::string FormatRemainTime(int seconds) {
    char text[48];
    std::snprintf(text, sizeof(text), "%02d: %02d: %02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

double Now() { return FrameClockNow(); }

bool DeviceLost() { return g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost(); }

bool RequestEnter(int area) {
    const uint8_t block[1] = {uint8_t(area)};
    return SendAreaWarRequest(kAreaWarEnterOpcode, block);
}

bool RequestCurrentPoints() {
    // The byte carries no value: zero.
    const uint8_t block[1] = {0};
    return SendAreaWarRequest(kAreaWarCurrentPointsOpcode, block);
}

// Id 0 is refused before anything is sent; the sender's 0 for success is turned into true here.
bool RequestGuildInfo(uint32_t guildId) {
    if (guildId == 0) return false;
    return SendGuildSummaryRequest(guildId) == 0;
}

}  // namespace areawar

// No length is passed along, so the block must hold the full body that the opcode calls for.
bool SendAreaWarRequest(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

// wallnet: the war NPC's window requests.
namespace areawar {

namespace {

bool SendByte(uint32_t opcode, uint8_t value) {
    const uint8_t block[1] = {value};
    return SendAreaWarRequest(opcode, block);
}

// The key takes eight bytes, type before id; the body sizes of the NPC requests count on this.
void PutKey(worldmsg::Request& request, const NuvorID2& key) { request.U32(key.type).U32(key.id); }

// The pointer belongs to the request's own buffer. A request built inside the call's argument
// stays alive until the whole call ends, so callers may chain one in place.
bool SendBody(uint32_t opcode, const worldmsg::Request& request) {
    return SendAreaWarRequest(opcode, request.Data().data());
}

}  // namespace

bool RequestApplications() { return SendByte(kAreaWarApplicationsOpcode, 0); }
bool RequestOwnApplication() { return SendByte(kAreaWarOwnApplicationOpcode, 0); }
bool RequestAllianceCancel() { return SendByte(kAreaWarAllianceCancelOpcode, 0); }
bool RequestPossessionPermission() { return SendByte(kAreaWarPermissionOpcode, 0); }

bool RequestApply(uint16_t areaBits) {
    return SendBody(kAreaWarApplyOpcode, worldmsg::Request().U16(areaBits).Zeros(4));
}

// The cast keeps the low byte alone, so area and kind must lie within 0 to 255.
bool RequestOrder(int area) { return SendByte(kAreaWarOrderOpcode, uint8_t(area)); }
bool RequestNpcList(int kind) { return SendByte(kAreaWarNpcListOpcode, uint8_t(kind)); }
bool RequestKindRates(int kind) { return SendByte(kAreaWarKindRatesOpcode, uint8_t(kind)); }

bool RequestNpcRates(int kind, const NuvorID2& npc) {
    worldmsg::Request request;
    request.U8(uint8_t(kind));
    PutKey(request, npc);
    return SendBody(kAreaWarNpcRatesOpcode, request);
}

bool RequestRateChange(const NuvorID2& npc, uint8_t sellRate, uint8_t buyRate) {
    worldmsg::Request request;
    PutKey(request, npc);
    // A byte the server does not read, then the two rates.
    request.U8(0).U8(sellRate).U8(buyRate);
    return SendBody(kAreaWarRateChangeOpcode, request);
}

bool RequestApplyAllRates(uint8_t kind, uint8_t sellRate, uint8_t buyRate) {
    return SendBody(kAreaWarApplyAllRatesOpcode, worldmsg::Request().U8(kind).U8(sellRate).U8(buyRate));
}

bool RequestAllianceList(uint16_t page) { return SendBody(kAreaWarAllianceListOpcode, worldmsg::Request().U16(page)); }

bool RequestAllianceSearch(const std::string& name) {
    // Zero-filled first and given a limit one below its size, so the last byte stays zero even for
    // a name of 17 bytes or more.
    uint8_t field[kAllianceSearchField] = {};
    GuildDataManager::CopyTextField(field, kAllianceSearchField - 1, name);
    return SendAreaWarRequest(kAreaWarAllianceSearchOpcode, field);
}

bool RequestAlliance(uint32_t guild) { return SendBody(kAreaWarAllianceAskOpcode, worldmsg::Request().U32(guild)); }

bool ReplyAlliance(bool accept, uint32_t guild) {
    return SendBody(kAreaWarAllianceReplyOpcode, worldmsg::Request().U8(accept ? 1 : 0).U32(guild));
}

// Shares its opcode with RequestObserveLeave; the leading 1 sets entering apart from the all-zero
// body that leaves.
bool RequestObserve(int area, const NuvorItem& ticket) {
    ItemRequestBlock block;
    block.U8(1).U8(uint8_t(area)).Ref(&ticket);
    return SendAreaWarRequest(RCM_AREAWAR_OBSERVE, block.Data());
}

bool RequestObserveLeave() {
    const uint8_t block[12] = {};
    return SendAreaWarRequest(RCM_AREAWAR_OBSERVE, block);
}

}  // namespace areawar
