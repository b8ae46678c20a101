// The ability lists of the fourteen pet kind windows: per class the level values (attributes of the
// pet item read at levels 1, 2 and 3) and the rows, built with the shared row shapes below.
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/UIPetKinds.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kRebirthMaxAttribute = 118;
// The pet window kinds of the second-generation pets.
constexpr int kKindCriticalA = 11, kKindFairyA = 12, kKindStrengthA = 13, kKindAttackA = 14, kKindDamageA = 15;
const std::string kIndent8(8, ' '), kIndent21(21, ' ');

}  // namespace

// Writes the rows of one list: the shared shapes, the class's values and the texts.
class PetRowWriter {
public:
    // Holds a reference to the window and a plain script pointer, so a writer must not outlive
    // either. The script may be null, which Rebirth tests.
    PetRowWriter(CUIPetKindWindow& window, bool zeros, const CItemScript* script)
        : w(window), zeros(zeros), script(script) {}

    static const char* T(int number) { return hud::GameText(number); }
    // With zeros set each slot reads as 0, which yields the list's rows without real values. The
    // slot itself is not checked, so it must lie inside m_values.
    int V(int slot) const { return zeros ? 0 : w.m_values[size_t(slot)]; }
    bool KindIs(int kind) const { return w.owner && w.owner->currentKind == kind; }
    uint8_t ListFlag() const { return w.listFlag; }

    // One row formatted into 256 bytes.
    void F(int colour, const char* format, ...) {
        // Longer rows are cut at 255 characters and the terminator. The arguments must match the
        // format exactly, as nothing converts them: texts go in as char pointers, not as
        // std::string.
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        Add(text, colour);
    }
    // The cut to 255 characters gives rows passed as strings the same limit as rows formatted by
    // F.
    void Add(const std::string& text, int colour = 13) { rows.push_back({text.substr(0, 255), colour}); }
    void Level() { Add(std::string(T(5032)) + " " + std::to_string(w.level) + " " + T(5033)); }
    void Blank() { Add(""); }
    // The level, then the two stages under their heads (texts 5835 and 5836), a blank after each:
    // stage(0) writes the first stage's rows from slots 0, 2, 4 ..., stage(1) the second's from 1, 3, 5 ...
    template <class Stage>
    void LevelAndStages(Stage stage) {
        Level();
        Blank();
        for (int s = 0; s < 2; ++s) {
            F(13, "< %s > ", T(5835 + s));
            // The callback gets only the stage number and picks its slots from it, usually as
            // V(s), V(s + 2), V(s + 4).
            stage(s);
            Blank();
        }
    }
    // Only the number passes through a format, and the doubled sign prints one: 30 becomes " 30 %
    // " between the two texts.
    void Rate(int v, const std::string& indent) { Add(indent + T(3020) + Num(" %d %% ", v) + T(5042)); }
    // The format must take exactly one int; the result is cut at 63 characters.
    static std::string Num(const char* format, int v) {
        char text[64];
        std::snprintf(text, sizeof text, format, v);
        return text;
    }
    // Life and Cooldown ask the window directly instead of going through V, so the zeros flag does
    // not affect them.
    void Life() { Add(std::string(T(5038)) + " " + PetHoursText(w.RemainingLife())); }
    std::string Cooldown() const { return PetHoursText(w.RemainingCooldown()); }
    // The rebirth row; the Fox and Stat windows ask for the timer-type condition too.
    void Rebirth(bool timerCondition = false) {
        if (!hud::ContentOn(179)) return;
        if (!script) {
            // Without a pet script there is nothing to read; the zeros list still gets a blank row
            // in place of this one.
            if (zeros) Add("");
            return;
        }
        if (timerCondition) {
            const NuvorItem* item = w.owner ? w.owner->CurrentPetItem() : nullptr;
            // No item gives -1, which fails the test below and leaves the row out, as does any
            // timer type other than 0 and 1000000.
            const int timer = item ? item->GetAttribute(IAT_TIMER_TYPE) : -1;
            if (timer != 0 && timer != 1000000) return;
        }
        // Maxima of 0 and 100 have texts of their own; the others are shown as what is left over
        // the whole. A maximum of 5 with a rebirthCount of 2 prints 3 / 5.
        const int m = script->GetAttribute(kRebirthMaxAttribute);
        std::string text = T(5099);
        if (m == 0) {
            text += std::string(" ") + T(5802);
        } else if (m == 100) {
            text += std::string(" ") + T(5801);
        } else {
            char part[64];
            std::snprintf(part, sizeof part, " %d / %d", w.rebirthCount != 0 ? m - w.rebirthCount : m, m);
            text += part;
        }
        Add(text);
    }
    void Status(bool fixedColour = false) {
        CPlayer* player = g_pPlayerEntity;
        // Affect 4131 makes the row read as idle even while an item pet is active.
        const bool idle = !HasActiveItemPet(player) || (player && player->GetSkillSlots().HasAffect(4131));
        // The flag fixes only the colour at 13; the text still follows the state. Otherwise idle
        // rows use 18 and active ones 15.
        const int colour = fixedColour ? 13 : idle ? 18 : 15;
        Add(std::string(T(5053)) + " " + T(idle ? 5055 : 5054), colour);
    }

    CUIPetKindWindow& w;
    bool zeros;
    const CItemScript* script;
    std::vector<PetAbilityRow> rows;
};

// ---------------------------------------------------------------- the shared steps

void CUIPetKindWindow::ReadLevelValues(const CItemScript& script) {
    const auto& table = LevelValues();
    const std::vector<int> kept = KeptOutsideLevels();
    // The loop stops at the shorter of the table and m_values, and slots past the table's end keep
    // what they held.
    for (size_t i = 0; i < table.size() && i < m_values.size(); ++i) {
        if (level < 1 || level > 3) {
            bool keep = false;
            // Outside levels 1 to 3 the table has no column to read. Slots named by
            // KeptOutsideLevels then keep their last value, and the rest become 0.
            for (int k : kept) keep = keep || size_t(k) == i;
            if (!keep) m_values[i] = 0;
            continue;
        }
        // Level 2 of {90, 91, 92} reads attribute 91. A table entry of 0 means there is no value
        // for that level, as in {91, 92, 0} at level 3, where no next level exists; the slot
        // becomes 0 without asking the script.
        const int attribute = table[i].attribute[level - 1];
        m_values[i] = attribute ? script.GetAttribute(attribute) : 0;
    }
}

std::vector<PetAbilityRow> CUIPetKindWindow::AbilityRows(bool zeros) {
    CPlayer* player = g_pPlayerEntity;
    const CItemScript* script = player ? GetItemPetItem(player) : nullptr;
    // Zeros also wipes the stored values, so slots kept outside the levels cannot bring back
    // numbers from an earlier reading. With neither zeros nor a script the stored values stay.
    if (zeros) m_values.fill(0);
    else if (script) ReadLevelValues(*script);
    PetRowWriter rows(*this, zeros, script);
    AddAbilityRows(rows);
    // The vector is a member of the local writer, so it would be copied without the explicit move.
    return std::move(rows.rows);
}

void CUIPetKindWindow::BuildAbilityList() {
    CPlayer* player = g_pPlayerEntity;
    CUIControlListBox* list = ListBox();
    // Without a player, a pet item or a list the present content is left alone, not emptied.
    if (!player || !GetItemPetItem(player) || !list) return;
    // The position is saved before the reset and restored after the refill, so a refresh does not
    // move the reader's view.
    const int scroll = list->GetScrollPos();
    list->ResetContent();
    for (const PetAbilityRow& row : AbilityRows(false)) list->AddString(row.text.c_str(), row.colour, false, 15, 0, 0, 2);
    list->SetScrollPos(scroll);
}

void CUIPetKindWindow::InitAbilityList() {
    CUIControlListBox* list = ListBox();
    if (!list) return;
    list->ResetContent();
    // Needs no pet: the rows come from the class's own layout with zeros for values. Unlike
    // BuildAbilityList this does not restore the scroll position.
    for (const PetAbilityRow& row : AbilityRows(true)) list->AddString(row.text.c_str(), row.colour, false, 15, 0, 0, 2);
    list->RebuildRows();
}

// ---------------------------------------------------------------- per class

namespace {
using LV = std::vector<CUIPetKindWindow::LevelValue>;
// Slots: 0 first-level value, 1 its next-level value, and so on in the order the rows read them.
#define PET_LV(name, ...) \
    const LV& name() {    \
        static const LV v = {__VA_ARGS__}; \
        return v;         \
    }
// Each group holds one slot's attributes for levels 1, 2 and 3. In this table and in DamageValues
// slots 0 and 1 are two values of the present level, 2 and 3 the same two for the next level, and
// 4 and 5 the rate pair. At level 2 the slots read 91, 94, 92, 95, 49 and 50. The tables after
// these two put each value directly beside its next-level one.
PET_LV(AttackValues, {90, 91, 92}, {93, 94, 95}, {91, 92, 0}, {94, 95, 0}, {48, 49, 50}, {49, 50, 0})
PET_LV(DamageValues, {90, 91, 92}, {110, 111, 112}, {91, 92, 0}, {111, 112, 0}, {48, 49, 50}, {49, 50, 0})
PET_LV(CarryValues, {37, 38, 39}, {38, 39, 0}, {48, 49, 50}, {49, 50, 0})
PET_LV(SkillValues, {37, 38, 39}, {38, 39, 0}, {90, 91, 92}, {91, 92, 0}, {48, 49, 50}, {49, 50, 0})
PET_LV(FoxValues, {37, 38, 39}, {38, 39, 0}, {90, 91, 92}, {91, 92, 0}, {93, 94, 95}, {94, 95, 0}, {48, 49, 50},
       {49, 50, 0})
PET_LV(HealingValues, {37, 38, 39}, {38, 39, 0}, {90, 91, 92}, {91, 92, 0}, {93, 94, 95}, {94, 95, 0}, {48, 49, 50},
       {49, 50, 0}, {110, 111, 112}, {111, 112, 0})
PET_LV(UnicornValues, {37, 38, 39}, {38, 39, 0}, {90, 91, 92}, {91, 92, 0}, {93, 94, 95}, {94, 95, 0},
       {113, 114, 115}, {114, 115, 0}, {48, 49, 50}, {49, 50, 0}, {110, 111, 112}, {111, 112, 0})
#undef PET_LV
const char* T(int n) { return PetRowWriter::T(n); }
}  // namespace

// Attack: A, A2, B, B2, R1, R2.
const LV& CUIPetAttack::LevelValues() const { return AttackValues(); }
// Slots 1 and 3 are the second value and its next-level partner, so that pair survives a level
// outside 1 to 3.
std::vector<int> CUIPetAttack::KeptOutsideLevels() const { return {1, 3}; }
void CUIPetAttack::AddAbilityRows(PetRowWriter& r) {
    // The pet kind decides how the second value is read: as a percentage for kKindAttackA,
    // otherwise in thousandths, so 1500 prints as 1.5.
    auto second = [&](int v) {
        if (r.KindIs(kKindAttackA)) r.F(13, "%s %d %% %s", T(5041), v, T(5074));
        else r.F(13, "        %s %.1f%s %s", T(5076), double(v) / 1000.0, T(8012), T(5075));
    };
    r.Level();
    r.Blank();
    r.F(13, "%s %s %d%% %s", T(5034), T(3026), r.V(0), T(5074));
    second(r.V(1));
    r.Rate(r.V(4), kIndent8);
    r.Blank();
    // The next-level block repeats the first with slots 2, 3 and 5.
    r.F(13, "%s %s %d%% %s", T(5037), T(3026), r.V(2), T(5074));
    second(r.V(3));
    r.Rate(r.V(5), kIndent8);
    r.Life();
    r.Rebirth();
    r.Status();
}

const LV& CUIPetCritical::LevelValues() const { return AttackValues(); }
std::vector<int> CUIPetCritical::KeptOutsideLevels() const { return {1, 3}; }
void CUIPetCritical::AddAbilityRows(PetRowWriter& r) {
    // The kind changes only the texts around the second value; the slots and the number of rows
    // stay the same.
    const bool second = r.KindIs(kKindCriticalA);
    // Flag 1 gives the long list, with the level on top and the next-level block below. With any
    // other flag only the present level's values are shown.
    if (r.ListFlag() == 1) {
        r.Level();
        r.Blank();
    }
    r.F(13, "%s %s %d%% %s", T(5034), T(5072), r.V(0), T(5074));
    if (second) r.F(13, "        %s %d%% %s", T(3026), r.V(1), T(5074));
    else r.F(13, "        %s %d%% %s", T(5073), r.V(1), T(5075));
    r.Rate(r.V(4), kIndent8);
    r.Blank();
    if (r.ListFlag() == 1) {
        r.Add(T(5037));
        r.F(13, "       %s %d%% %s", T(5072), r.V(2), T(5074));
        if (second) r.F(13, "        %s %d%% %s", T(3026), r.V(3), T(5074));
        else r.F(13, "       %s %d%% %s", T(5073), r.V(3), T(5075));
        r.Rate(r.V(5), std::string(7, ' '));
    }
    r.Life();
    r.Rebirth();
    r.Status();
}

const LV& CUIPetDamage::LevelValues() const { return DamageValues(); }
std::vector<int> CUIPetDamage::KeptOutsideLevels() const { return {1, 3}; }
void CUIPetDamage::AddAbilityRows(PetRowWriter& r) {
    // Slots 1 and 3 are read for every kind but get a row only for this one, so the list is
    // shorter for the others.
    const bool second = r.KindIs(kKindDamageA);
    if (r.ListFlag() == 1) {
        r.Level();
        r.Blank();
    }
    r.F(13, "%s %s %d%% %s", T(5034), T(5077), r.V(0), T(5078));
    if (second) r.Add(kIndent8 + T(3026) + PetRowWriter::Num(" %d %% ", r.V(1)) + T(5074));
    r.Rate(r.V(4), kIndent8);
    r.Blank();
    if (r.ListFlag() == 1) {
        r.Add(T(5037));
        r.F(13, "       %s %d%% %s", T(5077), r.V(2), T(5078));
        if (second) r.Add(kIndent8 + T(3026) + PetRowWriter::Num(" %d %% ", r.V(3)) + T(5074));
        r.Rate(r.V(5), std::string(7, ' '));
    }
    r.Life();
    r.Rebirth();
    r.Status();
}

// Dragon: C1, C2, S1, S2, R1, R2.
const LV& CUIPetDragon::LevelValues() const { return SkillValues(); }
// Nothing is kept here: outside levels 1 to 3 every slot of the table becomes 0.
std::vector<int> CUIPetDragon::KeptOutsideLevels() const { return {}; }
void CUIPetDragon::AddAbilityRows(PetRowWriter& r) {
    r.LevelAndStages([&](int s) {
        // The first stage's cool-down row keeps a blank at its end.
        if (s == 0) r.F(13, "1. %s %d %s ", T(5834), r.V(0), T(5036));
        else r.F(13, "1. %s %d %s", T(5834), r.V(1), T(5036));
        // With values and partners side by side, stage 0 shows slots 2 and 4 and stage 1 shows 3
        // and 5.
        r.F(13, "2. %s %d %% %s", T(5041), r.V(s + 2), T(5042));
        r.F(13, "3. %s %d %% %s", T(3020), r.V(s + 4), T(5042));
    });
    r.Add(std::string(T(5834)) + " " + r.Cooldown());
    r.Blank();
    r.Life();
    r.Rebirth();
    r.Status();
}

// Teleport: C1, C2, R1, R2.
const LV& CUIPetTeleport::LevelValues() const { return CarryValues(); }
std::vector<int> CUIPetTeleport::KeptOutsideLevels() const { return {}; }
// This table has a single value pair, so the rates sit in slots 2 and 3, not in 4 and 5 as in the
// three-pair tables.
void CUIPetTeleport::AddAbilityRows(PetRowWriter& r) {
    r.Level();
    r.Blank();
    r.Add(std::string(T(5034)) + " " + T(5035) + " " + PetRowWriter::Num(" %d ", r.V(0)) + " " + T(5036));
    r.Rate(r.V(2), kIndent8);
    r.Add(std::string(T(5037)) + " " + T(5035) + " " + PetRowWriter::Num(" %d ", r.V(1)) + " " + T(5036));
    r.Rate(r.V(3), kIndent21);
    r.Add(std::string(T(5035)) + " " + r.Cooldown());
    r.Blank();
    r.Life();
    r.Rebirth();
    r.Status();
}

// Fairy: C1, C2, S1, S2, R1, R2.
const LV& CUIPetFairy::LevelValues() const { return SkillValues(); }
std::vector<int> CUIPetFairy::KeptOutsideLevels() const { return {}; }
void CUIPetFairy::AddAbilityRows(PetRowWriter& r) {
    // The kind decides whether the second number is shown as a percentage or as a plain bonus with
    // a plus sign; the slot is the same.
    auto group = [&](int c, int s, int rate) {
        r.F(13, "1. %s %d %s", T(1400026), c, T(1100003));
        if (r.KindIs(kKindFairyA)) r.F(13, "2. %s %d %% %s", T(3026), s, T(5074));
        else r.F(13, "2. %s +%d %s", T(5091), s, T(5042));
        r.F(13, "3. %s %d %% %s", T(3020), rate, T(5042));
    };
    r.LevelAndStages([&](int s) { group(r.V(s), r.V(s + 2), r.V(s + 4)); });
    r.Life();
    r.Rebirth();
    r.Status(true);
}

// Fox and Lion: C1, C2, S1, S2, Q1, Q2, R1, R2.
const LV& CUIPetFox::LevelValues() const { return FoxValues(); }
void CUIPetFox::AddAbilityRows(PetRowWriter& r) {
    auto group = [&](int c, int s, int q, int rate) {
        r.F(13, "1. %s %d %% %s", T(5842), c, T(5843));
        r.F(13, "2. %s %d %% %s", T(3026), s, T(5074));
        r.F(13, "3. %s +%d %s", T(5091), q, T(5074));
        r.F(13, "4. %s %d %% %s", T(3020), rate, T(5042));
    };
    // Four pairs, so the second stage reads slots 1, 3, 5 and 7.
    r.LevelAndStages([&](int s) { group(r.V(s), r.V(s + 2), r.V(s + 4), r.V(s + 6)); });
    r.Life();
    // Asks for the timer condition, so this row can be missing although the script has a rebirth
    // maximum.
    r.Rebirth(true);
    r.Status();
}

const LV& CUIPetLion::LevelValues() const { return FoxValues(); }
void CUIPetLion::AddAbilityRows(PetRowWriter& r) {
    // The table is shared with the Fox, but the numbers get other texts here: slots 2 and 3 appear
    // with text 5073, 4 and 5 with text 3026. A change to FoxValues therefore alters both lists.
    auto group = [&](int c, int s, int q, int rate) {
        r.F(13, "1. %s %d %% %s", T(5043), c, T(5042));
        r.F(13, "2. %s %d %% %s", T(5073), s, T(5075));
        r.F(13, "3. %s %d %% %s", T(3026), q, T(5074));
        r.F(13, "4. %s %d %% %s", T(3020), rate, T(5042));
    };
    r.LevelAndStages([&](int s) { group(r.V(s), r.V(s + 2), r.V(s + 4), r.V(s + 6)); });
    r.Life();
    r.Rebirth();
    r.Status();
}

// Loot: C1, C2 (read, not shown), H1, H2, R1, R2.
const LV& CUIPetLoot::LevelValues() const { return SkillValues(); }
std::vector<int> CUIPetLoot::KeptOutsideLevels() const { return {}; }
void CUIPetLoot::AddAbilityRows(PetRowWriter& r) {
    const int h1 = r.V(2), h2 = r.V(3);
    // An HP row is left out when its value is 0, as the next-level one is at level 3, where its
    // table entry is 0. The zeros list keeps both rows, so it has the full shape.
    const bool first = h1 != 0 || r.zeros, next = h2 != 0 || r.zeros;
    r.Level();
    r.Blank();
    r.Add(std::string(T(5034)) + " " + T(1400026));
    if (first) r.Add(std::string(9, ' ') + PetRowWriter::Num("HP %d ", h1) + T(5042));
    r.Rate(r.V(4), std::string(9, ' '));
    r.Add(std::string(T(5037)) + " " + T(1400026));
    if (next) r.Add(std::string(22, ' ') + PetRowWriter::Num("HP %d ", h2) + T(5042));
    r.Rate(r.V(5), std::string(22, ' '));
    r.Blank();
    r.Life();
    r.Rebirth();
    r.Status();
    // The list keeps its length when an HP row is left out.
    if (!first) r.Add(" ");
    if (!next) r.Add(" ");
}

// Speed: C1, C2, R1, R2.
const LV& CUIPetSpeed::LevelValues() const { return CarryValues(); }
std::vector<int> CUIPetSpeed::KeptOutsideLevels() const { return {}; }
void CUIPetSpeed::AddAbilityRows(PetRowWriter& r) {
    r.Level();
    r.Blank();
    // The percent sign is part of the Num format, so a value of 20 gives " 20 % " with a further
    // space on each side.
    r.Add(std::string(T(5034)) + " " + T(5041) + " " + PetRowWriter::Num(" %d %% ", r.V(0)) + " " + T(5042));
    r.Rate(r.V(2), kIndent8);
    r.Add(std::string(T(5037)) + " " + T(5041) + " " + PetRowWriter::Num(" %d %% ", r.V(1)) + " " + T(5042));
    r.Rate(r.V(3), kIndent21);
    r.Life();
    r.Rebirth();
    r.Status();
}

// Stat: C1, C2, R1, R2.
const LV& CUIPetStat::LevelValues() const { return CarryValues(); }
void CUIPetStat::AddAbilityRows(PetRowWriter& r) {
    // Here flag 0 selects the full list, while the Critical and Damage lists take flag 1 for it.
    const bool full = r.ListFlag() == 0;
    if (full) {
        r.Level();
        r.Blank();
    }
    r.Add(std::string(T(5034)) + " " + T(5091) + " " + PetRowWriter::Num(" +%d ", r.V(0)) + " " + T(5042));
    r.Rate(r.V(2), kIndent8);
    if (full) {
        r.Add(std::string(T(5037)) + " " + T(5091) + " " + PetRowWriter::Num(" +%d ", r.V(1)) + " " + T(5042));
        r.Rate(r.V(3), kIndent21);
    }
    r.Life();
    r.Rebirth(true);
    r.Status();
}

// Strength: C1, C2, S1, S2, R1, R2.
const LV& CUIPetStrength::LevelValues() const { return SkillValues(); }
// In this table the second value and its partner lie in slots 2 and 3, so these are the ones to
// keep, not 1 and 3 as for Attack.
std::vector<int> CUIPetStrength::KeptOutsideLevels() const { return {2, 3}; }
void CUIPetStrength::AddAbilityRows(PetRowWriter& r) {
    const bool second = r.KindIs(kKindStrengthA);
    r.Level();
    r.Blank();
    // The heading goes before whichever row comes first. For kKindStrengthA that is the extra row,
    // and start then turns into an indent so that the heading is not printed twice.
    std::string start = std::string(T(5034)) + " ";
    if (second) {
        r.F(13, "%s %s %d %% %s", T(5034), T(5041), r.V(2), T(5074));
        start = kIndent8;
    }
    r.Add(start + T(5043) + " " + PetRowWriter::Num(" %d %% ", r.V(0)) + " " + T(5042));
    r.Rate(r.V(4), kIndent8);
    // Set anew for the next-level block, as the first block may have replaced the heading with an
    // indent.
    start = std::string(T(5037)) + " ";
    if (second) {
        r.F(13, "%s %s %d %% %s", T(5037), T(5041), r.V(3), T(5074));
        start = kIndent21;
    }
    r.Add(start + T(5043) + " " + PetRowWriter::Num(" %d %% ", r.V(1)) + " " + T(5042));
    r.Rate(r.V(5), kIndent21);
    r.Life();
    r.Rebirth();
    r.Status(true);
}

namespace {
std::string PetHpMpText(int h, int m) {
    char text[64];
    // Equal amounts share one number: 50 and 50 give "HP MP 50", while 50 and 30 give "HP 50, MP
    // 30," with the closing comma.
    if (h == m) std::snprintf(text, sizeof text, "HP MP %d", h);
    else std::snprintf(text, sizeof text, "HP %d, MP %d,", h, m);
    return text;
}
}  // namespace

// Healing: P1, P2, H1, H2, M1, M2, R1, R2 (and two values read, not shown).
const LV& CUIPetHealing::LevelValues() const { return HealingValues(); }
std::vector<int> CUIPetHealing::KeptOutsideLevels() const { return {}; }
void CUIPetHealing::AddAbilityRows(PetRowWriter& r) {
    r.Level();
    r.Blank();
    // The present level uses the even slots 0, 2, 4 and 6, the next level the odd ones 1, 3, 5 and
    // 7.
    r.Add(std::string(T(5034)) + " " + T(5092) + " " + PetRowWriter::Num(" %d %%,", r.V(0)) + " " +
          PetHpMpText(r.V(2), r.V(4)) + " " + T(5093));
    r.Rate(r.V(6), kIndent8);
    r.Add(T(5037));
    r.Add(std::string(T(5092)) + " " + PetRowWriter::Num(" %d %%,", r.V(1)) + " " + PetHpMpText(r.V(3), r.V(5)) + " " +
          T(5093));
    r.Rate(r.V(7), kIndent21);
    r.Add(std::string(T(5093)) + " " + T(8011) + " " + ": " + r.Cooldown());
    r.Life();
    r.Rebirth();
    r.Status();
}

// Unicorn: P1, P2, H1, H2, M1, M2, T1, T2, R1, R2 (and two values read, not shown).
const LV& CUIPetUnicorn::LevelValues() const { return UnicornValues(); }
std::vector<int> CUIPetUnicorn::KeptOutsideLevels() const { return {}; }
void CUIPetUnicorn::AddAbilityRows(PetRowWriter& r) {
    auto group = [&](int p, int h, int m, int t, int rate) {
        r.F(13, "1. %s %d %% %s", T(5092), p, T(5042));
        if (h == m) r.F(13, "2. HP MP %d %s", h, T(5093));
        else r.F(13, "2. HP %d, MP %d %s,", h, m, T(5093));
        // The value is in thousandths: 2500 prints as 2.5.
        r.F(13, "3. %s %0.1f %s %s", T(8003), double(float(t) / 1000.0f), T(8012), T(5075));
        r.F(13, "4. %s %d %% %s", T(3020), rate, T(5042));
    };
    // The second stage reads slots 1, 3, 5, 7 and 9; the order of the arguments must follow the
    // order of the pairs in UnicornValues.
    r.LevelAndStages([&](int s) { group(r.V(s), r.V(s + 2), r.V(s + 4), r.V(s + 6), r.V(s + 8)); });
    r.Add(std::string(T(5093)) + " " + T(8011) + " " + ": " + r.Cooldown());
    r.Life();
    r.Rebirth();
    r.Status();
}
