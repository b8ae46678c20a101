#pragma once
// Window 245, laid out by "Skill_P_Window.ui": the choice between the two point reset options and
// its confirmation. Opened by the use of a point reset item (item mode: the reset goes on in
// window 24) or by an NPC (NPC mode: 0x1818 at once).
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIChildDlg;
class NuvorItem;

class CUISkillPointInit : public CUIBase, public UIHeldItem, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kSkillPointInitWindow;
    static constexpr int kNpcRequestSize = 13;
    static constexpr int kCancelledCode = 84;
    static constexpr int kConfirmText = 2811;
    enum Control { kConfirm = 0, kCancel = 1, kOption0 = 2, kOption1 = 3 };

    explicit CUISkillPointInit(CUIMgr* manager);
    ~CUISkillPointInit() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The item code: the reset item it was used with; the window is in item mode.
    void SetResetItem(NuvorItem* item);
    bool TakeItem(int, NuvorItem* item) override {
        SetResetItem(item);
        return true;
    }
    int AnswerModel(int question) const override;
    // The NPC service: NPC mode.
    void SetNpcMode() { npcMode = 1; }
    // Code 84 for the reset item: the item code releases the item and the pending request.
    void CancelItemUse();
    // NPC mode: 0x1818 with the option; item mode: the reset handed to window 24.
    void Confirm();
    CUIChildDlg* GetConfirmDialog() const { return m_confirm.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;

    uint8_t option = 0;
    NuvorID2 itemId;
    uint8_t npcMode = 0;
    uint32_t npcRequestId[2] = {0, 0};
    // Item mode: the item's result is settled (confirmed, or code 84 reported); a close reports
    // nothing more.
    bool itemSettled = false;

private:
    void OpenConfirmDialog();

    CUIMgr* m_manager;
    std::unique_ptr<CUIChildDlg> m_confirm;
};
