#pragma once
// The guild-skill table ("SkillInfoGuild.bin"): a copy of each record keyed by skill kind. One
// instance, made at start-up.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>

class CGuildSkillInfo {
public:
    virtual ~CGuildSkillInfo() = default;
    int32_t SkillKind = 0;
    int32_t Point = 0;
    int32_t Rank = 0;
    int32_t Scroll = 0;
    int64_t CastingCost = 0;
    int32_t BuyingPrice = 0;
    int32_t CCostDiscntRank[9] = {};  // ranks 2 to 10
};

class CGuildSkillInfoTable : public Singleton<CGuildSkillInfoTable> {
public:
    CGuildSkillInfoTable() = default;
    virtual ~CGuildSkillInfoTable() = default;
    // Reads dataDirectory + "\SkillInfoGuild.bin"; 1 when read, 0 for a null directory or a file
    // that cannot be read. The first record of a kind stays.
    int Load(const char* dataDirectory);
    const CGuildSkillInfo* Find(int32_t skillKind) const;
    size_t Size() const { return m_infos.size(); }

private:
    std::map<int32_t, std::unique_ptr<CGuildSkillInfo>> m_infos;
};
