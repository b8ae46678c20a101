#pragma once
// Window 119, "KillingList_RC.ui": the recall list, characters of the player's PvP records that can
// be recalled. Opened at an NPC a pick is paid with money (0x1306); opened for a recall item it is
// sent with the item (0x130E); in select mode (a quest's completion) the pick only goes back to the
// caller.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIChildDlg;
class CUIControlListBox;
class NuvorItem;

class CUIPvPRecallRecharge : public CUIBase, public NpcServiceWindow, public UIHeldItem, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPvPRecallRechargeWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr const char* kLayoutFile = "\\bitmaps\\interface4\\UI\\KillingList_RC.ui";
    static constexpr size_t kControls = 6;
    static constexpr int kMaxRows = 50;
    static constexpr float kMaxNpcDistance = 1000.0f;
    enum Control { kOk = 0, kClose = 1, kList = 2, kFirstHead = 3, kSecondHead = 4, kTitle = 5 };

    struct ShownEntry {
        uint32_t typeWord = 0, characterId = 0;
        std::string name;
        int32_t flags = 0;
    };

    explicit CUIPvPRecallRecharge(CUIMgr* manager);
    ~CUIPvPRecallRecharge() override;
    CUIMgr* GetManager() const { return m_manager; }

    void FillRecallList();
    void EnterSelectMode(int32_t* result);
    uint32_t GetSelectedTargetId() const;
    bool ConfirmRecall();
    bool ConfirmItemRecall();
    void OnRecallButton();
    void OnItemRecallButton();
    // What a recall costs the player: reserved (11, 25) for a player of race 0x0800 or 0x8000, else
    // (11, 24); -1 without the reserved table, 0 without a player.
    static int64_t GetRecallCost();
    // The recall item the window was opened for; its in-use mark is cleared when the window closes.
    void SetRecallItem(NuvorItem* item) { m_item = item; }
    NuvorItem* GetRecallItem() const { return m_item; }

    bool IsSelectMode() const { return m_selectMode; }
    bool IsRecalled() const { return m_recalled; }
    int GetSelected() const;
    const std::vector<ShownEntry>& GetShownEntries() const { return m_shown; }
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }
    CUIControlListBox* List() const;

    // A recall-mark request waits for its answer; the answer asks the list to be shown anew.
    bool busy = false;
    bool refreshRequested = false;

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    void ShowConfirmDialog();
    void CloseDialog();
    void ShowButtons(bool shown);
    void CloseWindowNow();

    CUIMgr* m_manager;
    std::vector<ShownEntry> m_shown;
    bool m_recalled = false;
    bool m_selectMode = false;
    int32_t* m_result = nullptr;
    NuvorItem* m_item = nullptr;
    std::unique_ptr<CUIChildDlg> m_dialog;
    int m_grabX = 0, m_grabY = 0;
};
