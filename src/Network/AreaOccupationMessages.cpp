/*
 * Takes in the area war's messages and spreads them over the windows, the local player, the guild
 * data and the objects of the war. Lists and larger records are read into a local value, stored in
 * the one shared AreaWarBoard and then announced by a window message without data, so the store
 * has to come before the announcement. Single values go straight to their window. Handlers measure
 * the body before they read it; a body that is too short gives 1, except in the reward handler,
 * which gives 0. The table at the end ties each opcode to its packer and handler.
 */
#include "Network/AreaOccupationMessages.h"
#include "rules/PortalRules.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Network/AreaWarShared.h"
#include "Guild/GuildDataManager.h"
#include "Network/ItemUseMessages.h"
#include "Network/MessageBody.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "action/BasicAction.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/BgmMgr.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr const char* kSubject = "Area War Error";
// The bit of the player's conditionWord that marks an observer; the leave and the score handlers
// choose their path by it.
constexpr uint32_t kWatchingBit = 0x40;

// The window most handlers here report to; the change code sent with each report tells it what has
// arrived.
constexpr int kWarNpc = screens::kAreaWarNpcWindow;

// The area-occupation result codes and their game texts.
constexpr std::pair<int, int> kAreaWarResultTexts[] = {
    {5, 70249},    {11, 70255},   {14, 70247},   {15, 70244},   {22, 70298},   {25, 70240},   {40, 70256},
    {48, 70246},   {65, 70248},   {69, 70253},   {82, 70259},   {91, 70243},   {92, 70254},   {96, 70245},
    {103, 70242},  {104, 70258},  {115, 70257},  {116, 70241},  {136, 2126},   {137, 2127},   {138, 2128},
    {139, 70231},  {140, 70232},  {141, 70233},  {142, 2129},   {143, 2130},   {144, 2131},   {145, 2132},
    {146, 2133},   {147, 2134},   {148, 70234},  {149, 70235},  {150, 70236},  {151, 70237},  {160, 70238},
    {163, 70239},  {167, 70271},  {168, 70272},  {169, 70278},  {170, 70281},  {171, 70282},  {172, 70288},
    {173, 70289},  {174, 70306},  {175, 70307},  {176, 70308},  {177, 70309},  {178, 70374},  {179, 2307},
    {180, 70373},  {181, 70375},  {185, 7660},   {186, 7661},   {187, 7662},   {188, 7663},   {189, 7664},
    {190, 70398},
};
// A row added or removed breaks the build until this number is changed with it.
static_assert(std::size(kAreaWarResultTexts) == 57);

// The one-byte answers: the body holds at least the result code.
bool ShortOf(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, kSubject);
}

// Entries start at this offset. The declared count is the U16 at 6, which the callers read
// themselves because one takes it as signed and the other as unsigned.
constexpr int32_t kListHeader = 8;

// Result, page and page count of a list answer (the body holds its header); the number of entries
// to read: the declared count within the body and the store.
int ReadListHeader(const MessageBody& body, AreaOccupyListPage& page, int declared, int32_t entrySize) {
    // The caller must have checked that the header is there; these reads and the subtraction below
    // count on it.
    page.result = body.U8(0);
    page.page = body.U8(2);
    page.lastPage = body.U8(3);
    page.entries.clear();
    // The smallest bound wins. With entries of 50 bytes, a body of 120 bytes lets (120 - 8) / 50 =
    // 2 through at most, even if it declares 10; a partial entry at the end is dropped by the
    // division. A negative declared count stays negative, and the callers' loops then do not run.
    return std::min({declared, AreaOccupyListPage::kMaxEntries, (body.Size() - kListHeader) / entrySize});
}

}  // namespace

// Searches the table from the start. 0 stands for a code without a text, so no row may use 0 as
// its text.
int areawar::ResultText(int code) {
    for (const auto& [known, text] : kAreaWarResultTexts)
        if (known == code) return text;
    return 0;
}

// A code that the table does not know still reaches PostLine, with an empty string in place of a
// text.
void areawar::ShowResult(int code) {
    const int text = ResultText(code);
    screens::PostLine(text ? worldmsg::Text(text) : "", screens::kChatNotice);
}

// Built on the first call and the same object ever after. Each field holds the latest message of
// its sort, and a later message overwrites it.
AreaWarBoard& GetAreaWarBoard() {
    static AreaWarBoard board;
    return board;
}

// Tests the header itself, so it may be called on a body that has not been measured; false leaves
// the page untouched.
bool ReadApplicationPage(const MessageBody& body, AreaOccupyListPage& page) {
    if (!body.Has(0, kListHeader)) return false;
    // The cast makes a declared 0xFFFF into -1, which reads as an empty page.
    const int count = ReadListHeader(body, page, int16_t(body.U16(6)), kAreaWarApplicationEntrySize);
    for (int i = 0; i < count; ++i) {
        const int32_t at = kListHeader + i * kAreaWarApplicationEntrySize;
        AreaOccupyGuildEntry entry;
        // Offsets count from the start of the entry and texts have fixed widths: the guild name
        // fills bytes 4 to 21, so the master's name starts at 22 and, 21 bytes long, ends right
        // before the number at 43.
        entry.guildId = body.I32(at);
        entry.guildName = body.Text(at + 4, 18);
        entry.masterName = body.Text(at + 22, 21);
        entry.total = int16_t(body.U16(at + 43));
        entry.number = int16_t(body.U16(at + 45));
        entry.allyName = body.Text(at + 47, 18);
        const uint8_t bits = body.U8(at + 65);
        // Bits 0 to 2 stand for one area each. A value of 5 sets the flags to 1, 0, 1 and adds 2
        // to areaFlagCount; higher bits are ignored.
        for (int area = 0; area < 3; ++area) {
            entry.areaFlags[area] = (bits >> area & 1) ? 1 : 0;
            entry.areaFlagCount += entry.areaFlags[area];
        }
        // The byte at 66, between the area bits and this number, is not read.
        entry.count = int16_t(body.U16(at + 67));
        page.entries.push_back(entry);
    }
    return true;
}

// Shares the header with the application page, but its entries differ: here the master's name
// comes before the guild's, and the member count is a 32-bit value at the end.
bool ReadAlliancePage(const MessageBody& body, AreaOccupyListPage& page) {
    if (!body.Has(0, kListHeader)) return false;
    const int count = ReadListHeader(body, page, body.U16(6), kAreaWarAllianceEntrySize);
    for (int i = 0; i < count; ++i) {
        const int32_t at = kListHeader + i * kAreaWarAllianceEntrySize;
        const int32_t members = body.I32(at + 65);
        // An entry without members is left out, so the page can hold fewer entries than the body
        // declares. A skipped entry still uses up one of the places that the limit allows.
        if (members <= 0) continue;
        AreaOccupyGuildEntry entry;
        entry.guildId = body.I32(at);
        entry.masterName = body.Text(at + 4, 21);
        entry.guildName = body.Text(at + 25, 18);
        entry.total = int16_t(body.U16(at + 43));
        entry.allyName = body.Text(at + 47, 18);
        entry.count = int16_t(uint16_t(members));
        page.entries.push_back(entry);
    }
    return true;
}

// Fills the list from a header of result, area and count, followed by packed entries. False means
// that the header is incomplete and the list is unchanged.
bool ReadOrderList(const MessageBody& body, AreaOccupyOrderList& list) {
    if (!body.Has(0, kAreaWarOrderHeaderSize)) return false;
    list.result = body.U8(0);
    list.area = body.U8(1);
    // Keeps the number as declared, which may be above what is read below; code that walks the
    // list has to go by the size of entries.
    list.count = body.I32(2);
    list.entries.clear();
    // A negative count is raised to 0 first. The last bound cannot be negative, since the header
    // was found in the body above.
    const int count = std::min({std::max(list.count, 0), AreaOccupyOrderList::kMaxEntries,
                                (body.Size() - kAreaWarOrderHeaderSize) / kAreaWarOrderEntrySize});
    for (int i = 0; i < count; ++i) {
        const int32_t at = kAreaWarOrderHeaderSize + i * kAreaWarOrderEntrySize;
        AreaOccupyOrderEntry entry;
        // The fields are packed without padding, so the 16-bit value stands at the odd offset 1
        // and the 32-bit one at 3; each is therefore read by its offset.
        entry.order = body.U8(at);
        entry.first = int16_t(body.U16(at + 1));
        entry.second = body.I32(at + 3);
        entry.guildName = body.Text(at + 7, 18);
        entry.masterName = body.Text(at + 25, 21);
        entry.addedPoints = body.U16(at + 46);
        entry.tenths = body.U32(at + 48);
        list.entries.push_back(entry);
    }
    return true;
}

// Works like ReadOrderList with another header and entry, but the declared count only limits the
// loop and is not kept in the list.
bool ReadNpcList(const MessageBody& body, AreaOccupyNpcList& list) {
    if (!body.Has(0, kAreaWarNpcListHeaderSize)) return false;
    list.result = body.U8(0);
    list.kind = body.U8(1);
    const int32_t count = body.I32(2);
    // The last header field: eight bytes from offset 6, so the entries cannot start before byte
    // 14.
    list.totalMoney = int64_t(body.U64(6));
    list.entries.clear();
    const int n = std::min({std::max(count, 0), AreaOccupyNpcList::kMaxEntries,
                            (body.Size() - kAreaWarNpcListHeaderSize) / kAreaWarNpcEntrySize});
    for (int i = 0; i < n; ++i) {
        const int32_t at = kAreaWarNpcListHeaderSize + i * kAreaWarNpcEntrySize;
        AreaOccupyNpcListEntry entry;
        // An NPC is named by two words, the type and then the id, which together make the key that
        // the rate handler searches the scene with.
        entry.npc = NuvorID2(body.U32(at), body.U32(at + 4));
        entry.money = int64_t(body.U64(at + 8));
        entry.rateA = body.U8(at + 16);
        entry.rateB = body.U8(at + 17);
        list.entries.push_back(entry);
    }
    return true;
}

// Reads a rate and an amount for selling and the same pair for buying. The byte at 1 and the four
// bytes from 15 to 18 are not read.
bool ReadNpcRates(const MessageBody& body, AreaOccupyRates& rates) {
    if (!body.Has(0, kAreaWarNpcRatesSize)) return false;
    rates.result = body.U8(0);
    rates.npc = NuvorID2(body.U32(2), body.U32(6));
    rates.sellRate = body.U8(10);
    rates.sellAmount = body.I32(11);
    rates.buyRate = body.U8(19);
    rates.buyAmount = body.I32(20);
    return true;
}

// The layout of ReadNpcRates without the eight-byte NPC key, so each offset after the result is 8
// lower: the selling rate at 2 instead of 10, the buying rate at 11 instead of 19. It leaves
// rates.npc as the caller had it.
bool ReadKindRates(const MessageBody& body, AreaOccupyRates& rates) {
    if (!body.Has(0, kAreaWarKindRatesSize)) return false;
    rates.result = body.U8(0);
    rates.sellRate = body.U8(2);
    rates.sellAmount = body.I32(3);
    rates.buyRate = body.U8(11);
    rates.buyAmount = body.I32(12);
    return true;
}

int Unflat_AreaWarPermissions(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarPermissionOpcode, kAreaWarPermissionSize)) return 1;
    // The permissions are the second byte; the first is not looked at.
    screens::Deliver(kWarNpc, areawar::kNpcPermissions, body.U8(1));
    return 0;
}

int Unflat_AreaWarNpcList(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyNpcList list;
    // The left side stops the test for a body that is too short, so the reader runs on a measured
    // body only.
    if (ShortOf(body, kAreaWarNpcListOpcode, kAreaWarNpcListHeaderSize) || !ReadNpcList(body, list)) return 1;
    // The local list is moved from here and must not be used afterwards.
    GetAreaWarBoard().npcList = std::move(list);
    screens::TellWindow(kWarNpc, areawar::kNpcList);
    return 0;
}

int Unflat_AreaWarNpcRates(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyRates rates;
    if (ShortOf(body, kAreaWarNpcRatesOpcode, kAreaWarNpcRatesSize) || !ReadNpcRates(body, rates)) return 1;
    // Without the NPC window the answer is dropped as a whole: neither the NPC in view nor the
    // board takes the rates.
    if (!screens::WindowExists(kWarNpc)) return 0;
    // The NPC in view takes the rates (its selling rate is the tax on players' purchases, its buying
    // rate the one on their sales) and keeps its former ones for its tax-change notice.
    if (rates.result == 0 && g_pSceneGraph)
        if (auto* npc = dynamic_cast<CNpc*>(g_pSceneGraph->FindEntity(rates.npc)))
            npc->SetTaxRates(rates.sellRate, rates.buyRate, FrameClockNow());
    // Stored for a refusal too, so that the result stands in the board when the window is told.
    GetAreaWarBoard().rates = rates;
    screens::TellWindow(kWarNpc, areawar::kNpcRates);
    return 0;
}

int Unflat_AreaWarKindRates(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyRates rates;
    if (ShortOf(body, kAreaWarKindRatesOpcode, kAreaWarKindRatesSize) || !ReadKindRates(body, rates)) return 1;
    // Shares the board's field with the rates of a single NPC and replaces it whole, so the NPC
    // named by an earlier answer is gone. The change code tells the window which of the two has
    // arrived.
    GetAreaWarBoard().rates = rates;
    screens::TellWindow(kWarNpc, areawar::kKindRates);
    return 0;
}

int Unflat_AreaWarRateChange(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarRateChangeOpcode, kAreaWarRateChangeSize)) return 1;
    // The result and the key of the NPC concerned. The window is told for every result, so a
    // refusal has to be recognised from the stored value.
    GetAreaWarBoard().rateChange = {body.U8(0), NuvorID2(body.U32(2), body.U32(6))};
    screens::TellWindow(kWarNpc, areawar::kRateChanged);
    return 0;
}

int Unflat_AreaWarApplyAllRates(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarApplyAllRatesOpcode, 1)) return 1;
    // With the window missing, neither a success nor a refusal is shown.
    if (!screens::WindowExists(kWarNpc)) return 0;
    // A refusal shows its text and ends here; the window hears of a success only.
    if (const uint8_t result = body.U8(0); result != 0) {
        areawar::ShowResult(result);
        return 0;
    }
    worldmsg::Post(worldmsg::Text(70327), 6);
    screens::TellWindow(kWarNpc, areawar::kRatesApplied);
    return 0;
}

int Unflat_AreaWarResult(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarResultOpcode, kAreaWarResultSize)) return 1;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    if (player->targetSelect) player->targetSelect->StopAttack();
    // Guild id 0 is a player without a guild. Without the first test, a message with 0 as the
    // winner would count as a victory for such a player.
    const bool won = player->GetGuildId() != 0 && body.U32(0) == player->GetGuildId();
    worldmsg::PlaySound(won ? "tw_win.wav" : "tw_fail.wav");
    if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(won ? 21 : 17);
    return 0;
}

int Unflat_AreaWarFlags(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarFlagsOpcode, kAreaWarFlagsSize)) return 1;
    const uint8_t bits = body.U8(0);
    // The raw bits are kept for later use; the line below is built from the message itself and is
    // posted even when there is no guild data.
    if (g_pGuildDataMgr) g_pGuildDataMgr->guildFlags = bits;
    std::string line;
    // Texts 70275 to 70277 belong to areas 0 to 2. Bits of 6 put 70276 and 70277, each followed by
    // a space, before the closing text; bits of 0 leave the closing text alone.
    for (int area = 0; area < 3; ++area)
        if (bits >> area & 1) line += std::string(worldmsg::Text(70275 + area)) + " ";
    line += worldmsg::Text(70273);
    worldmsg::Post(line, 6);
    return 0;
}

// One byte has to be there, but its value is not used: the arrival of the message is the news.
int Unflat_AreaWarNotice(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarNoticeOpcode, 1)) return 1;
    worldmsg::Post(worldmsg::Text(70267), 6);
    return 0;
}

int Unflat_AreaWarDestroyed(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarDestroyedOpcode, kAreaWarDestroyedSize)) return 1;
    // The body is the destroyed object's key, then the attacking guild at 8 and the owning guild
    // at 12.
    const NuvorID2 destroyed(body.U32(0), body.U32(4));
    const uint32_t attacker = body.U32(8), owner = body.U32(12);
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // The script is looked up by type and gives the object's name for the lines below. Without a
    // script or a local player the whole message is dropped, before the board or a window is
    // touched.
    const CEntityScript* script = scripts ? scripts->FindScript(destroyed.type) : nullptr;
    CPlayer* player = g_pPlayerEntity;
    if (!script || !player) return 0;
    GetAreaWarBoard().destroyed = destroyed;
    screens::TellWindow(screens::kAreaWarItemRegisterWindow, areawar::kObjectDestroyed);
    std::string line = script->Name + " " + worldmsg::Text(2404);
    worldmsg::Post(line, 12);
    const uint32_t own = player->GetGuildId();
    // The test against 0 keeps a player without a guild from matching a message that names guild
    // 0.
    if (own != 0 && attacker == own) {
        line = worldmsg::Text(2402);
        // Only members of the attacking guild get this timed notice; the board must hold it before
        // the window is told.
        GetAreaWarBoard().notice = script->Name + worldmsg::Text(70310);
        screens::TellWindow(kWarNpc, areawar::kTimedNotice);
    }
    // Tested after the attacker's case, so the owner's text wins when both ids are the player's
    // guild.
    if (own != 0 && owner == own) line = worldmsg::Text(2403);
    worldmsg::Post(line, 12);
    worldmsg::PlaySound("hb_destroy.wav");
    return 0;
}

int Unflat_AreaWarKill(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarKillOpcode, 1)) return 1;
    // Tells the window that one more kill happened, without a number; the number itself is
    // delivered by Unflat_AreaWarEnter.
    screens::TellWindow(screens::kAreaWarScoreWindow, areawar::kKillCounted);
    worldmsg::PlaySound("tw_pvpwin.wav");
    return 0;
}

int Unflat_AreaWarOrder(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyOrderList list;
    if (ShortOf(body, kAreaWarOrderOpcode, kAreaWarOrderHeaderSize) || !ReadOrderList(body, list)) return 1;
    GetAreaWarBoard().orderList = std::move(list);
    screens::TellWindow(kWarNpc, areawar::kOrderList);
    return 0;
}

int Unflat_AreaWarState(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarStateOpcode, kAreaWarStateSize)) return 1;
    // Both bytes are stored as received and not judged here.
    GetAreaWarBoard().warState = {body.U8(0), body.U8(1)};
    screens::TellWindow(kWarNpc, areawar::kWarState);
    return 0;
}

int Unflat_AreaWarApply(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarApplyOpcode, 1)) return 1;
    // Success and refusal alike go to the window; this handler shows no text of its own.
    screens::Deliver(kWarNpc, areawar::kApplyResult, body.U8(0));
    return 0;
}

int Unflat_AreaWarOwnApplication(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarOwnApplicationOpcode, 1)) return 1;
    screens::Deliver(kWarNpc, areawar::kOwnApplicationResult, body.U8(0));
    return 0;
}

int Unflat_AreaWarApplications(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyListPage page;
    if (ShortOf(body, kAreaWarApplicationsOpcode, kListHeader) || !ReadApplicationPage(body, page)) return 1;
    // The same page field serves the alliance lists. The latest list replaces the former one
    // whatever its kind, and the change code says which kind the page now holds.
    GetAreaWarBoard().page = std::move(page);
    screens::TellWindow(kWarNpc, areawar::kApplicationList);
    return 0;
}

int Unflat_AreaWarItem(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarItemOpcode, int32_t(QR_ITEM::kSize))) return 1;
    // Hands over the raw record with its length. Unlike the reward below, it is not turned into a
    // QR_ITEM here and no item is created.
    screens::Deliver(kWarNpc, areawar::kApplicationItem, body.Bytes(0), QR_ITEM::kSize);
    return 0;
}

int Unflat_AreaWarReward(CProtocolData* packet) {
    const MessageBody body(packet);
    // A refusal may be a single byte long, so only the result is required at first.
    if (ShortOf(body, kAreaWarNpcOpcode, 1)) return 0;
    if (const int result = body.U8(0); result != 0) {
        areawar::ShowResult(result);
        return 0;
    }
    // The ten records after the first are not the player's.
    QR_ITEM record;
    // Now that the result is 0 a full record must follow it. The length is tested before the read,
    // which takes its bytes from offset 1.
    if (ShortOf(body, kAreaWarNpcOpcode, 1 + int32_t(QR_ITEM::kSize)) ||
        !QR_ITEM::Read(body.Bytes(1), QR_ITEM::kSize, record))
        return 0;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The weight is refreshed only after the item was added; a failure on the way ends the handler
    // with the slots as they were.
    if (!items || !g_pPlayerEntity || !items->CreateAndAddItem(record, g_pPlayerEntity, false)) return 0;
    if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager()) slots->UpdateWeight();
    return 0;
}

int Unflat_AreaWarItemRemoved(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarItemRemovedOpcode, kAreaWarItemRemovedSize)) return 1;
    // The two bytes that name the cleared slot stand at 8 and 9; the eight bytes before them are
    // not read.
    GetAreaWarBoard().clearedSlot = {body.U8(8), body.U8(9)};
    screens::TellWindow(kWarNpc, areawar::kApplicationSlotCleared);
    return 0;
}

int Unflat_AreaWarAllianceList(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyListPage page;
    if (ShortOf(body, kAreaWarAllianceListOpcode, kListHeader) || !ReadAlliancePage(body, page)) return 1;
    // Stored whatever the page's result is, while the search below keeps the former page when it
    // fails.
    GetAreaWarBoard().page = std::move(page);
    screens::TellWindow(kWarNpc, areawar::kAllianceList);
    return 0;
}

int Unflat_AreaWarAllianceSearch(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyListPage page;
    if (ShortOf(body, kAreaWarAllianceSearchOpcode, kListHeader) || !ReadAlliancePage(body, page)) return 1;
    // A failed search changes nothing.
    if (page.result != 0) return 0;
    GetAreaWarBoard().page = std::move(page);
    screens::TellWindow(kWarNpc, areawar::kAllianceSearched);
    return 0;
}

int Unflat_AreaWarAllianceAsk(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarAllianceAskOpcode, kAreaWarAllianceAskSize)) return 1;
    // The answer to a cancelled alliance uses this field as well, with the same layout; the two
    // are told apart by the change code alone.
    GetAreaWarBoard().allianceResult = {body.U8(0), body.I32(1)};
    screens::TellWindow(kWarNpc, areawar::kAllianceRequestResult);
    return 0;
}

int Unflat_AreaWarAllianceRequest(CProtocolData* packet) {
    const MessageBody body(packet);
    // The question arrives under the opcode named for the reply, for which the table below also
    // sets a five-byte packer.
    if (ShortOf(body, kAreaWarAllianceReplyOpcode, kAreaWarAllianceRequestSize)) return 1;
    // Opened before it is told: the message that follows is addressed to this window, and by then
    // the board holds who asks.
    screens::OpenWindow(screens::kAreaWarAllianceAskWindow);
    GetAreaWarBoard().allianceAsk = {body.U32(0), body.Text(4, 18)};
    screens::TellWindow(screens::kAreaWarAllianceAskWindow, areawar::kAllianceAsked);
    return 0;
}

int Unflat_AreaWarAllianceResult(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarAllianceResultOpcode, kAreaWarAllianceResultSize)) return 1;
    // The values fill the record by position, so their order here has to follow the record's own.
    // The second byte becomes a plain yes or no: any value but 0 is true.
    GetAreaWarBoard().allianceAnswer = {body.U8(0), body.U8(1) != 0, body.I32(2), body.I32(6), body.Text(10, 18)};
    screens::TellWindow(kWarNpc, areawar::kAllianceAnswer);
    return 0;
}

int Unflat_AreaWarAllianceCancel(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarAllianceCancelOpcode, kAreaWarAllianceCancelSize)) return 1;
    GetAreaWarBoard().allianceResult = {body.U8(0), body.I32(1)};
    screens::TellWindow(kWarNpc, areawar::kAllianceBroken);
    return 0;
}

int Unflat_AreaWarEnter(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarEnterOpcode, kAreaWarEnterSize)) return 1;
    const uint8_t code = body.U8(0);
    // These two codes end in a notice, with no message to the entrance window, no music and no
    // kill count.
    if (code == 207 || code == 208) {
        worldmsg::Post(worldmsg::Text(code == 207 ? 1920120 : 1931053), 6);
        return 0;
    }
    screens::Deliver(screens::kAreaWarEntranceWindow, areawar::kEnterAnswer, code);
    PlayBgm("guildwar_bgm_start.mp3", 0);
    // Sets the count from the message, read as a signed 16-bit value; Unflat_AreaWarKill only
    // reports single kills after that.
    screens::Deliver(screens::kAreaWarScoreWindow, areawar::kKillCount, int16_t(body.U16(1)));
    return 0;
}

int Unflat_AreaWarLeave(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarLeaveOpcode, 1)) return 1;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    // An observer leaves by the observer request with nothing set; a fighter goes back to the
    // portal it is bound to.
    if ((player->conditionWord & kWatchingBit) != 0) {
        areawar::RequestObserveLeave();
    } else {
        PortalRules::ReturnFromAreaWar();
    }
    return 0;
}

int Unflat_AreaWarCurrentPoints(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarCurrentPointsOpcode, kAreaWarCurrentPointsSize)) return 1;
    // A refusal shows its text and leaves the points of an earlier answer on the board.
    if (const uint8_t result = body.U8(0)) {
        areawar::ShowResult(result);
        return 0;
    }
    // The first value is 0 at this point, since other results have left above. The byte at 1 is
    // not read.
    GetAreaWarBoard().currentPoints = {body.U8(0), body.U32(2), body.U32(6), body.I32(10), body.Text(14, 21)};
    screens::TellWindow(screens::kAreaWarCurrentPointsWindow, areawar::kCurrentPoints);
    return 0;
}

int Unflat_AreaWarScores(CProtocolData* packet) {
    const MessageBody body(packet);
    areawar::GuildPoints record;
    // The record checks and reads itself; a failure in either step leaves the board with the
    // former points.
    if (ShortOf(body, kAreaWarScoresOpcode, areawar::GuildPoints::kSize) || !areawar::ReadGuildPoints(body, record)) return 1;
    GetAreaWarBoard().guildPoints = record;
    // An observer has a board window of its own. The return keeps the two windows of the fighters
    // from being told as well.
    if (g_pPlayerEntity && (g_pPlayerEntity->conditionWord & kWatchingBit) != 0) {
        screens::TellWindow(screens::kObserverGuildWarBoardWindow, areawar::kGuildPoints);
        return 0;
    }
    screens::TellWindow(screens::kAreaWarInfoWindow, areawar::kGuildPoints);
    screens::TellWindow(screens::kAreaWarScoreWindow, areawar::kGuildPoints);
    return 0;
}

int Unflat_AreaWarObserverAreas(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarObserverAreasOpcode, kAreaWarObserverAreasSize)) return 1;
    // A refusal keeps the values of the last good answer.
    if (body.U8(0) != 0) return 0;
    AreaWarBoard& board = GetAreaWarBoard();
    for (int k = 0; k < areawar::kAreaCount; ++k) {
        // Each area takes nine bytes, a U8 and a U64, after the result byte: area 2 starts at 1 +
        // 2 * 9 = 19. The required body size has to grow with the number of areas.
        const int32_t at = 1 + k * 9;
        board.areaValues[size_t(k)] = {body.U8(at), body.U64(at + 1)};
    }
    screens::TellWindow(screens::kObserverGuildWarWindow, areawar::kAreaValues);
    return 0;
}

int Unflat_AreaWarObjectState(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarObjectStateOpcode, kAreaWarObjectStateSize)) return 1;
    NetEntityClass2* object = worldmsg::FindNet(worldmsg::KeyAt(body, 0));
    if (!object) return 0;
    // Null for a war object that is not a statue; such an object still takes its life, mana and
    // state below.
    auto* statue = dynamic_cast<CNuvorStatue*>(object);
    if (statue) {
        statue->statueValue = body.I32(20);
        // The owner is set before the look is refreshed further down, so that the refresh runs on
        // the new owner.
        statue->SetOwnerGuild(body.I32(16));
    }
    object->SetLife(body.I32(8));
    object->SetMana(body.I32(12));
    worldmsg::RequestState(object, 0xC0001);
    // The second half of the statue's update waits until life, mana and the requested state are in
    // place.
    if (statue) {
        statue->RefreshLook();
        statue->ResetStandingEffects();
        // Whose the statue is now, as its title shows it: lets a walk read a capture back.
        char line[96];
        // Written after the refresh, so the title is the one now shown. The size limit cuts a long
        // title to fit the buffer and keeps the closing zero.
        std::snprintf(line, sizeof line, "war object 0x%08X %u: life %d, shown as %s", unsigned(statue->key.type),
                      unsigned(statue->key.id), int(body.I32(8)), statue->title.c_str());
        DeveloperTrace(line);
    }
    return 0;
}

namespace {

// The banner window opens (when it was made) and shows a picture.
void ShowWarBanner(int change) {
    // A window that was never made is not created here; the banner is then left out.
    if (!screens::WindowExists(screens::kAreaWarBannerWindow)) return;
    screens::OpenWindow(screens::kAreaWarBannerWindow);
    screens::TellWindow(screens::kAreaWarBannerWindow, change);
}

// 0x221D and 0x221E: banner 5 for a war object the client has a template of.
int ShowObjectBanner(CProtocolData* packet, uint32_t opcode) {
    const MessageBody body(packet);
    // The opcode serves only to name the message in this check: both callers show the same banner.
    if (ShortOf(body, opcode, kAreaWarBannerSize)) return 1;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // The object's type word is used for this test alone; a type without a script shows no banner.
    if (!scripts || !scripts->FindScript(body.U32(0))) return 0;
    ShowWarBanner(areawar::kBannerNotice5);
    return 0;
}

}  // namespace

int Unflat_AreaWarBannerA(CProtocolData* packet) { return ShowObjectBanner(packet, kAreaWarBannerAOpcode); }
int Unflat_AreaWarBannerB(CProtocolData* packet) { return ShowObjectBanner(packet, kAreaWarBannerBOpcode); }

int Unflat_AreaWarBannerC(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarBannerCOpcode, 1)) return 1;
    // This message names no object that has to be known, so the banner shows without a script
    // lookup.
    ShowWarBanner(areawar::kBannerNotice3);
    return 0;
}

void RegisterAreaOccupationMessages(CDisposer& core) {
    // Each row holds an opcode, the packer for sending and the handler for receiving. The handlers
    // made from Unflat_Unused take their opcode and size as template arguments, so a row must
    // repeat its own opcode there; a copied row has to be changed in both places.
    static const ProtocolKindRow kKinds[] = {
        {kAreaWarStateOpcode, Flat_Bytes1, Unflat_AreaWarState},
        {kAreaWarApplyOpcode, Flat_Bytes6, Unflat_AreaWarApply},
        {kAreaWarOwnApplicationOpcode, Flat_Bytes1, Unflat_AreaWarOwnApplication},
        {kAreaWarApplicationsOpcode, Flat_Bytes1, Unflat_AreaWarApplications},
        {kAreaWarOrderOpcode, Flat_Bytes1, Unflat_AreaWarOrder},
        {kAreaWarItemOpcode, Flat_Empty, Unflat_AreaWarItem},
        {kAreaWarItemRemovedOpcode, Flat_Empty, Unflat_AreaWarItemRemoved},
        {kAreaWarPermissionOpcode, Flat_Bytes1, Unflat_AreaWarPermissions},
        {kAreaWarNpcListOpcode, Flat_Bytes1, Unflat_AreaWarNpcList},
        {kAreaWarNpcRatesOpcode, Flat_Bytes9, Unflat_AreaWarNpcRates},
        {kAreaWarKindRatesOpcode, Flat_Bytes1, Unflat_AreaWarKindRates},
        {kAreaWarRateChangeOpcode, Flat_Bytes11, Unflat_AreaWarRateChange},
        {kAreaWarApplyAllRatesOpcode, Flat_Bytes3, Unflat_AreaWarApplyAllRates},
        {kAreaWarResultOpcode, Flat_Empty, Unflat_AreaWarResult},
        {kAreaWarFlagsOpcode, Flat_Empty, Unflat_AreaWarFlags},
        {kAreaWarNoticeOpcode, Flat_Empty, Unflat_AreaWarNotice},
        {kAreaWarDestroyedOpcode, Flat_Empty, Unflat_AreaWarDestroyed},
        {kAreaWarKillOpcode, Flat_Empty, Unflat_AreaWarKill},
        {kAreaWarAllianceListOpcode, Flat_Bytes2, Unflat_AreaWarAllianceList},
        {kAreaWarAllianceSearchOpcode, Flat_Bytes18, Unflat_AreaWarAllianceSearch},
        {kAreaWarAllianceAskOpcode, Flat_Bytes4, Unflat_AreaWarAllianceAsk},
        {kAreaWarAllianceReplyOpcode, Flat_Bytes5, Unflat_AreaWarAllianceRequest},
        {kAreaWarAllianceResultOpcode, Flat_Empty, Unflat_AreaWarAllianceResult},
        {kAreaWarAllianceCancelOpcode, Flat_Bytes1, Unflat_AreaWarAllianceCancel},
        {kAreaWarEnterOpcode, Flat_Bytes1, Unflat_AreaWarEnter},
        {kAreaWarLeaveOpcode, Flat_Empty, Unflat_AreaWarLeave},
        {kAreaWarCurrentPointsOpcode, Flat_Bytes1, Unflat_AreaWarCurrentPoints},
        {kAreaWarScoresOpcode, Flat_Empty, Unflat_AreaWarScores},
        {kAreaWarObserverAreasOpcode, Flat_Bytes1, Unflat_AreaWarObserverAreas},
        {kAreaWarObjectStateOpcode, Flat_Empty, Unflat_AreaWarObjectState},
        {kAreaWarBannerAOpcode, Flat_Empty, Unflat_AreaWarBannerA},
        {kAreaWarBannerBOpcode, Flat_Empty, Unflat_AreaWarBannerB},
        {kAreaWarBannerCOpcode, Flat_Empty, Unflat_AreaWarBannerC},
        {kAreaWar2229Opcode, nullptr, Unflat_Unused<kAreaWar2229Opcode, kAreaWar2229Size>},
        {kAreaWar222BOpcode, Flat_Bytes1, Unflat_Skip1},
        {kAreaWar222EOpcode, Flat_Bytes1, Unflat_Unused<kAreaWar222EOpcode, kAreaWar222ESize>},
        {kAreaWar222FOpcode, Flat_Bytes13, Unflat_Skip1},
        {kAreaWar2230Opcode, Flat_Bytes1, Unflat_Unused<kAreaWar2230Opcode, kAreaWar2230Size>},
        {kAreaWar2232Opcode, Flat_Bytes1, Unflat_Unused<kAreaWar2232Opcode, kAreaWar2232Size>},
        {kAreaWar2233Opcode, Flat_Bytes1, Unflat_Unused<kAreaWar2233Opcode, kAreaWar2233Size>},
        {kAreaWar2234Opcode, Flat_Bytes1, Unflat_Unused<kAreaWar2234Opcode, kAreaWar2234Size>},
        {kAreaWar2235Opcode, Flat_Bytes1, Unflat_Skip9},
        {kAreaWar2236Opcode, nullptr, Unflat_Unused<kAreaWar2236Opcode, kAreaWar2236Size>},
    };
    // The whole table is registered with one flag, so a kind that needs another one cannot be a
    // row of it.
    RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
}
