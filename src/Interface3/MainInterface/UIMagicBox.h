#pragma once
// Window 41, laid out by "Treasure.ui".
#include "Interface/UIBase.h"
#include "item/QrItem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CUIMgr;

class CUIMagicBox : public CUIBase {
public:
    static constexpr int kWindowId = 41;
    static constexpr int kEntryCount = 10;
    static constexpr int kEntriesAt = 20;  // in the open answer's body
    explicit CUIMagicBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Treasure.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The open answer's body: the box contents are its ten item records (empty types skipped).
    void TakeOpenAnswer(const uint8_t* body, int size) {
        entries.clear();
        for (int i = 0; i < kEntryCount; ++i) {
            const int at = kEntriesAt + i * int(QR_ITEM::kSize);
            QR_ITEM record;
            if (at + int(QR_ITEM::kSize) > size || !QR_ITEM::Read(body + at, QR_ITEM::kSize, record)) break;
            if (record.type != 0) entries.push_back(record);
        }
    }
    // A taken entry leaves the list (the first of its type).
    void RemoveEntry(uint32_t itemType) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const QR_ITEM& e) { return e.type == itemType; });
        if (it != entries.end()) entries.erase(it);
    }
    std::vector<QR_ITEM> entries;

private:
    CUIMgr* m_manager;
};
