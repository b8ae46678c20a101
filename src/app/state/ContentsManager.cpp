/*
 * Answers whether a numbered content is on for the current service, and keeps a small store of
 * named values. Construction fills one switch table per service tag; SetServiceTag then picks the
 * table that IsContentEnabled reads, so the answers change with the tag and not with the tables.
 * The value store is separate: a key must be registered before SetValue accepts it, and a stored
 * value stays until ClearValues drops them all. One global object is built before main, and
 * s_instance names the instance in use.
 */
#include "app/state/ContentsManager.h"

#include <cstdlib>
#include <cstring>

// A tag's place here is the index that RegisterContentList takes, so the order must stay in step
// with the indexes callers pass: moving a row would give its switches to another service.
const char ServiceTagTable[kServiceTagCount][kServiceTagSlotSize] = {
    "KV_0.0.0.0", "KV_1.0.0.0", "KV_1.1.0.0", "KV_9.9.9.9", "KV_9.0.0.0", "KV_1.2.0.0",
    "KV_9.2.0.0", "KV_2.0.0.0", "KV_2.1.0.0", "KV_8.0.0.0", "KV_8.8.8.8", "KV_3.0.0.0",
    "KV_3.1.0.0", "KV_7.0.0.0", "KV_7.7.7.7", "KV_4.0.0.0", "KV_4.1.0.0", "KV_6.6.6.6",
};

namespace {

const char kStartingTag[] = "KV_0.0.0.0";

// The global object lives in a function-local static so that a static initialiser of another
// module that asks for it first still finds it built.
bool g_globalRequested = false;

// The flag is set before the object is built and is not cleared. GetInstance can therefore tell
// "not built yet" from "already destroyed", and does not touch the dead static during shutdown.
CContentsManager& GlobalContentsManager() {
    g_globalRequested = true;
    static CContentsManager s_contents;
    return s_contents;
}

// Builds the global object during global initialisation, before main.
[[maybe_unused]] const bool g_contentsBuilt = (GlobalContentsManager(), true);

}  // namespace

// Constant initialisation: the null is in place before any constructor runs, so it cannot
// overwrite the pointer that building g_contentsBuilt stores.
CContentsManager* CContentsManager::s_instance = nullptr;

// The tables are filled before the tag is chosen, so SetServiceTag finds the starting tag's table.
// That table is empty, and every content reads as off until another tag is set.
CContentsManager::CContentsManager() {
    m_previousInstance = s_instance;
    s_instance = this;
    RegisterServices();
    SetServiceTag(kStartingTag);
    ResetKeys();
}

CContentsManager::~CContentsManager() {
    ClearValues();
    // m_currentTable points into m_contentTables, so it is dropped before the tables go.
    m_currentTable = nullptr;
    m_contentTables.clear();
    m_registeredKeys.clear();
    m_serviceTag.clear();
    // A second instance (a test's) hands the pointer back to the one it replaced.
    if (s_instance == this) s_instance = m_previousInstance;
}

CContentsManager* CContentsManager::GetInstance() {
    // Builds the global object only on the first request. Once it has been requested, the pointer
    // is returned as it stands, which may be null after destruction.
    if (!s_instance && !g_globalRequested) GlobalContentsManager();
    return s_instance;
}

void CContentsManager::SetServiceTag(const char* tag) {
    // Null counts as the empty tag. A tag without a table leaves m_currentTable null, which turns
    // every content off.
    m_serviceTag = tag ? tag : "";
    RefreshCurrentTable();
}

void CContentsManager::RefreshCurrentTable() {
    // Uses find and not operator[], so asking for an unknown tag does not create a table for it.
    auto it = m_contentTables.find(m_serviceTag);
    m_currentTable = it == m_contentTables.end() ? nullptr : &it->second;
}

bool CContentsManager::IsContentEnabled(int content) const {
    if (!m_currentTable) return false;
    auto it = m_currentTable->find(content);
    // Only the value 1 means on; a content registered with 0 and one with no entry give the same
    // answer.
    return it != m_currentTable->end() && it->second == 1;
}

CContentsManager::ContentTable& CContentsManager::TableOf(const std::string& tag) {
    auto [it, added] = m_contentTables.try_emplace(tag);
    // If the table just added belongs to the current tag, m_currentTable was null until now and
    // has to be looked up again.
    if (added) RefreshCurrentTable();
    return it->second;
}

// Developers try a feature whose switch no service has on yet (the list is applied to the table of the
// service now current; a later service tag keeps its own table as it was).
void CContentsManager::SwitchDeveloperContents(const char* list) {
    if (!list) return;
    int tag = -1;
    for (int i = 0; i < kServiceTagCount; ++i)
        if (m_serviceTag == ServiceTagTable[i]) tag = i;
    // With a tag that is not in ServiceTagTable there is no index to register under, and the list
    // is ignored.
    if (tag < 0) return;
    // Every character that cannot start a number is stepped over, so any separator will do.
    // "12,-34 x56" turns 12 on, 34 off and 56 on. A minus sign always belongs to the number after
    // it: "5-6" turns 5 on and 6 off, and is not a range.
    for (const char* at = list; *at;) {
        char* end = nullptr;
        const long n = std::strtol(at, &end, 10);
        if (end == at) {
            ++at;
            continue;
        }
        // The bounds keep the negation and the cast to int in range. A number too long for strtol
        // comes back as the largest or smallest long, fails the test and is skipped whole, since
        // at still moves to its end.
        if (n > -100000 && n < 100000) RegisterContentList(int(n < 0 ? -n : n), n < 0 ? 0 : 1, {tag});
        at = end;
    }
}

void CContentsManager::RegisterContentList(int content, int flag, std::initializer_list<int> tagIndexes) {
    for (int index : tagIndexes) {
        // The first index outside the table ends the list, so a closing -1 stops it and nothing
        // after it is registered.
        if (index < 0 || index >= kServiceTagCount) break;
        // A later registration overwrites an earlier one for the same content and tag.
        // RegisterServices depends on this for its exceptions.
        TableOf(ServiceTagTable[index])[content] = flag;
    }
}

void CContentsManager::RegisterServices() {
    // Gives every tag a table first, the starting one included, even if no content is ever
    // registered for it.
    for (const auto& tag : ServiceTagTable) TableOf(tag);

    // The starting tag is never registered: before the login flow knows the service, everything is off.
    const auto switchOn = [this](int n) {
        // Names 17 of the 18 tags, all but the starting one. A new service has to be added here
        // and in switchOff as well as in ServiceTagTable.
        RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0,
                        TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, TAG_3_0_0_0, TAG_3_1_0_0,
                        TAG_7_0_0_0, TAG_7_7_7_7, TAG_4_0_0_0, TAG_4_1_0_0, TAG_6_6_6_6, -1);
    };
    const auto switchOff = [this](int n) {
        RegisterContent(n, 0, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0,
                        TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, TAG_3_0_0_0, TAG_3_1_0_0,
                        TAG_7_0_0_0, TAG_7_7_7_7, TAG_4_0_0_0, TAG_4_1_0_0, TAG_6_6_6_6, -1);
    };

    for (int n : {1, 4, 5, 8, 10, 12, 13, 15, 16, 17, 18, 20, 22, 23, 25, 26, 27, 33, 35, 37, 38, 39, 40, 42, 43,
                  45, 46, 47, 48, 50, 52, 53, 54, 56, 58, 59, 60, 61, 64, 65, 66, 70, 73, 75, 76, 77, 79, 81, 83,
                  84, 85, 86, 88, 89, 90, 94, 96, 97, 98, 99, 100, 103, 106, 109, 111, 112, 116, 117, 122, 123,
                  124, 125, 128, 133, 134, 146, 148, 149, 154, 158, 160, 162, 172, 173, 185, 189, 190, 195, 199,
                  200, 205, 210, 212, 213, 227, 228, 236}) switchOn(n);
    // The groups from here to the one for 139 switch a content on everywhere and then write 0 for
    // the exceptions. The order matters, because the last write wins: reversed, switchOn would
    // undo the exceptions. For 232 this leaves 16 services on.
    for (int n : {232}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_6_6_6_6, -1);
    }
    for (int n : {28, 102, 121, 174, 183}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    }
    for (int n : {113, 135, 147, 152}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_4_0_0_0, TAG_4_1_0_0, -1);
    }
    for (int n : {180}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_7_0_0_0, TAG_7_7_7_7, -1);
    }
    for (int n : {11, 36}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    }
    for (int n : {29}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_1_0_0, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    }
    for (int n : {51}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_0_0_0, TAG_1_1_0_0, TAG_1_2_0_0, -1);
    }
    for (int n : {161, 220}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_2_0_0, TAG_9_2_0_0, TAG_6_6_6_6, -1);
    }
    for (int n : {2, 14, 44, 67, 114}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_0_0_0, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    }
    for (int n : {78}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, -1);
    }
    for (int n : {126, 130, 159, 164, 167}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, -1);
    }
    // Five exceptions out of 17, so these contents stay on for 12 services.
    for (int n : {0, 9, 34}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    }
    for (int n : {82, 107}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_1_2_0_0, TAG_9_2_0_0, TAG_6_6_6_6, -1);
    }
    for (int n : {139}) {
        switchOn(n);
        RegisterContent(n, 0, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_6_6_6_6, -1);
    }
    // From here the lists name the services that have the content, and the others get no entry,
    // which reads as off. Content 7, for example, has an entry in two tables and none in the other
    // 16.
    for (int n : {80, 95, 142}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, TAG_6_6_6_6, -1);
    for (int n : {150, 175, 182, 197, 198}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, TAG_6_6_6_6, -1);
    for (int n : {57}) RegisterContent(n, 1, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, TAG_4_0_0_0, TAG_4_1_0_0, -1);
    for (int n : {21, 156, 231, 235}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, -1);
    for (int n : {169}) RegisterContent(n, 1, TAG_1_2_0_0, TAG_9_2_0_0, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, TAG_4_0_0_0, TAG_4_1_0_0, -1);
    for (int n : {6, 138, 140, 141, 171, 179, 196, 201, 202, 203, 217}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_1_2_0_0, TAG_9_2_0_0, TAG_6_6_6_6, -1);
    for (int n : {63}) RegisterContent(n, 1, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, TAG_4_0_0_0, TAG_4_1_0_0, TAG_6_6_6_6, -1);
    for (int n : {30, 104, 224}) RegisterContent(n, 1, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, TAG_4_0_0_0, TAG_4_1_0_0, -1);
    for (int n : {69, 74, 87, 92, 115, 119, 120, 132, 136, 137}) RegisterContent(n, 1, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, TAG_4_0_0_0, TAG_4_1_0_0, -1);
    for (int n : {110}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_8_0_0_0, TAG_8_8_8_8, TAG_7_0_0_0, TAG_7_7_7_7, TAG_6_6_6_6, -1);
    for (int n : {129}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, TAG_6_6_6_6, -1);
    for (int n : {49}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, TAG_6_6_6_6, -1);
    for (int n : {71}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, -1);
    for (int n : {204}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_8_0_0_0, TAG_8_8_8_8, TAG_7_0_0_0, TAG_7_7_7_7, -1);
    for (int n : {108, 144}) RegisterContent(n, 1, TAG_3_0_0_0, TAG_3_1_0_0, TAG_7_0_0_0, TAG_7_7_7_7, -1);
    for (int n : {131, 187, 191}) RegisterContent(n, 1, TAG_2_0_0_0, TAG_2_1_0_0, TAG_8_0_0_0, TAG_8_8_8_8, -1);
    for (int n : {151}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_1_1_0_0, TAG_9_9_9_9, TAG_9_0_0_0, -1);
    for (int n : {222}) RegisterContent(n, 1, TAG_1_1_0_0, TAG_9_9_9_9, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    for (int n : {32}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_9_0_0_0, TAG_9_2_0_0, -1);
    for (int n : {93}) RegisterContent(n, 1, TAG_1_1_0_0, TAG_9_9_9_9, TAG_6_6_6_6, -1);
    for (int n : {168}) RegisterContent(n, 1, TAG_4_0_0_0, TAG_4_1_0_0, TAG_6_6_6_6, -1);
    for (int n : {176, 177}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_7_0_0_0, TAG_7_7_7_7, -1);
    for (int n : {7, 184}) RegisterContent(n, 1, TAG_1_1_0_0, TAG_9_9_9_9, -1);
    for (int n : {118, 181, 188, 192, 193, 194, 215}) RegisterContent(n, 1, TAG_4_0_0_0, TAG_4_1_0_0, -1);
    for (int n : {145, 163}) RegisterContent(n, 1, TAG_9_9_9_9, TAG_6_6_6_6, -1);
    for (int n : {209}) RegisterContent(n, 1, TAG_1_0_0_0, TAG_9_0_0_0, -1);
    for (int n : {216, 218, 219, 223, 225}) RegisterContent(n, 1, TAG_1_2_0_0, TAG_9_2_0_0, -1);
    for (int n : {206, 230}) RegisterContent(n, 1, TAG_9_9_9_9, -1);
    // Writes explicit zeros, which read the same as no entry. As the last group it would also win
    // over any earlier line naming the same number.
    for (int n : {3, 19, 24, 31, 41, 55, 68, 72, 91, 101, 105, 127, 153, 155, 157, 165, 166, 178, 186, 208, 211,
                  221, 229, 233}) switchOff(n);
}

void CContentsManager::RegisterKey(const char* key, int permission) {
    if (!key) return;
    // try_emplace keeps the first permission: registering a key again does not change it.
    m_registeredKeys.try_emplace(key, permission);
}

int CContentsManager::ResetKeys() {
    // Refuses with 0 while any value is stored, so no value is left behind under a key that is no
    // longer registered. Call ClearValues first to reset a store in use.
    if (!m_values.empty()) return 0;
    m_values.clear();
    m_registeredKeys.clear();
    RegisterKey("TRANSMODE", 1);
    RegisterKey("TRANSMODEDIR", 1);
    return 1;
}

void CContentsManager::SetValue(const char* key, const void* data, uint32_t length) {
    if (!key || !data || length == 0) return;
    auto keyIt = m_registeredKeys.find(key);
    // An unregistered key or a permission of 0 drops the value without telling the caller.
    if (keyIt == m_registeredKeys.end() || keyIt->second == 0) return;
    if (m_values.count(key)) return;  // the first value stays
    ValueBlock block;
    block.length = length;
    // One zero byte more than length, so GetString returns ended text even when the data given to
    // SetValue had no terminator. Widening before the addition keeps the largest uint32_t length
    // from wrapping to 0.
    block.bytes.resize(size_t(length) + 1, 0);
    std::memcpy(block.bytes.data(), data, length);
    m_values.emplace(key, std::move(block));
}

int CContentsManager::GetValue(const char* key, void* buffer, uint32_t bufferSize) const {
    if (!key || !buffer) return 0;
    auto it = m_values.find(key);
    if (it == m_values.end()) return 0;
    const ValueBlock& block = it->second;
    // All or nothing: a block larger than the buffer is not cut but refused. A smaller one fills
    // only its own length, leaves the rest of the buffer untouched, and the caller is not told how
    // much was written.
    if (block.length > bufferSize || block.length == 0) return 0;
    std::memcpy(buffer, block.bytes.data(), block.length);
    return 1;
}

void CContentsManager::SetInt(const char* key, int32_t value) {
    // Shifts fix the order at lowest byte first whatever the machine's own order: 0x01020304 is
    // stored as 04 03 02 01, and GetInt puts it together the same way.
    uint8_t bytes[4] = {uint8_t(uint32_t(value)), uint8_t(uint32_t(value) >> 8), uint8_t(uint32_t(value) >> 16),
                        uint8_t(uint32_t(value) >> 24)};
    SetValue(key, bytes, 4);
}

int32_t CContentsManager::GetInt(const char* key) const {
    uint8_t bytes[4] = {0, 0, 0, 0};
    // A missing key, a block longer than four bytes and a stored 0 all give 0. For a shorter block
    // the zeroed array supplies the missing high bytes.
    if (!GetValue(key, bytes, 4)) return 0;
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

void CContentsManager::SetString(const char* key, const char* text) {
    if (!text) return;
    // The terminator is counted in the length, so GetValue copies a complete string, and an empty
    // text has length 1 and passes SetValue's test for zero length.
    SetValue(key, text, uint32_t(std::strlen(text) + 1));
}

const char* CContentsManager::GetString(const char* key) const {
    if (!key) return nullptr;
    auto it = m_values.find(key);
    if (it == m_values.end() || it->second.length == 0) return nullptr;
    // Points into the stored block, so the caller must not free it or keep it past ClearValues or
    // the object's end. SetValue never replaces a block, so setting the key again does not disturb
    // it.
    return reinterpret_cast<const char*>(it->second.bytes.data());
}

// The registered keys stay, so values can be set again at once. This is also the only way to
// change a value that is already stored.
void CContentsManager::ClearValues() { m_values.clear(); }
