/*
 * Turns the answers of the messenger group into changes for window 49 and into names for the
 * address book, and builds the matching requests. Registration ties each opcode's request packer
 * to the handler of its answer. A handler copies the packet into a body, checks window and length,
 * then delivers either the whole body or a single value. Names are kept only while the address
 * book exists. The handlers return 0 even for a body they drop, so a short answer raises no report
 * here.
 */
#include "Network/MessengerMessages.h"

#include "Network/MessageBody.h"
#include "Network/WorldMessageKit.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "tables/TextMgr.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFriendBoxWindow = 238, kFriendBoxKind = 30;

// Whether window 49 takes an answer: it exists, the body holds `needed` bytes and the result byte is 0
// (a non-zero result is shown).
bool MessengerTakes(const MessageBody& body, int32_t needed) {
    // The length test must come before the result is read, since U8 does no bounds check. A
    // refusal shorter than `needed` is dropped like any other short body, so its code is not
    // shown.
    if (!screens::WindowExists(screens::kMessengerWindow) || !body.Has(0, needed)) return false;
    if (body.U8(0) != 0) {
        messenger::ShowResult(body.U8(0));
        return false;
    }
    return true;
}

bool Tell(int change, const MessageBody& body) {
    return screens::Deliver(screens::kMessengerWindow, change, body.Bytes(0), size_t(body.Size()));
}

// 3202 bytes: result, count, eighty 40-byte friend records.
int Unflat_FriendList(CProtocolData* packet) {
    const MessageBody body(packet);
    // Two bytes cover the result and the count. The records are bounded later by the bytes left: a
    // 90-byte body leaves 88, enough for two whole records, whatever the count says.
    if (!body.Has(0, 2)) return 0;
    // The address book takes the names whatever the result.
    if (RecipientNames* names = KeptRecipientNames()) names->SetFriends(body.Bytes(2), body.U8(1), body.Size() - 2);
    // Only the two head bytes are checked here; the size delivered with the body is what bounds
    // the records for the window.
    if (MessengerTakes(body, 2)) Tell(messenger::kFriendListed, body);
    return 0;
}

// 41 bytes: result, one 40-byte friend record (0x1002 and 0x1003).
int Unflat_FriendAdded(CProtocolData* packet) {
    const MessageBody body(packet);
    // One byte is enough at this point because a refusal needs no record; the record's length is
    // checked only after the result is known to be 0.
    if (!screens::WindowExists(screens::kMessengerWindow) || !body.Has(0, 1)) return 0;
    // MessengerTakes is not used because a refusal must also close the friend boxes, not just show
    // its line.
    if (body.U8(0) != 0) {
        messenger::ShowResult(body.U8(0));
        screens::CloseBoxes(kFriendBoxWindow, kFriendBoxKind, false);
        return 0;
    }
    if (!body.Has(1, messenger::kFriendRecordSize)) return 0;
    // The name is at record offset 8, and the result byte before the record moves it to 9. Its 21
    // bytes end at 30, inside the 41 just checked. A name already listed is left alone.
    if (RecipientNames* names = KeptRecipientNames()) names->AddFriend(body.Text(9, 21));
    Tell(messenger::kFriendAdded, body);
    return 0;
}

// 25 bytes: the requester's id and name (char[21]).
int Unflat_MessengerFriendRequest(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!screens::WindowExists(screens::kMessengerWindow) || !body.Has(0, 25)) return 0;
    Tell(messenger::kFriendAsked, body);
    // No result byte leads this body, so the name follows the 4-byte id directly and ends at 25,
    // the length checked above.
    if (RecipientNames* names = KeptRecipientNames()) names->AddFriend(body.Text(4, 21));
    return 0;
}

// 5 bytes: result, the friend's id. The messenger takes the name out of the address book too.
int Unflat_FriendRemoved(CProtocolData* packet) {
    const MessageBody body(packet);
    // The id travels as the change's value, not as a body. The cast keeps its bits, so an id above
    // 0x7FFFFFFF arrives negative and converts back unchanged.
    if (MessengerTakes(body, 5)) screens::Deliver(screens::kMessengerWindow, messenger::kFriendRemoved, int(body.U32(1)));
    return 0;
}

// 67 bytes: result, one 66-byte block record (0x1006 and 0x1007).
int Unflat_Blocked(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessengerTakes(body, 1 + messenger::kBlockRecordSize)) Tell(messenger::kBlocked, body);
    return 0;
}

// 5 bytes: result, the player's id.
int Unflat_Unblocked(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessengerTakes(body, 5)) screens::Deliver(screens::kMessengerWindow, messenger::kUnblocked, int(body.U32(1)));
    return 0;
}

// 1 byte: result. The memo shows once the server took it.
int Unflat_BlockMemo(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!screens::WindowExists(screens::kMessengerWindow) || !body.Has(0, 1)) return 0;
    if (body.U8(0) != 0) messenger::ShowResult(body.U8(0));
    // Unlike the other answers with a result, this one is delivered on failure too, after the
    // error line, so the window itself has to look at the value.
    screens::Deliver(screens::kMessengerWindow, messenger::kMemoAnswered, body.U8(0));
    return 0;
}

// 2 bytes: result, option.
int Unflat_SearchOption(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessengerTakes(body, 2)) screens::Deliver(screens::kMessengerWindow, messenger::kSearchOption, body.U8(1));
    return 0;
}

// Same layout as the answer above but a change of its own, which lets the window tell an option
// just set from one it asked for.
int Unflat_SearchOptionSet(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessengerTakes(body, 2)) screens::Deliver(screens::kMessengerWindow, messenger::kSearchOptionSet, body.U8(1));
    return 0;
}

// 1856 bytes: result, a stored value, count, fifty 37-byte records.
int Unflat_PlayerSearch(CProtocolData* packet) {
    const MessageBody body(packet);
    // The six bytes checked are the head: 1856 less fifty records of 37 bytes (1850). The records
    // themselves are not checked here.
    if (MessengerTakes(body, 6)) Tell(messenger::kPlayersFound, body);
    return 0;
}

// Compares exact bytes, so names that differ only in case count as different.
bool HasName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Without a NUL this takes all `size` bytes, where MessageBody::Text stops one short. The caller
// must already know that many bytes are there.
std::string NameAt(const uint8_t* bytes, int size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, strnlen(text, size_t(size)));
}

}  // namespace

// Replaces the whole list, names added singly since the last one included. The loop ends at the
// count or at the last whole record: count 3 with 100 bytes keeps two, as the third would need
// 120. Duplicates in the records are not filtered.
void RecipientNames::SetFriends(const uint8_t* records, int count, int bytes) {
    friends.clear();
    constexpr int kRecord = 40, kNameAt = 8;
    for (int i = 0; i < count && (i + 1) * kRecord <= bytes; ++i)
        friends.push_back(NameAt(records + i * kRecord + kNameAt, kRecord - kNameAt));
}

// Returns false and changes nothing when the name is already there, so a repeated answer does not
// list a friend twice.
bool RecipientNames::AddFriend(const std::string& name) {
    if (HasName(friends, name)) return false;
    friends.push_back(name);
    return true;
}

// Removes every copy of the name and keeps the order of the rest; an unknown name changes nothing.
void RecipientNames::RemoveFriend(const std::string& name) {
    friends.erase(std::remove(friends.begin(), friends.end(), name), friends.end());
}

// The list is emptied before the window is told, so a window that reads it on the change finds it
// empty.
void RecipientNames::ClearFriends() {
    friends.clear();
    screens::TellWindow(screens::kAddressBookWindow, messenger::kFriendNamesCleared);
}

void RecipientNames::SetGuild(const uint8_t* body, int bytes, uint32_t ownId) {
    guild.clear();
    // The old names are gone by now, so an empty body or a count of 0 leaves an empty list. The
    // size test must come first, as it guards the read of body[0].
    if (bytes < 1 || body[0] == 0) return;
    constexpr int kHead = 2, kRecord = 49, kIdAt = 8, kNameAt = 12;
    // The head counts towards the limit: with 100 bytes two records fit exactly (2 + 2 * 49), and
    // a third would need 149.
    for (int i = 0; i < body[0] && kHead + (i + 1) * kRecord <= bytes; ++i) {
        const uint8_t* record = body + kHead + i * kRecord;
        if (le::U32(record + kIdAt) != ownId) guild.push_back(NameAt(record + kNameAt, kRecord - kNameAt));
    }
}

// Has no id to compare, so the caller must keep the player's own name out; only duplicates are
// refused here.
bool RecipientNames::AddGuild(const std::string& name) {
    if (HasName(guild, name)) return false;
    guild.push_back(name);
    return true;
}

void RecipientNames::ClearGuild() {
    guild.clear();
    screens::TellWindow(screens::kAddressBookWindow, messenger::kGuildNamesCleared);
}

int messenger::ResultText(int code) {
    // These codes run in step with the text ids: 2 gives 7801 and 14 gives 7813. Code 18 is in
    // neither the range nor the switch and so gives 0.
    if (code >= 2 && code <= 14) return 7799 + code;
    switch (code) {
        case 1: return 61000;
        case 15: return 7828;
        case 16: return 7829;
        case 17: return 1058;
        case 19: return 7832;
        case 20: return 7834;
        case 21: return 1931049;
        case 22: return 1931050;
        default: return 0;
    }
}

void messenger::ShowResult(int code) {
    const int text = ResultText(code);
    screens::PostLine(text ? texts::Text(text) : "", 6);
}

RecipientNames& GetRecipientNames() {
    static RecipientNames names;
    return names;
}

// The window only decides whether the pointer is handed out. The object is static, so the pointer
// itself stays valid after the window has gone.
RecipientNames* KeptRecipientNames() {
    return screens::WindowExists(screens::kAddressBookWindow) ? &GetRecipientNames() : nullptr;
}

void RegisterMessengerProtocols(CDisposer& core) {
    const uint32_t f = kProtoFlagLink0;
    using namespace messenger;
    // The two ways to add a friend share one answer handler, as do the two ways to block, because
    // their answers have the same layout; only the request sizes differ (21 bytes for a name, 4
    // for an id).
    RegisterProtocolKind(core, kFriendListOpcode, Flat_Bytes1, Unflat_FriendList, f);
    RegisterProtocolKind(core, kAddFriendByNameOpcode, Flat_Bytes21, Unflat_FriendAdded, f);
    RegisterProtocolKind(core, kAddFriendByIdOpcode, Flat_Bytes4, Unflat_FriendAdded, f);
    RegisterProtocolKind(core, kFriendRequestOpcode, Flat_Bytes5, Unflat_MessengerFriendRequest, f);
    RegisterProtocolKind(core, kDeleteFriendOpcode, Flat_Bytes4, Unflat_FriendRemoved, f);
    RegisterProtocolKind(core, kBlockByNameOpcode, Flat_Bytes21, Unflat_Blocked, f);
    RegisterProtocolKind(core, kBlockByIdOpcode, Flat_Bytes4, Unflat_Blocked, f);
    RegisterProtocolKind(core, kUnblockOpcode, Flat_Bytes4, Unflat_Unblocked, f);
    RegisterProtocolKind(core, kMemoOpcode, Flat_Bytes45, Unflat_BlockMemo, f);
    RegisterProtocolKind(core, kSearchOptionOpcode, Flat_Bytes1, Unflat_SearchOption, f);
    RegisterProtocolKind(core, kSearchOptionSetOpcode, Flat_Bytes1, Unflat_SearchOptionSet, f);
    RegisterProtocolKind(core, kSearchOpcode, Flat_Bytes56, Unflat_PlayerSearch, f);
}

namespace messenger {

int SendFriendListRequest() { return worldmsg::Request().U8(0).Send(kFriendListOpcode); }

namespace {

// A zero-filled field of width bytes holding at most width - 1 of the text.
worldmsg::Request& Field(worldmsg::Request& request, const std::string& text, size_t width) {
    // Holding back one byte guarantees a closing zero. In a 21-byte field a 3-byte name gets 18
    // zeros, and a 25-byte name is cut to 20 with one zero. The width must be at least 1, or width
    // - 1 wraps round.
    const size_t n = std::min(text.size(), width - 1);
    return request.Bytes(reinterpret_cast<const uint8_t*>(text.data()), n).Zeros(width - n);
}

}  // namespace

int SendAddFriendByName(const std::string& name) {
    // Field takes a non-const reference, so the request needs a variable; a temporary would not
    // bind.
    worldmsg::Request request;
    return Field(request, name, kFriendNameField).Send(kAddFriendByNameOpcode);
}

int SendAddFriendById(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(kAddFriendByIdOpcode); }

int SendDeleteFriend(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(kDeleteFriendOpcode); }

int SendBlockByName(const std::string& name) {
    worldmsg::Request request;
    return Field(request, name, kFriendNameField).Send(kBlockByNameOpcode);
}

int SendBlockById(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(kBlockByIdOpcode); }

int SendUnblock(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(kUnblockOpcode); }

int SendBlockMemo(uint32_t playerId, const std::string& memo) {
    worldmsg::Request request;
    request.U32(playerId);
    return Field(request, memo, kBlockMemoField).Send(kMemoOpcode);
}

int SendSearchOptionRequest() { return worldmsg::Request().U8(0).Send(kSearchOptionOpcode); }

int SendSearchOptionSet(bool on) { return worldmsg::Request().U8(on ? 1 : 0).Send(kSearchOptionSetOpcode); }

int SendPlayerSearch(const std::string& name, int32_t jobCode, const std::string& text) {
    worldmsg::Request request;
    // Both statements append to the same request, so their order is the wire order: name at 0, job
    // at 21, text at 25, 56 bytes in all. A job code of -1 goes out as 0xFFFFFFFF.
    Field(request, name, kSearchNameField).U32(uint32_t(jobCode));
    return Field(request, text, kSearchTextField).Send(kSearchOpcode);
}

}  // namespace messenger
