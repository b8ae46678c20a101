// The mail requests (group 0x26): a character's mails are rows of the world (SocialStore), kept
// across runs. Every request names the player's own id; a mail is read, marked, taken from,
// kept, returned or deleted only by the character whose list holds it. Sending takes the postage, the
// money and the items from the player before the mail is stored, in one transaction; a resident
// answers a letter with one of its own.
#include "DemoRules.h"
#include "Session.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "WordFilter.h"

#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/MailBodies.h"

#include <algorithm>
#include <ctime>

namespace demo {
namespace {

uint32_t Now() { return uint32_t(std::time(nullptr)); }

std::vector<uint8_t> Result(uint8_t code) { return {code}; }

// The request's own-id field names the player.
bool Mine(const Session& s, const kit::LeView& in, size_t at) { return in.U32(at) == uint32_t(s.me.id); }

// The mail with the key when it is in the player's list.
bool OwnMail(Session& s, uint32_t key, Mail& mail) { return LoadMail(s.store, key, mail) && mail.owner == s.me.id; }

kit::MailRecordBytes Row(Session& s, const Mail& m, bool sent) {
    kit::MailRecordBytes r;
    r.title = m.title;
    r.sender = m.sender;
    if (sent) {  // the mailbox shows whom a sent mail went to
        Character to;
        r.sender = s.store.Load(m.owner, to) ? to.name : std::string();
    }
    r.flags = m.flags & kMailReturned ? kMailReturnedKind : m.flags;
    r.key = m.id, r.sent = m.sent, r.expiry = m.expiry;
    r.itemCount = int32_t(m.items.size());
    if (!m.items.empty()) r.itemType = m.items[0].type, r.itemId = m.items[0].id;
    r.money = m.money;
    return r;
}

// ---- the residents' answers ----

// The letter a resident writes back to a letter from the character; false when it has none.
bool ResidentAnswer(Session& s, const std::string& resident, int32_t residentId, const Mail& letter, Mail& answer) {
    answer = Mail();
    answer.owner = s.me.id;
    answer.senderId = residentId;
    answer.sender = resident;
    answer.sent = Now();
    answer.expiry = answer.sent + rules::kMailKeepSeconds;
    if (resident == "Mira") {
        // The trader thanks the player and sends three red potions back.
        answer.title = "Thank you!";
        answer.body = "Thank you for your letter, " + s.me.name + ". A trader never forgets a kindness: take these potions with my thanks.";
        const uint32_t id = s.store.NewItemId();
        if (!id) return false;
        answer.items.push_back(Item{id, rules::kPotionType, kBag, 0, 3});
    } else if (resident == "Odo") {
        // The guildmaster invites a player without a guild to his own.
        Guild wayfarers, own;
        uint8_t grade = 0;
        const bool free = !GuildOf(s.store, s.me.id, own, grade);
        if (free && FindGuildByName(s.store, rules::kResidentGuild, wayfarers) && wayfarers.master == residentId)
            AddGuildInvite(s.store, wayfarers.id, s.me.id, residentId);
        answer.title = "Join the Wayfarers";
        answer.body = free ? "Well met, " + s.me.name + ". The Wayfarers are always glad of a steady hand: my invitation to the guild waits for your answer."
                           : "Well met, " + s.me.name + ". Greet your guild from the Wayfarers; we meet at the mill at dusk.";
    } else if (resident == "Tamsin") {
        static const char* const lines[] = {"The road is long, but the company is good. Thank you for writing.",
                                            "I read your letter by the mill; the wolves were quiet tonight.",
                                            "Letters find me wherever I wander. Write again!"};
        answer.title = "From the road";
        answer.body = lines[letter.id % 3];
    } else {
        return false;
    }
    return true;
}

// ---- the requests ----

// 0x2601: the senders of the player's mails not yet read (the poll asks for nothing else).
const char* Alarm(Session& s, const kit::LeView&) {
    std::vector<std::string> senders;
    int32_t unread = 0;
    for (const Mail& m : MailsOf(s.store, s.me.id))
        if (!(m.flags & kMailRead) && unread++ < 5) senders.push_back(m.sender);
    s.Send(0x2601, kit::MailAlarmBody(0, senders, std::min(unread, 5)));
    return unread ? "new mail" : "no new mail";
}

const char* OpenBox(Session& s, const kit::LeView& in) {
    const bool ok = in.Has(0, 8) && Mine(s, in, 0);
    s.Send(0x260C, Result(ok ? 0 : rules::kMailFailed));
    return ok ? "mailbox" : "mailbox refused";
}

// 0x2602: a page of six of one list: the received window's letters (11) and its second list
// (0x100B), the mailbox's kept mails (4) and the mails the player sent that others still keep
// (0x1004). The received window shows whichever of its two pages came last, and it asks for the
// second after the first: so the second holds every received mail not kept, returned ones too (their
// kind word marks them), and the first the letters alone.
const char* ListPost(Session& s, const kit::LeView& in) {
    const uint32_t kind = in.U32(8);
    if (!in.Has(0, 16) || !Mine(s, in, 0) || !(kind == 11 || kind == 0x100B || kind == 4 || kind == 0x1004)) {
        s.Send(0x2602, kit::MailListBody(rules::kMailFailed, kind, {}, 0));
        return "mail list refused";
    }
    const bool sent = kind == 0x1004;
    std::vector<Mail> all;
    for (const Mail& m : sent ? MailsSentBy(s.store, s.me.id) : MailsOf(s.store, s.me.id)) {
        const bool returned = m.flags & kMailReturned, kept = m.flags & kMailKept;
        if (sent || (kind == 11 && !returned && !kept) || (kind == 0x100B && !kept) || (kind == 4 && kept))
            all.push_back(m);
    }
    const int32_t page = std::max<int32_t>(1, in.I32(4));
    std::vector<kit::MailRecordBytes> rows;
    for (size_t i = size_t(page - 1) * rules::kMailPageRows; i < all.size() && rows.size() < size_t(rules::kMailPageRows); ++i)
        rows.push_back(Row(s, all[i], sent));
    s.Send(0x2602, kit::MailListBody(0, kind, rows, int32_t(all.size())));
    return "mail list";
}

// 0x260B: a character of the world other than the player.
const char* CheckAddressee(Session& s, const kit::LeView& in) {
    const std::string name = in.Text(0, 21);
    int32_t id = 0;
    std::string exact;
    uint8_t code = 0;
    if (!in.Has(0, 21) || name.empty() || name.size() > rules::kMailNameMax || !FindCharacter(s.store, name, id, exact))
        code = rules::kMailNoSuchCharacter;
    else if (id == s.me.id)
        code = rules::kMailCannotReceive;
    s.Send(0x260B, Result(code));
    return code ? "addressee refused" : "addressee";
}

// 0x260A: the send block. Everything is checked before anything is taken.
const char* SendMail(Session& s, const kit::LeView& in) {
    auto refuse = [&](uint8_t code, const char* why) {
        s.Send(0x260A, Result(code));
        Log("mail from %s refused: %s", s.me.name.c_str(), why);
        return "mail refused";
    };
    if (!in.Has(0, 681) || !Mine(s, in, 0)) return refuse(rules::kMailFailed, "short or not the player's");
    Mail mail;
    const std::string to = in.Text(4, 21);
    mail.body = in.Text(25, 513);
    mail.title = in.Text(538, 51);
    if (to.empty() || !rules::TypedTextAllowed(to, rules::kMailNameMax, false) ||
        !rules::TypedTextAllowed(mail.title, rules::kMailTitleMax, false) ||
        !rules::TypedTextAllowed(mail.body, rules::kMailBodyMax, true))
        return refuse(rules::kMailFailed, "a text too long or not printable");
    if (HoldsListedWord(mail.title)) return refuse(rules::kMailFailed, "a listed word in the title");
    std::string toName;
    if (!FindCharacter(s.store, to, mail.owner, toName)) return refuse(rules::kMailNoSuchCharacter, "no such character");
    if (mail.owner == s.me.id) return refuse(rules::kMailCannotReceive, "to oneself");
    const uint64_t money = uint64_t(in.I64(589));
    const uint32_t count = in.U32(597);
    if (money > uint64_t(rules::kMoneyMax) || count > rules::kMailItemsMax) return refuse(rules::kMailFailed, "money or count out of range");
    mail.money = int64_t(money);
    // The attached items: each a different item of the bags, named by type and id.
    Character after = s.me;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 601 + 10 * size_t(i);
        Item* item = after.FindItem(in.U32(at + 4));
        if (!item || item->type != in.U32(at) || item->place != kBag) return refuse(rules::kMailFailed, "an item not in the bags");
        mail.items.push_back(*item);
        after.items.erase(after.items.begin() + (item - after.items.data()));
    }
    const int64_t charge = rules::kMailPostage + rules::kMailItemFee * int64_t(count) +
                           (mail.money > 0 ? rules::kMailMoneyFee + mail.money : 0);
    if (charge > after.money) return refuse(rules::kMailNoMoney, "not enough money");
    after.money -= charge;
    mail.senderId = s.me.id;
    mail.sender = s.me.name;
    mail.sent = Now();
    mail.expiry = mail.sent + rules::kMailKeepSeconds;
    if (!StoreMail(s.store, mail, &after)) return refuse(rules::kMailFailed, s.store.LastError().c_str());
    s.me = after;
    s.Send(0x260A, Result(0));
    Log("%s mailed %s: \"%s\" with %zu items and %lld money (charged %lld)", s.me.name.c_str(), toName.c_str(),
        mail.title.c_str(), mail.items.size(), static_cast<long long>(mail.money), static_cast<long long>(charge));
    Mail answer;
    if (IsResident(s.store, mail.owner) && ResidentAnswer(s, toName, mail.owner, mail, answer)) {
        if (StoreMail(s.store, answer, nullptr)) Log("%s answered %s's letter", toName.c_str(), s.me.name.c_str());
        else Log("%s's answer could not be stored: %s", toName.c_str(), s.store.LastError().c_str());
    }
    return "mail sent";
}

// 0x2607: the mail's items, money, sender and text; the addressee reading it marks it read. The
// sender may read what it sent from the mailbox.
const char* Read(Session& s, const kit::LeView& in) {
    Mail mail;
    const bool ok = in.Has(0, 8) && Mine(s, in, 4) && LoadMail(s.store, in.U32(0), mail) &&
                    (mail.owner == s.me.id || mail.senderId == s.me.id);
    if (!ok) {
        s.Send(0x2607, kit::MailReadBody(rules::kMailFailed, in.U32(0), {}, 0, "", ""));
        return "mail read refused";
    }
    if (mail.owner == s.me.id && !(mail.flags & kMailRead)) {
        mail.flags |= kMailRead;
        if (!UpdateMail(s.store, mail, nullptr)) Log("the mail could not be marked read: %s", s.store.LastError().c_str());
    }
    std::vector<kit::QrItemBytes> items;
    for (const Item& i : mail.items) {
        kit::QrItemBytes r;
        r.type = i.type, r.id = i.id, r.inventory = 255, r.slot = 255, r.stack = i.stack;
        items.push_back(r);
    }
    s.Send(0x2607, kit::MailReadBody(0, mail.id, items, mail.money, mail.sender, mail.body));
    return "mail read";
}

// 0x2608: an attached item goes to the first free bag slot, once.
const char* TakePostItem(Session& s, const kit::LeView& in) {
    Mail mail;
    const uint32_t key = in.U32(4), type = in.U32(8), id = in.U32(12);
    auto it = mail.items.end();
    const int slot = s.me.FreeSlot(kBag);
    bool ok = in.Has(0, 16) && Mine(s, in, 0) && OwnMail(s, key, mail);
    if (ok) {
        it = std::find_if(mail.items.begin(), mail.items.end(), [&](const Item& i) { return i.id == id && i.type == type; });
        ok = it != mail.items.end() && slot >= 0;
    }
    Character after = s.me;
    if (ok) {
        after.items.push_back(Item{it->id, it->type, kBag, uint8_t(slot), it->stack});
        mail.items.erase(it);
        ok = UpdateMail(s.store, mail, &after);
    }
    if (!ok) {
        s.Send(0x2608, kit::MailTakeItemBody(rules::kMailFailed, key, type, id, 0, 0));
        return "mail item refused";
    }
    s.me = after;
    s.Send(0x2608, kit::MailTakeItemBody(0, key, type, id, kBag, uint8_t(slot)));
    return "mail item taken";
}

// 0x2609: the attached money goes to the purse, once.
const char* TakePostMoney(Session& s, const kit::LeView& in) {
    Mail mail;
    const bool found = in.Has(0, 16) && Mine(s, in, 0) && OwnMail(s, in.U32(4), mail) && mail.money > 0 &&
                       mail.money == in.I64(8);
    Character after = s.me;
    const int64_t money = found ? mail.money : 0;
    bool ok = found;
    if (ok) {
        after.money += money;
        mail.money = 0;
        ok = UpdateMail(s.store, mail, &after);
    }
    if (!ok) {
        s.Send(0x2609, kit::MailTakeMoneyBody(rules::kMailFailed, 0));
        return "mail money refused";
    }
    s.me = after;
    s.Send(0x2609, kit::MailTakeMoneyBody(0, money));
    return "mail money taken";
}

// 0x2603: a received mail is kept in the mailbox.
const char* Keep(Session& s, const kit::LeView& in) {
    Mail mail;
    bool ok = in.Has(0, 8) && Mine(s, in, 4) && OwnMail(s, in.U32(0), mail);
    if (ok) {
        mail.flags |= kMailKept;
        ok = UpdateMail(s.store, mail, nullptr);
    }
    s.Send(0x2603, Result(ok ? 0 : rules::kMailFailed));
    return ok ? "mail kept" : "mail keeping refused";
}

const char* Delete(Session& s, const kit::LeView& in) {
    Mail mail;
    const bool ok = in.Has(0, 8) && Mine(s, in, 4) && OwnMail(s, in.U32(0), mail) && DeleteMail(s.store, mail.id);
    s.Send(0x2604, Result(ok ? 0 : rules::kMailFailed));
    return ok ? "mail deleted" : "mail deletion refused";
}

// 0x2605: back to its sender with what is still attached; a returned mail is not returned again.
const char* Return(Session& s, const kit::LeView& in) {
    Mail mail;
    Character sender;
    bool ok = in.Has(0, 8) && Mine(s, in, 4) && OwnMail(s, in.U32(0), mail) && !(mail.flags & kMailReturned) &&
              mail.senderId != 0 && s.store.Load(mail.senderId, sender);
    if (ok) {
        mail.owner = mail.senderId;
        mail.senderId = s.me.id;
        mail.sender = s.me.name;
        mail.flags = kMailReturned;  // unread, in the sender's returned list
        ok = UpdateMail(s.store, mail, nullptr);
    }
    s.Send(0x2605, Result(ok ? 0 : rules::kMailCannotReceive));
    return ok ? "mail returned" : "mail return refused";
}

}  // namespace

const char* HandleMailRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x2601: return Alarm(s, in);
        case 0x2602: return ListPost(s, in);
        case 0x2603: return Keep(s, in);
        case 0x2604: return Delete(s, in);
        case 0x2605: return Return(s, in);
        case 0x2607: return Read(s, in);
        case 0x2608: return TakePostItem(s, in);
        case 0x2609: return TakePostMoney(s, in);
        case 0x260A: return SendMail(s, in);
        case 0x260B: return CheckAddressee(s, in);
        case 0x260C: return OpenBox(s, in);
        case 0x260E: return "mail closed";
        default: return nullptr;
    }
}

}  // namespace demo
