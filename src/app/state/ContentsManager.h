#pragma once
// Per-service content switches and the small key/value settings store.
//
// One client serves several game services; every optional feature asks IsContentEnabled with its
// fixed content number, and the answer depends only on the current service tag ("KV_a.b.c.d").
// The settings store holds the few values start-up hands to other subsystems (translators' mode).
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Indexes into ServiceTagTable; registrations name tags by these.
enum ServiceTagIndex : int {
    TAG_0_0_0_0 = 0,
    TAG_1_0_0_0 = 1,
    TAG_1_1_0_0 = 2,
    TAG_9_9_9_9 = 3,
    TAG_9_0_0_0 = 4,
    TAG_1_2_0_0 = 5,
    TAG_9_2_0_0 = 6,
    TAG_2_0_0_0 = 7,
    TAG_2_1_0_0 = 8,
    TAG_8_0_0_0 = 9,
    TAG_8_8_8_8 = 10,
    TAG_3_0_0_0 = 11,
    TAG_3_1_0_0 = 12,
    TAG_7_0_0_0 = 13,
    TAG_7_7_7_7 = 14,
    TAG_4_0_0_0 = 15,
    TAG_4_1_0_0 = 16,
    TAG_6_6_6_6 = 17,
};

constexpr int kServiceTagCount = 18;
constexpr int kServiceTagSlotSize = 64;

// The fixed, ordered list of the service tags; a tag's index is its place here.
extern const char ServiceTagTable[kServiceTagCount][kServiceTagSlotSize];

class CContentsManager {
public:
    CContentsManager();
    virtual ~CContentsManager();
    CContentsManager(const CContentsManager&) = delete;
    CContentsManager& operator=(const CContentsManager&) = delete;

    // The process-wide instance, built during global initialisation.
    static CContentsManager* GetInstance();

    void SetServiceTag(const char* tag);
    // The developer setting's list for the current service: "153,178,186" turns those switches on,
    // "-98" turns 98 off; what does not parse is skipped.
    void SwitchDeveloperContents(const char* list);
    const std::string& GetServiceTag() const { return m_serviceTag; }
    bool IsContentEnabled(int content) const;

    // RegisterContent(n, flag, tagIndex, tagIndex, ..., -1): the list ends at -1 or at the first
    // index outside the tag table.
    template <typename... Indexes>
    void RegisterContent(int content, int flag, Indexes... tagIndexes) {
        RegisterContentList(content, flag, {static_cast<int>(tagIndexes)...});
    }
    void RegisterContentList(int content, int flag, std::initializer_list<int> tagIndexes);
    void RegisterServices();

    // Settings store.
    void RegisterKey(const char* key, int permission);
    int ResetKeys();
    void SetValue(const char* key, const void* data, uint32_t length);
    int GetValue(const char* key, void* buffer, uint32_t bufferSize) const;
    void SetInt(const char* key, int32_t value);
    int32_t GetInt(const char* key) const;
    void SetString(const char* key, const char* text);
    const char* GetString(const char* key) const;
    void ClearValues();

private:
    using ContentTable = std::map<int32_t, int32_t>;
    struct ValueBlock {
        uint32_t length = 0;
        // length bytes followed by one zero byte, so a block read as text always ends.
        std::vector<uint8_t> bytes;
    };

    ContentTable& TableOf(const std::string& tag);
    void RefreshCurrentTable();

    std::string m_serviceTag;
    std::map<std::string, ContentTable> m_contentTables;
    std::map<std::string, ValueBlock> m_values;
    std::map<std::string, int32_t> m_registeredKeys;
    // Content table of the current tag (null when the tag has none); map nodes never move.
    const ContentTable* m_currentTable = nullptr;
    CContentsManager* m_previousInstance = nullptr;

    static CContentsManager* s_instance;
};

namespace contents {

// True when the content is enabled; false before the manager exists.
inline bool ContentOn(int content) {
    const CContentsManager* manager = CContentsManager::GetInstance();
    return manager && manager->IsContentEnabled(content);
}

}  // namespace contents
