// The GM account and its commands: the GM's item command puts the item in its bags, its notice
// reaches every player, its summon brings a wolf beside it, its server information counts the
// world. A player without the GM authority is refused and nothing changes.
#include "Gm.h"

#include "CraftRules.h"
#include "DemoRules.h"
#include "Session.h"

#include "support/CraftBodies.h"
#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SocialBodies.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace demo {

namespace {

int32_t g_clientsTaken = 2;  // --max-clients, set once at start

bool IsGm(const Session& s) { return s.account == rules::kGmAccount; }

// A name field of a GM block: the text up to its terminator, lower case, "_" read as a blank.
std::string NameField(const kit::LeView& in, size_t at, size_t width) {
    std::string name = in.Text(at, width);
    for (char& c : name) c = c == '_' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// 0x1B09: the item of the name (or its type number), count of it (at most a stack) in the bags.
const char* MakeItem(Session& s, const kit::LeView& in) {
    const std::string name = in.Has(0, 165) ? NameField(in, 0, 161) : std::string();
    const uint32_t count = in.U32(161);
    const rules::GmItem* item = nullptr;
    for (const rules::GmItem& i : rules::GmItems())
        if (name == i.name || name == std::to_string(i.type)) item = &i;
    const int slot = s.me.FreeSlot(kBag);
    const bool ok = IsGm(s) && item && count >= 1 && count <= item->stack && slot >= 0;
    Item made{0, item ? item->type : 0, kBag, uint8_t(slot < 0 ? 0 : slot), uint8_t(count)};
    if (ok && (made.id = s.store.NewItemId()) != 0) {
        s.me.items.push_back(made);
        s.Save();
        kit::QrItemBytes r;
        r.type = made.type, r.id = made.id, r.inventory = kBag, r.slot = made.slot, r.stack = made.stack;
        s.Send(0x1B09, kit::GmMakeItemAnswer(0, r));
        Log("GM %s made %u of item %u", s.me.name.c_str(), count, made.type);
        return "GM item";
    }
    s.Send(0x1B09, kit::GmMakeItemAnswer(rules::kGmRefused, kit::QrItemBytes()));
    return IsGm(s) ? "GM item refused: unknown item, count or full bags" : "GM item refused: not a GM";
}

// 0x1F09: kind, length, text: the notice goes to every player in the world (kind 1 the GM notice box,
// 0 the notice line).
const char* Notice(Session& s, const kit::LeView& in) {
    const size_t length = in.U16(1);
    if (!in.Has(0, 3 + length) || length == 0 || length > 160) return "GM notice refused: bad length";
    if (!IsGm(s)) return "GM notice refused: not a GM";
    const std::string text = in.Text(3, length);
    const std::vector<uint8_t> notice = kit::ServerNotice(in.U8(0) == 1 ? 1 : 0, text);
    s.Send(0x1F0A, notice);
    for (const Presence& p : s.hub.Everyone())
        if (p.id != s.me.id) s.hub.SendTo(p.id, 0x1F0A, notice);
    Log("GM %s announces: %s", s.me.name.c_str(), text.c_str());
    return "GM notice";
}

// 0x1B01: the summon of a creature by name: "wolf" brings the first wolf beside the GM, living.
const char* Summon(Session& s, const kit::LeView& in) {
    const std::string name = in.Has(0, 29) ? NameField(in, 0, 29) : std::string();
    const bool ok = IsGm(s) && name == rules::kGmSummonWolf && !s.monsters.empty() && !s.Dead();
    s.Send(0x1B01, {uint8_t(ok ? 0 : rules::kGmRefused)});
    if (!ok) return IsGm(s) ? "GM summon refused: only a wolf" : "GM summon refused: not a GM";
    Monster& wolf = s.monsters.front();
    wolf.life = rules::kWolfLife;
    wolf.chasing = false;
    wolf.x = s.me.x + 200, wolf.y = s.me.y, wolf.z = s.me.z;
    wolf.nextAct = Clock::now() + std::chrono::seconds(4);
    s.Send(0x1202, kit::EntityAppearBody(wolf.type, wolf.id, wolf.x, wolf.y, wolf.z, wolf.life, rules::kWolfLevel));
    Log("GM %s summoned wolf %u", s.me.name.c_str(), wolf.id);
    return "GM summon";
}

// 0x1B06: the world's counts: players, clients it takes, monsters, items of the GM.
const char* ServerInfo(Session& s, const kit::LeView&) {
    if (!IsGm(s)) {
        s.Send(0x1B06, kit::GmServerInfoAnswer(rules::kGmRefused, 0, 0, 0, 0));
        return "GM server information refused: not a GM";
    }
    s.Send(0x1B06, kit::GmServerInfoAnswer(0, int32_t(s.hub.Players()), g_clientsTaken, int32_t(s.monsters.size()),
                                           int32_t(s.me.items.size())));
    return "GM server information";
}

}  // namespace

bool MakeGmAccount(WorldStore& store) {
    if (!store.FirstVisit(rules::kGmAccount)) return true;
    Character c;
    c.account = rules::kGmAccount;
    c.name = rules::kGmCharacter;
    c.type = 0x30180;
    if (store.NameTaken(c.name)) c.name += "Gm";
    return MakeCharacter(store, c);
}

void SetClientsTaken(int clients) { g_clientsTaken = clients; }

uint8_t AuthorityOf(const std::string& account) { return account == rules::kGmAccount ? rules::kGmAuthority : 0; }

const char* HandleGmRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1B09: return MakeItem(s, in);
        case 0x1F09: return Notice(s, in);
        case 0x1B01: return Summon(s, in);
        case 0x1B06: return ServerInfo(s, in);
        default: return nullptr;
    }
}

}  // namespace demo
