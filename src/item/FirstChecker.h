#pragma once
// The character's first-time flags: 35 bytes in "Data\FirstChecker_<name>.dat" under the data
// root, loaded on first use (an empty set when the file is missing) and written back on request.
#include <array>
#include <cstdint>
#include <string>

class CFirstChecker {
public:
    static constexpr int kFlags = 35;

    // characterName empty: the local player's name at the time of the first use.
    explicit CFirstChecker(std::string dataRoot, std::string characterName = {});
    // True while flag n is clear; false for a flag outside 0..34 or flags that cannot be loaded.
    bool IsFirstTime(int n);
    // Sets flag n (ignored outside 0..34); with write the file is written at once.
    void SetFlag(int n, uint8_t value, bool write);
    // The flags file of a character; empty for a name that cannot stand in a file name.
    std::string FilePath() const;

private:
    bool Load();
    bool Write() const;

    std::string m_dataRoot;
    std::string m_name;
    bool m_loaded = false;
    bool m_failed = false;
    std::array<uint8_t, kFlags> m_flags{};
};
