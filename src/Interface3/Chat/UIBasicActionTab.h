#pragma once
// Window 17, the basic actions and emotes: two tabs of action buttons, the basic actions 0-12 and
// the emotes 13-35. A click runs the action; a press picks its icon up for a quick slot.
#include "Interface/UIBase.h"

#include <memory>

class CUIMgr;
class CUIBasicActionTab;

// What the two tabs share: the manager window, the drag by the title bar, the press and click
// handling around the tab's own conditions.
class CUIBasicActionPage : public CUIBase {
public:
    CUIBasicActionPage(CUIBasicActionTab* owner, int windowId, const char* layout, size_t controls);
    void SetRect(int x, int y, int width, int height) override;
    bool OnMouseMove() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Show() override;

    // The basic action a control runs; -1 for the other controls.
    virtual int ActionOf(int control) const = 0;
    // The tab switch control and the tab it selects; -1 when none.
    virtual int SwitchControl() const = 0;
    virtual int SwitchTarget() const = 0;
    // The conditions of a press and a click on the control; false refuses (and says why).
    virtual bool MayPress(int control) const { (void)control; return true; }
    virtual bool MayClick(int control) const { (void)control; return true; }

protected:
    CUIBasicActionTab* m_owner;
    int m_grabX = 0, m_grabY = 0;
};

class CUIBasicActionTab_Action : public CUIBasicActionPage {
public:
    static constexpr const char* kLayoutFile = "\\bitmaps\\interface4\\UI\\BasicAction_Move_1.ui";
    static constexpr size_t kControls = 29;
    static constexpr int kClose = 1, kToExpression = 3, kFirstAction = 4, kLastAction = 16;
    explicit CUIBasicActionTab_Action(CUIBasicActionTab* owner);
    int ActionOf(int control) const override {
        return control >= kFirstAction && control <= kLastAction ? control - kFirstAction : -1;
    }
    int SwitchControl() const override { return kToExpression; }
    int SwitchTarget() const override { return 1; }
    // Every control but close needs a player who is not action-restricted.
    bool MayClick(int control) const override;
    // Switches 78 and 79 show actions 7 and 6, switch 88 the way to the expression tab.
    void ApplyContentSwitches() override;
};

class CUIBasicActionTab_Expression : public CUIBasicActionPage {
public:
    static constexpr const char* kLayoutFile = "\\bitmaps\\interface4\\UI\\BasicAction_Move_2.ui";
    static constexpr size_t kControls = 28;
    static constexpr int kClose = 1, kToAction = 2, kFirstEmote = 3, kLastEmote = 25;
    explicit CUIBasicActionTab_Expression(CUIBasicActionTab* owner);
    int ActionOf(int control) const override {
        return control >= kFirstEmote && control <= kLastEmote ? control + 10 : -1;
    }
    int SwitchControl() const override { return kToAction; }
    int SwitchTarget() const override { return 0; }
    bool MayPress(int control) const override;
    bool MayClick(int control) const override;
    // Switch 58 shows emote 29.
    void ApplyContentSwitches() override;
};

class CUIBasicActionTab : public CUIBase {
public:
    static constexpr int kWindowId = 17;
    static constexpr const char* kLayoutFile = "\\bitmaps\\interface4\\UI\\BasicAction_Move_Mgr.ui";
    explicit CUIBasicActionTab(CUIMgr* manager);
    ~CUIBasicActionTab() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SelectTab(int n);
    int GetTabIndex() const { return m_tab; }
    CUIBasicActionTab_Action* GetActionTab() const { return m_action.get(); }
    CUIBasicActionTab_Expression* GetExpressionTab() const { return m_expression.get(); }
    CUIBasicActionPage* GetCurrentTab() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;
    // The windows are made before the login names the service: the tabs follow its switches then.
    void ApplyContentSwitches() override;

private:
    void PlaceTabs();
    CUIMgr* m_manager;
    std::unique_ptr<CUIBasicActionTab_Action> m_action;
    std::unique_ptr<CUIBasicActionTab_Expression> m_expression;
    int m_tab = 0;
};
