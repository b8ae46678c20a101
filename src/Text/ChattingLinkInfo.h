#pragma once
// The links of one chat line (up to three: an item a player shows, a quest, or a third kind). The
// chat message handler fills a record per received line; the list box showing the line attaches it
// to the line's row, lets it place each link's text on screen, draws the item links in their grade
// colour and asks it whether a click hit a link. A global list owns every record until the chat
// windows go away. Links come from the server: offsets and counts are checked before use.
#include "item/QrItem.h"

#include <cstdint>
#include <string>
#include <string_view>

class CUIControlListBox;

class CChattingLinkInfo {
public:
    static constexpr int kMaxLinks = 3;
    enum Kind : int { kNone = 0, kItem = 1, kQuest = 2, kThird = 4 };
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Rect&) const = default;
    };
    struct ItemLink {
        uint8_t kind = 0;
        uint16_t start = 0, end = 0;
        QR_ITEM item;
    };
    struct QuestLink {
        uint8_t kind = 0;
        uint16_t start = 0, end = 0;
        int32_t questId = 0;
    };

    CChattingLinkInfo() = default;
    virtual ~CChattingLinkInfo() = default;

    // Clears every field except the link kinds.
    void Init();
    void SetList(CUIControlListBox* list) { m_list = list; }
    CUIControlListBox* GetList() const { return m_list; }
    void SetOwnerId(int id) { m_ownerId = id; }
    int GetOwnerId() const { return m_ownerId; }
    // Slots 0..2 only; false for any other.
    bool SetItemLink(int slot, const ItemLink& link);
    bool SetQuestLink(int slot, const QuestLink& link);
    bool SetThirdLink(int slot, const QuestLink& link);
    bool SetLinkKind(int slot, int kind);
    void SetRow(int row) { m_row = row; }
    int GetRow() const { return m_row; }
    // A count above 3 counts as 3.
    void SetLinkCount(int count) { m_count = count < 0 ? 0 : count > kMaxLinks ? kMaxLinks : count; }
    int GetLinkCount() const { return m_count; }
    int GetLinkKind(int slot) const { return slot >= 0 && slot < kMaxLinks ? m_kinds[slot] : 0; }
    // The kind bytes of the slot's three records or-ed together.
    int RecordKind(int slot) const;

    // Places every link of a narrow line on its row: x is the list's scroll-bar track width, top the
    // row's top and height the font height.
    void LayoutLinks(int font, const char* text, int x, int top, int height);
    // The same for a line measured as wide text of the code page (rows 13 pixels high).
    void LayoutLinksWide(const char* text, int codePage, int x, int top);
    void DrawItemLinks(int firstRow, int visibleRows, int rowHeight, int ownerId, int x, int y, int font);
    bool ClickLink(int firstRow, int visibleRows, int rowHeight, int ownerId, int x, int y);

    const Rect& GetFirstRect(int slot) const { return m_first[slot]; }
    const Rect& GetSecondRect(int slot) const { return m_second[slot]; }
    bool HasSecondLine(int slot) const { return m_secondLine[slot] != 0; }
    const ItemLink& GetItemLink(int slot) const { return m_items[slot]; }
    const QuestLink& GetQuestLink(int slot) const { return m_quests[slot]; }
    const QuestLink& GetThirdLink(int slot) const { return m_thirds[slot]; }
    // Moves the positions of the first count links by shift (a prefix put before the line's text); the
    // kind byte of each link says which of its records moves.
    void ShiftLinks(const uint8_t* kinds, int count, uint16_t shift);

    // Field by field, never raw bytes.
    bool SameAs(const CChattingLinkInfo& other) const;

private:
    // The link's offsets in the line, false when they do not lie in order inside it.
    bool Offsets(int slot, size_t lineLength, uint16_t& start, uint16_t& end) const;
    void PlaceLinkRect(int slot, Rect rect, int w, std::string_view rest, int font);
    void PlaceLinkRectWide(int slot, Rect rect, int w, std::u16string_view rest);
    bool InView(int firstRow, int visibleRows, int ownerId) const;

    CUIControlListBox* m_list = nullptr;
    int m_ownerId = 0;
    Rect m_first[kMaxLinks];
    uint8_t m_secondLine[kMaxLinks] = {};
    Rect m_second[kMaxLinks];
    int m_row = 0;
    int m_count = 0;
    int m_kinds[kMaxLinks] = {};
    ItemLink m_items[kMaxLinks];
    QuestLink m_quests[kMaxLinks];
    QuestLink m_thirds[kMaxLinks];
    // Links whose offsets did not lie in their line: never drawn or clicked.
    bool m_dropped[kMaxLinks] = {};
};

// Adds the record to the global list unless an equal record is there: 1 when added, 0 when not (the
// caller keeps a record that was not added).
int RegisterLinkInfo(CChattingLinkInfo* record);
bool IsLinkInfoRegistered(const CChattingLinkInfo* record);
// Deletes every registered record and empties the list (the chat windows' teardown).
void DeleteAllLinkInfos();
// How many records the global list holds.
size_t RegisteredLinkInfoCount();
