#pragma once
// The layouts of the skill sound, effect and far-ambient-sound tables, described once as data, with their schema
// classes.
#include "tables/TableSchemas.h"

const TableLayout& SkillSoundTableLayout();            // "skillsound.bin", 1282 bytes
const TableLayout& EtcEffectTableLayout();             // "etceffect.bin", 212 bytes
const TableLayout& FarDistanceAmbiSoundTableLayout();  // "fardistanceambisound.bin", 208 bytes
// "GameEffect.bin", 268 bytes: the game-effect catalogue's rows. The file's own schema
// (CGameEffectRecordTable) has no columns; the catalogue reads its rows by these fields, and the
// data tools and the tests name them.
const TableLayout& GameEffectTableLayout();

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& EffectTableLayouts();

KAVEL_SCHEMA_CLASS(CSkillSoundRecordTable, SkillSoundTableLayout)
KAVEL_SCHEMA_CLASS(CEtcEffectRecordTable, EtcEffectTableLayout)
KAVEL_SCHEMA_CLASS(CFarDistanceAmbiSoundRecordTable, FarDistanceAmbiSoundTableLayout)

// The rows of "GameEffect.bin" that the game-effect catalogue reads: 268-byte records with no
// columns of their own (no cells, no column names, the base's file name "unknown").
class CGameEffectRecordTable : public CRecordTable {
public:
    static constexpr int kRecordSize = 268;
    CGameEffectRecordTable() : CRecordTable(kRecordSize) {}
};
