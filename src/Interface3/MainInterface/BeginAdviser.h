#pragma once
// Window 311, laid out by "Start_Help.ui": the beginner's help, two lists of game texts.
#include "Interface/UIBase.h"

#include <array>
#include <string>
#include <vector>

class CUIMgr;

class CBeginAdviser : public CUIBase {
public:
    static constexpr int kWindowId = 311;
    static constexpr int kFirstList[2] = {6100001, 6100199};
    static constexpr int kSecondList[2] = {6100201, 6100399};

    explicit CBeginAdviser(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // The non-empty game texts first..last in order.
    static std::vector<std::string> HelpTexts(int first, int last);
    // The rows of list box 2 (i = 0) and list box 3 (i = 1).
    const std::vector<std::string>& GetHelpList(int i) const { return m_lists[size_t(i)]; }

private:
    CUIMgr* m_manager;
    std::array<std::vector<std::string>, 2> m_lists;
};
