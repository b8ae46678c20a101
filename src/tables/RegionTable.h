#pragma once
// What the ids of the region grid mean: rooms (Room.bin), regions (Region.bin) and sound regions
// (RegionDefForSound.bin), each by id.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RoomRecord {
    int id = 0;
    std::string name, koreanName, roomDescriptionFile, region, bgm, ambientBgm, zoneChangeMusic;
    int mapIndex = 0;
    uint8_t town = 0, dungeon = 0, neutrality = 0;
    int bindingPortalOfAdele = 0, bindingPortalOfHellya = 0;
};

struct RegionRecord {
    int id = 0;
    std::string reservedText, name, koreanName, roomDescriptionFile, bgm1, bgm2, eax, dayPref, nightPref, effectFile,
        minimapFile, bgm, ambientBgm, zoneChangeMusic;
    int worldMapIndex = 0;
    int bindingPortalOfAdele = 0, bindingPortalOfHellya = 0;
};

struct SoundRegionRecord {
    int id = 0;
    std::string name, koreanName, roomDescriptionBinFile, bgm, ambientBgm, zoneChangeMusic;
};

class CRegionTable {
public:
    // Loads folder + "\Region.bin", "\Room.bin" (service variants) and "\RegionDefForSound.bin".
    explicit CRegionTable(const char* folder);
    virtual ~CRegionTable();

    const RoomRecord* GetRoom(int roomId) const;
    const RegionRecord* GetRegion(int regionId) const;
    const SoundRegionRecord* GetSoundRegion(int soundRegionId) const;
    // The region of lowest id whose "Reserved Text" equals text exactly; null when none.
    const RegionRecord* FindRegionByKeyText(const std::string& text) const;
    // The room's displayed name, else the region's, else the empty text.
    std::string GetPlaceName(int regionId, int roomId) const;
    void ListRoomIds(std::vector<int>& list) const;
    void ListRegionIds(std::vector<int>& list) const;
    void ListSoundRegionIds(std::vector<int>& list) const;

private:
    std::map<int, std::unique_ptr<RoomRecord>> m_rooms;
    std::map<int, std::unique_ptr<RegionRecord>> m_regions;
    std::map<int, std::unique_ptr<SoundRegionRecord>> m_soundRegions;
};

// The one region table, created and destroyed with the region grid; null before.
CRegionTable* GetRegionTable();
