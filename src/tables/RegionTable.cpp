/*
 * Loads three record files into maps keyed by id and answers lookups from them. The constructor
 * does all the loading, and the other methods only read, so the maps stay fixed for the life of
 * the object. The lookups hand out plain pointers to records the maps own, so a caller must not
 * delete them or keep them longer than the table. A file that fails to load leaves its map empty
 * while the others still fill.
 */
#include "tables/RegionTable.h"

#include "tables/TableSchemas.h"

namespace {

// Drops the caller's old content first, so an empty map gives an empty list. std::map iterates in
// key order, so the ids come out ascending.
template <class Map>
void ListIds(const Map& map, std::vector<int>& list) {
    list.clear();
    for (const auto& [id, record] : map) list.push_back(id);
}

// Makes an owned copy, so a record's text outlives the schema table, which is a local of the
// constructor.
std::string Text(const CSchemaTable& t, int record, int field) { return std::string(t.GetText(record, field)); }
int Int(const CSchemaTable& t, int record, int field) { return int(t.GetInt(record, field)); }

}  // namespace

CRegionTable::CRegionTable(const char* folder) {
    std::string base = folder ? folder : "";

    CRegionRecordTable regions;
    if (regions.LoadServiceFileByRecord((base + "\\Region.bin").c_str()) != 0) {
        for (int i = 0; i < regions.GetRecordCount(); ++i) {
            auto r = std::make_unique<RegionRecord>();
            // Fields are read by position, so these numbers must follow the column order of the
            // file.
            r->id = Int(regions, i, 0);
            r->reservedText = Text(regions, i, 1);
            r->name = Text(regions, i, 2);
            r->koreanName = Text(regions, i, 3);
            r->roomDescriptionFile = Text(regions, i, 4);
            r->bgm1 = Text(regions, i, 5);
            r->bgm2 = Text(regions, i, 6);
            r->eax = Text(regions, i, 7);
            r->dayPref = Text(regions, i, 8);
            r->nightPref = Text(regions, i, 9);
            r->effectFile = Text(regions, i, 10);
            r->minimapFile = Text(regions, i, 11);
            r->bgm = Text(regions, i, 12);
            r->ambientBgm = Text(regions, i, 13);
            r->zoneChangeMusic = Text(regions, i, 14);
            r->worldMapIndex = Int(regions, i, 15);
            r->bindingPortalOfAdele = Int(regions, i, 16);
            r->bindingPortalOfHellya = Int(regions, i, 17);
            // emplace does not replace: when an id occurs twice, the first record stays and the
            // later one is destroyed. The rooms and sound regions below follow the same rule.
            m_regions.emplace(r->id, std::move(r));
        }
    }

    CRoomRecordTable rooms;
    if (rooms.LoadServiceFileByRecord((base + "\\Room.bin").c_str()) != 0) {
        for (int i = 0; i < rooms.GetRecordCount(); ++i) {
            auto r = std::make_unique<RoomRecord>();
            r->id = Int(rooms, i, 0);
            r->name = Text(rooms, i, 1);
            r->koreanName = Text(rooms, i, 2);
            r->roomDescriptionFile = Text(rooms, i, 3);
            r->region = Text(rooms, i, 4);
            r->bgm = Text(rooms, i, 5);
            r->ambientBgm = Text(rooms, i, 6);
            r->zoneChangeMusic = Text(rooms, i, 7);
            r->mapIndex = Int(rooms, i, 8);
            r->town = uint8_t(rooms.GetInt(i, 9));
            r->dungeon = uint8_t(rooms.GetInt(i, 10));
            r->neutrality = uint8_t(rooms.GetInt(i, 11));
            r->bindingPortalOfAdele = Int(rooms, i, 12);
            r->bindingPortalOfHellya = Int(rooms, i, 13);
            m_rooms.emplace(r->id, std::move(r));
        }
    }

    CRegionDefForSoundRecordTable sounds;
    if (sounds.LoadFileByRecord((base + "\\RegionDefForSound.bin").c_str()) != 0) {
        for (int i = 0; i < sounds.GetRecordCount(); ++i) {
            auto r = std::make_unique<SoundRegionRecord>();
            r->id = Int(sounds, i, 0);
            r->name = Text(sounds, i, 1);
            r->koreanName = Text(sounds, i, 2);
            r->roomDescriptionBinFile = Text(sounds, i, 3);
            r->bgm = Text(sounds, i, 4);
            r->ambientBgm = Text(sounds, i, 5);
            r->zoneChangeMusic = Text(sounds, i, 6);
            m_soundRegions.emplace(r->id, std::move(r));
        }
    }
}

CRegionTable::~CRegionTable() = default;

const RoomRecord* CRegionTable::GetRoom(int roomId) const {
    auto it = m_rooms.find(roomId);
    return it == m_rooms.end() ? nullptr : it->second.get();
}

const RegionRecord* CRegionTable::GetRegion(int regionId) const {
    auto it = m_regions.find(regionId);
    return it == m_regions.end() ? nullptr : it->second.get();
}

const SoundRegionRecord* CRegionTable::GetSoundRegion(int soundRegionId) const {
    auto it = m_soundRegions.find(soundRegionId);
    return it == m_soundRegions.end() ? nullptr : it->second.get();
}

// Compares one region after another, and case counts. An empty text finds a region whose
// reservedText is empty.
const RegionRecord* CRegionTable::FindRegionByKeyText(const std::string& text) const {
    for (const auto& [id, region] : m_regions)
        if (region->reservedText == text) return region.get();
    return nullptr;
}

// A known room decides alone: if its koreanName is empty, the result is empty and the region is
// not asked. The region serves only when the room id is unknown.
std::string CRegionTable::GetPlaceName(int regionId, int roomId) const {
    if (const RoomRecord* room = GetRoom(roomId)) return room->koreanName;
    if (const RegionRecord* region = GetRegion(regionId)) return region->koreanName;
    return {};
}

void CRegionTable::ListRoomIds(std::vector<int>& list) const { ListIds(m_rooms, list); }
void CRegionTable::ListRegionIds(std::vector<int>& list) const { ListIds(m_regions, list); }
void CRegionTable::ListSoundRegionIds(std::vector<int>& list) const { ListIds(m_soundRegions, list); }
