#include "Network/MessengerMessages.h"

#include "Interface3/Chat/PlayerFindMgr.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFriendBoxWindow = 238, kFriendBoxKind = 30;

// The result byte of an answer that window 49 takes; null (and nothing done) without the window,
// a short body, or a non-zero result, which is shown.
CPlayerFindMgr* MessengerFor(const MessageBody& body, int32_t needed) {
    CPlayerFindMgr* messenger = CPlayerFindMgr::Find();
    if (!messenger || !body.Has(0, needed)) return nullptr;
    if (body.U8(0) != 0) {
        CPlayerFindMgr::ShowResult(body.U8(0));
        return nullptr;
    }
    return messenger;
}

// 3202 bytes: result, count, eighty 40-byte friend records.
int Unflat_FriendList(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!body.Has(0, 2)) return 0;
    // The address book takes the names whatever the result.
    if (RecipientNames* names = KeptRecipientNames()) names->SetFriends(body.Bytes(2), body.U8(1), body.Size() - 2);
    if (CPlayerFindMgr* messenger = MessengerFor(body, 2))
        messenger->GetFriendList()->SetFriendList(body.Bytes(0), size_t(body.Size()));
    return 0;
}

// 41 bytes: result, one 40-byte friend record (0x1002 and 0x1003).
int Unflat_FriendAdded(CProtocolData* packet) {
    const MessageBody body(packet);
    CPlayerFindMgr* messenger = CPlayerFindMgr::Find();
    if (!messenger || !body.Has(0, 1)) return 0;
    if (body.U8(0) != 0) {
        CPlayerFindMgr::ShowResult(body.U8(0));
        screens::CloseBoxes(kFriendBoxWindow, kFriendBoxKind, false);
        return 0;
    }
    if (!body.Has(1, CFriendList::kRecordSize)) return 0;
    if (RecipientNames* names = KeptRecipientNames()) names->AddFriend(body.Text(9, 21));
    messenger->GetFriendList()->OnFriendAdded(body.Bytes(1));
    return 0;
}

// 25 bytes: the requester's id and name (char[21]).
int Unflat_MessengerFriendRequest(CProtocolData* packet) {
    const MessageBody body(packet);
    CPlayerFindMgr* messenger = CPlayerFindMgr::Find();
    if (!messenger || !body.Has(0, 25)) return 0;
    const std::string name = body.Text(4, 21);
    messenger->GetFriendList()->OnFriendInvite(body.U32(0), name);
    if (RecipientNames* names = KeptRecipientNames()) names->AddFriend(name);
    return 0;
}

// 5 bytes: result, the friend's id.
int Unflat_FriendRemoved(CProtocolData* packet) {
    const MessageBody body(packet);
    CPlayerFindMgr* messenger = MessengerFor(body, 5);
    if (!messenger) return 0;
    CFriendList* friends = messenger->GetFriendList();
    if (const char* name = friends->FindNameById(body.U32(1)))
        if (RecipientNames* names = KeptRecipientNames()) names->RemoveFriend(name);
    friends->OnFriendDeleted(body.U32(1));
    return 0;
}

// 67 bytes: result, one 66-byte block record (0x1006 and 0x1007).
int Unflat_Blocked(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CPlayerFindMgr* messenger = MessengerFor(body, 1 + CInterception::kRecordSize))
        messenger->GetInterception()->OnBlocked(body.Bytes(1));
    return 0;
}

// 5 bytes: result, the player's id.
int Unflat_Unblocked(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CPlayerFindMgr* messenger = MessengerFor(body, 5)) messenger->GetInterception()->OnUnblocked(body.U32(1));
    return 0;
}

// 1 byte: result. The memo shows once the server took it.
int Unflat_BlockMemo(CProtocolData* packet) {
    const MessageBody body(packet);
    CPlayerFindMgr* messenger = CPlayerFindMgr::Find();
    if (!messenger || !body.Has(0, 1)) return 0;
    if (body.U8(0) != 0) CPlayerFindMgr::ShowResult(body.U8(0));
    messenger->GetInterception()->OnMemoAnswer(body.U8(0));
    return 0;
}

// 2 bytes: result, option.
int Unflat_SearchOption(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CPlayerFindMgr* messenger = MessengerFor(body, 2)) messenger->GetPlayerFind()->OnSearchOption(body.U8(1));
    return 0;
}

int Unflat_SearchOptionSet(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CPlayerFindMgr* messenger = MessengerFor(body, 2))
        messenger->GetPlayerFind()->OnSearchOptionChanged(body.U8(1));
    return 0;
}

// 1856 bytes: result, a stored value, count, fifty 37-byte records.
int Unflat_PlayerSearch(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CPlayerFindMgr* messenger = MessengerFor(body, 6))
        messenger->GetPlayerFind()->SetSearchResult(body.Bytes(0), size_t(body.Size()));
    return 0;
}

bool HasName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string NameAt(const uint8_t* bytes, int size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, strnlen(text, size_t(size)));
}

}  // namespace

void RecipientNames::SetFriends(const uint8_t* records, int count, int bytes) {
    friends.clear();
    constexpr int kRecord = 40, kNameAt = 8;
    for (int i = 0; i < count && (i + 1) * kRecord <= bytes; ++i)
        friends.push_back(NameAt(records + i * kRecord + kNameAt, kRecord - kNameAt));
}

bool RecipientNames::AddFriend(const std::string& name) {
    if (HasName(friends, name)) return false;
    friends.push_back(name);
    return true;
}

void RecipientNames::RemoveFriend(const std::string& name) {
    friends.erase(std::remove(friends.begin(), friends.end(), name), friends.end());
}

void RecipientNames::ClearFriends() {
    friends.clear();
    screens::TellWindow(screens::kAddressBookWindow, messenger::kFriendNamesCleared);
}

void RecipientNames::SetGuild(const uint8_t* body, int bytes, uint32_t ownId) {
    guild.clear();
    if (bytes < 1 || body[0] == 0) return;
    constexpr int kHead = 2, kRecord = 49, kIdAt = 8, kNameAt = 12;
    for (int i = 0; i < body[0] && kHead + (i + 1) * kRecord <= bytes; ++i) {
        const uint8_t* record = body + kHead + i * kRecord;
        if (le::U32(record + kIdAt) != ownId) guild.push_back(NameAt(record + kNameAt, kRecord - kNameAt));
    }
}

bool RecipientNames::AddGuild(const std::string& name) {
    if (HasName(guild, name)) return false;
    guild.push_back(name);
    return true;
}

void RecipientNames::ClearGuild() {
    guild.clear();
    screens::TellWindow(screens::kAddressBookWindow, messenger::kGuildNamesCleared);
}

RecipientNames& GetRecipientNames() {
    static RecipientNames names;
    return names;
}

RecipientNames* KeptRecipientNames() {
    return screens::WindowExists(screens::kAddressBookWindow) ? &GetRecipientNames() : nullptr;
}

void RegisterMessengerProtocols(CDisposer& core) {
    const uint32_t f = kProtoFlagLink0;
    RegisterProtocolKind(core, CFriendList::kListOpcode, Flat_Bytes1, Unflat_FriendList, f);
    RegisterProtocolKind(core, CFriendList::kAddByNameOpcode, Flat_Bytes21, Unflat_FriendAdded, f);
    RegisterProtocolKind(core, CFriendList::kAddByIdOpcode, Flat_Bytes4, Unflat_FriendAdded, f);
    RegisterProtocolKind(core, 0x1004, Flat_Bytes5, Unflat_MessengerFriendRequest, f);
    RegisterProtocolKind(core, CFriendList::kDeleteOpcode, Flat_Bytes4, Unflat_FriendRemoved, f);
    RegisterProtocolKind(core, CInterception::kBlockByNameOpcode, Flat_Bytes21, Unflat_Blocked, f);
    RegisterProtocolKind(core, CInterception::kBlockByIdOpcode, Flat_Bytes4, Unflat_Blocked, f);
    RegisterProtocolKind(core, CInterception::kUnblockOpcode, Flat_Bytes4, Unflat_Unblocked, f);
    RegisterProtocolKind(core, CInterception::kMemoOpcode, Flat_Bytes45, Unflat_BlockMemo, f);
    RegisterProtocolKind(core, CPlayerFind::kOptionOpcode, Flat_Bytes1, Unflat_SearchOption, f);
    RegisterProtocolKind(core, CPlayerFind::kOptionSetOpcode, Flat_Bytes1, Unflat_SearchOptionSet, f);
    RegisterProtocolKind(core, CPlayerFind::kSearchOpcode, Flat_Bytes56, Unflat_PlayerSearch, f);
}
