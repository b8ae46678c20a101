#pragma once
// Window 413, owned by the inventory window: the entries of an opened box (the 0x1459 record), one
// cell each with its icon, count and check box. The player picks entries and asks for them (0x145A);
// the answer marks the granted ones as taken. It raises the owner's done flag when every entry is
// taken or the rest is given up.
#include "Interface/UIBase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CUIMgr;
class NuvorItem;

class CUIItemOpen : public CUIBase {
public:
    static constexpr int kWindowId = 413;
    static constexpr int kMaxEntries = 16;
    static constexpr size_t kRecordSize = 132;   // the 0x1459 record
    static constexpr size_t kRequestSize = 17;
    static constexpr size_t kAnswerSize = 994;   // the 0x145A answer
    static constexpr size_t kCountAt = 51, kEntriesAt = 52, kEntrySize = 5;
    static constexpr int kGrantSize = 62;
    static constexpr int kTextNotAllTaken = 10000;
    enum Control { kTitle = 0, kFinish = 1, kTakeChosen = 2, kTakeAll = 3, kFirstEntry = 4 };
    enum EntryState : uint8_t { kNotChosen = 0, kChosen = 1, kTaken = 2 };

    CUIItemOpen();
    ~CUIItemOpen() override;

    // The layout of the entry count (refused above 16 or at 0), the count labels and the place beside
    // the owner (the inventory window, whose done flag the window raises).
    bool SetupLayout(CUIMgr* manager, int count, bool* ownerDone, const CUIBase* owner);
    // The layout number of an entry count: 1-4 entries 1, 5-8 2, 9-12 3, 13-16 4.
    static int LayoutNumber(int count) { return (count - 1) / 4 + 1; }
    void CollectCountLabels(int layout);
    void PlaceBesideOwner(const CUIBase* owner);
    void SetBoxRecord(NuvorItem* box, const uint8_t* record, size_t size);
    void ResetEntries();
    void SetEntryChosen(int i, bool checked);
    void ChooseAll();
    // Sends the chosen entries; false when none is chosen (or a request waits).
    bool SendTakeRequest();
    void OnTakeAnswer(const uint8_t* bytes, size_t size);
    void SetEntryCount(int i, int count);
    static void ShowTakeError(int code);
    bool AllTaken() const;
    void GiveUp();
    // The box's use ends, once: the use is counted (the box leaves the window).
    void FinishUse();
    // The box item was deleted: nothing is left to count.
    void ForgetBox() { m_box = nullptr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    int EntryCount() const { return int(std::min<size_t>(m_record[kCountAt], kMaxEntries)); }
    uint32_t EntryType(int i) const;
    int EntryAmount(int i) const;
    uint8_t EntryState(int i) const { return i >= 0 && size_t(i) < m_states.size() ? m_states[size_t(i)] : 0; }
    bool IsPending() const { return m_pending != 0; }
    NuvorItem* GetBoxItem() const { return m_box; }
    NuvorItem* GetPreviewItem() const { return m_preview.get(); }
    const std::vector<int>& CountLabels() const { return m_countLabels; }

private:
    void DrawEntries();
    void Done() {
        if (m_ownerDone) *m_ownerDone = true;
    }

    CUIMgr* m_manager = nullptr;
    bool* m_ownerDone = nullptr;
    int m_dragOffset[2] = {0, 0};
    NuvorItem* m_box = nullptr;
    std::vector<int> m_countLabels;
    std::array<uint8_t, kRecordSize> m_record{};
    std::vector<uint8_t> m_states;
    uint8_t m_pending = 0;
    std::unique_ptr<NuvorItem> m_preview;
};
