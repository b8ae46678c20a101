#pragma once
// Test kit for fonts, controls and input: a fixed-metric font double, the engine's text queue and
// 2D batcher for a test's lifetime (what was queued stays readable), the cursor and mouse-handler
// state the controls read, builders that assemble controls the way layout records do, and an
// injector of native input into a headless main window.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputServices.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "platform/Window.h"
#include "platform/gfx/Font.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "Interface/UIHelperBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;

namespace kit {

// Exact metrics: every character below 0x80 advances kNarrowAdvance pixels, every other one (a
// two-byte character of the code page) kWideAdvance; a line is the font's height.
class FixedMetricFont : public gfx::Font {
public:
    static constexpr int kNarrowAdvance = 6;
    static constexpr int kWideAdvance = 12;
    explicit FixedMetricFont(const gfx::FontDesc& desc) : gfx::Font(desc) {}
    int LineHeight() override { return Desc().height; }
    gfx::TextSize Extent(std::u16string_view text) override;
    int Advance(char16_t c) override { return c < 0x80 ? kNarrowAdvance : kWideAdvance; }
    // Every character but the blank paints its whole cell (advance x line height).
    void Paint(std::vector<uint32_t>& bitmap, int width, int height, int x, int y, std::u16string_view text) override;
    struct Line {
        std::u16string text;
        int x, y;
        uint32_t colour;
    };
    std::vector<Line> drawn;

protected:
    void DrawLine(gfx::RenderDevice&, std::u16string_view line, int x, int y, const gfx::Rect&, uint32_t colour) override {
        drawn.push_back({std::u16string(line), x, y, colour});
    }
};

// A FontClass font factory that makes fixed-metric fonts; failAtCall > 0 makes that call (1-based)
// fail with failResult.
struct FixedFontFactory {
    static inline int calls = 0;
    static inline int failAtCall = 0;
    static inline gfx::Result failResult = gfx::result::InvalidCall;
    static gfx::Result Make(const gfx::FontDesc& desc, gfx::Font** out);
    static void Reset() {
        calls = 0;
        failAtCall = 0;
        failResult = gfx::result::InvalidCall;
    }
};

// The engine's text queue and batcher (made when absent, removed again at the end).
class TextQueue {
public:
    TextQueue();
    ~TextQueue();
    NuvorTextRender& Texts() { return *NuvorTextRender::GetInstance(); }
    NuvorMultiRender& Sprites() { return *NuvorMultiRender::GetInstance(); }
    // The texts of a layer, as queued.
    std::vector<std::string> TextsOf(int layer) const;
    // The queued records of a layer (text, rectangle, format, colour).
    std::vector<const TextRecord*> RecordsOf(int layer) const { return NuvorTextRender::GetInstance()->QueuedTexts(layer); }
    void Clear();

private:
    std::unique_ptr<NuvorTextRender> m_texts;
    std::unique_ptr<NuvorMultiRender> m_sprites;
};

// The cursor position and mouse handler the controls read, for a test's lifetime.
class CursorState {
public:
    CursorState();
    ~CursorState();
    void MoveTo(int x, int y);
    CMouseHandler& Mouse() { return *CMouseHandler::GetInstance(); }

private:
    std::unique_ptr<InputDeviceClass> m_input;
    std::unique_ptr<CMouseHandler> m_mouse;
};

// Controls assembled like layout records: size, offsets from the parent, piece size; placed at the
// parent's position plus the offsets.
CUIControlImage* Image(int width, int height, int offsetX, int offsetY, int imageId, int pieceWidth = 0,
                       int pieceHeight = 0);
CUIControlTextBox* TextBox(int width, int height, int offsetX, int offsetY, const std::string& text = {});
// A button with normal, hover and pressed images (and a caption when given).
CUIControlButton* Button(int width, int height, int offsetX, int offsetY, CUIControlTextBox* caption = nullptr);
// A vertical (or horizontal) scroll bar of 7 children: arrows of arrowLength, a track button with its
// image, the thumb button and its three pieces of pieceLength.
CUIControlScrollBar* ScrollBar(bool vertical, int x, int y, int width, int length, int arrowLength, int pieceLength);
// Places a control and its children (depth first) from (x, y), then lays the control out.
void Place(CUIControlBase& control, int x, int y);

// A list box as a layout record makes it: child 0 a box of three selection pieces, child 1 (when
// barWidth > 0) a vertical scroll bar of that width against the right edge; placed and laid out.
CUIControlListBox* ListBox(int x, int y, int width, int height, int barWidth = 0);

// One link of a chat line: its kind (1 item, 2 quest, 4 third), the byte offsets of its text and the
// item type (an item record written from its byte table) or quest id.
struct LinkSpec {
    int kind;
    uint16_t start, end;
    uint32_t itemType = 0;
    int32_t questId = 0;
};
// A link record as the chat message handler fills it: slots in order, the link count, the owner id.
CChattingLinkInfo* LinkRecord(const std::vector<LinkSpec>& links, int ownerId = 0);

// A window whose hit test, open permission and handler answers a test scripts; every call the
// manager makes is logged as "<id>:<call>" into a shared log.
class WindowDouble : public CUIBase {
public:
    WindowDouble(int id, std::string* log, int x = 0, int y = 0, int width = 0, int height = 0)
        : CUIBase(id, x, y, width, height), m_log(log) {}
    bool hit = false;        // HitTest's answer
    bool canOpen = true;     // CanOpen's answer
    bool takes = false;      // the button, wheel and key handlers' answer
    bool takesMove = false;  // OnMouseMove's answer
    int activations = 0;
    int editBox = -1;        // FindEditBoxId's answer for editWindow
    const void* editWindow = nullptr;

    bool HitTest() override { return hit; }
    bool CanOpen() override { return canOpen; }
    void Activate() override {
        ++activations;
        CUIBase::Activate();
        Log("Activate");
    }
    void Deactivate() override {
        CUIBase::Deactivate();
        Log("Deactivate");
    }
    void Update(float) override { Log("Update"); }
    void Show() override { Log("Show"); }
    void SetRect(int x, int y, int w, int h) override {
        CUIBase::SetRect(x, y, w, h);
        Log("SetRect");
    }
    void OnKillFocus() override { Log("KillFocus"); }
    void ResetPosition() override {
        CUIBase::ResetPosition();
        Log("ResetPosition");
    }
    bool OnLButtonDown() override { return Answer("LDown", takes); }
    bool OnLButtonUp() override { return Answer("LUp", takes); }
    bool OnLButtonDblClk() override { return Answer("LDbl", takes); }
    bool OnRButtonDown() override { return Answer("RDown", takes); }
    bool OnRButtonUp() override { return Answer("RUp", takes); }
    bool OnRButtonDblClk() override { return Answer("RDbl", takes); }
    bool OnMouseMove() override { return Answer("Move", takesMove); }
    bool OnMouseWheel(int) override { return Answer("Wheel", takes); }
    bool OnKeyDown(int, int) override { return Answer("Key", takes); }
    bool OnChar(int, int) override { return Answer("Char", takes); }
    int FindEditBoxId(const void* window) override { return window == editWindow ? editBox : -1; }
    void OnEditEnter(int id) override { Log("Enter" + std::to_string(id)); }

private:
    void Log(const std::string& call) {
        if (m_log) *m_log += std::to_string(GetId()) + ":" + call + " ";
    }
    bool Answer(const std::string& call, bool answer) {
        Log(call);
        return answer;
    }
    std::string* m_log;
};

// Window doubles filed in a manager by id, taken out and deleted with the set.
class WindowDoubles {
public:
    explicit WindowDoubles(CUIMgr& ui, std::string* log = nullptr) : m_ui(ui), m_log(log) {}
    ~WindowDoubles();
    WindowDoubles(const WindowDoubles&) = delete;
    WindowDoubles& operator=(const WindowDoubles&) = delete;
    WindowDouble* Add(int id, int x = 0, int y = 0, int width = 0, int height = 0);

private:
    CUIMgr& m_ui;
    std::string* m_log;
    std::vector<std::unique_ptr<WindowDouble>> m_windows;
};

// Interface images: an engine on the recording device over a temporary data root, and the image
// registry, whose images are Targa qtx files written under "bitmaps\\ui" and loaded on first draw.
class UiImages {
public:
    UiImages();
    ~UiImages();
    // Writes a width x height image file and registers it under id; false when the id is taken.
    bool Add(int id, uint32_t width, uint32_t height);
    CUITextureMgr& Registry() { return *m_registry; }
    TempDataRoot root;
    RecordingEngine engine;

private:
    std::unique_ptr<CUITextureMgr> m_registry;
};

// Native input into the headless main window: keys by USB usage id, the mouse, focus loss, and
// text as the input method delivers it (typed text, a composition in progress, its result).
struct InputInjector {
    static void Key(int usbScancode, bool down, uint32_t mods = 0);
    // Down and up.
    static void Press(int usbScancode, uint32_t mods = 0);
    static void MouseMove(int x, int y);
    static void Button(int button, bool down, int x, int y);
    static void FocusLost();
    static void FocusGained();
    // Keys by DirectInput key code: the USB usage id of the key (0 for none), one key event, and a
    // sequence of (code, down) events followed by a pump.
    static int UsageOfDik(uint8_t dik);
    static void DikKey(uint8_t dik, bool down, uint32_t mods = 0);
    static void DikKeys(const std::vector<std::pair<uint8_t, bool>>& keys);
    static void Text(const std::string& utf8);
    // An empty text ends the composition without a result.
    static void Composition(const std::string& utf8);
    // Runs the main loop's message steps (translate, dispatch) until the queue is empty.
    static void Pump();
    // One pass of the main loop's pump: ends where input the frame must answer first ended it (a
    // Tab or Enter a box took, a button change), the rest waiting for the next pass. The messages
    // it dispatched.
    static size_t PumpPass();
    // Types a text the way a keyboard does: for each ASCII character its key down, its text and
    // its key up ("\n" is Enter, "\b" Backspace, "\t" Tab), then pumps.
    static void Type(const std::string& ascii);
    // The same keys typed faster than the client's frames: all of them waiting, nothing pumped.
    static void TypeBurst(const std::string& ascii);
};

// A headless main window with the input services the text inputs need (pool, input devices,
// keyboard), and no child windows left behind.
class TextInputRig {
public:
    TextInputRig();
    ~TextInputRig();
    plat::WindowHandle Window() const { return m_window; }

private:
    plat::WindowHandle m_window = nullptr;
    std::unique_ptr<KeyboardManagerClass> m_keyboard;
    std::unique_ptr<EditTextInputPoolClass> m_pool;
};

// A helper window that records every call-back as "<event>:<kind><index>" with its record.
class RecordingHelperWindow : public KavelUIHelper::UIHelperBase {
public:
    struct Call {
        char kind;  // t tree, c check box, l list box, o other, e edit box, m combo box, b button
        int index;
        int event;
        KavelUIHelper::UIEventRecord record;
    };
    RecordingHelperWindow(int id, const char* layout) : UIHelperBase(id, layout) {}
    void SetDragButton(int index, bool draggable) {
        m_dragButton = index;
        m_draggable = draggable;
    }
    std::vector<Call> calls;
    // The calls of one kind and event, in order.
    std::vector<Call> Of(char kind, int event) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind && c.event == event) out.push_back(c);
        return out;
    }
    void OnTreeEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'t', i, e, r}); }
    void OnCheckBoxEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'c', i, e, r}); }
    void OnListBoxEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'l', i, e, r}); }
    void OnOtherEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'o', i, e, r}); }
    void OnEditBoxEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'e', i, e, r}); }
    void OnComboBoxEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'m', i, e, r}); }
    void OnButtonEvent(int i, int e, const KavelUIHelper::UIEventRecord& r) override { calls.push_back({'b', i, e, r}); }
};

// A frame stepper: the window's Update and Show every dt seconds, as the game loop runs them, then
// the manager's queued closes; `each` runs after every frame. Ends after the given seconds or once
// the window has closed; answers the seconds stepped. A scripted clock in place steps with the frames.
float StepFrames(CUIMgr& ui, CUIBase& window, float seconds, float dt = 0.05f, const std::function<void()>& each = {});

}  // namespace kit
