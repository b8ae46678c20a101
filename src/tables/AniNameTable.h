#pragma once
// The animation vocabulary: every animation id the game knows with the clip name that plays it, and
// the per-template animation events filed by animation id and event key.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CAniNameTable {
public:
    // Holds the built-in vocabulary (377 ids).
    CAniNameTable();
    virtual ~CAniNameTable();
    CAniNameTable(const CAniNameTable&) = delete;
    CAniNameTable& operator=(const CAniNameTable&) = delete;

    // The clip name of id; empty when the id is not known.
    std::string GetName(int32_t id) const;
    // The smallest id whose name equals name without regard to ASCII letter case; 0 when none does
    // (which is also the id of "ani_stand").
    int32_t FindId(std::string_view name) const;
    // Enters the pair unless the id already has a name: the first name of an id stays.
    void Add(int32_t id, std::string_view name);
    size_t GetCount() const { return m_names.size(); }
    // Every (id, name) in ascending id order.
    const std::map<int32_t, std::string>& Names() const { return m_names; }

private:
    std::map<int32_t, std::string> m_names;
};

// The process-wide table, made by the entity template database; null before it is made.
CAniNameTable* GetAniNameTable();
void SetAniNameTable(CAniNameTable* table);

struct CAniEntry {
    int32_t AnimationId = 0;
    int32_t Variant = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    std::string Text;
    std::string Code;
};

// The animation entries of a monster or player template: filed by animation id, then variant, in the
// order they were added.
class CAniEntrySet {
public:
    using EntryList = std::list<std::unique_ptr<CAniEntry>>;
    CAniEntrySet() = default;
    virtual ~CAniEntrySet() = default;
    CAniEntrySet(const CAniEntrySet&) = delete;
    CAniEntrySet& operator=(const CAniEntrySet&) = delete;

    // The table takes the entry; entries of one key keep their order.
    void Add(int32_t animationId, int32_t variant, std::unique_ptr<CAniEntry> entry);
    // The entries of a key; null when there are none.
    const EntryList* Find(int32_t animationId, int32_t variant) const;
    const std::map<int32_t, std::map<int32_t, EntryList>>& Entries() const { return m_events; }

private:
    std::map<int32_t, std::map<int32_t, EntryList>> m_events;
};
