// Feeds arbitrary bytes to one of the table readers, which the first byte picks (fuzzkit::TableReader):
// the record reader and schema rendering of any layout, the text form of any layout (imported, read
// back and rendered), the reserved-definition grammar, the text tables, the reserved definitions,
// the region tables and grids, the player table with its sub-records, the file paths by which
// the game opens tables, the game-rule lookup tables built from the same bytes and the world's portals.
#include "FuzzScratch.h"
#include "FuzzWorld.h"
#include "EntityManager/EntityScriptManager.h"
#include "effectengine/SkillSounds.h"
#include "effectengine/SoundEntities.h"
#include "tables/EtcEffectTable.h"
#include "tables/MonsterNpcTalkVoiceTable.h"
#include "EntityManager/NpcInfoManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"
#include "tables/CraftTables.h"
#include "tables/FeatureTables.h"
#include "tables/ItemClassTables.h"
#include "tables/ItemComposeTables.h"
#include "tables/ItemResetTables.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"
#include "tables/TextMgr.h"
#include "tables/TradeShopData.h"
#include "tables/WorldTableSchemas.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// The static's initialiser builds the directory tree on the first call and later calls return the
// same path. Files therefore outlive the input that wrote them, and the readers below overwrite or
// remove what must not carry over.
const std::string& Folder() {
    static const std::string folder = [] {
        const std::string f = fuzzkit::Scratch("fuzz-tables");
        std::filesystem::create_directories(f + "/data");
        std::filesystem::create_directories(f + "/region/instancezone");
        std::filesystem::create_directories(f + "/world/1-2");
        return f;
    }();
    return folder;
}

// Truncates, so a shorter input leaves no tail of a longer one written before it. The prefix goes
// first, which lets a caller put a well-formed header ahead of arbitrary bytes; with size 0 the
// prefix is the whole file. The directory must exist already, as an ofstream creates none.
void Write(const std::string& path, const uint8_t* data, size_t size, const std::string& prefix = {}) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(prefix.data(), std::streamsize(prefix.size()));
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Little-endian: bytes 01 02 00 00 give 0x0201, or 513. Under four bytes the answer is 0. The word
// is not taken off the input, so the same bytes serve both as the start of the file and as the id
// or key it is asked for. Widening to uint32_t before the shift keeps a top byte of 0x80 or more
// out of a signed int's sign bit.
int32_t FirstWord(const uint8_t* data, size_t size) {
    return size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                               uint32_t(data[3]) << 24)
                     : 0;
}

// Reads the records as the game does (one, then the rest), renders them as text and imports that
// text again, which must give the bytes of the records read.
void ReadLayout(const TableLayout& layout, const uint8_t* data, size_t size) {
    CTableFile file;
    file.OpenMemory(data, size);
    CSchemaTable table(layout);
    table.ReadRecords(file, 1);
    table.ReadRecords(file, -1);
    // Every field is also formatted by itself. The results are dropped, since the calls matter
    // only for running the formatter over arbitrary record bytes.
    for (int i = 0; i < table.GetRecordCount(); ++i)
        for (size_t f = 0; f < layout.fields.size(); ++f) (void)FormatField(table.GetRecord(i), layout.fields[f]);
    const std::string text = ExportTableText(table);
    std::vector<uint8_t> again;
    std::string err;
    // Only an import that succeeded is checked, by its length: 3 records of 20 bytes must come
    // back as 60. Both factors are widened first so that the product is computed as size_t.
    if (ImportTableText(layout, text, again, err) &&
        again.size() != size_t(table.GetRecordCount()) * size_t(table.GetRecordSize()))
        __builtin_trap();
}

// Takes the input as text instead of records. Text that the importer refuses ends the run here;
// accepted text becomes record bytes, which then make the whole trip through ReadLayout: read,
// rendered and imported a second time.
void ImportLayout(const TableLayout& layout, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes;
    std::string err;
    if (!ImportTableText(layout, std::string_view(reinterpret_cast<const char*>(data), size), bytes, err)) return;
    ReadLayout(layout, bytes.data(), bytes.size());
}

// Copying into a string adds the terminating zero that the raw input lacks, which c_str() needs.
// The copy is capped at 1024 bytes, and a zero byte inside the input ends the C string early.
void ReservedArgs(const uint8_t* data, size_t size) {
    const std::string args(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
    CReservedDef def((Folder() + "/data").c_str());
    // The same text is parsed twice into one object, so the second pass runs on whatever state the
    // first one left.
    def.ParseArgs(args.c_str(), 0);
    def.ParseArgs(args.c_str(), 0);
    (void)def.GetInt(0, 0);
    (void)def.GetText(0, 1);
    (void)def.GetInt64(0, 2);
}

void TextFiles(const uint8_t* data, size_t size) {
    const std::string dir = Folder() + "/data";
    // Both files must be on disk before the manager is built, because the folder is all it is
    // given.
    Write(dir + "/Text.bin", data, size);
    Write(dir + "/UIText.bin", data, size);
    CTextMgr texts(dir.c_str());
    const int32_t id = FirstWord(data, size);
    // The plain pass has to come first: the id display is switched on in the second pass and
    // nothing here switches it off again.
    for (bool showIds : {false, true}) {
        if (showIds) texts.EnableShowTextIds();
        (void)texts.GetText(id);
        (void)texts.GetUIText(id);
        (void)texts.GetVoiceById(id, 0);
        (void)texts.GetJobText(uint32_t(id));
        // The variadic arguments must match the types in the literal: string, int, string. The
        // size of the buffer goes along with it as the limit for the text.
        char out[512];
        texts.FormatText(id, out, sizeof out, "%s,%d,%s", "a", id, "x");
    }
    // The folder is shared between inputs, so the files are removed to keep them from a later
    // input that opens the same folder.
    std::remove((dir + "/Text.bin").c_str());
    std::remove((dir + "/UIText.bin").c_str());
}

void ReservedFile(const uint8_t* data, size_t size) {
    const std::string dir = Folder() + "/data";
    Write(dir + "/ReservedDef.bin", data, size);
    CReservedDef def(dir.c_str());
    const int32_t id = FirstWord(data, size);
    // The first word is a key that the input can match with its own records; 0, 1 and 2 are tried
    // whatever it says. Each key is asked as int, text and 64-bit int, at positions 0, 1 and 2.
    for (int32_t key : {id, 0, 1, 2}) {
        (void)def.GetInt(key, 0);
        (void)def.GetText(key, 1);
        (void)def.GetInt64(key, 2);
    }
    // ReservedArgs builds its CReservedDef over this same folder, so a file left here would be
    // within its reach on a later input.
    std::remove((dir + "/ReservedDef.bin").c_str());
}

// The region manager over the table folder and the grid files written before, asked at places in
// and around the grids.
void AskRegions() {
    const std::string dir = Folder();
    // The callers write their files before this point, and the manager is made anew for each input
    // and destroyed at the end.
    CRegionMgr* mgr = CreateRegionMgr((dir + "/data").c_str(), (dir + "/region").c_str());
    for (int i = 0; i < 6; ++i) {
        // With 262144 as the side of a grid cell, the points start just inside cell 4, 0 and walk
        // out of it. For i = 3 the offsets are 210017 and 180003, still inside; for i = 4 x is
        // 280017 past the cell's start, in the next column; for i = 5 z is 300003, in the next row
        // as well.
        float x = 4 * 262144.0f + float(i) * 70000.0f + 17.0f, z = float(i) * 60000.0f + 3.0f;
        uint32_t sound;
        (void)mgr->GetRegionId(x, z);
        (void)mgr->GetSoundRegionId(x, z, sound);
        (void)mgr->GetOccupationWarAreaIndex(x, z);
        (void)mgr->GetRegionRecordAt(x, z);
    }
    // The block is registered at cell 6, 5, and the room query that follows asks for a point 1000
    // units into that same cell on both axes.
    mgr->RegisterNamedBlockFile("zone.rdf", 6, 5, 0);
    (void)mgr->GetRoomId(6 * 262144.0f + 1000.0f, 5 * 262144.0f + 1000.0f);
    for (int step = 0; step < 8; ++step) mgr->Update(16.0f);
    // The table may be absent, hence the test. It is used before the manager is destroyed.
    if (CRegionTable* table = GetRegionTable()) {
        for (int32_t a : {0, 1, 2})
            for (int32_t b : {0, 1, 2}) (void)table->GetPlaceName(a, b);
    }
    DestroyRegionMgr();
}

// Here the input is the record tables while the grid stays fixed: a header and 64 bytes of value
// 1, with no input bytes in it. RegionGrids does the reverse.
void RegionRecords(const uint8_t* data, size_t size) {
    const std::string dir = Folder();
    Write(dir + "/data/Region.bin", data, size);
    Write(dir + "/data/Room.bin", data, size);
    Write(dir + "/region/4-0.rdf", nullptr, 0, fuzzkit::RegionGridHeader() + std::string(64, '\1'));
    AskRegions();
}

void RegionGrids(const uint8_t* data, size_t size, bool raw) {
    const std::string dir = Folder();
    // Tables left by an earlier RegionRecords input would mix with this one's grids, so they go
    // first.
    std::remove((dir + "/data/Region.bin").c_str());
    std::remove((dir + "/data/Room.bin").c_str());
    // With raw set, the input must supply its own header, which exercises the header checks;
    // otherwise a good header lets the bytes reach the cell data. The instance-zone grid below
    // gets the header in both cases.
    Write(dir + "/region/4-0.rdf", data, size, raw ? std::string() : fuzzkit::RegionGridHeader());
    Write(dir + "/region/4-0_s.nrd", data, size, raw ? std::string() : fuzzkit::SoundGridHeader());
    Write(dir + "/region/instancezone/zone.rdf", data, size, fuzzkit::RegionGridHeader());
    AskRegions();
}

// Reads all records in a single call through the player's own table class, then renders them; the
// text is not imported again.
void Player(const uint8_t* data, size_t size) {
    CTableFile file;
    file.OpenMemory(data, size);
    CPlayerRecordTable table(PlayerEntityTableLayout());
    table.ReadRecords(file, -1);
    (void)ExportTableText(table);
}

void LoadPaths(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/data/Exp.bin";
    Write(path, data, size);
    const TableLayout* layout = FindTableLayout("Exp.bin");
    if (!layout) return;
    // Each way of loading gets a fresh table, so no records carry over from the way before it.
    for (int way = 0; way < 5; ++way) {
        CSchemaTable table(*layout);
        switch (way) {
            case 0: table.LoadFile(path.c_str()); break;
            case 1: table.LoadServiceFile(path.c_str()); break;
            case 2: table.LoadServiceFileByRecord(path.c_str()); break;
            case 3: table.LoadFileByRecord(path.c_str()); break;
            default: table.LoadExistingFile(path.c_str()); break;
        }
        (void)ExportTableText(table);
    }
    CTableFile file;
    if (file.Open(path, true)) {
        uint8_t buffer[64];
        // The mask keeps the offset within 0 to 4095, which can lie past the end of a short file.
        // A first word of 0x12345678 seeks to 0x678, or 1656.
        file.Seek(int64_t(FirstWord(data, size) & 0xFFF));
        (void)file.Read(buffer, sizeof buffer);
    }
}

// The world's portal file, then every question the game asks of it.
void Portals(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/portals.ptl";
    Write(path, data, size);
    CPortalMgr portals(nullptr);
    portals.Load(path);
    const int32_t word = FirstWord(data, size);
    // The low half of the word is x and the high half z: 0x00020005 asks at x = 5, z = 2. Masking
    // after the shift keeps z from going negative when the word is.
    const gfx::Vector3 at(float(word & 0xFFFF), 0.0f, float((word >> 16) & 0xFFFF));
    // The name found here feeds the position and dungeon-exit queries below, so they are asked
    // with the manager's own answer, whatever it is when no portal was loaded.
    const std::string nearest = portals.FindNearestPortalName(at, (word & 1) != 0);
    (void)portals.GetPortalPosition(nearest);
    (void)portals.GetPortalPositionById(portals.GetNearestPortalUniqueValue(at));
    (void)GetStartPortalUniqueValue(uint16_t(word));
    (void)CPortalMgr::GetDungeonExitPortalName(nearest, uint16_t(word), word & 0xFF);
}

// The same bytes as the three sound tables, read by the skill-sound table, the far-ambience lists
// and the talk-voice table, and asked for the ids and keys the first word names.
void SoundTables(const uint8_t* data, size_t size) {
    const std::string dir = Folder() + "/data";
    for (const char* name : {"SkillSound.bin", "FarDistanceAmbiSound.bin", "monsternpctalkvoice.bin"})
        Write(dir + "/" + name, data, size);
    // Unsigned, so the shifts and masks below bring in no sign bits.
    const uint32_t word = uint32_t(FirstWord(data, size));
    SkillSoundTable skills;
    // The file was written with forward slashes but is opened with backslashes. Where a backslash
    // is no separator, the loader has to map it to reach the same file.
    skills.Load(Folder() + "\\data\\SkillSound.bin");
    if (const SkillSoundEntry* entry = skills.Find(word & 0xFFFF))
        for (int kind : {3, 4, 6, 7}) (void)entry->NameOf(word, kind);
    CEtcEffectTable etc(Folder() + "\\data");
    // The inner loop runs up to and including the count, so one index past the last is asked too:
    // a count of 2 asks 0, 1 and 2, and an empty list is still asked for 0.
    for (uint32_t region : {0u, word & 0xFF, uint32_t(FarDistanceAmbientSoundGenerator::ListOfRegion(int(word & 0x3F)))})
        for (int i = 0; i <= etc.GetFarSoundCount(region); ++i) (void)etc.GetFarSound(uint32_t(i), region);
    CMonsterNpcTalkVoiceTable talk;
    talk.Load((Folder() + "\\data\\monsternpctalkvoice.bin").c_str());
    (void)talk.PickLine(word & 0xFFFF, (word >> 16) & 0xFF);
}

// The same bytes as every entity table, read by the template database (both batches) and asked;
// then as an NPC placement file read against those templates.
void EntityTemplates(const uint8_t* data, size_t size) {
    const std::string dir = Folder() + "/data";
    for (const char* name : {"etc.bin", "Player.bin", "PetAsItem.bin", "VehicleAsItem.bin", "EtcSound.bin",
                             "Trigger.bin", "MagicDoor.bin", "SiegeBuilding.bin", "SiegeWeapon.bin",
                             "BillboardLODData.bin", "Trap.bin", "Monster.bin", "indunMonster.bin", "MagicBox.bin",
                             "CraftResource.bin", "SiegeNpcGuard.bin", "NPC.bin", "Portal.bin", "Statue.bin"})
        Write(dir + "/" + name, data, size);
    const std::string folder = Folder() + "\\data";
    // The constructor is given the folder first and LoadBinFilesAfter runs on the finished object,
    // so all the files above must be written by then.
    EntityScriptManager scripts(folder);
    scripts.LoadBinFilesAfter(folder);
    const int32_t word = FirstWord(data, size);
    (void)scripts.FindScript(uint32_t(word));
    (void)scripts.FindPetScriptByAbility(word & 0xFF);
    std::vector<uint32_t> addOns;
    (void)scripts.GetAddOnBuildings(word, addOns);
    // The numbers 1 and 2 agree in the folder, the file name, the read and the list query, so the
    // list asked for is that of the file just read.
    Write(Folder() + "/world/1-2/1-2.npc", data, size);
    CNpcInfoManager npcs;
    npcs.ReadNpcFile(Folder() + "\\world\\1-2\\1-2.npc", 1, 2);
    (void)npcs.GetNpcInfoList(1, 2);
}

// The same bytes as every game-rule table file, then their lookup tables built and asked.
void RuleTables(const uint8_t* data, size_t size) {
    const std::string dir = Folder() + "/data";
    for (const char* name : {"ItemTrade.bin", "ItemTradeMall.bin", "GuildSkillBuyMoney.bin", "BlackPoint.bin",
                             "Crime.bin", "MinimapRegistDetail.bin", "BankCost.bin", "PlayerClassDamage.bin",
                             "ItemEnchant.bin", "InitItem.bin", "InitLimitStatus.bin", "InitOption.bin",
                             "InitCreate.bin", "ItemCom.bin", "ItemComGradeUp.bin", "ItemComPlusRate.bin",
                             "ItemSetAdvance.bin", "ItemCombination.bin", "IUpgrade.bin", "ItemOptionCombination.bin",
                             "ItemSet.bin", "RecipeList.bin"})
        Write(dir + "/" + name, data, size);
    // Every item type has a script whose kind and description come from the input.
    static CItemScript script;
    const int32_t word = FirstWord(data, size);
    script.type = word;
    // The kind takes the low nine bits (0 to 511) and the description the next five (0 to 31). A
    // word of 0x605 gives kind 5 and description 3, while the type above keeps the whole word.
    script.attributes.Set(0, word & 0x1FF);
    script.attributes.Set(1, (word >> 9) & 0x1F);
    // The lambda can name the script without a capture because it is static. It also stays valid
    // for any table that keeps the lookup, though its contents change with each input.
    const ItemScriptLookup lookup = [](int) { return &script; };
    const std::string folder = Folder() + "\\data";

    CNpcTradeShopData npcData(folder, lookup);
    CMallTradeShopData mallData(folder, lookup);
    // Only the first list is opened, if there is one; the break keeps the cost of an input with
    // many lists down.
    for (const auto& [npcId, list] : npcData.Table().Lists()) {
        CNpcShopInventory shop(NpcShopInfo{npcId, 0x100 | (word & 0xFFF)}, &npcData);
        shop.Refresh(word & 3);
        break;
    }
    for (const auto& [mallId, list] : mallData.Table().Lists()) {
        CPointMallPages pages(mallId, &mallData, (word >> 4) & 0x1F);
        pages.Refresh(0);
        break;
    }
    (void)CGuildSkillBuyMoneyTable(folder).GetBuyMoney(word);
    (void)CPenaltyTable(Folder()).FindReason(word);
    (void)CMinimapRegistTable(folder).Entries().size();
    CBankCostTable bank;
    bank.Load((folder + "\\BankCost.bin").c_str());
    (void)bank.GetCost(word);
    (void)CPlayerClassDamageTable(folder).GetShieldValue(word);
    (void)CItemUsableClassTable::Instance().IsUsableBy(word & 0xFF, uint32_t(word));
    CItemEnchantTable enchant;
    enchant.Load((folder + "\\ItemEnchant.bin").c_str());
    (void)enchant.GetIntelligenceStep(word, word & 7);
    CItemInitTable init;
    init.Load(folder.c_str());
    NuvorItemBase item(NuvorID2(uint32_t(word), 0), &script);
    // The option index runs from 1 to 64 and the value is the rest of the word: 0x1205 sets option
    // 6 to 0x12, or 18.
    item.SetOption(1 + (word & 0x3F), word >> 8);
    (void)init.GetResetValue(&item);
    // A single shared instance, unlike the tables built on the stack here: it lives on between
    // inputs and is loaded again for each. It takes the root folder and the paths below it
    // separately.
    CItemComData& com = CItemComData::GetInstance();
    com.Load(Folder(), "/data/ItemCom.bin", "/data/ItemComGradeUp.bin", "/data/ItemComPlusRate.bin");
    bool plus = false;
    (void)com.FindCombination(word, word >> 8, &plus);
    ItemComPlusRate rate;
    com.GetPlusRate(word, &rate);
    (void)CSetItemAdvanceScriptManager(folder).FindSet(word);
    (void)CItemCombinationTable(folder, lookup).GetByKind(word & 0x1FF, 3);
    (void)CItemUpgradeTable(folder, lookup).GetByKind(word & 0x1FF, 11);
    (void)CItemOptionCombinationTable(folder).GetByGrade(word);
    (void)CSetItemScriptManager(folder).GetSetsOfCategoryByRecipe(3, true);
    CRecipeListTable recipes;
    recipes.Load((folder + "\\RecipeList.bin").c_str());
}

}  // namespace

// Byte 0 is the selector and the rest is the reader's input, which may be empty. The selectors lie
// in three runs: n layouts read as records, the same n read as text, then the special readers. If
// n were 50, pick 10 would read layout 10, pick 60 would import text for layout 10, and pick 103
// would be reader 3.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& layouts = AllTableLayouts();
    // One byte holds 256 values, so every reader can be picked only while the selector count does
    // not exceed that.
    const size_t pick = data[0] % fuzzkit::TableSelectorCount();
    data++;
    size--;
    if (pick < layouts.size()) {
        ReadLayout(*layouts[pick], data, size);
        return 0;
    }
    if (pick < 2 * layouts.size()) {
        ImportLayout(*layouts[pick - layouts.size()], data, size);
        return 0;
    }
    switch (static_cast<fuzzkit::TableReader>(pick - 2 * layouts.size())) {
        case fuzzkit::kTableReservedArgs: ReservedArgs(data, size); break;
        case fuzzkit::kTableTextFiles: TextFiles(data, size); break;
        case fuzzkit::kTableReservedFile: ReservedFile(data, size); break;
        case fuzzkit::kTableRegionRecords: RegionRecords(data, size); break;
        case fuzzkit::kTableRegionGrids: RegionGrids(data, size, false); break;
        case fuzzkit::kTableRegionRaw: RegionGrids(data, size, true); break;
        case fuzzkit::kTablePlayer: Player(data, size); break;
        case fuzzkit::kTableLoadPaths: LoadPaths(data, size); break;
        case fuzzkit::kTableRuleTables: RuleTables(data, size); break;
        case fuzzkit::kTablePortals: Portals(data, size); break;
        case fuzzkit::kTableEntityTemplates: EntityTemplates(data, size); break;
        case fuzzkit::kTableSoundTables: SoundTables(data, size); break;
        // The count is an enumerator, not a reader, so it does nothing.
        case fuzzkit::kTableReaderCount: break;
    }
    return 0;
}
