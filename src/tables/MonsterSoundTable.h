#pragma once
// The monster-sound table ("MonsterSound.bin"): thirteen sound names per monster id. The sound-script
// manager loads it at start-up and keeps it until shutdown.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct CMonsterSoundEntry {
    static constexpr int kSoundCount = 13;
    int32_t id = 0;
    std::array<std::string, kSoundCount> sounds;
};

class CMonsterSoundTable {
public:
    // Loads dataFolder + "\MonsterSound.bin" record by record; a missing file leaves it empty, and a
    // repeated id keeps its first record.
    explicit CMonsterSoundTable(const std::string& dataFolder);
    ~CMonsterSoundTable() = default;

    const CMonsterSoundEntry* Find(int32_t id) const;
    size_t Size() const { return m_entries.size(); }

private:
    std::map<int32_t, std::unique_ptr<CMonsterSoundEntry>> m_entries;
};
