#pragma once
// The chat tabs. CUIChatWindow2 is one tab: a resizable window with its own chat list, a message
// filter and row colours; tab 0 (the main chat window) also holds the chat input, the strip of six
// tab buttons and the notice line. CUIChatWindow2Mgr (window 2) owns every tab, keeps the strip's
// order and routes input and drawing to the visible tabs.
#include "Interface3/Chat/UIChatBaseWindow.h"
#include "Interface3/Chat/UIChatListBox.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlBase;
class CUIControlListBox;
class CUIControlTextBox;
class CUIFlexibleSizeWindow;
class CUIChatWindow2Mgr;
class CUIChatWindow2SubMgr;
class EditControlClass;
class EditTextInputClass;

// A custom chat channel of a tab: restored from the saved chat layout, edited by the settings page.
struct ChatChannelEntry {
    static constexpr size_t kMaxName = 20;
    int32_t active = 0;
    int32_t channelId = 0;
    int32_t colour = 0;
    uint8_t shown = 0;
    std::string name;  // at most kMaxName bytes
    bool operator==(const ChatChannelEntry&) const = default;
};
using ChatChannelTable = std::map<uint16_t, ChatChannelEntry>;

class CUIChatWindow2 : public CUIChatBaseWindow {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "chatting_common_r.ui";
    static constexpr size_t kLayoutControls = 24;
    static constexpr int kInputLimit = 160;
    static constexpr size_t kMaxHistory = 9;
    static constexpr int kRows = 9;
    static constexpr size_t kMaxTitle = 33;
    static constexpr int kStripSize = 6;
    static constexpr float kNoticeLifetime = 60.0f;
    static constexpr int kMaxWidth = 600, kMinHeight = 200, kMaxHeight = 400;
    // Controls of the layout.
    enum Control {
        kMenuButton = 0, kChatList = 1, kNoticeList = 2, kInputBox = 3, kHiddenButton = 4, kMarginBox = 5,
        kFirstFramePiece = 6, kLastFramePiece = 14, kRoomButton = 15, kFirstTabButton = 16, kLastTabButton = 21,
        kDropMarker = 22, kSelectedMarker = 23,
    };
    // Default row colours (style indices of the chat colour table).
    static constexpr int kDefaultRowColours[kRows] = {50, 52, 47, 55, 48, 51, 56, 56, 56};
    // The filter mask of a window index after a reset; -1 for an index without one.
    static int DefaultFilterMask(int windowIndex);
    // The row (filter bit) of a message type; -1 for types no row gates.
    static int RowOfMessageType(int type);

    CUIChatWindow2(int windowIndex, int filterMask, CUIMgr* ui, CUIChatWindow2Mgr* manager);
    ~CUIChatWindow2() override;

    bool IsMain() const { return m_windowIndex == 0; }
    int GetWindowIndex() const { return m_windowIndex; }
    int GetStripPosition() const { return m_stripPosition; }
    void SetStripPosition(int position) { m_stripPosition = position; }
    uint16_t GetFilterMask() const { return m_filterMask; }
    void SetFilterMask(uint16_t mask) { m_filterMask = mask; }
    const std::string& GetTitle() const { return m_title; }
    // Stored title, cut to its field on a character boundary.
    void SetTitle(const std::string& title);
    const int* GetRowColours() const { return m_rowColours; }
    void SetRowColours(const int colours[kRows]);
    void ResetRowColours();
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    const ChatChannelTable& GetChannelTable() const { return m_channels; }
    void SetChannelTable(const ChatChannelTable& table);
    CUIChatWindow2SubMgr* GetSubWindows() const { return m_subWindows.get(); }
    CUIChatWindow2Mgr* GetManager() const { return m_manager; }
    CUIControlListBox* GetChatList() const { return m_chatList; }
    CUIChatListBox* GetChatListBox() const { return m_chatListBox.get(); }
    CUIControlListBox* GetNoticeList() const;
    float GetNoticeAge() const { return m_noticeAge; }
    bool IsDragging() const { return m_dragging; }
    int GetDropPosition() const { return m_dropPosition; }
    bool IsFlipped() const { return m_flipped; }

    // Layout.
    void Relayout();
    void SetRect(int x, int y, int width, int height) override;
    void SetTabButtonText(const char* title);
    void ResetToDefaults();
    void ClearChat();
    void ClearActiveSubWindows();
    void SetActiveSubWindows(CUIChatWindow2SubMgr* sub) { m_activeSubWindows = sub; }
    // The strip button of a position (0..5) and its caption's text.
    CUIControlBase* TabButton(int position) const;
    std::string TabButtonText(int position) const;

    // Chat lines.
    void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                     CChattingLinkInfo* linkInfo, int linkCount) override;
    void AddChatTextAlt(short type, std::string text, int style, const uint8_t* linkKinds,
                        CChattingLinkInfo* linkInfo, int linkCount) override;
    void RefreshInputPrefix() override;
    EditTextInputClass* GetInputEditBox() override;
    // A text of the client itself (the developer trace), in the general notices' style.
    void AddText(const std::string& text);

    // Typing (main window only; other tabs do nothing).
    bool HasInput() const { return m_input != nullptr; }
    EditControlClass& Input();
    void OpenInput();
    void ProcessEditText() override;
    void ProcessInputLine(const std::string& line);
    bool TrySlashCommand();
    void StartWhisperToSender();
    void SetChatTypeByKey(short type);
    void StartWhisperCommand();
    void HistoryPrev();
    void HistoryNext();
    void AddToHistory(const std::string& line);
    const std::vector<std::string>& History() const { return m_history; }
    const std::string& GetInputPrefix() const { return m_prefix; }
    bool OnEditControlKey(int key) override;

    // Window slots.
    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void OnKillFocus() override;
    void Update(float seconds) override;
    void Show() override;

    // Ends a floating tab's drag: over a strip button it docks there.
    void EndTabDrag();

private:
    CUIChatWindow2SubMgr* ForwardTarget() const;
    // The list this window shows: the selected docked tab's for the main window.
    CUIControlListBox* ShownList() const;
    // The chat list box of the list shown in this window (the main window shows the chosen tab's).
    CUIChatListBox* ShownChatListBox() const;
    void BuildInput();
    void ClearAndRestartInput();
    bool RunLocalCommand(const std::string& command);
    // The strip position of the main window's tab button under the cursor; -1 when none.
    int StripButtonUnderCursor() const;
    void StartTearOff(int position);

    int m_windowIndex;
    int m_stripPosition = -1;
    uint16_t m_filterMask;
    std::string m_title;
    int m_rowColours[kRows] = {};
    bool m_locked = true;
    ChatChannelTable m_channels;
    std::vector<std::string> m_history;
    int m_historyIndex = 0;
    float m_noticeAge = 0.0f;
    CUIControlListBox* m_chatList = nullptr;
    std::unique_ptr<CUIChatListBox> m_chatListBox;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
    EditControlClass* m_input = nullptr;
    std::unique_ptr<CUIChatWindow2SubMgr> m_subWindows;
    CUIChatWindow2SubMgr* m_activeSubWindows = nullptr;
    int m_dropPosition = -1;
    bool m_dragging = false;
    int m_grabX = 0, m_grabY = 0;
    int m_pressedTab = -1;
    bool m_flipped = false;
    int m_minWidth = 0;
    // Frame margins recorded at construction: list box and input offsets, frame margin box.
    int m_listLeft = 0, m_listTop = 0, m_listRight = 0, m_listBottom = 0;
    int m_inputLeft = 0, m_inputHeight = 0;
    int m_frameLeft = 0, m_frameTop = 0;
    std::string m_prefix;
    CUIMgr* m_ui;
    CUIChatWindow2Mgr* m_manager;
};

class CUIChatWindow2Mgr : public CUIBase {
public:
    static constexpr int kWindowId = 2;
    static constexpr int kMaxWindowIndex = 11;
    static constexpr int kFirstAddedIndex = 7;
    struct DefaultTab {
        int windowIndex;
        int filterMask;
        int titleText;
    };
    static constexpr DefaultTab kDefaultTabs[6] = {{0, 63, 3043}, {1, 36, 114}, {2, 34, 115},
                                                   {3, 48, 524},  {4, 40, 100067}, {5, 480, 528}};

    explicit CUIChatWindow2Mgr(CUIMgr* ui = nullptr);
    ~CUIChatWindow2Mgr() override;

    void CreateDefaultTabs();
    // Only the main window stays (every other tab is deleted), ready for a saved chat layout.
    void KeepOnlyMainWindow();
    // Back to the default tabs, with the main window's filter, title and colours reset.
    void ResetLayout();
    // Null when the index is outside 0..11 or used (or the layout is missing).
    CUIChatWindow2* CreateTab(int windowIndex, int filterMask);
    void InsertTabOrder(int windowIndex, int position);
    void RemoveFromTabOrder(int windowIndex);
    void DeleteTab(CUIChatWindow2* window);
    void SelectTab(int windowIndex);
    void RefreshTabTitles();
    void RefreshTabButtons();
    void SetTabButtonTitle(int position, const char* title);
    int FreeTabIndex() const;

    CUIChatWindow2* GetMainChatWindow() const { return FindTabWindow(0); }
    CUIChatWindow2* FindTabWindow(int windowIndex) const;
    bool HasTab(int windowIndex) const { return FindTabWindow(windowIndex) != nullptr; }
    int TabOrderPosition(int windowIndex) const;
    int TabAtPosition(int position) const;
    int StripLength() const { return int(m_tabOrder.size()); }
    int WindowCount() const { return int(m_windows.size()); }
    CUIChatWindow2* TopWindow() const { return m_windows.empty() ? nullptr : m_windows.back(); }
    const std::vector<CUIChatWindow2*>& Windows() const { return m_windows; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    CUIChatWindow2* SelectedWindow() const { return FindTabWindow(m_selectedIndex); }

    void BringToFront(CUIChatWindow2* window);
    void SendToBack(CUIChatWindow2* window);
    void SendDockedToBack();
    void ClearAllTabs();
    void KeepOnScreen();

    bool OnLButtonDown() override;
    bool OnRButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    bool OnMouseMove() override;
    void OnKillFocus() override;
    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    void OnResolutionChanged() override { KeepOnScreen(); }

private:
    // Docked tabs past position 0 are shown by the main window.
    bool SkipsInput(const CUIChatWindow2* window) const;
    template <typename Event>
    bool FirstTaker(Event event);

    std::vector<CUIChatWindow2*> m_windows;
    std::vector<int> m_tabOrder;
    int m_selectedIndex = 0;
    CUIMgr* m_ui;
};

// The chat tab manager of the window manager (window 2); null when it is not there.
CUIChatWindow2Mgr* FindChatTabManager();
// The caption of a chat tab's button (its fourth child), or null.
CUIControlTextBox* TabCaptionOf(CUIControlBase* button);
// The main chat tab of the window manager's chat tab manager; null when there is none.
CUIChatWindow2* FindMainChatWindow();
