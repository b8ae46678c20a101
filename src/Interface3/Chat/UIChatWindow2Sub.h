/*
 * Declares the pages as subclasses of one base that loads a layout and reaches the chat tab
 * through the manager. The manager owns all pages for its whole life and merely activates or
 * deactivates them, so page state survives closing unless Activate resets it. Colour data passes
 * through two stages: the picker reads its target from the settings page and writes back there,
 * and the settings page writes to the chat window when confirmed.
 */
#pragma once
// The small windows through which the player edits one chat tab: the option menu, the reset, settings,
// title and delete pages and the colour picker, owned by the tab's sub-window manager, which opens
// at most one page and one picker and forwards input, updates and drawing to them.
#include "Interface/UIBase.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"

#include <memory>

class CUIChatWindow2SubMgr;
class EditControlClass;

// A tab page: child window 277 with its manager, unopenable unless its layout has the exact count.
class CUIChatWindow2Page : public CUIBase {
public:
    CUIChatWindow2Page(CUIChatWindow2SubMgr* manager, const char* layout, size_t controls);
    CUIChatWindow2SubMgr* GetManager() const { return m_manager; }
    CUIChatWindow2* Owner() const;
    bool CanOpen() override { return IsOpenable(); }
    // Open flag and centred on the screen.
    void Activate() override;
    void Show() override;
    // Inside the page: the first control that takes the press (the release acts on it).
    bool OnLButtonDown() override;

protected:
    void CentreOnScreen();
    static void PlayClick();
    // The index of the first control (list order) that reports a release; -1 when none.
    int ClickedControl(int first = 0);
    // Back pointer, not owned: the manager holds the pages in unique_ptrs and so outlives them.
    CUIChatWindow2SubMgr* m_manager;
};

// The menu that leads to the other pages. It overrides the base placement and press handling
// because it sits beside the chat window and closes on a click outside.
class CUIChatWindow2Option : public CUIChatWindow2Page {
public:
    static constexpr const char* kLayout = "Chatting_Click.ui";
    static constexpr size_t kControls = 9;
    explicit CUIChatWindow2Option(CUIChatWindow2SubMgr* manager);
    void RefreshLockLabel();
    // Enabled colours 0xFFEDE5D3, 0xFFFFFFFF, 0xFFBEBEBE; disabled 0xFF6A6A6A for all three.
    void SetMenuButtonEnabled(int button, bool enabled);
    void Activate() override;
    void Update(float seconds) override;
    void SetRect(int x, int y, int width, int height) override;
    void OnKillFocus() override;
    bool OnLButtonDown() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnLButtonUp() override;

private:
    bool PressInside(bool (CUIControlBase::*event)());
};

// Edits a private copy of the tab's filter mask, row colours and channel table, loaded on each
// activation and written back on confirmation.
class CUIChatWindow2Setting : public CUIChatWindow2Page {
public:
    static constexpr const char* kLayout = "Chatting_Setting_A.ui";
    static constexpr size_t kControls = 68;
    static constexpr int kChannelRows = 8;
    // First control of each channel row, followed by its checkbox, swatch and colour button. The
    // step is four except from 47 to 52, so a row's start cannot be computed from its number.
    static constexpr int kRowStarts[kChannelRows] = {35, 39, 43, 47, 52, 56, 60, 64};
    explicit CUIChatWindow2Setting(CUIChatWindow2SubMgr* manager);

    void LoadFromChatWindow();
    void FillChannelRows();
    void HideChannelRows();
    void ShowChannelRow(int row, uint16_t number, int32_t active, const std::string& name, int32_t colour,
                        uint8_t shown);
    uint16_t ChannelNumberOfControl(int index) const;
    int GetRowColour(int row) const;
    void SetRowColour(int row, int colour);
    int GetChannelColour(uint16_t number) const;
    void SetChannelColour(uint16_t number, int colour);
    uint16_t GetWorkingMask() const { return m_mask; }
    const ChatChannelTable& GetWorkingChannels() const { return m_channels; }
    // The picker reads these three getters when it activates: mode 1 uses the row, mode 2 the
    // channel, and -1 means no target.
    int GetPickerMode() const { return m_pickerMode; }
    int GetPickerRow() const { return m_pickerRow; }
    uint16_t GetPickerChannel() const { return m_pickerChannel; }

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    // The channel row (0..7) of a control; -1 for none.
    static int ChannelRowOfControl(int index);
    void DrawSwatch(const CUIControlBase* at, int colour);

    uint16_t m_mask = 0;
    int m_colours[CUIChatWindow2::kRows] = {};
    // Working copy of the owner's table; edits change entries but do not add or remove any.
    ChatChannelTable m_channels;
    int m_pickerMode = -1, m_pickerRow = -1;
    uint16_t m_pickerChannel = 0;
    // Cursor offset from the window's corner at the moment the title was pressed, meaningful while
    // m_titleHeld is true.
    int m_grabX = 0, m_grabY = 0;
    bool m_titleHeld = false;
};

// Offers sixteen colours for one target, which it copies from the settings page on activation.
class CUIChatWindow2Color : public CUIChatWindow2Page {
public:
    static constexpr const char* kLayout = "Chatting_Setting_Color.ui";
    static constexpr size_t kControls = 22;
    explicit CUIChatWindow2Color(CUIChatWindow2SubMgr* manager);
    int GetSelectedColour() const { return m_selected; }
    void Activate() override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;

private:
    int TargetColour() const;
    // Colour table index now marked, not a button number; -1 when there is no target.
    int m_selected = -1;
    int m_mode = -1, m_row = -1;
    uint16_t m_channel = 0;
};

// Confirmation page with two buttons: 0 deletes the tab and 1 closes the page.
class CUIChatWindow2Delete : public CUIChatWindow2Page {
public:
    static constexpr const char* kLayout = "Chatting_Setting_C.ui";
    explicit CUIChatWindow2Delete(CUIChatWindow2SubMgr* manager) : CUIChatWindow2Page(manager, kLayout, 2) {}
    bool OnLButtonUp() override;
};

// Confirmation page with the same two-button scheme; button 0 closes it and then resets the owner
// to its defaults.
class CUIChatWindow2Init : public CUIChatWindow2Page {
public:
    static constexpr const char* kLayout = "Chatting_Setting_D.ui";
    explicit CUIChatWindow2Init(CUIChatWindow2SubMgr* manager) : CUIChatWindow2Page(manager, kLayout, 2) {}
    bool OnLButtonUp() override;
};

// Asks for a title and either renames the owner or creates a new tab with it, depending on the
// mode.
class CUIChatWindow2Title : public CUIChatWindow2Page {
public:
    static constexpr const char* kLayout = "Chatting_Setting_B.ui";
    static constexpr int kMaxTitleChars = 13;
    enum Mode { kRename = 0, kNewTab = 1 };
    explicit CUIChatWindow2Title(CUIChatWindow2SubMgr* manager);
    ~CUIChatWindow2Title() override;
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    EditControlClass* GetEdit() const { return m_edit; }
    // True means the title was taken and the page may close; force replaces the wait for Enter.
    bool ApplyTitle(bool force);
    void Activate() override;
    void Update(float seconds) override;
    bool OnLButtonUp() override;

private:
    void Refocus();
    // Created by the constructor and deleted by the destructor; null when the layout did not fit.
    EditControlClass* m_edit = nullptr;
    int m_mode = kRename;
};

class CUIChatWindow2SubMgr : public CUIBase {
public:
    // Values up to kDelete share the page slot and CloseSub tests them as a range, so a new page
    // kind belongs between kOption and kDelete.
    enum Kind { kOption = 0, kReset = 1, kSetting = 2, kTitle = 3, kDelete = 4, kColour = 5 };
    explicit CUIChatWindow2SubMgr(CUIChatWindow2* owner);
    ~CUIChatWindow2SubMgr() override;

    void OpenSub(int kind);
    void CloseSub(int kind);
    CUIChatWindow2* GetOwner() const { return m_owner; }
    CUIChatWindow2Setting* GetSetting() const { return m_setting.get(); }
    CUIChatWindow2Option* GetOption() const { return m_option.get(); }
    CUIChatWindow2Title* GetTitleWindow() const { return m_title.get(); }
    CUIChatWindow2Color* GetColour() const { return m_colour.get(); }
    CUIChatWindow2Delete* GetDelete() const { return m_delete.get(); }
    CUIChatWindow2Init* GetReset() const { return m_reset.get(); }
    CUIBase* GetOpenPage() const { return m_openPage; }
    int GetOpenKind() const { return m_openKind; }
    CUIBase* GetOpenPicker() const { return m_openPicker; }
    // Reports filled slots, so it stays true after Deactivate and turns false once CloseSub has
    // emptied both.
    bool AnyOpen() const { return m_openPage || m_openPicker; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    bool OnMouseMove() override;
    bool HitTest() override;
    void Update(float seconds) override;
    void OnKillFocus() override;
    void Activate() override;
    void Deactivate() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

private:
    CUIBase* Window(int kind) const;
    template <typename Event>
    bool ToOpen(Event event);

    CUIChatWindow2* m_owner;
    std::unique_ptr<CUIChatWindow2Color> m_colour;
    std::unique_ptr<CUIChatWindow2Init> m_reset;
    std::unique_ptr<CUIChatWindow2Setting> m_setting;
    std::unique_ptr<CUIChatWindow2Title> m_title;
    std::unique_ptr<CUIChatWindow2Option> m_option;
    std::unique_ptr<CUIChatWindow2Delete> m_delete;
    // Points into one of the unique_ptrs above without owning it; m_openKind changes together with
    // it and is -1 when the slot is empty.
    CUIBase* m_openPage = nullptr;
    int m_openKind = -1;
    // Separate slot for the colour picker, so it can be open together with a page.
    CUIBase* m_openPicker = nullptr;
};
