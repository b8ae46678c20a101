/*
 * Describes the byte layout of each game-rule record as named, typed columns at fixed offsets, and
 * reads single columns back out of a copied record. Every layout function builds its table once,
 * on the first call, and returns the same object from then on, so its address can be kept until
 * the program ends. TableRecord relies on this: it stores a pointer to the layout beside its own
 * copy of the bytes. Offsets and sizes mirror the binary files, so a changed offset, width or
 * column order makes later reads take the wrong bytes.
 */
#include "tables/RuleTableSchemas.h"

namespace {

// Entry rows: count entries of consecutive int32 members from offset; member names take the
// entry index (firstIndex + k) in place of their "%d".
void Int32Entries(LayoutBuilder& b, uint32_t offset, int count, const std::vector<std::string>& members,
                  int firstIndex = 0) {
    // Entries are interleaved: all members of entry 0, then all of entry 1. The step between
    // entries is members.size() * 4 bytes, so the list must name each word of an entry, with none
    // left out.
    for (int k = 0; k < count; ++k) {
        for (size_t j = 0; j < members.size(); ++j) {
            const std::string& pattern = members[j];
            const size_t mark = pattern.find("%d");
            const std::string index = std::to_string(firstIndex + k);
            // A pattern without "%d" gets the index appended, so the names of different entries
            // still differ.
            std::string name = mark == std::string::npos ? pattern + index
                                                         : pattern.substr(0, mark) + index + pattern.substr(mark + 2);
            // With offset 4 and three members, entry k = 2, member j = 1 is word 2 * 3 + 1 = 7 and
            // lands at 4 + 7 * 4 = 32.
            b.Int32(std::move(name), offset + uint32_t(k * members.size() + j) * 4);
        }
    }
}

}  // namespace

// Disable is a single byte here; the next column starts at 4, and bytes 1 to 3 belong to no
// column.
const TableLayout& StyleTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("style.bin", 220);
        b.UInt8("Disable", 0).Int32("ID", 4).Text("Name", 8, 50).Text("KorName", 58, 50).Int32("ItemType", 108);
        b.Int32("Price", 112);
        static const char* const kValues[] = {
            "Human_Man",    "Human_Woman",  "Elf_Man",      "Elf_Woman",      "HalfElf_Man",   "HalfElf_Woman",
            "Dan_Man",      "Dan_Woman",    "Dekan_Man",    "Dekan_Woman",    "Giant_Man",     "Giant_Woman",
            "DarkElf_Man",  "DarkElf_Woman", "Trinit_Mer",  "Trinit_Rumir",   "Trinit_Noir",   "Pet_Speed",
            "Pet_Strength", "Pet_Teleport", "Pet_PickUP",   "Pet_Critical",   "Pet_Damage",    "Pet_Attack",
            "Pet_Healing",  "Pet_Stat"};
        // The 26 values follow ItemType and Price without a gap: 116 + 26 * 4 = 220, the record
        // size. The order of kValues alone decides which offset a name gets, so a name inserted in
        // the middle shifts all those after it.
        uint32_t offset = 116;
        for (const char* name : kValues) {
            b.Int32(name, offset);
            offset += 4;
        }
        return b.Build();
    }();
    return layout;
}

// Thirty 4-byte values from offset 8 end at 8 + 30 * 4 = 128, the record size.
const TableLayout& ProductReinforceTableLayout() {
    static const TableLayout layout = LayoutBuilder("productreinforce.bin", 128)
                                          .UInt8("Disable", 0)
                                          .Int32("AttributeType", 4)
                                          .Array("ReinforceValue%d", FieldType::Int32, 8, 30)
                                          .Build();
    return layout;
}

// Unlike the style and product tables, Disable takes a whole 32-bit word here. The thirty values
// run from 28 to 28 + 120 = 148.
const TableLayout& ItemReinforceTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemreinforce.bin", 148)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Int32("ItemType", 8)
                                          .Int32("ProductGrade", 12)
                                          .Int32("ResourceType", 16)
                                          .Int32("ResourceValue", 20)
                                          .Int32("Reinforce Attribute Type", 24)
                                          .Array("AttributeValue%d", FieldType::Int32, 28, 30)
                                          .Build();
    return layout;
}

// Thirteen 50-byte names from offset 4 end at 654. The two bytes left up to 656 are declared
// without a column, so the layout accounts for the whole record while no name leads to them.
const TableLayout& MonsterSoundTableLayout() {
    static const TableLayout layout = LayoutBuilder("monstersound.bin", 656)
                                          .Int32("ID", 0)
                                          .Array("Sound%d", FieldType::Text, 4, 13, 1, 50)
                                          .NoColumn(FieldType::UInt16, 654)
                                          .Build();
    return layout;
}

// The two dialog blocks are separate arrays, not pairs: three 256-byte texts fill 128 to 896, then
// their three translations fill 896 to 1664. The original at 128 + n * 256 therefore has its
// translation 768 bytes further on.
const TableLayout& MonsterNpcTalkVoiceTableLayout() {
    static const TableLayout layout = LayoutBuilder("monsternpctalkvoice.bin", 1664)
                                          .Int32("ID", 0)
                                          .Int32("ObjectType", 4)
                                          .Int32("ObjectID", 8)
                                          .Int32("Balloon", 12)
                                          .Int32("ChattingText", 16)
                                          .Int32("Image", 20)
                                          .Int32("DialogKind", 24)
                                          .Text("ImageName", 28, 50)
                                          .Text("VoiceWavName", 78, 50)
                                          .Array("DialogText", FieldType::Text, 128, 3, 1, 256)
                                          .Array("TransDialogText", FieldType::Text, 896, 3, 1, 256)
                                          .Build();
    return layout;
}

const TableLayout& ConversionOptionTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("converstionoptioninfo.bin", 124);
        b.Int32("ItemId", 0);
        // Ten entries of three words: 4 + 10 * 12 = 124, the record size. The index sits inside
        // the name, as in "Info0 Value" to "Info9 Rate".
        Int32Entries(b, 4, 10, {"Info%d Value", "Info%d Item", "Info%d Rate"});
        return b.Build();
    }();
    return layout;
}

const TableLayout& DecompositionInfoTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("decompositioninfo.bin", 96);
        b.Int32("Disable", 0).Int32("ID", 4).Int32("ItemId", 8);
        // Seven entries of rate, type and count, numbered 0 to 6. The last word, "ItemCount6", is
        // at 12 + (6 * 3 + 2) * 4 = 92 and closes the 96-byte record.
        Int32Entries(b, 12, 7, {"ItemRate%d", "ItemType%d", "ItemCount%d"});
        return b.Build();
    }();
    return layout;
}

const TableLayout& ItemRecipeInfoTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("itemrecipeinfo.bin", 168);
        static const char* const kHead[] = {"RecipeItem",     "CraftItem",      "MaxStack",        "CraftTime",
                                            "CraftMaxPoint",  "CraftLowRate",   "CraftMidRate",    "CraftHightRate",
                                            "CraftPointRate", "CraftActionRate", "CraftReUseTime", "CraftExp",
                                            "MaxSocket"};
        // The thirteen head columns end at 13 * 4 = 52, where the resource entries begin. Adding
        // or removing a head name would mean moving the fixed offsets 52 and 132 as well.
        uint32_t offset = 0;
        for (const char* name : kHead) {
            b.Int32(name, offset);
            offset += 4;
        }
        Int32Entries(b, 52, 10, {"ResourceItem%d ResourceItem", "ResourceItem%d Count"});
        static const char* const kTail[] = {"ActionConsumption", "LimtCraftPoint", "ProductGrade",
                                            "MaintainTime",      "DestructionCount", "ProductLRate",
                                            "ProductMLRate",     "ProductHLRate",  "ProductVHLRate"};
        // Int32Entries takes its offset by value, so offset still holds 52 here and has to be set
        // past the ten 8-byte entries: 52 + 80 = 132. Nine tail columns then reach 168.
        offset = 132;
        for (const char* name : kTail) {
            b.Int32(name, offset);
            offset += 4;
        }
        return b.Build();
    }();
    return layout;
}

// GradeName is a number in the record despite its name: TableRecord::Text gives an empty text for
// it, Int gives the value.
const TableLayout& CollectGradeTableLayout() {
    static const TableLayout layout =
        LayoutBuilder("collectgrade.bin", 8).Int32("ProficiencyMax", 0).Int32("GradeName", 4).Build();
    return layout;
}

// ActionImg is 52 bytes wide where the other two names have 50, which brings ItemType to 116 + 52
// = 168, a multiple of 4.
const TableLayout& CraftActionTableLayout() {
    static const TableLayout layout = LayoutBuilder("craftaction.bin", 428)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("CraftSkillType", 108)
                                          .Int32("CraftActionType", 112)
                                          .Text("ActionImg", 116, 52)
                                          .Int32("ItemType", 168)
                                          .Text("CraftActionExplain", 172, 256)
                                          .Build();
    return layout;
}

const TableLayout& ExpTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("exp.bin", 88);
        // Level uses two bytes, and the 64-bit PlayerExp starts at the next multiple of 8; bytes 2
        // to 7 have no column. The eight values after it run from 16 to 48.
        b.Int16("Level", 0).Int64("PlayerExp", 8);
        static const char* const kValues[] = {"MonsterExp",  "MaxExp",        "MaxExpDan",     "ProductExp",
                                              "CraftPoint",  "BoosterRate",   "ReinforceRate", "GiveStatusPoint"};
        uint32_t offset = 16;
        for (const char* name : kValues) {
            b.Int32(name, offset);
            offset += 4;
        }
        // Type and value alternate: "AttributeType0" at 48, "AttributeValue0" at 52,
        // "AttributeType1" at 56. The option pairs repeat the pattern from 64 to 80.
        Int32Entries(b, 48, 2, {"AttributeType%d", "AttributeValue%d"});
        Int32Entries(b, 64, 2, {"OptionType%d", "OptionValue%d"});
        b.Int32("SkillResist", 80).Int32("EquipLevel", 84);
        return b.Build();
    }();
    return layout;
}

// Six consecutive words fill the record exactly: 6 * 4 = 24.
const TableLayout& TranscendenceAuthorityTableLayout() {
    static const TableLayout layout = LayoutBuilder("TranscendenceAuthority.bin", 24)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("UseItem", 8)
                                          .Int32("GroupID", 12)
                                          .Int32("MaterialItem", 16)
                                          .Int32("MakeItem", 20)
                                          .Build();
    return layout;
}

const TableLayout& NpcPortalPriceTableLayout() {
    // The word at offset 24 (destination 5's price) has no column of the text row.
    static const TableLayout layout = [] {
        LayoutBuilder b("NpcPortalPrice.bin", 128);
        static const char* const kColumns[] = {
            "STARTWORLD",    "F_VIAMAREA",    "F_DELLAGOS", "F_VARVYLON",  "F_RIOM",      "F_ARMENES",
            nullptr,         "F_AEVRAURY",    "F_MORRISEN", "F_GEIZAN",    "F_DHARVEGAWAN", "F_BAHRAN_EAST",
            "F_IGNIS",       "F_EIBACH",      "F_RIMA",     "F_KOWARRE",   "F_DRAHT",     "F_KARISTIA",
            "F_SHIELYNTH",   "F_SHILAYAH",    "D_CRYSTAL",  "D_FIRE",      "D_LAUKE",     "D_BLACKDRAGON",
            "D_GRATT",       "D_AHKMA",       "D_WATER"};
        uint32_t offset = 0;
        for (const char* name : kColumns) {
            // The null entry holds the place of the unnamed word. Offset must advance for it too;
            // otherwise "F_AEVRAURY" would read offset 24 instead of 28, and each later name would
            // be one word off.
            if (name) b.Int32(name, offset);
            else b.NoColumn(FieldType::Int32, offset);
            offset += 4;
        }
        // After 27 words offset is 108, and the five entries here fill the rest: 108 + 5 * 4 =
        // 128.
        b.Array("D_LACON%d", FieldType::Int32, offset, 5, 1);
        return b.Build();
    }();
    return layout;
}

// SelectType has two bytes, so the texts start at 14 and run without gaps to 14 + 3 * 50 = 164,
// where the 4-byte columns resume. The coordinates are Float columns: TableRecord::Int returns 0
// for them.
const TableLayout& QuestSignTableLayout() {
    static const TableLayout layout = LayoutBuilder("QuestSign.bin", 232)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("SelectTypeID", 8)
                                          .Int16("SelectType", 12)
                                          .Text("Name", 14, 50)
                                          .Text("KoreanName", 64, 50)
                                          .Text("ManyLangugeName", 114, 50)
                                          .Int32("GroupID", 164)
                                          .Float("CoordX", 168)
                                          .Float("CoordY", 172)
                                          .Float("CoordZ", 176)
                                          .Text("MiniMapSignImage", 180, 52)
                                          .Build();
    return layout;
}

// Copies recordSize bytes, so record must have at least that many readable, and the source may go
// away afterwards. The layout is kept by address and must outlive this object, as the static
// layouts above do.
TableRecord::TableRecord(const TableLayout& layout, const uint8_t* record)
    : m_layout(&layout), m_bytes(record, record + layout.recordSize) {}

// Null for an unknown name; the three readers below turn that into their default value.
const FieldDesc* TableRecord::Column(std::string_view column) const {
    const int index = m_layout->FieldIndex(column);
    return index < 0 ? nullptr : &m_layout->fields[size_t(index)];
}

// Accepts the integer types and refuses Text and Float columns with 0. A stored 0, a misspelt name
// and a column of the wrong type therefore look the same to the caller.
int64_t TableRecord::Int(std::string_view column) const {
    const FieldDesc* field = Column(column);
    return field && field->type != FieldType::Text && field->type != FieldType::Float ? ReadFieldInt(Bytes(), *field)
                                                                                      : 0;
}

// Integer columns are not converted: asking for one here gives 0.0.
float TableRecord::Float(std::string_view column) const {
    const FieldDesc* field = Column(column);
    return field && field->type == FieldType::Float ? ReadFieldFloat(Bytes(), *field) : 0.0f;
}

// The result is a string_view and owns no characters; copy it if the text must outlive this
// record.
std::string_view TableRecord::Text(std::string_view column) const {
    const FieldDesc* field = Column(column);
    return field && field->type == FieldType::Text ? ReadFieldText(Bytes(), *field) : std::string_view();
}
