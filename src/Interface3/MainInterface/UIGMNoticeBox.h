#pragma once
// Window 37, laid out by "GM_Messege.ui".
#include "Interface/UIBase.h"

#include <string>
#include <vector>

class CUIMgr;

class CUIGMNoticeBox : public CUIBase {
public:
    static constexpr int kWindowId = 37;
    explicit CUIGMNoticeBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GM_Messege.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    void ClearLines() { m_lines.clear(); }
    void AddLine(const std::string& line) { m_lines.push_back(line); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    CUIMgr* m_manager;
};
