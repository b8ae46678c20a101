/*
 * Builds one shared, constant description for each table file and gathers them into a list that
 * can be searched by file name. Each accessor runs its LayoutBuilder chain on the first call,
 * keeps the result in a function-local static and returns a reference to that same object from
 * then on. AllTableLayouts joins the layouts defined here with those of the other schema headers,
 * and FindTableLayout walks that list. The list holds plain pointers, which stay valid because the
 * layouts are statics and not temporaries.
 */
#include "tables/TableSchemas.h"
#include "tables/WorldTableSchemas.h"
#include "tables/SkillTableSchemas.h"

#include "tables/RuleTableSchemas.h"
#include "tables/DataTableSchemas.h"

#include <strings.h>

const TableLayout& TextTableLayout() {
    // The text manager reads these columns by position, 0 for the ID up to 4 for the time, so
    // inserting or moving a field changes what it loads. The texts follow each other without a
    // gap: 4 + 256 = 260, 260 + 256 = 516, 516 + 256 = 772, and the 4-byte float ends the record
    // at 776.
    static const TableLayout layout = LayoutBuilder("text.bin", 776)
                                          .Int32("ID", 0)
                                          .Text("Text", 4, 256)
                                          .Text("Woman System Voice", 260, 256)
                                          .Text("Man System Voice", 516, 256)
                                          .Float("Max Time", 772)
                                          .Build();
    return layout;
}

const TableLayout& UITextTableLayout() {
    // Read by position too, as columns 0 and 1. The text ends at 4 + 256 = 260, the record size.
    static const TableLayout layout = LayoutBuilder("uitext.bin", 260).Int32("ID", 0).Text("Text", 4, 256).Build();
    return layout;
}

const TableLayout& ReservedDefTableLayout() {
    // Key ends at 4 + 50 = 54 and Args takes the remaining 258 bytes up to 312. Texts are plain
    // bytes, so Args may begin at 54 although that is no multiple of 4.
    static const TableLayout layout =
        LayoutBuilder("reserveddef.bin", 312).Int32("Disable", 0).Text("Key", 4, 50).Text("Args", 54, 258).Build();
    return layout;
}

const TableLayout& RoomTableLayout() {
    // ZoneChangeMusic ends at 304 + 50 = 354, so two bytes of padding bring MapIndex to 356. The
    // single bytes fill 360 to 362, and 363 is skipped so that the next 32-bit field is aligned at
    // 364. No field covers the skipped bytes; in records built by ImportTableText they stay zero.
    static const TableLayout layout = LayoutBuilder("room.bin", 372)
                                          .Int32("ID", 0)
                                          .Text("Name", 4, 50)
                                          .Text("KoreanName", 54, 50)
                                          .Text("RoomDescriptionFile", 104, 50)
                                          .Text("Region", 154, 50)
                                          .Text("BGM", 204, 50)
                                          .Text("AmbientBGM", 254, 50)
                                          .Text("ZoneChangeMusic", 304, 50)
                                          .Int32("MapIndex", 356)
                                          .UInt8("Town", 360)
                                          .UInt8("Dungeon", 361)
                                          .UInt8("bNeutrality", 362)
                                          .Int32("BindingPortalOfAdele", 364)
                                          .Int32("BindingPortalOfHellya", 368)
                                          .Build();
    return layout;
}

const TableLayout& RegionTableLayout() {
    // Fourteen texts of 50 bytes run from 4 to 4 + 14 * 50 = 704, already a multiple of 4, so the
    // integers follow without the padding the room table needs.
    static const TableLayout layout = LayoutBuilder("region.bin", 716)
                                          .Int32("ID", 0)
                                          .Text("Reserved Text", 4, 50)
                                          .Text("Name", 54, 50)
                                          .Text("KoreanName", 104, 50)
                                          .Text("RoomDescriptionFile", 154, 50)
                                          .Text("BGM1", 204, 50)
                                          .Text("BGM2", 254, 50)
                                          .Text("EAX", 304, 50)
                                          .Text("Day Pref", 354, 50)
                                          .Text("Night Pref", 404, 50)
                                          .Text("Effect File", 454, 50)
                                          .Text("Minimap File", 504, 50)
                                          .Text("BGM", 554, 50)
                                          .Text("AmbientBGM", 604, 50)
                                          .Text("ZoneChangeMusic", 654, 50)
                                          .Int32("WorldMapIndex", 704)
                                          .Int32("BindingPortalOfAdele", 708)
                                          .Int32("BindingPortalOfHellya", 712)
                                          .Build();
    return layout;
}

const TableLayout& RegionDefForSoundTableLayout() {
    // Six texts of 50 bytes end at 4 + 6 * 50 = 304, the record size.
    static const TableLayout layout = LayoutBuilder("regiondefforsound.bin", 304)
                                          .Int32("ID", 0)
                                          .Text("Name", 4, 50)
                                          .Text("KoreanName", 54, 50)
                                          .Text("RoomDescriptionBinFile", 104, 50)
                                          .Text("BGM", 154, 50)
                                          .Text("AmbientBGM", 204, 50)
                                          .Text("ZoneChangeMusic", 254, 50)
                                          .Build();
    return layout;
}

const std::vector<const TableLayout*>& AllTableLayouts() {
    // The lambda runs once, on the first call, and that call also builds those layouts that nobody
    // has asked for yet.
    static const std::vector<const TableLayout*> all = [] {
        std::vector<const TableLayout*> v = {
            &TextTableLayout(), &UITextTableLayout(), &ReservedDefTableLayout(), &RoomTableLayout(),
            &RegionTableLayout(), &RegionDefForSoundTableLayout(),
            // game-rule tables
            &StyleTableLayout(), &ProductReinforceTableLayout(), &ItemReinforceTableLayout(),
            &MonsterNpcTalkVoiceTableLayout(), &MonsterSoundTableLayout(), &ConversionOptionTableLayout(), &DecompositionInfoTableLayout(),
            &ItemRecipeInfoTableLayout(), &CollectGradeTableLayout(), &CraftActionTableLayout(), &ExpTableLayout(),
            &TranscendenceAuthorityTableLayout(), &NpcPortalPriceTableLayout(), &QuestSignTableLayout()};
        // begin and end come from two separate calls, so each of these functions has to return the
        // same lasting container both times, not a fresh copy.
        v.insert(v.end(), WorldTableLayouts().begin(), WorldTableLayouts().end());
        v.insert(v.end(), SkillTableLayouts().begin(), SkillTableLayouts().end());
        v.insert(v.end(), DataTableLayouts().begin(), DataTableLayouts().end());
        return v;
    }();
    return all;
}

// The name is reduced to its file name first and then compared without regard to case, so
// "ROOM.BIN" finds "room.bin". The first match in list order wins.
const TableLayout* FindTableLayout(const std::string& name) {
    std::string file = TableFileNameOf(name);
    for (const TableLayout* layout : AllTableLayouts())
        if (strcasecmp(layout->fileName.c_str(), file.c_str()) == 0) return layout;
    return nullptr;
}
