// The model's change notices (screens::TellWindow) reach the window of their id through the installed screen port; a window
// of another id, or one that reads no notices, hears nothing.
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NoticeWindow : public CUIBase, public screens::ModelListener {
public:
    explicit NoticeWindow(int id) : CUIBase(id) {}
    void OnModelChanged(int change) override { changes.push_back(change); }
    std::vector<int> changes;
};

TEST(ModelChangeNotices, ReachOnlyTheWindowOfTheirId) {
    CUIMgr ui{false};
    auto* first = new NoticeWindow(901);
    auto* second = new NoticeWindow(902);
    ui.AddWindow(first);
    ui.AddWindow(second);
    ui.AddWindow(new CUIBase(903));
    screens::TellWindow(901, 4);
    screens::TellWindow(901, 5);
    screens::TellWindow(903, 6);  // a window that reads no notices
    screens::TellWindow(904, 7);  // no such window
    EXPECT_EQ(first->changes, (std::vector<int>{4, 5}));
    EXPECT_TRUE(second->changes.empty());
}

}  // namespace
