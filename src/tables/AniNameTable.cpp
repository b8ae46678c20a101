/*
 * Translates between animation ids and clip names, and files animation entries under an id and a
 * variant. The constructor of CAniNameTable copies the built-in list into m_names through Add;
 * GetName then goes from id to name by key, and FindId goes from name to id by a scan that ignores
 * ASCII case. One table can be made known to the rest of the program through SetAniNameTable, and
 * GetAniNameTable gives null until that has happened. CAniEntrySet is separate from the names: it
 * owns the entries given to it and hands out read-only lists of them.
 */
#include "tables/AniNameTable.h"

namespace {

// One row of the built-in list. The id must be written out in each row, because it cannot be
// worked out from the row's place or from the number in the name: 12 is followed by 38, and 13 is
// not used at all. Numbered runs also break off and go on elsewhere, as "ani_char_attackmode1" is
// 210 but "ani_char_attackmode2" is 698, and "ani_char_magiccasting7" is 409 but
// "ani_char_magiccasting8" is 451.
struct AniName {
    // The casting and firing clips of the "ani_skill" names share one run of ids in turn:
    // "ani_skillcasting1" is 38 and "ani_skillfire1" is 39, up to 56 and 57 for number 10. A new
    // row must not reuse an id, since Add would drop the later name.
    int32_t id;
    // Points to a string literal, which lasts for the whole run of the program, so the rows own
    // nothing and need no cleanup.
    const char* name;
};

// Entered in this order. The axe stance has one clip name only ("ani_char_axe_attackmode1", id 256);
// its further stances have no id, so looking them up yields 0.
constexpr AniName kAniNames[] = {
        {0, "ani_stand"}, {1, "ani_walk"}, {2, "ani_run"}, {3, "ani_idle1"}, {4, "ani_idle2"}, {5, "ani_sitdown"},
        {6, "ani_sit"}, {7, "ani_standup"}, {8, "ani_ready"}, {9, "ani_attackmode"}, {10, "ani_return"},
        {11, "ani_attack1"}, {12, "ani_attack2"}, {38, "ani_skillcasting1"}, {40, "ani_skillcasting2"},
        {42, "ani_skillcasting3"}, {44, "ani_skillcasting4"}, {46, "ani_skillcasting5"}, {48, "ani_skillcasting6"},
        {50, "ani_skillcasting7"}, {52, "ani_skillcasting8"}, {54, "ani_skillcasting9"}, {56, "ani_skillcasting10"},
        {39, "ani_skillfire1"}, {41, "ani_skillfire2"}, {43, "ani_skillfire3"}, {45, "ani_skillfire4"},
        {47, "ani_skillfire5"}, {49, "ani_skillfire6"}, {51, "ani_skillfire7"}, {53, "ani_skillfire8"},
        {55, "ani_skillfire9"}, {57, "ani_skillfire10"}, {14, "ani_struck1"}, {15, "ani_struck2"},
        {16, "ani_struck3"}, {17, "ani_cover"}, {18, "ani_avoid"}, {19, "ani_die1"}, {20, "ani_died1"},
        {21, "ani_win"}, {22, "ani_wrong"}, {23, "ani_chat"}, {24, "ani_attackbow1"}, {25, "ani_attackfist1"},
        {26, "ani_attackfist2"}, {27, "ani_attacksword1"}, {28, "ani_attacksword2"}, {29, "ani_attackmace1"},
        {30, "ani_attackmace2"}, {31, "ani_attackspear1"}, {32, "ani_attackspear2"}, {33, "ani_readytoattack"},
        {34, "ani_readytostop"}, {35, "ani_die2"}, {36, "ani_died2"}, {37, "ani_stunned"}, {131, "ani_char_stand"},
        {132, "ani_char_idle"}, {133, "ani_char_run"}, {694, "ani_char_idle2"}, {695, "ani_char_idle3"},
        {696, "ani_char_idle4"}, {697, "ani_char_idle5"}, {135, "ani_char_pickup"}, {136, "ani_char_sitdown"},
        {137, "ani_char_set"}, {138, "ani_char_standup"}, {139, "ani_char_die"}, {140, "ani_char_died"},
        {141, "ani_char_runningstop"}, {142, "ani_char_jump"}, {143, "ani_char_resurrection"},
        {200, "ani_char_struck1"}, {201, "ani_char_struck2"}, {202, "ani_char_struck3"},
        {210, "ani_char_attackmode1"}, {698, "ani_char_attackmode2"}, {699, "ani_char_attackmode3"},
        {700, "ani_char_attackmode4"}, {701, "ani_char_attackmode5"}, {211, "ani_char_wand_nearattackmode1"},
        {212, "ani_char_wand_nearattackmode2"}, {213, "ani_char_wand_nearattackmode3"},
        {214, "ani_char_wand_nearattackmode4"}, {215, "ani_char_wand_nearattackmode5"},
        {216, "ani_char_bothhandblade_attackmode1"}, {217, "ani_char_bothhandblade_attackmode2"},
        {218, "ani_char_bothhandblade_attackmode3"}, {219, "ani_char_bothhandblade_attackmode4"},
        {220, "ani_char_bothhandblade_attackmode5"}, {221, "ani_char_bothhandblunt_attackmode1"},
        {222, "ani_char_bothhandblunt_attackmode2"}, {223, "ani_char_bothhandblunt_attackmode3"},
        {224, "ani_char_bothhandblunt_attackmode4"}, {225, "ani_char_bothhandblunt_attackmode5"},
        {226, "ani_char_bow_attackmode1"}, {227, "ani_char_bow_attackmode2"},
        {228, "ani_char_crossbow_attackmode1"}, {229, "ani_char_crossbow_attackmode2"},
        {230, "ani_char_dagger_attackmode1"}, {231, "ani_char_dagger_attackmode2"},
        {232, "ani_char_dagger_attackmode3"}, {233, "ani_char_dagger_attackmode4"},
        {234, "ani_char_dagger_attackmode5"}, {235, "ani_char_katar_attackmode1"},
        {236, "ani_char_katar_attackmode2"}, {237, "ani_char_katar_attackmode3"},
        {238, "ani_char_katar_attackmode4"}, {239, "ani_char_katar_attackmode5"},
        {240, "ani_char_onehandblade_attackmode1"}, {241, "ani_char_onehandblade_attackmode2"},
        {242, "ani_char_onehandblade_attackmode3"}, {243, "ani_char_onehandblade_attackmode4"},
        {244, "ani_char_onehandblade_attackmode5"}, {245, "ani_char_onehandblunt_attackmode1"},
        {246, "ani_char_onehandblunt_attackmode2"}, {247, "ani_char_onehandblunt_attackmode3"},
        {248, "ani_char_onehandblunt_attackmode4"}, {249, "ani_char_onehandblunt_attackmode5"},
        {250, "ani_char_polearm_attackmode1"}, {251, "ani_char_polearm_attackmode2"},
        {252, "ani_char_polearm_attackmode3"}, {253, "ani_char_polearm_attackmode4"},
        {254, "ani_char_polearm_attackmode5"}, {256, "ani_char_axe_attackmode1"},
        {260, "ani_char_fist_attackmode1"}, {261, "ani_char_fist_attackmode2"},
        {262, "ani_char_wand_farattackmode1"}, {263, "ani_char_stunned"}, {311, "ani_char_wand_nearattack1"},
        {312, "ani_char_wand_nearattack2"}, {313, "ani_char_wand_nearattack3"}, {314, "ani_char_wand_nearattack4"},
        {315, "ani_char_wand_nearattack5"}, {316, "ani_char_bothhandblade_attack1"},
        {317, "ani_char_bothhandblade_attack2"}, {318, "ani_char_bothhandblade_attack3"},
        {319, "ani_char_bothhandblade_attack4"}, {320, "ani_char_bothhandblade_attack5"},
        {321, "ani_char_bothhandblunt_attack1"}, {322, "ani_char_bothhandblunt_attack2"},
        {323, "ani_char_bothhandblunt_attack3"}, {324, "ani_char_bothhandblunt_attack4"},
        {325, "ani_char_bothhandblunt_attack5"}, {330, "ani_char_dagger_attack1"}, {331, "ani_char_dagger_attack2"},
        {332, "ani_char_dagger_attack3"}, {333, "ani_char_dagger_attack4"}, {334, "ani_char_dagger_attack5"},
        {335, "ani_char_katar_attack1"}, {336, "ani_char_katar_attack2"}, {337, "ani_char_katar_attack3"},
        {338, "ani_char_katar_attack4"}, {339, "ani_char_katar_attack5"}, {340, "ani_char_onehandblade_attack1"},
        {341, "ani_char_onehandblade_attack2"}, {342, "ani_char_onehandblade_attack3"},
        {343, "ani_char_onehandblade_attack4"}, {344, "ani_char_onehandblade_attack5"},
        {345, "ani_char_onehandblunt_attack1"}, {346, "ani_char_onehandblunt_attack2"},
        {347, "ani_char_onehandblunt_attack3"}, {348, "ani_char_onehandblunt_attack4"},
        {349, "ani_char_onehandblunt_attack5"}, {350, "ani_char_polearm_attack1"},
        {351, "ani_char_polearm_attack2"}, {352, "ani_char_polearm_attack3"}, {353, "ani_char_polearm_attack4"},
        {354, "ani_char_polearm_attack5"}, {355, "ani_char_axe_attack1"}, {356, "ani_char_axe_attack2"},
        {357, "ani_char_axe_attack3"}, {358, "ani_char_axe_attack4"}, {359, "ani_char_axe_attack5"},
        {360, "ani_char_fist_attack1"}, {361, "ani_char_fist_attack2"}, {362, "ani_char_wand_farattack1"},
        {370, "ani_char_bow_attack1"}, {371, "ani_char_bow_attack2"}, {372, "ani_char_bow_attack3"},
        {373, "ani_char_bow_attack4"}, {374, "ani_char_bow_attack5"}, {380, "ani_char_crossbow_attack1"},
        {381, "ani_char_crossbow_attack2"}, {382, "ani_char_crossbow_attack3"}, {383, "ani_char_crossbow_attack4"},
        {384, "ani_char_crossbow_attack5"}, {390, "ani_char_zhen_attack1"}, {391, "ani_char_zhen_attack2"},
        {392, "ani_char_zhen_attack3"}, {393, "ani_char_zhen_attack4"}, {394, "ani_char_zhen_attack5"},
        {395, "ani_char_doublezhen_attack1"}, {396, "ani_char_doublezhen_attack2"},
        {397, "ani_char_doublezhen_attack3"}, {398, "ani_char_doublezhen_attack4"},
        {399, "ani_char_doublezhen_attack5"}, {402, "ani_char_weaponcasting"}, {403, "ani_char_magiccasting"},
        {404, "ani_char_magiccasting2"}, {405, "ani_char_magiccasting3"}, {406, "ani_char_magiccasting4"},
        {407, "ani_char_magiccasting5"}, {408, "ani_char_magiccasting6"}, {409, "ani_char_magiccasting7"},
        {451, "ani_char_magiccasting8"}, {452, "ani_char_magiccasting9"}, {453, "ani_char_magiccasting10"},
        {475, "ani_char_magiccasting11"}, {476, "ani_char_magiccasting12"}, {477, "ani_char_magiccasting13"},
        {478, "ani_char_magiccasting14"}, {479, "ani_char_magiccasting15"}, {410, "ani_char_weaponattackskill1"},
        {411, "ani_char_weaponattackskill2"}, {412, "ani_char_weaponattackskill3"},
        {413, "ani_char_weaponattackskill4"}, {414, "ani_char_weaponattackskill5"},
        {415, "ani_char_weaponattackskill6"}, {416, "ani_char_weaponattackskill7"},
        {417, "ani_char_weaponattackskill8"}, {418, "ani_char_weaponattackskill9"},
        {419, "ani_char_weaponattackskill10"}, {480, "ani_char_weaponattackskill11"},
        {481, "ani_char_weaponattackskill12"}, {482, "ani_char_weaponattackskill13"},
        {483, "ani_char_weaponattackskill14"}, {484, "ani_char_weaponattackskill15"},
        {485, "ani_char_weaponattackskill16"}, {486, "ani_char_weaponattackskill17"},
        {487, "ani_char_weaponattackskill18"}, {488, "ani_char_weaponattackskill19"},
        {489, "ani_char_weaponattackskill20"}, {420, "ani_char_magicattackskill1"},
        {421, "ani_char_magicattackskill2"}, {422, "ani_char_magicattackskill3"},
        {423, "ani_char_magicattackskill4"}, {424, "ani_char_magicattackskill5"},
        {425, "ani_char_magicattackskill6"}, {426, "ani_char_magicattackskill7"},
        {427, "ani_char_magicattackskill8"}, {428, "ani_char_magicattackskill9"},
        {429, "ani_char_magicattackskill10"}, {490, "ani_char_magicattackskill11"},
        {491, "ani_char_magicattackskill12"}, {492, "ani_char_magicattackskill13"},
        {493, "ani_char_magicattackskill14"}, {494, "ani_char_magicattackskill15"},
        {495, "ani_char_magicattackskill16"}, {496, "ani_char_magicattackskill17"},
        {497, "ani_char_magicattackskill18"}, {498, "ani_char_magicattackskill19"},
        {499, "ani_char_magicattackskill20"}, {430, "ani_char_terrainattackskill"},
        {431, "ani_char_shieldttackskill"}, {432, "ani_char_curseskill"}, {433, "ani_char_recallskill"},
        {434, "ani_char_reviveskill"}, {435, "ani_char_shoutskill"}, {446, "ani_char_summonskill"},
        {447, "ani_char_sprint"}, {448, "ani_char_teleport"}, {449, "ani_char_infiltrationwalking"},
        {450, "ani_char_use"}, {460, "ani_char_fillupskill"}, {461, "ani_char_fillupskill2"},
        {462, "ani_char_fillupskill3"}, {463, "ani_char_fillupskill4"}, {464, "ani_char_fillupskill5"},
        {465, "ani_char_fillupskill6"}, {466, "ani_char_fillupskill7"}, {467, "ani_char_fillupskill8"},
        {468, "ani_char_fillupskill9"}, {469, "ani_char_fillupskill10"}, {532, "ani_char_fillupskill11"},
        {533, "ani_char_fillupskill12"}, {534, "ani_char_fillupskill13"}, {535, "ani_char_fillupskill14"},
        {536, "ani_char_fillupskill15"}, {470, "ani_char_abilityupskill1"}, {471, "ani_char_abilityupskill2"},
        {472, "ani_char_abilityupskill3"}, {473, "ani_char_abilityupskill4"}, {474, "ani_char_abilityupskill5"},
        {500, "ani_char_bow"}, {501, "ani_char_agree"}, {502, "ani_char_disagree"}, {503, "ani_char_please"},
        {504, "ani_char_taunt"}, {505, "ani_char_wave"}, {506, "ani_char_shoutrush"}, {510, "ani_char_ridestand"},
        {511, "ani_char_rideidle"}, {512, "ani_char_riderun"}, {513, "ani_char_all_ridestand01"},
        {514, "ani_char_all_rideidle01"}, {515, "ani_char_all_riderun01"}, {516, "ani_char_all_ridestand02"},
        {517, "ani_char_all_rideidle02"}, {518, "ani_char_all_riderun02"}, {670, "ani_char_all_ridestand03"},
        {671, "ani_char_all_rideidle03"}, {672, "ani_char_all_riderun03"}, {673, "ani_char_all_ridestand04"},
        {674, "ani_char_all_rideidle04"}, {675, "ani_char_all_riderun04"}, {676, "ani_char_all_ridestand05"},
        {677, "ani_char_all_rideidle05"}, {678, "ani_char_all_riderun05"}, {679, "ani_char_all_ridestand06"},
        {680, "ani_char_all_rideidle06"}, {681, "ani_char_all_riderun06"}, {682, "ani_char_all_ridestand07"},
        {683, "ani_char_all_rideidle07"}, {684, "ani_char_all_riderun07"}, {685, "ani_char_all_ridestand08"},
        {686, "ani_char_all_rideidle08"}, {687, "ani_char_all_riderun08"}, {688, "ani_char_all_ridestand09"},
        {689, "ani_char_all_rideidle09"}, {690, "ani_char_all_riderun09"}, {691, "ani_char_all_ridestand10"},
        {692, "ani_char_all_rideidle10"}, {693, "ani_char_all_riderun10"}, {702, "ani_char_all_ridestand11"},
        {703, "ani_char_all_rideidle11"}, {704, "ani_char_all_riderun11"}, {520, "ani_char_hungry"},
        {521, "ani_char_cheer"}, {522, "ani_char_handclap"}, {523, "ani_char_why"}, {524, "ani_char_laugh"},
        {525, "ani_char_love"}, {526, "ani_char_salute"}, {527, "ani_char_angry"}, {528, "ani_char_dance"},
        {530, "ani_char_worldcupevent1"}, {531, "ani_char_worldcupevent2"}, {550, "ani_char_fishingdrop"},
        {551, "ani_char_fishingrolling"}, {552, "ani_char_fishingstand"}, {553, "ani_char_fishingstrike"},
        {600, "ani_char_walk"}, {601, "ani_char_dance2"}, {602, "ani_char_dance3"}, {603, "ani_char_dance4"},
        {604, "ani_char_dance5"}, {610, "ani_char_fart"}, {611, "ani_char_smoking"}, {612, "ani_char_drinking"},
        {613, "ani_char_drunkenness"}, {629, "ani_char_twohandsword_attack1"},
        {630, "ani_char_twohandsword_attack2"}, {631, "ani_char_twohandsword_attack3"},
        {632, "ani_char_twohandsword_attack4"}, {633, "ani_char_twohandsword_attack5"},
        {634, "ani_char_twohandstaff_attack1"}, {635, "ani_char_twohandstaff_attack2"},
        {636, "ani_char_twohandstaff_attack3"}, {637, "ani_char_twohandstaff_attack4"},
        {638, "ani_char_twohandstaff_attack5"}, {639, "ani_char_doubleblade_attack1"},
        {640, "ani_char_doubleblade_attack2"}, {641, "ani_char_doubleblade_attack3"},
        {642, "ani_char_doubleblade_attack4"}, {643, "ani_char_doubleblade_attack5"}, {644, "ani_char_orb_attack1"},
        {645, "ani_char_orb_attack2"}, {646, "ani_char_orb_attack3"}, {647, "ani_char_orb_attack4"},
        {648, "ani_char_orb_attack5"}, {649, "ani_char_glove_attack1"}, {650, "ani_char_glove_attack2"},
        {651, "ani_char_glove_attack3"}, {652, "ani_char_glove_attack4"}, {653, "ani_char_glove_attack5"},
};

// Shared by the whole program and null at the start. It does not own the table: whoever creates
// one keeps it alive while it is set here and deletes it afterwards. There is no lock around it,
// so setting it while another thread reads it needs care from the callers.
CAniNameTable* g_pAniNameTable = nullptr;

// Changes the 26 capital letters and nothing else: 'W' lies 22 after 'A', and 22 after 'a' is 'w'.
// Digits, underscores and bytes beyond ASCII come back as they are. Unlike the library's tolower
// it does not depend on the locale and takes a negative char without trouble.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Compares whole names, not beginnings: "ANI_Walk" equals "ani_walk", but "ani_char_bow" (500)
// does not equal "ani_char_bow_attackmode1" (226). Two empty texts are equal.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Must stay ahead of the loop, which counts by the length of a and reads b at the same index;
    // with a shorter b it would read past its end.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

// A new table is complete at once and needs no separate load step. Names added later join the
// built-in ones but cannot replace them, because these ids are already taken.
CAniNameTable::CAniNameTable() {
    for (const AniName& entry : kAniNames) Add(entry.id, entry.name);
}

// Does not touch g_pAniNameTable. A table that was set there must be taken out with
// SetAniNameTable(nullptr), or replaced by another, before it is destroyed; otherwise
// GetAniNameTable would go on giving out its old address.
CAniNameTable::~CAniNameTable() = default;

// Returns a copy of the name, so the caller may keep it after the table has changed or gone. An id
// that is not filed gives an empty text rather than an error: GetName(1) is "ani_walk",
// GetName(13) on a table with only the built-in names is empty.
std::string CAniNameTable::GetName(int32_t id) const {
    auto it = m_names.find(id);
    return it == m_names.end() ? std::string() : it->second;
}

// The result 0 has two meanings: it is the id of "ani_stand" and also the answer for a name that
// is not filed. A caller that must tell them apart can compare the name it asked for with
// GetName(0). For example "ANI_RUN" gives 2, while both "ani_stand" and "ani_char_axe_attackmode2"
// give 0 on the built-in list.
int32_t CAniNameTable::FindId(std::string_view name) const {
    // The map is keyed by id, so a name can only be found by going through the entries until one
    // matches. The cost grows with the table, which makes it better to look a name up once and
    // keep the id than to ask again each frame. If a name is filed under two ids, the one met
    // first in the map's order is returned.
    for (const auto& [id, text] : m_names)
        if (EqualsIgnoringAsciiCase(text, name)) return id;
    return 0;
}

// emplace does not overwrite, so the first name given to an id stays: Add(1, "other") on a fresh
// table changes nothing, and GetName(1) is still "ani_walk". The text is copied, so the view's
// characters need not outlive the call.
void CAniNameTable::Add(int32_t id, std::string_view name) { m_names.emplace(id, std::string(name)); }

// Callers must be ready for null, which is what they get before a table has been set and after it
// has been taken out.
CAniNameTable* GetAniNameTable() { return g_pAniNameTable; }
// Only stores the pointer; an earlier table is neither deleted nor told, so its owner must still
// see to it.
void SetAniNameTable(CAniNameTable* table) { g_pAniNameTable = table; }

// Takes ownership of the entry and puts it at the end of the list for its id and variant, so
// entries filed under the same pair keep the order in which they were added. Adding the same pair
// again extends the list and replaces nothing.
void CAniEntrySet::Add(int32_t animationId, int32_t variant, std::unique_ptr<CAniEntry> entry) {
    // Must come before the indexing below, which creates the list as a side effect. A null entry
    // thus leaves no empty list behind, and the lists made here hold at least one entry, none of
    // them null.
    if (!entry) return;
    // Both index steps create what is missing, so the first entry of an animation needs no
    // preparation. After Add(11, 0, a) and Add(11, 0, b) the list for 11 and 0 holds a, then b.
    m_events[animationId][variant].push_back(std::move(entry));
}

// Looks up both levels with find, because indexing would create missing entries and is not
// possible in a const method. Null means that nothing is filed under exactly this pair; no other
// variant is tried in its place.
const CAniEntrySet::EntryList* CAniEntrySet::Find(int32_t animationId, int32_t variant) const {
    auto outer = m_events.find(animationId);
    // Without this test the next step would read through the end iterator.
    if (outer == m_events.end()) return nullptr;
    auto inner = outer->second.find(variant);
    // The list still belongs to this set, so the pointer must not be used after the set is gone.
    // It is the live list, not a copy: a later Add for the same pair changes it, so a walk through
    // it should be finished first. With entries only under 11 and 0, asking for 11 and 1 gets null
    // here.
    return inner == outer->second.end() ? nullptr : &inner->second;
}
