#pragma once
// The five pages of the hunting assistant (window 336): the notice and the pattern, skill, buff and
// other setting pages. Each is a child window (id 277) owned by the assistant.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CAutoBattleGuideMgr;

// Enables or disables every control of a setting page except 0-4 and 7 (title, close, tabs, stop).
void EnableSettingControls(CUIBase* page, bool enabled);

class CAutoBattleGuidePage : public CUIBase {
public:
    static constexpr int kChildWindowId = 277;
    enum Common { kTitle = 0, kClose = 1, kTab2 = 2, kTab3 = 3, kTab4 = 4, kStatus = 5, kStart = 6, kStop = 7, kFirstOwn = 8 };

    CAutoBattleGuidePage(CAutoBattleGuideMgr* owner, int page, const char* layout, size_t controls);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Update(float seconds) override;

protected:
    // An edit box of the page and the setting it shows, kept in low..high.
    struct NumberEdit {
        int control;
        int16_t* value;
        int low, high;
        bool editing = false;
    };
    virtual void Refresh() {}
    virtual void OnOwnClick(int control) { (void)control; }
    // The slot group and index of a control; false when it is no slot.
    virtual bool SlotOf(int control, int& group, int& index) const { return false; }
    virtual void DrawGroups() {}
    void SetCheck(int control, bool on);
    void MakeEdit(NumberEdit& edit);
    void CommitEdits();
    void TabTo(int page);
    CAutoBattleGuideMgr* m_owner;
    int m_page;
    int m_slotKind = 0;
    std::vector<NumberEdit> m_edits;
    int m_dragX = 0, m_dragY = 0;
    bool m_hasSlots = true;
};

class CAutoBattleGuide_WarningMsg : public CUIBase {
public:
    explicit CAutoBattleGuide_WarningMsg(CAutoBattleGuideMgr* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    CAutoBattleGuideMgr* m_owner;
};

class CAutoBattleGuide_Pattern : public CAutoBattleGuidePage {
public:
    explicit CAutoBattleGuide_Pattern(CAutoBattleGuideMgr* owner);

protected:
    void Refresh() override;
    void OnOwnClick(int control) override;
};

class CAutoBattleGuide_Skill : public CAutoBattleGuidePage {
public:
    explicit CAutoBattleGuide_Skill(CAutoBattleGuideMgr* owner);
    void PlaceIcons();

protected:
    void Refresh() override;
    void OnOwnClick(int control) override;
    bool SlotOf(int control, int& group, int& index) const override;
    void DrawGroups() override;
};

class CAutoBattleGuide_Buff : public CAutoBattleGuidePage {
public:
    explicit CAutoBattleGuide_Buff(CAutoBattleGuideMgr* owner);
    void PlaceIcons();

protected:
    void Refresh() override;
    void OnOwnClick(int control) override;
    bool SlotOf(int control, int& group, int& index) const override;
    void DrawGroups() override;
};

class CAutoBattleGuide_ETC : public CAutoBattleGuidePage {
public:
    explicit CAutoBattleGuide_ETC(CAutoBattleGuideMgr* owner);
    void PlaceIcons();

protected:
    void Refresh() override;
    void OnOwnClick(int control) override;
    bool SlotOf(int control, int& group, int& index) const override;
    void DrawGroups() override;
};
