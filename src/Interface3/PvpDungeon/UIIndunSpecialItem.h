#pragma once
// Window 422, laid out by "edungeon_clear_s_inven.ui": the special reward of a cleared stage and who
// received it. The receiver takes it; closing the window otherwise moves it to the dungeon
// inventory's general page.
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class NuvorItem;

class CUIIndunSpecialItem : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 422;
    static constexpr int kControlCount = 5;
    static constexpr int kWinnerText = 11705, kNoWinnerText = 11839;
    static constexpr size_t kMaxTextLength = 127;
    // Controls: 0 title bar (drag handle), 1 close, 2 take, 3 the item slot, 4 the text.
    enum Control { kTitle = 0, kClose = 1, kTake = 2, kSlot = 3, kText = 4 };

    explicit CUIIndunSpecialItem(CUIMgr* manager);
    ~CUIIndunSpecialItem() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The display item made from the reward's type word (serial 0), owned until the window closes.
    void SetItem(uint32_t typeWord);
    NuvorItem* GetItem() const { return m_item.get(); }
    void SetWinnerText(const std::string& name);
    void SetNoWinnerText();
    // The special reward (indunelement::kSpecialItemSet): the item and winner line on the dungeon's board.
    void OnModelChanged(int change) override;
    const std::string& GetText() const { return m_text; }
    bool IsDragging() const { return m_drag.on; }

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    CUIMgr* m_manager;
    std::unique_ptr<NuvorItem> m_item;
    std::string m_text;
    IndunDrag m_drag;
    bool m_bound = false;
};
