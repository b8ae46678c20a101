#pragma once
// Named places of the world (QuestSign.bin): quest targets with their position and mini-map sign,
// filed by sign type and found by their key text.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct QuestSignEntry {
    int selectType = 0;
    int selectTypeId = 0;
    std::string name;
    std::string koreanName;
    std::string key;  // "ManyLangugeName"
    std::string miniMapSignImage;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

class CQuestSignMgr : public Singleton<CQuestSignMgr> {
public:
    static constexpr int kSelectTypes = 3;

    // With load, reads dataRoot + "\data\questsign.bin"; a file that cannot be read or ends inside
    // a record leaves the table empty.
    CQuestSignMgr(const char* dataRoot, bool load);
    virtual ~CQuestSignMgr();

    // Files one QuestSign.bin record under its SelectType (0, 1 or 2; any other adds nothing).
    void AddSign(const uint8_t* record);
    // Appends every SelectType-0 sign whose key equals key exactly, in file order.
    void GetSigns(const std::string& key, std::vector<QuestSignEntry*>& out) const;
    int GetCount(int selectType) const;

private:
    std::multimap<std::string, std::unique_ptr<QuestSignEntry>> m_signs[kSelectTypes];
};
