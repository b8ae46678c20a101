#pragma once
// Window 405.
#include "Interface/UIBase.h"

#include <string>
#include <vector>

class CUIMgr;

class CRollingBanner : public CUIBase {
public:
    static constexpr int kWindowId = 405;
    explicit CRollingBanner(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The developer overlay of the banner's information (game masters' local chat command).
    bool IsInfoShown() const { return m_showInfo; }
    void SetInfoShown(bool on) { m_showInfo = on; }

    // One line of the banner: shown again every interval seconds.
    struct Entry {
        int intervalSeconds = 0;
        int countdownSeconds = 0;
        std::string text;
    };
    static constexpr size_t kMaxEntries = 14;
    void ClearEntries() { m_entries.clear(); }
    // A line the server sent; beyond the banner's 14 lines it is dropped.
    void AddEntry(int intervalSeconds, const std::string& text) {
        if (m_entries.size() < kMaxEntries) m_entries.push_back({intervalSeconds, intervalSeconds, text});
    }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    CUIMgr* m_manager;
    bool m_showInfo = false;
    std::vector<Entry> m_entries;
};
