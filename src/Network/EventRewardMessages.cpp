/*
 * Receives the event and reward messages (attendance, lucky number, auto-check, item banner,
 * notices) and sends the lucky number requests. The handlers return 0 in every case, so a short or
 * refused body is simply dropped. Attendance and lucky number answers are written to one shared
 * board, after which their window is told to read it. Auto-check values are kept on the local
 * player instead, and the rest end as chat lines, banners, sounds or direct window calls.
 */
#include "Network/EventRewardMessages.h"
#include "Network/WorldMessageKit.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "rules/EventWindowParts.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>

namespace {

// Smallest body lengths accepted. The lucky reward's 19 bytes, for example, are result, claimable
// and matches, two rows of seven numbers, the event id and the tier: 3 + 14 + 2.
constexpr int32_t kExpBonusFlagsSize = 2, kAttendanceSize = 5, kLuckyNumberSize = 22, kLuckyPickSize = 3,
                  kLuckyRewardSize = 19, kLuckyClaimSize = 2, kItemBannerSize = 29,
                  kDropSize = 4, kBattlePointSize = 59, kWindow400RecordSize = 32, kWindow400ValueSize = 5,
                  kAutoCheckSize = 6, kAutoCheckStartSize = 14, kAutoCheckTimeSize = 5, kRegionNoticeSize = 5;
// No window of the registry is the battle-point window or window 400: their steps are skipped.
constexpr int kBattlePointWindow = 394, kWindow400 = 400;

bool EventRewardShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Event Reward Error");
}


// The array reference fixes the target's length at compile time. The source is a bare pointer, so
// the caller's size check has to cover all seven bytes.
void CopyLuckyRows(uint8_t (&to)[eventreward::kLuckyRows], const uint8_t* from) { std::copy_n(from, eventreward::kLuckyRows, to); }

// "%s %d %s" of two game texts around a number, as the auto-check lines are printed.
std::string AroundNumber(int before, int number, int after) {
    // A line longer than the buffer is cut off, not overrun.
    char line[1024];
    std::snprintf(line, sizeof line, "%s %d %s", worldmsg::Text(before), number, worldmsg::Text(after));
    return line;
}

// Keeps the limit as received and also turns it into a deadline counted from now. Without a local
// player nothing is stored.
void StoreAutoCheck(uint8_t value, int32_t seconds) {
    if (!g_pPlayerEntity) return;
    g_pPlayerEntity->autoCheck.value = value;
    g_pPlayerEntity->autoCheck.limitSeconds = seconds;
    g_pPlayerEntity->autoCheck.deadline = GetPerformanceTime() + seconds;
}

// Takes the five bytes out of the packet and drops them.
int Unflat_Skip5(CProtocolData* packet) {
    uint8_t record[5];
    packet->ReadBytes(sizeof record, record);
    return 0;
}

// Read into a zeroed item record (inventory and slot 255) and dropped.
int Unflat_Skip66(CProtocolData* packet) {
    uint8_t record[66] = {};
    record[64] = record[65] = 255;
    packet->ReadBytes(sizeof record, record);
    return 0;
}

// Returns 1 when there is no disposer to send through. The one byte matches the Flat_Bytes1 packer
// with which the three lucky opcodes are registered.
int SendLuckyByte(uint32_t opcode, uint8_t value) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, &value, g_NullNuvorID2) : 1;
}

}  // namespace

// The answer comes back under the same opcode as the request. Only the pick sends a meaningful
// byte, its row; the other two send 0.
int SendLuckyNumberPick(uint8_t row) { return SendLuckyByte(RCM_MAP_LUCKY_NUMBER_PICK, row); }
int SendLuckyRewardRequest() { return SendLuckyByte(RCM_MAP_LUCKY_REWARD, 0); }
int SendLuckyRewardClaim() { return SendLuckyByte(RCM_MAP_LUCKY_REWARD_PICK, 0); }

// Created at the first call and then shared. Each answer overwrites its own part, and the others
// keep their last values.
eventreward::Board& eventreward::GetBoard() {
    static Board board;
    return board;
}

// The two flag bytes go straight to the window without passing through the board.
int Unflat_ExpBonusFlags(CProtocolData* packet) {
    MessageBody body(packet);
    if (EventRewardShort(body, kExpBonusFlagsOpcode, kExpBonusFlagsSize)) return 0;
    screens::Deliver(screens::kExpUpTokenWindow, eventreward::kBonusFlags, body.Bytes(0), 2);
    return 0;
}

int Unflat_Attendance(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_ATTENDANCE, kAttendanceSize)) return 0;
    const uint8_t result = body.U8(0);
    // Result 0 opens the window, while 3 only updates what it shows. Other results leave both
    // board and window untouched.
    if (!screens::WindowExists(screens::kAttendanceWindow) || (result != 0 && result != 3)) return 0;
    if (result == 0) screens::OpenWindow(screens::kAttendanceWindow);
    auto& card = eventreward::GetBoard().attendance;
    // Layout after the result: count at 1, id at 2-3, today's stamp at 4. The window is told only
    // after all three are set.
    card.id = body.U16(2);
    card.count = body.U8(1);
    card.stampToday = body.U8(4) != 0;
    screens::TellWindow(screens::kAttendanceWindow, eventreward::kAttendanceAnswered);
    return 0;
}

// A refused answer is dropped before the board is touched, so the window keeps the numbers it had.
int Unflat_LuckyNumber(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_LUCKY_NUMBER, kLuckyNumberSize) || body.U8(0) != 0) return 0;
    auto& numbers = eventreward::GetBoard().numbers;
    numbers.eventId = body.U8(16);
    numbers.tier = body.U8(17);
    // The event's seven numbers lie in bytes 1-7 and the player's picks in bytes 8-14.
    CopyLuckyRows(numbers.eventNumbers, body.Bytes(1));
    CopyLuckyRows(numbers.picks, body.Bytes(8));
    numbers.remaining = body.I32(18);
    screens::TellWindow(screens::kLuckyNumberWindow, eventreward::kLuckyNumbersAnswered);
    return 0;
}

// The window is told of a refused pick too. Number and row are stored unchecked, so a reader has
// to look at spin before using them, the row as an index above all.
int Unflat_LuckyNumberPick(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_LUCKY_NUMBER_PICK, kLuckyPickSize)) return 0;
    auto& pick = eventreward::GetBoard().pick;
    pick.number = body.U8(1);
    pick.row = body.U8(2);
    // A row beyond the seven or a number beyond the wheels is refused like a failed pick.
    pick.spin = body.U8(0) == 0 && pick.row < eventreward::kLuckyRows && pick.number <= eventui::kMaxShownNumber;
    screens::TellWindow(screens::kLuckyNumberWindow, eventreward::kLuckyPickAnswered);
    return 0;
}

int Unflat_LuckyReward(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_LUCKY_REWARD, kLuckyRewardSize)) return 0;
    if (!screens::WindowExists(screens::kLuckyRewardWindow)) return 0;
    auto& reward = eventreward::GetBoard().reward;
    reward.ok = body.U8(0) == 0;
    // On a refusal only ok changes. The other reward fields may still hold an earlier answer and
    // count only while ok is set.
    if (reward.ok) {
        reward.eventId = body.U8(17);
        reward.tier = body.U8(18);
        // Read as a signed byte, so 255 becomes -1.
        reward.matches = int8_t(body.U8(2));
        CopyLuckyRows(reward.eventNumbers, body.Bytes(3));
        CopyLuckyRows(reward.picks, body.Bytes(10));
        reward.claimable = body.U8(1);
        screens::OpenWindow(screens::kLuckyRewardWindow);
    }
    screens::TellWindow(screens::kLuckyRewardWindow, eventreward::kLuckyRewardAnswered);
    return 0;
}

// Both outcomes reach the reward window, which tells them apart by ok.
int Unflat_LuckyRewardPick(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_LUCKY_REWARD_PICK, kLuckyClaimSize)) return 0;
    auto& claim = eventreward::GetBoard().claim;
    claim.ok = body.U8(0) == 0;
    claim.number = body.U8(1);
    screens::TellWindow(screens::kLuckyRewardWindow, eventreward::kLuckyClaimAnswered);
    return 0;
}

int Unflat_ItemBanner(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_ITEM_BANNER, kItemBannerSize)) return 0;
    CItemScriptManager* scripts = eventui::ItemScripts();
    // The item's display name is needed for the line, so an unknown item id shows no banner at
    // all.
    const CItemScript* script = scripts ? scripts->Find(int(body.U32(4))) : nullptr;
    if (!script) return 0;
    const std::string player = body.Text(8, 21);
    std::string line;
    // The text takes the player's name, the number from byte 0 and the item name in this order,
    // and its placeholders have to fit these types.
    EVENTUI_FORMAT_TEXT(line, 19465, "%s, %d, %s", player.c_str(), body.I32(0), script->displayName.c_str());
    worldmsg::PushBannerLine(line);
    return 0;
}

int Unflat_ThemeParkDrop(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_THEME_PARK_DROP, kDropSize)) return 0;
    const uint32_t code = body.U32(0);
    // Two codes share the first sound and the next four the second. Other codes stay silent.
    if (code == 2923592 || code == 2923593) worldmsg::PlaySound("ThemePark_Event_Drop.wav");
    else if (code >= 2923594 && code <= 2923597) worldmsg::PlaySound("ThemePark_Event_Drop_2.wav");
    return 0;
}

int Unflat_BattlePoint(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_BATTLE_POINT, kBattlePointSize)) return 0;
    // A nonzero result is shown from the service result table and the window step is not reached.
    if (body.U8(0) != 0) {
        screens::PostResult(screens::ResultTable::Service, body.U8(0));
        return 0;
    }
    if (screens::WindowExists(kBattlePointWindow)) screens::OpenWindowLater(kBattlePointWindow);
    return 0;
}

int Unflat_Window400Record(CProtocolData* packet) {
    const MessageBody body(packet);
    // The check's answer is not used, as both outcomes end in the same return.
    EventRewardShort(body, RCM_MAP_WINDOW400_RECORD, kWindow400RecordSize);
    (void)kWindow400;  // window 400 is not in the registry: the record has nowhere to go
    return 0;
}

int Unflat_Window400Value(CProtocolData* packet) {
    const MessageBody body(packet);
    EventRewardShort(body, RCM_MAP_WINDOW400_VALUE, kWindow400ValueSize);
    return 0;
}

int Unflat_AutoCheck(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_AUTO_CHECK, kAutoCheckSize)) return 0;
    if (!screens::WindowExists(screens::kAutoCheckSystemWindow)) return 0;
    // A nonzero result goes to the window as it is and posts no chat line.
    if (body.U8(0) != 0) {
        screens::Deliver(screens::kAutoCheckSystemWindow, eventreward::kReportResult, body.U8(0));
        return 0;
    }
    const int used = body.U8(5);
    // The line names what is left out of ten: 3 used gives 7, and 10 used gives 0. Counts outside
    // 1-10 post nothing, which keeps the remainder from going negative or above 9.
    if (body.I32(1) <= 0 || used < 1 || used > 10) return 0;
    worldmsg::Post(worldmsg::Text(1920104), 6);
    worldmsg::Post(AroundNumber(1920116, 10 - used, 1920117), 6);
    return 0;
}

int Unflat_AutoCheckStart(CProtocolData* packet) {
    const MessageBody body(packet);
    // The player is checked here as well because the next line writes to it directly, before
    // StoreAutoCheck makes its own check.
    if (EventRewardShort(body, RCM_MAP_AUTO_CHECK_START, kAutoCheckStartSize) || !g_pPlayerEntity) return 0;
    g_pPlayerEntity->autoCheck.kind = body.I32(5);
    StoreAutoCheck(body.U8(9), body.I32(10));
    // This kind from byte 0 only chooses the text and is separate from the one stored above from
    // bytes 5-8. Other values than 1 and 2 post an empty line.
    const int kind = body.U8(0);
    std::string line;
    if (kind == 1) line = AroundNumber(1900044, body.I32(1), 1900045);
    else if (kind == 2) line = AroundNumber(1900046, body.I32(1), 1900045);
    worldmsg::Post(line, 12);
    return 0;
}

int Unflat_AutoCheckTime(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_AUTO_CHECK_TIME, kAutoCheckTimeSize)) return 0;
    // Renews value and deadline but leaves the stored kind alone. The chat line appears even
    // without a local player.
    StoreAutoCheck(body.U8(0), body.I32(1));
    worldmsg::Post(AroundNumber(1900048, body.I32(1), 9502), 12);
    return 0;
}

int Unflat_RegionNotice(CProtocolData* packet) {
    const MessageBody body(packet);
    if (EventRewardShort(body, RCM_MAP_REGION_NOTICE, kRegionNoticeSize)) return 0;
    // The text ids skip 3740, so they cannot be computed from the kind. Kind 4 with the value 12
    // gives text 3741 followed by " [ 12 ]".
    static constexpr int kTexts[10] = {3736, 3737, 3738, 3739, 3741, 3742, 3743, 3744, 3745, 3746};
    const int kind = body.U8(0);
    // A kind of 10 or more would read past the table; it gets an empty text and only the number is
    // posted.
    std::string line = kind < 10 ? worldmsg::Text(kTexts[kind]) : "";
    char value[32];
    std::snprintf(value, sizeof value, " [ %d ]", body.I32(1));
    worldmsg::Post(line + value, 6);
    return 0;
}

// Binds each opcode to its outgoing packer, or nullptr where none is given, and to its handler.
void RegisterEventRewardProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kExpBonusFlagsOpcode, nullptr, Unflat_ExpBonusFlags, link0);
    RegisterProtocolKind(core, RCM_MAP_LUCKY_NUMBER, Flat_Bytes1, Unflat_LuckyNumber, link0);
    RegisterProtocolKind(core, RCM_MAP_LUCKY_NUMBER_PICK, Flat_Bytes1, Unflat_LuckyNumberPick, link0);
    RegisterProtocolKind(core, RCM_MAP_LUCKY_REWARD, Flat_Bytes1, Unflat_LuckyReward, link0);
    RegisterProtocolKind(core, RCM_MAP_LUCKY_REWARD_PICK, Flat_Bytes1, Unflat_LuckyRewardPick, link0);
    RegisterProtocolKind(core, RCM_MAP_ITEM_BANNER, nullptr, Unflat_ItemBanner, link0);
    RegisterProtocolKind(core, RCM_MAP_THEME_PARK_DROP, nullptr, Unflat_ThemeParkDrop, link0);
    RegisterProtocolKind(core, RCM_MAP_BATTLE_POINT, Flat_Bytes1, Unflat_BattlePoint, link0);
    RegisterProtocolKind(core, RCM_MAP_WINDOW400_RECORD, nullptr, Unflat_Window400Record, link0);
    RegisterProtocolKind(core, RCM_MAP_WINDOW400_VALUE, nullptr, Unflat_Window400Value, link0);
    RegisterProtocolKind(core, RCM_MAP_AUTO_CHECK, Flat_Bytes4, Unflat_AutoCheck, link0);
    RegisterProtocolKind(core, RCM_MAP_AUTO_CHECK_START, nullptr, Unflat_AutoCheckStart, link0);
    RegisterProtocolKind(core, RCM_MAP_AUTO_CHECK_TIME, nullptr, Unflat_AutoCheckTime, link0);
    RegisterProtocolKind(core, RCM_MAP_REGION_NOTICE, nullptr, Unflat_RegionNotice, link0);
    RegisterProtocolKind(core, RCM_MAP_SKIP20, Flat_Bytes1, Unflat_Skip9, link0);
    RegisterProtocolKind(core, RCM_MAP_SKIP29, Flat_Bytes8, Unflat_Skip9, link0);
    // The last two handlers only read their body and discard it, so these messages have no effect
    // on the game.
    RegisterProtocolKind(core, RCM_MAP_SKIP21, nullptr, Unflat_Skip5, link0);
    RegisterProtocolKind(core, RCM_MAP_SKIP22, Flat_Bytes20, Unflat_Skip66, link0);
}
