// Item pets: summoned from their item in the bags, dismissed, fed, asked for their state, and the
// teleport pet's carry. Each request checks its body's length and that the item is the player's own
// pet (or food) where the request says; a refused one gets code 1 and changes nothing.
#include "DemoRules.h"
#include "Session.h"
#include "StoreStatement.h"
#include "Travel.h"
#include "TravelRules.h"

#include "support/ItemPetBodies.h"
#include "support/LeBytes.h"
#include "support/TravelBodies.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

namespace demo {
namespace {

struct PetState {
    int32_t feed = 0;         // feed experience
    int64_t fedUntil = 0;     // seconds since the epoch
    bool dead = false;        // fell with its owner; revived at the pet keeper
    uint8_t rebirths = 0;     // revivals so far, up to the pet's rebirth limit
};

bool LoadPet(WorldStore& store, uint32_t item, PetState& out) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT feed, fed_until, dead, rebirths FROM item_pets WHERE item = ?1");
        s.Bind(1, int64_t(item));
        if (s.Step() == SQLITE_ROW)
            out = PetState{int32_t(s.Int(0)), s.Int(1), s.Int(2) != 0, uint8_t(std::clamp<int64_t>(s.Int(3), 0, 255))},
            found = true;
        return true;
    });
    return found;
}

// The pet's state and the player's bags (the food taken) in one transaction.
bool SavePet(Session& s, uint32_t item, const PetState& pet) {
    return s.store.InTransaction([&](sqlite3* db) {
        Statement put(db, "INSERT OR REPLACE INTO item_pets (item, owner, feed, fed_until, dead, rebirths)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        return put.Bind(1, int64_t(item)).Bind(2, int64_t(s.me.id)).Bind(3, int64_t(pet.feed)).Bind(4, pet.fedUntil)
                   .Bind(5, int64_t(pet.dead ? 1 : 0)).Bind(6, int64_t(pet.rebirths)).Run() &&
               s.store.Save(s.me);
    });
}

kit::PetItemRef RefOf(const kit::LeView& in) { return {in.U32(0), in.U32(4), in.U8(8), in.U8(9)}; }

// The bag item the reference names, when it is the player's and lies where the reference says.
Item* BagItem(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 10) ? s.me.FindItem(in.U32(4)) : nullptr;
    return item && item->type == in.U32(0) && item->place == kBag && in.U8(8) == kBag && item->slot == in.U8(9) ? item
                                                                                                             : nullptr;
}

// The second of a 20-byte body's two item references (empty for a shorter body).
std::vector<uint8_t> SecondRef(const kit::LeView& in) {
    return in.Has(0, 20) ? std::vector<uint8_t>(in.Bytes().begin() + 10, in.Bytes().begin() + 20) : std::vector<uint8_t>{};
}

bool IsPetItem(const Item& item) { return (item.type >> 16) == rules::kPetItemCategory; }

// The pet that follows the player, named by the request's reference.
bool IsPetOut(Session& s, const kit::LeView& in) {
    const Item* item = BagItem(s, in);
    return item && s.travel.petOut != 0 && item->id == s.travel.petOut;
}

const char* Summon(Session& s, const kit::LeView& in) {
    const Item* item = BagItem(s, in);
    PetState pet;
    const bool known = item && LoadPet(s.store, item->id, pet);
    const bool ok = item && IsPetItem(*item) && s.travel.petOut == 0 && !s.Dead() && !pet.dead;
    if (ok) {
        if (!known && !SavePet(s, item->id, pet)) {
            s.Send(0x0102, kit::PetSummonAnswer(rules::kPetRefused, RefOf(in), 0));
            return "pet summon refused: the world could not be saved";
        }
        s.travel.petOut = item->id;
    }
    s.Send(0x0102, kit::PetSummonAnswer(ok ? 0 : rules::kPetRefused, RefOf(in), 1));
    return ok ? "pet summoned" : "pet summon refused";
}

const char* Dismiss(Session& s, const kit::LeView& in) {
    const bool ok = IsPetOut(s, in);
    if (ok) s.travel.petOut = 0, s.travel.carryDue = false;
    s.Send(0x0103, kit::PetDismissAnswer(ok ? 0 : rules::kPetRefused, RefOf(in)));
    return ok ? "pet dismissed" : "pet dismiss refused";
}

const char* Info(Session& s, const kit::LeView& in) {
    PetState pet;
    if (!IsPetOut(s, in) || !LoadPet(s.store, s.travel.petOut, pet)) {
        s.Send(0x0101, kit::PetInfoAnswer(rules::kPetRefused, 0, 0, 0, 0, 0, 0));
        return "pet info refused";
    }
    const int64_t fedLeft = std::max<int64_t>(0, pet.fedUntil - int64_t(std::time(nullptr)));
    s.Send(0x0101,
           kit::PetInfoAnswer(0, rules::PetLevel(pet.feed), 0, pet.feed, 0, int32_t(fedLeft * 1000), pet.rebirths));
    return "pet info";
}

// 0x0104: food from the bags for the pet that follows; one piece is eaten.
const char* Feed(Session& s, const kit::LeView& in) {
    Item* food = BagItem(s, in);
    PetState pet;
    const int64_t now = int64_t(std::time(nullptr));
    const bool ok = food && food->type == rules::kPetFoodType && s.travel.petOut != 0 &&
                    LoadPet(s.store, s.travel.petOut, pet) && pet.fedUntil <= now;
    if (!ok) {
        s.Send(0x0104, kit::PetFoodAnswer(rules::kPetRefused, 0, 0));
        return "pet food refused";
    }
    pet.feed += rules::kPetFoodExperience;
    pet.fedUntil = now + rules::kPetFedMinutes * 60;
    const uint32_t foodId = food->id;
    const uint8_t left = uint8_t(food->stack - 1);
    if (food->stack > 1) --food->stack;
    else s.me.items.erase(s.me.items.begin() + (food - s.me.items.data()));
    if (!SavePet(s, s.travel.petOut, pet)) {
        s.store.Load(s.me.id, s.me);  // the bags as the world still keeps them
        s.Send(0x0104, kit::PetFoodAnswer(rules::kPetRefused, 0, 0));
        return "pet food refused: the world could not be saved";
    }
    // The client takes the piece eaten off the food's stack in the bags.
    s.Send(0x0104, kit::PetFoodAnswer(0, foodId, left));
    Log("%s fed the pet: %d feed experience, level %u", s.me.name.c_str(), pet.feed, unsigned(rules::PetLevel(pet.feed)));
    return "pet fed";
}

// 0x0107 (the pet readies its carry) and 0x010A (the carry called off).
const char* CarryReady(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool ok = IsPetOut(s, in) && !s.Dead();
    if (opcode == 0x010A && ok) s.travel.carryDue = false;
    s.Send(opcode, kit::PetCodeAnswer(ok ? 0 : rules::kPetRefused));
    if (opcode == 0x010A) return ok ? "pet carry called off" : "pet carry refused";
    return ok ? "pet ready to carry" : "pet carry refused";
}

// A dead pet may be revived while its rebirths are below its limit (the client's revival window asks
// the same).
bool Revivable(const PetState& pet) { return pet.dead && pet.rebirths < rules::kPetRebirthLimit; }

// The dead pet lives again, hungry and with kPetRevivalFeed less feed experience (at least 1 left), saved
// with the character (its money or its scroll) in one transaction. A revival at the keeper is one
// rebirth more: its answer names the count, which the client keeps for the count-up's check. The
// scroll's answer names none, so a scroll's revival is no rebirth (the client would refuse the
// count-up for a pet it holds unborn until the next login).
bool Revived(Session& s, uint32_t item, PetState& pet, bool rebirth) {
    pet.dead = false;
    if (rebirth) ++pet.rebirths;
    pet.feed = pet.feed >= rules::kPetRevivalFeed ? pet.feed - rules::kPetRevivalFeed : 1;
    pet.fedUntil = 0;
    return SavePet(s, item, pet);
}

// 0x0115 (10 bytes: the pet keeper's id, the pet item's id, its inventory and slot): a dead pet revived
// for the price of its level; it comes back hungry (kPetRevivalFeed less feed experience, at least 1 left).
const char* RevivePet(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 10) ? s.me.FindItem(in.U32(4)) : nullptr;
    PetState pet;
    const bool atKeeper = in.U32(0) == rules::kPetKeeperId &&
                          std::hypot(s.me.x - (s.startX + rules::kPetKeeperDx), s.me.z - (s.startZ + rules::kPetKeeperDz)) <=
                              rules::kPetKeeperReach;
    const bool dead = item && item->place == kBag && in.U8(8) == kBag && item->slot == in.U8(9) && IsPetItem(*item) &&
                      LoadPet(s.store, item->id, pet) && Revivable(pet);
    const int64_t price = dead ? rules::PetRevivalPrice(pet.feed) : 0;
    if (!atKeeper || !dead || s.me.money < price || s.Dead()) {
        s.Send(0x0115, kit::PetReviveAnswer(rules::kPetRefused, 0, 0, 0, 0, 0, 0, s.me.money));
        return !atKeeper ? "pet revival refused: not at the pet keeper"
               : !dead   ? "pet revival refused: no revivable pet of the player's there"
                         : "pet revival refused: not enough money";
    }
    const Character before = s.me;
    s.me.money -= price;
    if (!Revived(s, item->id, pet, true)) {
        s.me = before;
        s.Send(0x0115, kit::PetReviveAnswer(rules::kPetRefused, 0, 0, 0, 0, 0, 0, s.me.money));
        return "pet revival refused: the world could not be saved";
    }
    s.Send(0x0115, kit::PetReviveAnswer(0, item->id, item->place, item->slot, uint16_t(std::min(pet.feed, 0xFFFF)), 0,
                                        pet.rebirths, s.me.money));
    Log("%s revived the pet for %lld: %d feed experience", s.me.name.c_str(), static_cast<long long>(price), pet.feed);
    return "pet revived";
}

// 0x011E (20 bytes: the revival scroll's item reference, then the dead pet's): the scroll, used from the
// bags, revives the pet as the keeper does and is spent instead of the price.
const char* ReviveByScroll(Session& s, const kit::LeView& in) {
    Item* scroll = in.Has(0, 20) ? BagItem(s, in) : nullptr;
    const std::vector<uint8_t> petRef = SecondRef(in);
    const kit::LeView petIn(petRef);
    Item* item = in.Has(0, 20) ? BagItem(s, petIn) : nullptr;
    PetState pet;
    const bool ok = scroll && scroll->type == rules::kPetRevivalScrollType && item && IsPetItem(*item) &&
                    LoadPet(s.store, item->id, pet) && Revivable(pet) && !s.Dead();
    if (!ok) {
        s.Send(0x011E, kit::PetReviveByScrollAnswer(rules::kPetRefused, {}, {}, 0, 0));
        return "pet revival by scroll refused";
    }
    const Character before = s.me;
    const kit::PetItemRef used{scroll->type, scroll->id, scroll->place, scroll->slot};
    const kit::PetItemRef revived{item->type, item->id, item->place, item->slot};
    if (scroll->stack > 1) --scroll->stack;
    else s.me.items.erase(s.me.items.begin() + (scroll - s.me.items.data()));
    if (!Revived(s, revived.id, pet, false)) {
        s.me = before;
        s.Send(0x011E, kit::PetReviveByScrollAnswer(rules::kPetRefused, {}, {}, 0, 0));
        return "pet revival by scroll refused: the world could not be saved";
    }
    s.Send(0x011E, kit::PetReviveByScrollAnswer(0, used, revived, uint16_t(std::min(pet.feed, 0xFFFF)), 0));
    Log("%s revived the pet with a scroll: %d feed experience", s.me.name.c_str(), pet.feed);
    return "pet revived by scroll";
}

// 0x0124 (20 bytes: the pet item's reference, then the count-up item's): the count-up item raises a
// reborn pet's rebirth count by its value up to the limit; the reset one (value 100) takes a pet at
// its limit back to 1. One count-up item of the stack is used.
const char* RebirthCountUp(Session& s, const kit::LeView& in) {
    const std::vector<uint8_t> upRef = SecondRef(in);
    const kit::LeView upIn(upRef);
    Item* item = in.Has(0, 20) ? BagItem(s, in) : nullptr;
    Item* up = in.Has(0, 20) ? BagItem(s, upIn) : nullptr;
    const rules::CountUpRule* rule = up ? rules::FindCountUp(up->type) : nullptr;
    PetState pet;
    const bool known = item && IsPetItem(*item) && LoadPet(s.store, item->id, pet);
    const bool reset = rule && rule->value == rules::kPetRebirthResetValue;
    const char* why = !item || !IsPetItem(*item) ? "not a pet of the player's bags"
                      : !rule                     ? "not a count-up item of the player's bags"
                      : !known || pet.rebirths == 0 ? "the pet has not been reborn yet"
                      : pet.dead                  ? "the pet is dead"
                      : reset && pet.rebirths != rules::kPetRebirthLimit ? "only a pet at its limit is reset"
                      : !reset && pet.rebirths >= rules::kPetRebirthLimit ? "the pet is at its limit"
                                                                          : nullptr;
    if (why) {
        s.Send(0x0124, kit::PetRebirthCountAnswer(rules::kPetRefused, {}, {}, 0));
        Log("%s's rebirth count-up refused: %s", s.me.name.c_str(), why);
        return "pet rebirth count-up refused";
    }
    const Character before = s.me;
    const PetState was = pet;
    pet.rebirths = reset ? 1 : uint8_t(std::min<int>(rules::kPetRebirthLimit, pet.rebirths + rule->value));
    const kit::PetItemRef petRef{item->type, item->id, item->place, item->slot};
    const kit::PetItemRef used{up->type, up->id, up->place, up->slot};
    if (up->stack > 1) --up->stack;
    else s.me.items.erase(s.me.items.begin() + (up - s.me.items.data()));
    if (!SavePet(s, petRef.id, pet)) {
        s.me = before;
        s.Send(0x0124, kit::PetRebirthCountAnswer(rules::kPetRefused, {}, {}, 0));
        return "pet rebirth count-up refused: the world could not be saved";
    }
    s.Send(0x0124, kit::PetRebirthCountAnswer(0, petRef, used, pet.rebirths));
    Log("%s's pet: rebirth count %u to %u", s.me.name.c_str(), unsigned(was.rebirths), unsigned(pet.rebirths));
    return "pet rebirth count changed";
}

// 0x0108: the teleport pet carries its owner: from the Meadow to the Hillside's portal, from the
// Hillside to the start point. The client moves the player and reports the place (0x1B02).
const char* Carry(Session& s, const kit::LeView& in) {
    const rules::MapPieceRule* piece = rules::PieceAt(s.me.x, s.me.z);
    const rules::TeleportRule* hillside = rules::FindTeleport(2);
    if (!IsPetOut(s, in) || s.Dead() || !piece || !hillside) {
        s.Send(0x0108, kit::PetMoveAnswer(rules::kPetRefused, 0, 0));
        return "pet carry refused";
    }
    const bool home = piece != rules::PieceAt(s.startX, s.startZ);
    s.travel.carryX = home ? s.startX : hillside->x;
    s.travel.carryZ = home ? s.startZ : hillside->z;
    s.travel.carryDue = true;
    s.Send(0x0108, kit::PetMoveAnswer(0, s.travel.carryX, s.travel.carryZ));
    return home ? "pet carries the player home" : "pet carries the player to the Hillside";
}

// 0x1B02: the client's report of where the pet put the player: taken when a carry is due and the
// place lies near where the pet went.
const char* PositionReport(Session& s, const kit::LeView& in) {
    const float x = in.F32(0), y = in.F32(4), z = in.F32(8);
    const bool ok = in.Has(0, 12) && s.travel.carryDue && std::isfinite(y) &&
                    std::hypot(x - s.travel.carryX, z - s.travel.carryZ) <= rules::kPetCarryReach;
    s.travel.carryDue = false;
    if (!ok) {
        s.Send(0x1B02, {rules::kPetRefused});
        return "position report refused";
    }
    s.me.x = x, s.me.y = y, s.me.z = z;
    s.Save();
    s.hub.Teleport(s.me.id, x, y, z);
    s.Send(0x1B02, {0});
    return "position report: carried by the pet";
}

}  // namespace

bool MakePetTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        if (sqlite3_exec(db,
                         "CREATE TABLE IF NOT EXISTS item_pets (item INTEGER PRIMARY KEY, owner INTEGER NOT NULL"
                         " REFERENCES characters(id) ON DELETE CASCADE, feed INTEGER NOT NULL,"
                         " fed_until INTEGER NOT NULL, dead INTEGER NOT NULL DEFAULT 0,"
                         " rebirths INTEGER NOT NULL DEFAULT 0);",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        // A world made before pets could die (or be reborn) lacks those columns.
        const auto column = [db](const char* name) {
            sqlite3_stmt* probe = nullptr;
            const std::string probeSql = std::string("SELECT ") + name + " FROM item_pets LIMIT 0";
            const bool has = sqlite3_prepare_v2(db, probeSql.c_str(), -1, &probe, nullptr) == SQLITE_OK;
            sqlite3_finalize(probe);
            const std::string add = std::string("ALTER TABLE item_pets ADD COLUMN ") + name + " INTEGER NOT NULL DEFAULT 0;";
            return has || sqlite3_exec(db, add.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        return column("dead") && column("rebirths");
    });
}

void PetFellWithOwner(Session& s) {
    if (s.travel.petOut == 0) return;
    const Item* item = s.me.FindItem(s.travel.petOut);
    PetState pet;
    s.travel.petOut = 0, s.travel.carryDue = false;
    if (!item || !LoadPet(s.store, item->id, pet)) return;
    pet.dead = true;
    if (!SavePet(s, item->id, pet)) return;
    s.Send(0x0106, kit::PetDeadNotice({item->type, item->id, item->place, item->slot}));
    Log("%s's pet fell with its owner", s.me.name.c_str());
}

bool PetIsDead(WorldStore& store, uint32_t itemId) {
    PetState pet;
    return LoadPet(store, itemId, pet) && pet.dead;
}

uint8_t PetRebirths(WorldStore& store, uint32_t itemId) {
    PetState pet;
    return LoadPet(store, itemId, pet) ? pet.rebirths : 0;
}

const char* HandlePetRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x0101: return Info(s, in);
        case 0x0102: return Summon(s, in);
        case 0x0103: return Dismiss(s, in);
        case 0x0104: return Feed(s, in);
        case 0x0107:
        case 0x010A: return CarryReady(s, opcode, in);
        case 0x0108: return Carry(s, in);
        case 0x0115: return RevivePet(s, in);
        case 0x011E: return ReviveByScroll(s, in);
        case 0x0124: return RebirthCountUp(s, in);
        case 0x1B02: return PositionReport(s, in);
        default: return nullptr;
    }
}

}  // namespace demo
