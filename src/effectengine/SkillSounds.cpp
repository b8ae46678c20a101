/*
 * Chooses and plays the sounds of weapon hits, critical hits and skill phases. The play functions
 * work out a file name from a weapon kind or from a skill and its phase, with the entity's type
 * word deciding sex and race, and pass it to PlaySkillSoundAt, which plays it at an entity's
 * position. Skill voices have two sources, switched by a content flag: the tables built in here,
 * or SkillSound.bin, loaded into one shared table on first use. A name lookup that finds nothing
 * returns an empty string, which PlaySkillSoundAt turns into -1.
 */
#include "effectengine/SkillSounds.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/NetCommand.h"
#include "app/state/ContentsManager.h"
#include "effectengine/SoundEntities.h"
#include "platform/Random.h"
#include "tables/EffectTableSchemas.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// With this content on, WeaponHitVariant draws from the longer file lists of some weapon kinds
// instead of from two files.
constexpr int kMoreVariantsContent = 67;
// With this content on, PlaySkillPhaseVoice takes its names from SkillSound.bin and no longer
// looks at the built-in voice tables.
constexpr int kSkillSoundFileContent = 85;
// Compared with the attacker's whole type word, not with single bits. A match adds a second sound
// to each weapon hit and critical hit.
constexpr uint32_t kSpiritAttackerType = 0x34035;

// Without a contents manager every content counts as off, so callers fall back to two hit variants
// and the built-in voice tables.
bool SkillSoundContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

gfx::Vector3 SoundPointOf(const EntityObjectClass& entity, float raise) {
    return gfx::Vector3(entity.position.x, entity.position.y + raise, entity.position.z);
}

// Bit 0x80 alone decides: 0x30180 has it and gets the man's files, 0x30100 lacks it and gets the
// woman's.
bool IsMaleSoundType(uint32_t typeWord) { return (typeWord & 0x80u) != 0; }

// Kind 8 ("decan") files follow the two-sword affects of a player attacker.
const char* DecanFamily(const EntityObjectClass* attacker) {
    // A null attacker also ends here, because dynamic_cast of a null pointer gives null. The
    // nullptr result makes both weapon name functions return an empty name.
    const auto* player = dynamic_cast<const NetEntityClass2*>(attacker);
    if (!player || attacker->key.Kind() != 3) return nullptr;
    // The cast removes const only to reach the slot manager; the affects are just queried. Either
    // of the two affects is enough for the two-sword files.
    CSkillSlotManager& skills = const_cast<NetEntityClass2*>(player)->GetSkillSlots();
    return skills.HasAffect(0x4004) || skills.HasAffect(0x4056) ? "decan_twosword" : "decan_zenattack";
}

// Pads the number to two digits: "dagger" and 3 give dagger_03. Folder and extension are left to
// the caller. The buffer holds 63 characters, and a longer result would be cut off by snprintf.
std::string NumberedSoundName(const char* stem, int n) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s_%02d", stem, n);
    return text;
}

// A row holds the skill id, a shared stem, the man's file and the woman's file. With a stem,
// SkillVoiceTable::Find adds folder and sex suffix, so the two file names stay empty: skill 129
// gives spell\1104_k_protection_c_mv.wav for a man. Rows are searched from the top, so they need
// no sorting, but a second row with the same id in one block would never be reached.
const SkillVoiceRow kCast100[] = {
    {129, "1104_k_protection_c", "", ""},
    {131, "1116_k_blessshield_c", "", ""},
    {132, "1102_k_invoke_c", "", ""},
    {136, "1106_k_sharpenblade_c", "", ""},
    {156, "1105_k_risingmight_c", "", ""},
    {162, "1111_k_crashabove_c", "", ""},
    {164, "1201_k_bluntmastery_c", "", ""},
    {166, "1203_k_shieldmastery_c", "", ""},
    {168, "1205_k_ethernalstamina_c", "", ""},
    {181, "1301_k_swordmastery_c", "", ""},
    {182, "1302_k_aimblow_c", "", ""},
    {183, "1303_k_physicalblow_c", "", ""},
    {185, "1307_k_crazystrengrh_c", "", ""},
};
// Row 515 has no stem and an empty man's name: a male type finds the row but stays silent, while a
// female type gets the file named here.
const SkillVoiceRow kCast400[] = {
    {513, "2103_a_longshot_c", "", ""},
    {515, nullptr, "", "spell\\2106_a_fatal_c_wv.wav"},
    {517, "2108_a_evade_c", "", ""},
    {540, "2109_a_faintingpierce_c", "", ""},
    {545, "2118_a_agility_c", "", ""},
    {546, "2101_a_endlessarrow_c", "", ""},
    {547, "2201_A_BowMastery_C", "", ""},
    {549, "2203_A_UncheckAggro_C", "", ""},
    {550, "2205_A_ChangeMeele_C", "", ""},
    {551, "2310_A_alacrityblow", "", ""},
    {570, "2310_A_alacrityblow", "", ""},
    {553, "2209_A_KaelsArrow_C", "", ""},
    {562, "2301_A_CrossbowMastery_C", "", ""},
    {564, "2303_A_trick", "", ""},
    {569, "2309_A_KaelsBolt_C", "", ""},
};
// The rows at the end have a null stem because their two file names differ in more than the _mv
// and _wv endings that Find can add. They are full paths, with the spell folder included.
const SkillVoiceRow kCast200[] = {
    {298, "3203_wm_intelligenceblow_c", "", ""},
    {299, "3201_wm_mentalblow_c", "", ""},
    {303, "3207_wm_bluntmastery_c", "", ""},
    {306, "3210_wm_mareashammer_c", "", ""},
    {308, "3213_wm_whitecurse_c", "", ""},
    {309, "3214_wm_finalattempt_c", "", ""},
    {310, "3215_wm_mareasanger_c", "", ""},
    {311, "3216_wm_destruction_c", "", ""},
    {312, "3301_wm_bluefountain_c", "", ""},
    {314, "3303_wm_allmighty_c", "", ""},
    {339, "3303_wm_allmighty_c", "", ""},
    {315, "3304_wm_dispel_c", "", ""},
    {316, "3305_wm_groupmentalblow_c", "", ""},
    {318, "3307_wm_staffmastery_C", "", ""},
    {319, "3308_wm_mareasmind_c", "", ""},
    {323, "3313_wm_nemesis_c", "", ""},
    {324, "3314_wm_perfecthealing_c", "", ""},
    {325, "3317_wm_obligation_c", "", ""},
    {257, nullptr, "spell\\3101_wm_heal_c_wm.wav", "spell\\301_WM_Heal_ElfWV.wav"},
    {258, nullptr, "spell\\3107_wm_holylight_c_wm.wav", "spell\\302_WM_HolyLight_ElfWV.wav"},
    {259, nullptr, "spell\\3103_wm_mindblast_c_wm.wav", "spell\\303_WM_Mindblast_ElfWV.wav"},
    {260, nullptr, "spell\\3102_wm_mentalbarrier_c_wm.wav", "spell\\304_WM_MentalBarrier_ElfWV.wav"},
    {262, nullptr, "spell\\3104_wm_recovery_c_wm.wav", "spell\\305_WM_Recovery_ElfWV.wav"},
    {263, nullptr, "spell\\3105_wm_groupheal_c_wm.wav", "spell\\3105_wm_groupheal_c_wv.wav"},
    {264, nullptr, "spell\\3114_wm_revive_c_wm.wav", "spell\\307_WM_Revive_ElfWV.wav"},
    {297, nullptr, "spell\\3113_wm_intekkigenceblow_c_wm.wav", "spell\\3113_wm_intekkigenceblow_c_wv.wav"},
};
// Stems are used exactly as written, so 1065 gives spell\4125_mv.wav or spell\4125_wv.wav.
const SkillVoiceRow kCast800[] = {
    {1027, "4109_n_deadlyblow_c", "", ""},
    {1030, "4108_n_mirrorshild_c", "", ""},
    {1037, "4107_n_parry_c", "", ""},
    {1039, "4124_n_boost_c", "", ""},
    {1040, "4118_n_quickness_c", "", ""},
    {1058, "4119_n_avoid_c", "", ""},
    {1059, "4113_n_phantomcrow_c", "", ""},
    {1063, "4115_n_deathblow_c", "", ""},
    {1064, "1110_k_potionvalue_c", "", ""},
    {1065, "4125", "", ""},
    {1068, "4203_n_katarmastery_c", "", ""},
    {1085, "4203_n_katarmastery_c", "", ""},
    {1069, "4204_n_rowelspur_c", "", ""},
    {1077, "4217_n_suicide_c", "", ""},
    {1086, "4304_n_hidesprit_c", "", ""},
    {1097, "4317_n_experiencemambo_c", "", ""},
    {1098, "4315_n_premiumslash_t", "", ""},
    {1099, "4316_n_royalmask_c", "", ""},
    {1102, "4319_n_blackmanfle_c", "", ""},
};
// Row 130 spells out both files because the woman's one ends in _wm.wav, which a stem could not
// produce.
const SkillVoiceRow kFire100[] = {
    {133, "1112_k_charge_f", "", ""},
    {134, "1103_k_bleeding", "", ""},
    {135, "1114_k_assaultcrash", "", ""},
    {138, "1317_k_stoneskin_f", "", ""},
    {215, "1317_k_stoneskin_f", "", ""},
    {139, "1113_k_taunt_f", "", ""},
    {147, "1305_k_finalcrash_f", "", ""},
    {151, "1306_k_warcry_f", "", ""},
    {163, "4120_n_changemind_f", "", ""},
    {165, "1202_k_bluesuction_f", "", ""},
    {167, "1204_k_tauntroar_f", "", ""},
    {184, "1204_k_tauntroar_f", "", ""},
    {169, "1206_k_shout_f", "", ""},
    {171, "1208_k_shieldburden_f", "", ""},
    {174, "1211_k_rush_f", "", ""},
    {192, "1211_k_rush_f", "", ""},
    {175, "1212_k_defendernature_f", "", ""},
    {177, "1214_k_extinction_f", "", ""},
    {178, "1215_k_rohasshelter_f", "", ""},
    {180, "1217_k_whirlwind_f", "", ""},
    {186, "1308_k_orderswing_c", "", ""},
    {187, "1309_k_crazystanding_f", "", ""},
    {188, "1310_k_bluedrain_f", "", ""},
    {189, "1311_k_straightrepulse_f", "", ""},
    {190, "1312_k_heavyweapon_f", "", ""},
    {193, "1315_k_rohasbless_c", "", ""},
    {194, "1316_k_knightsymbol_f", "", ""},
    {130, nullptr, "spell\\1101_k_psychicrash_mv.wav", "spell\\1101_k_psychicrash_wm.wav"},
};
const SkillVoiceRow kFire400[] = {
    {520, "2308_A_SpeedWind_F", "", ""},
    {526, "2204_A_Detect_F", "", ""},
    {527, "2315_A_MagicGuard_F", "", ""},
    {548, "2202_A_CanMove_F", "", ""},
    {556, "2212_A_ghost", "", ""},
    {563, "2302_A_OpenEyes_F", "", ""},
    {565, "2304_A_detect", "", ""},
    {566, "2305_A_disappear", "", ""},
    {567, "2306_A_SiegeShot_F", "", ""},
    {544, nullptr, "", "spell\\2116_a_brandishkick_f_wv.wav"},
};
// A row carries a single skill id, so skills that share files, such as 285 and 338, each need a
// row of their own.
const SkillVoiceRow kFire200[] = {
    {275, "3316_wm_mindair_f", "", ""},
    {277, "3206_wm_erase_f", "", ""},
    {292, "3315_wm_soulmeditation_f", "", ""},
    {293, "3217_wm_castover_f", "", ""},
    {301, "3204_wm_greymask_f", "", ""},
    {302, "3205_wm_euphoria_f", "", ""},
    {304, "3208_wm_groupeuphoria_f", "", ""},
    {305, "3209_wm_skillreflection_f", "", ""},
    {307, "3212_wm_vanishment_f", "", ""},
    {317, "3306_wm_erase_f", "", ""},
    {320, "3309_wm_mareasbattle_f", "", ""},
    {321, "3310_wm_vacuum_f", "", ""},
    {261, nullptr, "spell\\3106_wm_divineaura_f_wm.wav", "spell\\3106_wm_divineaura_f_wv.wav"},
    {267, nullptr, "spell\\3112_wm_saintstrike_f_wm.wav", "spell\\3112_wm_saintstrike_f_wv.wav"},
    {269, nullptr, "spell\\3108_wm_detect_c_wm.wav", "spell\\3108_wm_detect_f_wv.wav"},
    {270, nullptr, "spell\\3111_wm_magicbarrier_f_wm.wav", "spell\\3111_wm_magicbarrier_f_wv.wav"},
    {279, nullptr, "spell\\3110_wm_teleport_f_wm.wav", "spell\\3110_wm_teleport_f_wv.wav"},
    {285, nullptr, "spell\\3117_wm_curelnterrupt_t_wm.wav", "spell\\3117_wm_curelnterrupt_t_wv.wav"},
    {338, nullptr, "spell\\3117_wm_curelnterrupt_t_wm.wav", "spell\\3117_wm_curelnterrupt_t_wv.wav"},
    {286, nullptr, "spell\\3119_wm_cureconfusion_c_wm.wav", "spell\\3119_wm_cureconfusion_t_wv.wav"},
    {289, nullptr, "spell\\3116_wm_divinebeam_f_wm.wav", "spell\\3116_wm_divinebeam_f_wv.wav"},
    {294, nullptr, "spell\\3122_wm_killtime_f_wm.wav", "spell\\3122_wm_killtime_f_wv.wav"},
};
// In row 1090 only the woman's name has the extra _f, so one stem cannot serve both.
const SkillVoiceRow kFire800[] = {
    {1026, "4104_n_psychicphantom", "", ""},
    {1029, "4103_n_throwningweapon_f", "", ""},
    {1034, "4105_n_suddenattack", "", ""},
    {1056, "4122_n_conpunsionpouch", "", ""},
    {1066, "4201_n_freeup_f", "", ""},
    {1067, "4202_n_blindattack_f", "", ""},
    {1070, "4206_n_sealingsquare_f", "", ""},
    {1089, "4206_n_sealingsquare_f", "", ""},
    {1071, "4211_n_secrethide_f", "", ""},
    {1092, "4211_n_secrethide_f", "", ""},
    {1072, "4212_n_deathcall_f", "", ""},
    {1073, "4213_n_pollutingblood_f", "", ""},
    {1074, "4214_n_doublecritical_f", "", ""},
    {1075, "4215_n_exchangemind_f", "", ""},
    {1076, "4216_n_doublepsychicphantom_f", "", ""},
    {1078, "4207_n_doomtrap_f", "", ""},
    {1079, "4208_n_stealelusiontrap_f", "", ""},
    {1080, "4210_n_stealstengthtrap_f", "", ""},
    {1081, "4209_n_healthburn_f", "", ""},
    {1082, "4205_n_idelertrap_f", "", ""},
    {1083, "4301_n_awareness_f", "", ""},
    {1084, "4302_n_sluggishattack_f", "", ""},
    {1087, "4305_n_detect_f", "", ""},
    {1093, "4312_n_timertrap_f", "", ""},
    {1094, "4310_n_hearttrap_f", "", ""},
    {1095, "4311_n_scarecrow_f", "", ""},
    {1096, "4307_n_ruintrap_f", "", ""},
    {1100, "4309_n_healimgtrap_f", "", ""},
    {1101, "4318_n_demolition_f", "", ""},
    {1090, nullptr, "spell\\4314_n_transformation_mv.wav", "spell\\4314_n_transformation_f_wv.wav"},
};
// PlaySkillPhaseVoice uses the affect rows for the begin-effect phase.
const SkillVoiceRow kAffect100[] = {
    {170, "1207_k_recoveryaura_f", "", ""},
    {172, "1209_k_standingguard_f", "", ""},
    {173, "1210_k_phycalaura_f", "", ""},
    {176, "1213_k_metalprotection_f", "", ""},
    {179, "1216_k_moraleexpansion_f", "", ""},
    {191, "1313_k_criticalaura_f", "", ""},
};
const SkillVoiceRow kAffect200[] = {
    {322, "3312_wm_mareasgrace_f", "", ""},
};
const SkillVoiceRow kAffect400[] = {
    {576, "2317_A_WingsFoot_F", "", ""},
};
const SkillVoiceRow kRelease200[] = {
    {281, "3211_wm_manashield_f", "", ""},
};

// Each block ties a race bit of the type word to its rows, and std::size keeps the row count right
// when rows are added. Order matters only for a type word with several of these bits: the first
// block that matches is the only one searched.
const SkillVoiceBlock kCastingBlocks[] = {{0x100, kCast100, int(std::size(kCast100))},
                                          {0x400, kCast400, int(std::size(kCast400))},
                                          {0x200, kCast200, int(std::size(kCast200))},
                                          {0x800, kCast800, int(std::size(kCast800))}};
const SkillVoiceBlock kFiringBlocks[] = {{0x100, kFire100, int(std::size(kFire100))},
                                         {0x400, kFire400, int(std::size(kFire400))},
                                         {0x200, kFire200, int(std::size(kFire200))},
                                         {0x800, kFire800, int(std::size(kFire800))}};
// There is no 0x800 block here, so a type word with only that race bit has no built-in affect
// voice.
const SkillVoiceBlock kAffectBlocks[] = {{0x100, kAffect100, int(std::size(kAffect100))},
                                         {0x400, kAffect400, int(std::size(kAffect400))},
                                         {0x200, kAffect200, int(std::size(kAffect200))}};
const SkillVoiceBlock kReleaseBlocks[] = {{0x200, kRelease200, int(std::size(kRelease200))}};

// IsCureSoundSkill scans the list from start to end, so new ids may go anywhere in it.
const int kCureSkills[] = {132,   134,   267,   521,   555,   1025,  1034,  1073,  1101,  4114,  4126,
                           4134,  8222,  32770, 32779, 32784, 32799, 32910, 32911, 32912, 32913, 32914,
                           32915, 32916, 32917, 32918, 33009};

// The common end of the play functions. A null entity or an empty name gives -1, so the result of
// a name lookup can be passed in unchecked. The raise is added to y only, and the point is taken
// from the entity's position at the moment of the call.
int PlaySkillSoundAt(const EntityObjectClass* entity, const std::string& name, float raise = 0.0f) {
    if (!entity || name.empty()) return -1;
    return PlayEffectSound(SoundPointOf(*entity, raise), name, 1.0f);
}

}  // namespace

// PlaySkillPhaseVoice chooses between the casting, firing and affect tables by phase. The block
// arrays stand above in this file, so they are initialized before these objects.
const SkillVoiceTable CastingVoiceTable(kCastingBlocks, int(std::size(kCastingBlocks)));
const SkillVoiceTable FiringVoiceTable(kFiringBlocks, int(std::size(kFiringBlocks)));
const SkillVoiceTable AffectVoiceTable(kAffectBlocks, int(std::size(kAffectBlocks)));
const SkillVoiceTable AffectReleaseVoiceTable(kReleaseBlocks, int(std::size(kReleaseBlocks)));

// Finds the voice file of a skill for a type word, or an empty string. Type 0x30280 with skill 257
// in the casting table: the upper half is 3, bit 0x80 means male, bit 0x200 selects kCast200, and
// the row without a stem returns its man's file, spell\3101_wm_heal_c_wm.wav. Type 0x30200 gets
// the woman's file of the same row.
std::string SkillVoiceTable::Find(uint32_t typeWord, int skill) const {
    if (typeWord >> 16 != 3) return {};
    const bool male = IsMaleSoundType(typeWord);
    for (int b = 0; b < m_count; ++b) {
        const SkillVoiceBlock& block = m_blocks[b];
        if ((typeWord & block.race) == 0) continue;
        for (int r = 0; r < block.count; ++r) {
            const SkillVoiceRow& row = block.rows[r];
            if (row.skill != skill) continue;
            // A null stem means the row names its files in full. Either name may be empty, which
            // means no voice for that sex.
            if (!row.base) return male ? row.male : row.female;
            return std::string("spell\\") + row.base + (male ? "_mv.wav" : "_wv.wav");
        }
        // The search ends with the first block of a matching race; later blocks are not tried,
        // even when the skill is missing here.
        return {};
    }
    return {};
}

bool IsCureSoundSkill(int skill) { return std::find(std::begin(kCureSkills), std::end(kCureSkills), skill) != std::end(kCureSkills); }

// ---- weapons ----

int WeaponHitVariant(int weaponKind) {
    // These two kinds have their own file sets and draw from them whether or not the content for
    // more variants is on.
    if (weaponKind == 234) return RandomIntRange(1, 5);
    if (weaponKind == 235) return RandomIntRange(1, 3);
    // Drawn before the content is checked, so one random number is used up here even when the
    // wider draw below replaces it.
    int n = plat::Rand() % 2 + 1;
    int variants = 0;
    switch (weaponKind) {
        case 1: case 2: case 3: variants = 7; break;
        case 4: variants = 5; break;
        case 6: variants = 6; break;
        case 8: variants = 3; break;
        default: break;
    }
    // Kinds without a count keep 0 and stay with 1 or 2. The counts belong to the names in
    // WeaponHitSoundName: kind 4 has axe_01 to axe_04 and axe_skin, so its count is 5. Adding a
    // file means changing both functions.
    if (variants > 2 && SkillSoundContentOn(kMoreVariantsContent)) n = RandomIntRange(1, variants);
    return n;
}

// Turns a weapon kind and a variant number into a path: kind 1 with 3 gives weapon\dagger_03.wav.
// The attacker matters only for kind 8, and an unknown kind gives an empty name, so nothing is
// played.
std::string WeaponHitSoundName(int weaponKind, int n, const EntityObjectClass* attacker) {
    std::string file;
    switch (weaponKind) {
        case 1: file = n >= 1 && n <= 6 ? NumberedSoundName("dagger", n) : "dagger_skin"; break;
        // Numbers 1 to 5 are the plain files, 6 is the first skin file, and any other number falls
        // to the second.
        case 2: file = n >= 1 && n <= 5 ? NumberedSoundName("onehand", n) : n == 6 ? "onehand_skin01" : "onehand_skin02"; break;
        case 3: file = n >= 1 && n <= 5 ? NumberedSoundName("club", n) : n == 6 ? "club_skin01" : "club_skin02"; break;
        case 4: file = n >= 1 && n <= 4 ? NumberedSoundName("axe", n) : "axe_skin"; break;
        case 5: file = n == 1 ? "twohand_01" : "twohand_02"; break;
        // Every number above 3 leads to the same skin file, so with the longer list it has more
        // chances than a single numbered file.
        case 6: file = n >= 1 && n <= 3 ? NumberedSoundName("katar", n) : "katar_skin"; break;
        case 7: file = n == 1 ? "paul_01" : "paul_02"; break;
        case 8: {
            const char* family = DecanFamily(attacker);
            if (!family) return {};
            file = n == 1 || n == 2 ? NumberedSoundName(family, n) : std::string(family) + "_skin";
            break;
        }
        // Returns at once because this file is in the spell folder; the common ending below would
        // put it under weapon. The variant number has no effect here.
        case 9: case 10: return "spell\\300_WM_FarAttack_MA.wav";
        case 11: case 12: file = n == 1 ? "bow_01" : "bow_02"; break;
        case 234: file = NumberedSoundName("tn_punch_hit", n); break;
        case 235: file = NumberedSoundName("tr_spellattack_hit", n); break;
        default: return {};
    }
    return "weapon\\" + file + ".wav";
}

// A critical hit has one fixed file per kind, so no variant is drawn. Kinds 9 and 10 use the same
// file as their normal hit, and kind 234 borrows that of kind 6.
std::string WeaponCriticalSoundName(int weaponKind, const EntityObjectClass* attacker) {
    switch (weaponKind) {
        case 1: return "weapon\\dagger_cr.wav";
        case 2: return "weapon\\onehand_cr.wav";
        case 3: return "weapon\\club_cr.wav";
        case 4: return "weapon\\axe_cr.wav";
        case 5: return "weapon\\twohand_cr.wav";
        case 6: return "weapon\\katar_cr.wav";
        case 7: return "weapon\\paul_cr.wav";
        case 8: {
            const char* family = DecanFamily(attacker);
            return family ? std::string("weapon\\") + family + "_cr.wav" : std::string();
        }
        case 9: case 10: return "spell\\300_WM_FarAttack_MA.wav";
        case 11: case 12: return "weapon\\bow_cr.wav";
        case 234: return "weapon\\katar_cr.wav";
        case 235: return "weapon\\dd_attack_cr.wav";
        default: return {};
    }
}

// Plays at the target, while the attacker only influences the choice of files. Both must be given,
// otherwise the result is -1.
int PlayWeaponHitSound(int weaponKind, EntityObjectClass* target, EntityObjectClass* attacker) {
    if (!target || !attacker) return -1;
    const int handle = PlaySkillSoundAt(target, WeaponHitSoundName(weaponKind, WeaponHitVariant(weaponKind), attacker));
    if (attacker->key.type == kSpiritAttackerType) {
        // The extra sound is played on top of the weapon's own. The stem already contains the
        // folder, since NumberedSoundName adds only the number.
        const int second = PlaySkillSoundAt(target, NumberedSoundName("weapon\\tr_spellattack_hit", plat::Rand() % 3 + 1) + ".wav");
        // Only one handle can be returned, and the weapon's own comes first. If that sound did not
        // play, for example because the weapon kind has no file, the caller gets the second one.
        return handle >= 0 ? handle : second;
    }
    return handle;
}

int PlayWeaponCriticalSound(int weaponKind, EntityObjectClass* target, EntityObjectClass* attacker) {
    if (!target || !attacker) return -1;
    const int handle = PlaySkillSoundAt(target, WeaponCriticalSoundName(weaponKind, attacker));
    if (attacker->key.type == kSpiritAttackerType) {
        const int second = PlaySkillSoundAt(target, "weapon\\dd_attack_cr.wav");
        return handle >= 0 ? handle : second;
    }
    return handle;
}

// Unlike the hit sounds, this voice comes from the attacker, who is looked up by the command's
// owner key. The target count is checked first because the result of targets[0] is read below.
int PlayCriticalHitVoice(const NetCommand* command) {
    if (!command || !g_pSceneGraph || command->TargetCount() < 1) return -1;
    EntityObjectClass* attacker = g_pSceneGraph->FindEntity(command->owner);
    // Only the first target's result counts; a 258 on a later target does not trigger the voice.
    if (!attacker || attacker->key.Kind() != 3 || command->targets[0].result != 258) return -1;
    PlaySkillSoundAt(attacker, IsMaleSoundType(attacker->key.type) ? "chr\\same\\man_cr_hitvoice.wav" : "chr\\same\\wm_cr_hitvoice.wav");
    return -1;
}

// ---- skills ----

const std::string& SkillSoundEntry::NameOf(uint32_t typeWord, int soundKind) const {
    // The function returns a reference, so the empty answer must outlive the call; hence the
    // static string. The other answers live as long as the entry itself.
    static const std::string none;
    const bool male = IsMaleSoundType(typeWord);
    switch (soundKind) {
        case kSkillSoundCasting: return male ? manCastingVoice : womanCastingVoice;
        case kSkillSoundFiring: return male ? manFiringVoice : womanFiringVoice;
        case kSkillSoundBeginEffect: return beginEffectSound;
        default: return none;
    }
}

SkillSoundTable& SkillSoundTable::Global() {
    static SkillSoundTable table;
    return table;
}

void SkillSoundTable::Load(const std::string& path) {
    // Set before the file is read, so a load that yields no records is not repeated for each
    // sound. Reset clears the flag again.
    m_loaded = true;
    CSkillSoundRecordTable table;
    table.LoadFileByRecord(path.c_str());
    const TableLayout& layout = SkillSoundTableLayout();
    // Columns are looked up by name once, before the loop; index 0 of each pair is casting, index
    // 1 firing. The skill id is read straight from column 0.
    const int man[2] = {layout.FieldIndex("ManCastingVoice"), layout.FieldIndex("ManFiringVoice")};
    const int woman[2] = {layout.FieldIndex("WomanCastingVoice"), layout.FieldIndex("WomanFiringVoice")};
    const int begin = layout.FieldIndex("BeginEffectSound");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        SkillSoundEntry entry;
        entry.skillId = uint32_t(table.GetInt(i, 0));
        // The texts are copied into the entry because the record table is destroyed when this
        // function ends.
        entry.manCastingVoice = std::string(table.GetText(i, man[0]));
        entry.manFiringVoice = std::string(table.GetText(i, man[1]));
        entry.womanCastingVoice = std::string(table.GetText(i, woman[0]));
        entry.womanFiringVoice = std::string(table.GetText(i, woman[1]));
        entry.beginEffectSound = std::string(table.GetText(i, begin));
        // try_emplace keeps an existing entry, so the first record of a skill id wins and later
        // duplicates are ignored. For the same reason a second Load without Reset only adds new
        // ids.
        m_entries.try_emplace(entry.skillId, std::move(entry));
    }
}

// Returns nullptr for an unlisted skill. The pointer leads into the table itself and must not be
// kept across Reset.
const SkillSoundEntry* SkillSoundTable::Find(uint32_t skillId) const {
    auto it = m_entries.find(skillId);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Clearing the flag together with the entries makes the next PlaySkillDataSound read the file
// again.
void SkillSoundTable::Reset() {
    m_entries.clear();
    m_loaded = false;
}

int PlaySkillDataSound(uint16_t skillId, EntityObjectClass* entity, int soundKind) {
    SkillSoundTable& table = SkillSoundTable::Global();
    if (!table.IsLoaded()) {
        // Without a renderer or a root path the prefix is empty, and the path becomes
        // \data\SkillSound.bin.
        const char* root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "";
        table.Load(std::string(root ? root : "") + "\\data" + "\\SkillSound.bin");
    }
    const SkillSoundEntry* entry = table.Find(skillId);
    if (!entry || !entity) return -1;
    const std::string& name = entry->NameOf(entity->key.type, soundKind);
    // Names from the file are bare names of the spell folder; anything else is not played.
    if (!NuvorSoundSystem::IsBareName(name)) return -1;
    return PlaySkillSoundAt(entity, "spell\\" + name, 100.0f);
}

// Plays a caster's voice for one phase. The content flag selects the source, and there is no
// fallback between the two: with it on, a skill that SkillSound.bin lacks stays silent even if a
// built-in table lists it. Both sources play 100 units above the caster's position.
int PlaySkillPhaseVoice(EntityObjectClass* caster, uint16_t skillId, int phase) {
    if (!caster) return -1;
    // The phase values double as the sound kinds of PlaySkillDataSound, so they are passed on
    // unchanged. Any other phase is refused before the file is loaded.
    if (SkillSoundContentOn(kSkillSoundFileContent))
        return phase == kSkillSoundCasting || phase == kSkillSoundFiring || phase == kSkillSoundBeginEffect
                   ? PlaySkillDataSound(skillId, caster, phase)
                   : -1;
    std::string name;
    switch (phase) {
        case kSkillSoundCasting: name = CastingVoiceTable.Find(caster->key.type, skillId); break;
        case kSkillSoundFiring:
            name = FiringVoiceTable.Find(caster->key.type, skillId);
            break;
        case kSkillSoundBeginEffect: name = AffectVoiceTable.Find(caster->key.type, skillId); break;
        // An unknown phase leaves the name empty, so the call below returns -1, just as the branch
        // above does.
        default: break;
    }
    return PlaySkillSoundAt(caster, name, 100.0f);
}
