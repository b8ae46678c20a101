#pragma once
// The layouts of the game-rule tables that the application object loads at start-up (style shop,
// crafting, reinforcement, talk voices, experience, accessory change, portal prices, quest signs),
// each described once, with their schema classes.
#include "tables/TableSchemas.h"

const TableLayout& StyleTableLayout();                // "style.bin", 220 bytes
const TableLayout& ProductReinforceTableLayout();     // "productreinforce.bin", 128 bytes
const TableLayout& ItemReinforceTableLayout();        // "itemreinforce.bin", 148 bytes
const TableLayout& MonsterNpcTalkVoiceTableLayout();  // "monsternpctalkvoice.bin", 1664 bytes
const TableLayout& ConversionOptionTableLayout();     // "converstionoptioninfo.bin", 124 bytes
const TableLayout& DecompositionInfoTableLayout();    // "decompositioninfo.bin", 96 bytes
const TableLayout& ItemRecipeInfoTableLayout();       // "itemrecipeinfo.bin", 168 bytes
const TableLayout& CollectGradeTableLayout();         // "collectgrade.bin", 8 bytes
const TableLayout& CraftActionTableLayout();          // "craftaction.bin", 428 bytes
const TableLayout& ExpTableLayout();                  // "exp.bin", 88 bytes
const TableLayout& TranscendenceAuthorityTableLayout();  // "TranscendenceAuthority.bin", 24 bytes
const TableLayout& NpcPortalPriceTableLayout();       // "NpcPortalPrice.bin", 128 bytes
const TableLayout& QuestSignTableLayout();            // "QuestSign.bin", 232 bytes
// "MonsterSound.bin", 656 bytes: the monster id and thirteen 50-byte sound names. The file's own
// schema has no columns; these names serve the data tools and the tests.
const TableLayout& MonsterSoundTableLayout();

KAVEL_SCHEMA_CLASS(CStyleRecordTable, StyleTableLayout)
KAVEL_SCHEMA_CLASS(CProductReinforceRecordTable, ProductReinforceTableLayout)
KAVEL_SCHEMA_CLASS(CItemReinforceRecordTable, ItemReinforceTableLayout)
KAVEL_SCHEMA_CLASS(CMonsterNpcTalkVoiceRecordTable, MonsterNpcTalkVoiceTableLayout)
KAVEL_SCHEMA_CLASS(CConversionOptionRecordTable, ConversionOptionTableLayout)
KAVEL_SCHEMA_CLASS(CDecompositionInfoRecordTable, DecompositionInfoTableLayout)
KAVEL_SCHEMA_CLASS(CItemRecipeInfoRecordTable, ItemRecipeInfoTableLayout)
KAVEL_SCHEMA_CLASS(CCollectGradeRecordTable, CollectGradeTableLayout)
KAVEL_SCHEMA_CLASS(CCraftActionRecordTable, CraftActionTableLayout)
KAVEL_SCHEMA_CLASS(CExpRecordTable, ExpTableLayout)
KAVEL_SCHEMA_CLASS(CTranscendenceAuthorityRecordTable, TranscendenceAuthorityTableLayout)
KAVEL_SCHEMA_CLASS(CNpcPortalPriceRecordTable, NpcPortalPriceTableLayout)
KAVEL_SCHEMA_CLASS(CQuestSignRecordTable, QuestSignTableLayout)

// A copy of one whole record with its layout: the keyed tables keep records so and read their
// columns by name.
class TableRecord {
public:
    TableRecord(const TableLayout& layout, const uint8_t* record);

    const TableLayout& Layout() const { return *m_layout; }
    const uint8_t* Bytes() const { return m_bytes.data(); }
    // A column by name; 0 or the empty text for a name the layout does not have.
    int64_t Int(std::string_view column) const;
    float Float(std::string_view column) const;
    std::string_view Text(std::string_view column) const;

private:
    const FieldDesc* Column(std::string_view column) const;

    const TableLayout* m_layout;
    std::vector<uint8_t> m_bytes;
};
