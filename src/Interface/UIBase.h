#pragma once
// The base of every window: a screen rectangle with a fixed window id, an anchor that places it on
// the screen, and the two control lists its layout file fills. The window manager reaches every
// window through the virtual operations below (their order is the one all windows share).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CUIControlBase;
class EngineMemoryFile;
namespace gfx { class Texture; }

// A piece a window positions itself: a screen position and an offset from the window origin.
struct UIPlacedPiece {
    virtual ~UIPlacedPiece() = default;
    int x = 0, y = 0;
    int offsetX = 0, offsetY = 0;
};

// A piece that moves itself (a sprite): its offset from the window origin and its own move.
struct UIMovingPiece {
    virtual ~UIMovingPiece() = default;
    virtual void MoveTo(int x, int y) = 0;
    int offsetX = 0, offsetY = 0;
};

// Windows that move together: the group's own move places each of them.
class UIWindowGroup {
public:
    virtual ~UIWindowGroup() = default;
    virtual void SetPosition(int x, int y) = 0;
};

struct UIClipRect {
    int left, top, right, bottom;
};

class CUIBase {
public:
    // The shared id of windows that live inside another window and are never looked up by id.
    static constexpr int kInnerWindowId = 277;
    // Layout versions, compared as exact bit patterns.
    static constexpr uint32_t kLayout12Bits = 0x3F99999Au;
    static constexpr uint32_t kLayout13Bits = 0x3FA66666u;
    static constexpr uint32_t kLayout14Bits = 0x3FB33333u;
    // Texts of a layout file are at most this long.
    static constexpr int kMaxLayoutText = 1023;
    // Child records nest at most this deep; a deeper record ends the load as a bad record does.
    static constexpr int kMaxLayoutDepth = 32;

    explicit CUIBase(int windowId);
    CUIBase(int windowId, int x, int y, int width, int height);
    virtual ~CUIBase();
    CUIBase(const CUIBase&) = delete;
    CUIBase& operator=(const CUIBase&) = delete;

    virtual void RegisterControlNames() {}
    virtual bool OnLButtonDown() { return IsMouseInRect(); }
    virtual bool OnLButtonUp() { return IsMouseInRect(); }
    virtual bool OnLButtonDblClk() { return OnLButtonDown(); }
    virtual bool OnMouseMove() { return false; }
    virtual bool OnRButtonDown() { return IsMouseInRect(); }
    virtual bool OnRButtonUp() { return IsMouseInRect(); }
    virtual bool OnRButtonDblClk() { return IsMouseInRect(); }
    virtual void OnEditEnter(int controlId) { (void)controlId; }
    // The id of the control list's edit box owning the native edit window; -1 when none.
    virtual int FindEditBoxId(const void* editWindow);
    virtual bool OnKeyDown(int vk, int flags) { return false; }
    virtual bool OnKeyUp(int vk, int flags) { return false; }
    virtual bool OnSysKey(int vk, int flags) { return false; }
    virtual bool OnReservedKey(int first, int second) { return false; }
    virtual bool OnChar(int ch, int flags) { return false; }
    virtual bool OnMouseWheel(int delta) { return false; }
    virtual void Update(float seconds) { (void)seconds; }
    // A window that only draws its layout: its images, then its controls.
    virtual void Show() { ShowImagesAndControls(); }
    // Active, and every control of the control list reset.
    virtual void Activate();
    virtual void Deactivate() { m_active = false; }
    virtual void SetRectAndAnchor(int x, int y, int width, int height, bool reanchor);
    virtual void SetRect(int x, int y, int width, int height);
    virtual void SetPosition(int x, int y) {
        m_x = x;
        m_y = y;
    }
    virtual void ProcessEditText() {}
    virtual bool HitTest() { return IsMouseInRect(); }
    virtual void Reserved() {}
    virtual void OnKillFocus() {}
    virtual bool CanOpen() { return true; }
    virtual bool GetControlOnLButtonDown(CUIControlBase*& control);
    virtual bool GetControlOnLButtonUp(CUIControlBase*& control);
    virtual bool GetControlOnLButtonDblClk(CUIControlBase*& control);
    virtual bool GetControlOnRButtonDown(CUIControlBase*& control);
    virtual bool GetControlOnRButtonUp(CUIControlBase*& control);
    virtual bool GetControlOnRButtonDblClk(CUIControlBase*& control);
    virtual int GetControlIndexByName(std::string name) { return 0; }
    virtual void OnResolutionChanged() {}
    virtual void ResetPosition() {}
    // The login has named the service: a window made before it shows or hides again what the
    // content switches decide.
    virtual void ApplyContentSwitches() {}

    // A chat shortcut (backslash or space) typed into an edit control this window owns (chat
    // windows and the two note windows take it); true when the window acted on it.
    virtual bool OnEditControlKey(int key) {
        (void)key;
        return false;
    }

    // Reads a layout file into the window; false when it cannot be opened or its version is unknown.
    bool LoadUI(const char* path);
    // A layout file's bytes read once, for a window that builds many boxes of one layout.
    struct LayoutBytes {
        std::string path;
        std::vector<uint8_t> bytes;
        // False when the file cannot be opened (reported as LoadUI reports it).
        bool Read(const char* file);
    };
    // LoadUI from bytes read before; the same checks and reports.
    bool LoadUI(const LayoutBytes& layout);
    // The full path of a file below the data root (a path that starts with a separator), or of a
    // layout file name in the interface folder.
    static std::string LayoutPath(const char* file);
    // The client's root folder: the engine's root path, the game folder without an engine.
    static std::string ClientRoot();
    // LoadUI on a file of the interface folder.
    bool LoadLayout(const char* file) { return LoadUI(LayoutPath(file).c_str()); }
    // The same for a window created with its own rectangle: the rectangle stays and the controls
    // are placed in it.
    bool LoadLayoutKeepingRect(const char* file);

    bool IsPointInside(int px, int py) const {
        return px >= m_x && px < int64_t(m_x) + m_width && py >= m_y && py < int64_t(m_y) + m_height;
    }
    bool IsMouseInRect() const;
    void ApplyAnchor(int anchorKind);
    static int GetScreenWidth();
    static int GetScreenHeight();
    // Moves the window proportionally from the reference screen size to the current one.
    void RescaleToScreen(int* outX = nullptr, int* outY = nullptr);
    void CopyLayout(const CUIBase* other);
    void PlaceControl(CUIControlBase* control, CUIControlBase* parent);
    void UpdateChildPositions();
    void ClearItems();

    CUIControlBase* GetControl(int index) const { return index >= 0 && size_t(index) < m_controls.size() ? m_controls[size_t(index)] : nullptr; }
    CUIControlBase* GetImageControl(int index) const { return index >= 0 && size_t(index) < m_images.size() ? m_images[size_t(index)] : nullptr; }
    size_t GetControlCount() const { return m_controls.size(); }
    size_t GetImageCount() const { return m_images.size(); }
    CUIControlBase* FindImageControlById(int id) const;
    CUIControlBase* FindControlById(int id) const;
    void DrawControl(CUIControlBase* control);
    // A bar of width pixels: whole copies of the texture every tileWidth pixels while more remains,
    // then the rest cut to (width, height); layer 2.
    static void DrawRepeatedBar(gfx::Texture* texture, int tileWidth, int x, int y, int width, int height);
    bool DrawImageById(int imageId, int x, int y);
    void GetIconNormalImagePos(int& first, int& second) const {
        first = m_iconImages[0][0];
        second = m_iconImages[0][1];
    }
    void GetIconPressedImagePos(int& first, int& second) const {
        first = m_iconImages[1][0];
        second = m_iconImages[1][1];
    }

    int GetId() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    float GetLayoutVersion() const { return m_layoutVersion; }
    // The last LoadUI read a layout of a known version.
    bool IsLaidOut() const { return m_laidOut; }
    bool IsActive() const { return m_active; }
    bool IsOpenable() const { return m_openable; }
    void SetOpenable(bool on) { m_openable = on; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetAnchorKind() const { return m_anchorKind; }
    int GetAnchorOffsetX() const { return m_layoutX; }
    int GetAnchorOffsetY() const { return m_layoutY; }
    int GetLayoutWidth() const { return m_layoutWidth; }
    int GetLayoutHeight() const { return m_layoutHeight; }
    int GetSizable() const { return m_sizable; }
    int GetOpenParam() const { return m_openParam; }
    void SetOpenParam(int param) { m_openParam = param; }
    const std::map<std::string, int>& ControlNames() const { return m_controlNames; }

    // The window that holds this one (inner windows of a manager window); null for top-level ones.
    CUIBase* GetParent() const { return m_parent; }
    void SetParent(CUIBase* parent) { m_parent = parent; }

protected:
    // Bodies shared by many windows: a window class fills a slot by calling one of them.
    // SetPosition bodies:
    void MoveAndPlace(int x, int y);
    void SnapMoveAndPlace(int x, int y);
    // SetRect bodies:
    void SnapRect(int x, int y, int width, int height);
    void MoveIgnoringSize(int x, int y);
    // ResetPosition: back to the layout file's place and size.
    void ResetToLayout();
    // OnResolutionChanged: follow the screen proportionally.
    void RescaleAndMove();
    // OnMouseMove bodies: while the first control is held, the window (or its group) follows the
    // cursor at the drag offset; every control then sees the move; the answer is the hit test.
    bool DragByTitleButton(int dragX, int dragY);
    bool DragGroupByTitle(int dragX, int dragY, UIWindowGroup* group);
    // OnLButtonDown: the first control to take the press; a press on the first control starts a drag.
    bool PressAndStartDrag(int& dragX, int& dragY);
    // OnRButtonDown: the first control to take the press (no cursor test of the window).
    bool AnyControlRButtonDown();
    // OnLButtonDown: the first control to take the press, without a drag.
    bool AnyControlLButtonDown();
    // OnLButtonUp: the index of the first control to take the release; -1 when none does.
    int ReleasedControlIndex();
    // Show: the layout's images, then its controls.
    void ShowImagesAndControls();
    // Show and Deactivate of windows that show a page window inside them.
    static void ShowPageWindow(CUIBase* page) {
        if (page) page->Show();
    }
    static void DeactivatePageWindow(CUIBase* page) {
        if (page) page->Deactivate();
    }

    std::map<std::string, int> m_controlNames;
    std::string m_name;
    float m_layoutVersion = 1.0f;
    int m_id;
    bool m_active = false;
    bool m_openable = true;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_layoutX = 0, m_layoutY = 0, m_layoutWidth = 0, m_layoutHeight = 0;
    int m_anchorKind = 0;
    int m_sizable = 0;
    bool m_windowFlag = false;
    int m_iconImages[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    std::vector<UIPlacedPiece*> m_pieces[3];
    std::vector<UIMovingPiece*> m_sprites;
    std::vector<CUIControlBase*> m_images;
    std::vector<CUIControlBase*> m_controls;
    int m_openParam = 0;

private:
    bool m_laidOut = false;
    // The layout reader's steps: header, the two bodies and one record with its children.
    bool ReadLayoutHeader(EngineMemoryFile& file);
    // LoadUI's reading of a file (reported and refused when it could not be opened).
    bool ReadLayoutFile(EngineMemoryFile& file, bool opened, const std::string& full);
    // False when the file ended or broke off before its last control.
    bool ReadLayout14(EngineMemoryFile& file);
    bool ReadLayout12(EngineMemoryFile& file);
    // False when the load must end here (a bad record or a failed read).
    bool ReadControl(EngineMemoryFile& file, CUIControlBase* parent, bool toImageList, int depth = 0);

    CUIBase* m_parent = nullptr;
};

// Draws a region of a texture clipped to the screen and, when given, to a clip rectangle.
// flags bit 0 centres on x, bit 1 on y; a width or height of -1 takes the texture's.
void DrawImageClipped(int x, int y, int width, int height, gfx::Texture* texture, int sourceX, int sourceY, float fade,
                      int flags, const UIClipRect* clip);
