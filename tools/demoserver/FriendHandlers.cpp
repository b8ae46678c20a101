// The messenger's requests: the friend list (add by name or id, the other side's answer, remove),
// the block list (add, remove, memo) and the player search with its option. Friends and blocks are
// stored with the character; a friend's coming and going is told by the world (Hub.h).
#include "DemoRules.h"
#include "Session.h"
#include "Social.h"

#include "support/LeBytes.h"
#include "support/SocialBodies.h"


namespace demo {
namespace {

// The messenger's result codes (its error texts): no such player, the friend is not online, already
// a friend, the player refused, the friend list is full, the block list is full.
constexpr uint8_t kNoSuchPlayer = 2, kNotOnline = 3, kAlreadyFriend = 4, kRefused = 5, kFriendsFull = 6,
                  kBlocksFull = 12;
// The counts bound both the stored lists, when a request adds to them, and the rows sent to the
// client. kFoundMax also fits the search answer's fixed size: 6 bytes of head and 50 rows of 37
// bytes make 1856.
constexpr size_t kMaxFriends = 80, kMaxBlocks = 50, kFoundMax = 50;
constexpr size_t kMemoField = 41;

// The row is built from the stored character, and the hub lookup serves just for its yes or no,
// which becomes the online flag. An empty result means the character could not be loaded, and
// FriendEntries leaves such a row out.
std::vector<uint8_t> FriendRow(Session& s, int32_t id) {
    Character c;
    if (!s.store.Load(id, c)) return {};
    Presence online;
    return kit::FriendEntry(uint32_t(id), 0, c.name, c.level, s.hub.Find(id, online));
}

// The name comes from the store but the memo from the relation passed in, so BlockAdd can build
// its answer from the relation it has just written without reading it back.
std::vector<uint8_t> BlockRow(Session& s, const Relation& r) {
    Character c;
    if (!s.store.Load(r.other, c)) return {};
    return kit::BlockEntry(uint32_t(r.other), c.name, r.memo);
}

// Turns a finished row into the string that LeBytes' Bytes is given. The copy goes by length, so
// zero bytes inside the row are kept.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Friends and blocks share one stored list, so each limit has to be counted by kind.
size_t Count(const std::vector<Relation>& relations, uint8_t kind) {
    size_t n = 0;
    for (const Relation& r : relations) n += r.kind == kind ? 1 : 0;
    return n;
}

bool Has(const std::vector<Relation>& relations, int32_t other, uint8_t kind) {
    for (const Relation& r : relations)
        if (r.other == other && r.kind == kind) return true;
    return false;
}

// Stores one direction only: the owner's list gains the other player. A mutual friendship takes a
// second call with the ids swapped, and the hub knows nothing of either until LoadRelations runs
// for the owner.
void Befriend(Session& s, int32_t owner, int32_t other) {
    if (!s.store.AddRelation(owner, Relation{other, kFriend, ""}))
        Log("a friend could not be stored: %s", s.store.LastError().c_str());
}

const char* FriendList(Session& s, const kit::LeView&) {
    std::vector<std::vector<uint8_t>> rows = FriendEntries(s);
    s.Send(0x1001, kit::FriendListAnswer(0, rows));
    return "friend list";
}

// 0x1002 (name) / 0x1003 (id): a resident is a friend at once; a player online is asked first.
const char* FriendAdd(Session& s, uint16_t opcode, const kit::LeView& in) {
    std::string name;
    int32_t other = 0;
    // An id of 0 stands for nobody here. A field that cannot be read leaves it at 0, which the
    // checks below turn into kNoSuchPlayer.
    if (opcode == 0x1002 && TextField(in, 0, 21, name)) other = s.store.IdOf(name);
    if (opcode == 0x1003 && in.Has(0, 4)) other = in.I32(0);
    const std::vector<Relation> mine = s.store.Relations(s.me.id);
    Presence there;
    const bool online = other && s.hub.Find(other, there);
    Character c;
    const bool resident = online && s.store.Load(other, c) && c.account == rules::kResidentAccount;
    uint8_t result = 0;
    // The first refusal that fits wins. An offline player who is already a friend is answered with
    // 4 (already a friend), not 3 (not online), and a full list is told before the other side's
    // presence is looked at.
    if (!other || other == s.me.id) result = kNoSuchPlayer;
    else if (Has(mine, other, kFriend)) result = kAlreadyFriend;
    else if (Count(mine, kFriend) >= kMaxFriends) result = kFriendsFull;
    else if (!online) result = kNotOnline;
    if (result) {
        s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(result).Zeros(40)));
        return "friend add refused";
    }
    // For a real player nothing is stored yet. The hub notes who asked whom before the question
    // goes out, because FriendAnswer accepts an answer only against that note. The asker gets no
    // reply until then.
    if (!resident) {
        s.hub.NoteFriendRequest(s.me.id, other);
        s.hub.SendTo(other, 0x1004, kit::BytesOf(kit::LeBytes().U32(uint32_t(s.me.id)).Text(s.me.name, 21)));
        return "friend asked";
    }
    Befriend(s, s.me.id, other);
    // The hub's sets are rebuilt from the store, so this has to come after the write.
    LoadRelations(s, s.me.id);
    s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(0).Bytes(Text(FriendRow(s, other)))));
    return "friend added";
}

// 0x1004: the asked player's answer; both become friends, or the asker is told of the refusal.
const char* FriendAnswer(Session& s, const kit::LeView& in) {
    // Byte 0 is the answer and bytes 1 to 4 the asker's id, hence five bytes.
    if (!in.Has(0, 5)) return "refused: short";
    const int32_t asker = in.I32(1);
    // The asker's id is whatever the client sent, so it counts only if the hub holds a request
    // from that player to this one. Otherwise nothing is stored or sent.
    if (!s.hub.TakeFriendRequest(asker, s.me.id)) return "friend answer refused: nobody asked";
    // Any value but 1 is a refusal. The asker is told through 0x1002 even when the request was
    // made by id with 0x1003.
    if (in.U8(0) != 1) {
        s.hub.SendTo(asker, 0x1002, kit::BytesOf(kit::LeBytes().U8(kRefused).Zeros(40)));
        return "friend refused";
    }
    Befriend(s, asker, s.me.id);
    // FriendAdd looked only at the asker's list, so this player may already have the asker as a
    // friend. The second direction is written only when it is missing.
    if (!Has(s.store.Relations(s.me.id), asker, kFriend)) Befriend(s, s.me.id, asker);
    LoadRelations(s, s.me.id);
    LoadRelations(s, asker);
    // Each side receives the other's row, so the two calls take opposite ids.
    s.hub.SendTo(asker, 0x1002, kit::BytesOf(kit::LeBytes().U8(0).Bytes(Text(FriendRow(s, s.me.id)))));
    s.Send(0x1002, kit::BytesOf(kit::LeBytes().U8(0).Bytes(Text(FriendRow(s, asker)))));
    return "friends";
}

const char* FriendRemove(Session& s, const kit::LeView& in) {
    // A short body gives id 0, which is refused without asking the store. The answer echoes the id
    // in both cases.
    const int32_t other = in.Has(0, 4) ? in.I32(0) : 0;
    const bool ok = other && s.store.RemoveRelation(s.me.id, other, kFriend);
    if (ok) LoadRelations(s, s.me.id);
    s.Send(0x1005, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : kNoSuchPlayer).U32(uint32_t(other))));
    return ok ? "friend removed" : "friend remove refused";
}

// 0x1006 (name) / 0x1007 (id).
const char* BlockAdd(Session& s, uint16_t opcode, const kit::LeView& in) {
    std::string name;
    int32_t other = 0;
    if (opcode == 0x1006 && TextField(in, 0, 21, name)) other = s.store.IdOf(name);
    if (opcode == 0x1007 && in.Has(0, 4)) other = in.I32(0);
    const std::vector<Relation> mine = s.store.Relations(s.me.id);
    uint8_t result = 0;
    // Unlike a friend, a blocked player need not be online. Someone already blocked passes the
    // limit: with 50 blocks, naming one of those 50 again is not refused as full, while a 51st
    // player is.
    if (!other || other == s.me.id) result = kNoSuchPlayer;
    else if (!Has(mine, other, kBlocked) && Count(mine, kBlocked) >= kMaxBlocks) result = kBlocksFull;
    const Relation block{other, kBlocked, ""};
    if (!result && !s.store.AddRelation(s.me.id, block)) result = kNoSuchPlayer;
    if (result) {
        s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(result).Zeros(66)));
        return "block refused";
    }
    LoadRelations(s, s.me.id);
    s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(0).Bytes(Text(BlockRow(s, block)))));
    return "blocked";
}

const char* BlockRemove(Session& s, const kit::LeView& in) {
    const int32_t other = in.Has(0, 4) ? in.I32(0) : 0;
    const bool ok = other && s.store.RemoveRelation(s.me.id, other, kBlocked);
    if (ok) LoadRelations(s, s.me.id);
    s.Send(0x1008, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : kNoSuchPlayer).U32(uint32_t(other))));
    return ok ? "unblocked" : "unblock refused";
}

const char* BlockMemo(Session& s, const kit::LeView& in) {
    std::string memo;
    const int32_t other = in.Has(0, 4) ? in.I32(0) : 0;
    // The order matters. AddRelation is also what creates a block, so the memo is written only
    // once the block is known to exist; otherwise a memo could add an entry past the limit. The
    // hub is not reloaded, since it is given ids and no memos.
    const bool ok = TextField(in, 4, kMemoField, memo) && Has(s.store.Relations(s.me.id), other, kBlocked) &&
                    s.store.AddRelation(s.me.id, Relation{other, kBlocked, memo});
    s.Send(0x1009, {uint8_t(ok ? 0 : kNoSuchPlayer)});
    return ok ? "block memo" : "block memo refused";
}

// 0x100A / 0x100B: whether searches find the player (kept for the visit).
const char* SearchOption(Session& s, uint16_t opcode, const kit::LeView& in) {
    if (opcode == 0x100B) {
        if (!in.Has(0, 1)) return "refused: short";
        // The session's flag is what the answer reports and the hub's is what it was told for
        // searches, so both change together. 0x100A skips this and just reads the flag.
        s.findable = in.U8(0) != 0;
        s.hub.SetFindable(s.me.id, s.findable);
    }
    s.Send(opcode, {0, uint8_t(s.findable ? 1 : 0)});
    return "search option";
}

// 0x100C: name text, class code, second text: the characters in the world whose name holds the text.
const char* Search(Session& s, const kit::LeView& in) {
    std::string text;
    if (!TextField(in, 0, 21, text)) return "search refused: bad name";
    const std::vector<Presence> found = s.hub.Search(text, kFoundMax);
    kit::LeBytes b(1856);
    b.At(0).U8(0).U32(0).U8(uint8_t(found.size()));
    // Rows start after the 6 byte head, 37 bytes apart: the third one (i = 2) begins at 6 + 74 =
    // 80.
    for (size_t i = 0; i < found.size(); ++i)
        b.At(6 + 37 * i).U32(uint32_t(found[i].id)).U32(0).Text(found[i].name, 21).U32(0).U32(0);
    s.Send(0x100C, kit::BytesOf(b));
    return "search";
}

}  // namespace

std::vector<std::vector<uint8_t>> FriendEntries(Session& s) {
    std::vector<std::vector<uint8_t>> rows;
    for (const Relation& r : s.store.Relations(s.me.id))
        if (r.kind == kFriend && rows.size() < kMaxFriends) {
            // A friend whose character cannot be loaded is skipped and takes no place in the
            // limit, which counts the rows already built.
            std::vector<uint8_t> row = FriendRow(s, r.other);
            if (!row.empty()) rows.push_back(row);
        }
    return rows;
}

std::vector<std::vector<uint8_t>> BlockEntries(Session& s) {
    std::vector<std::vector<uint8_t>> rows;
    for (const Relation& r : s.store.Relations(s.me.id))
        if (r.kind == kBlocked && rows.size() < kMaxBlocks) {
            std::vector<uint8_t> row = BlockRow(s, r);
            if (!row.empty()) rows.push_back(row);
        }
    return rows;
}

// Replaces both of the hub's sets for this id with what the store holds, so it must follow each
// change to a friend or block. The id may be another player's, as when FriendAnswer refreshes the
// asker. Whatever is not kFriend lands among the blocked, so a further kind of relation would need
// its own branch here.
void LoadRelations(Session& s, int32_t id) {
    std::set<int32_t> friends, blocked;
    for (const Relation& r : s.store.Relations(id)) (r.kind == kFriend ? friends : blocked).insert(r.other);
    s.hub.SetRelations(id, friends, blocked);
}

// Opcodes not handled here pass on, body unchanged, to HandlePartyRequest, whose result is
// returned as it is.
const char* HandleFriendRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1001: return FriendList(s, in);
        case 0x1002:
        case 0x1003: return FriendAdd(s, opcode, in);
        case 0x1004: return FriendAnswer(s, in);
        case 0x1005: return FriendRemove(s, in);
        case 0x1006:
        case 0x1007: return BlockAdd(s, opcode, in);
        case 0x1008: return BlockRemove(s, in);
        case 0x1009: return BlockMemo(s, in);
        case 0x100A:
        case 0x100B: return SearchOption(s, opcode, in);
        case 0x100C: return Search(s, in);
        default: return HandlePartyRequest(s, opcode, body);
    }
}

}  // namespace demo
