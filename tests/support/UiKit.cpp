/*
 * Fakes and drivers for UI tests: fonts and images of known size, controls built in code, and
 * input events fed through the platform's message queue. Control builders assemble children with
 * offsets only, and Place then turns those offsets into screen positions down the tree. Input goes
 * in two steps: an injected event waits until a pump takes messages out and dispatches them.
 * Several fixtures share process-wide singletons, so they create one only when it is absent and
 * clear only what they created. StepFrames runs an open window frame by frame.
 */
#include "UiKit.h"

#include "Text/ChattingLinkInfo.h"
#include "Interface/UIMgr.h"
#include "platform/DirectInput.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputServices.h"
#include "platform/EditWindow.h"
#include "TextureFiles.h"
#include "support/ItemKit.h"

#include "platform/Clock.h"
#include "platform/Window.h"

#include <algorithm>

namespace kit {

// The width is the sum of the advances and the height is one line, so empty text measures 0 wide
// but still a full line high.
gfx::TextSize FixedMetricFont::Extent(std::u16string_view text) {
    gfx::TextSize s{0, LineHeight()};
    for (char16_t c : text) s.cx += Advance(c);
    return s;
}

// Fills each character's cell with solid white, clipped to the bitmap on all four sides. A space
// leaves its cell untouched but still moves x on, so painted cells line up with the width Extent
// reports.
void FixedMetricFont::Paint(std::vector<uint32_t>& bitmap, int width, int height, int x, int y,
                            std::u16string_view text) {
    for (char16_t c : text) {
        const int advance = Advance(c);
        if (c != u' ')
            for (int row = std::max(0, y); row < std::min(height, y + LineHeight()); ++row)
                for (int col = std::max(0, x); col < std::min(width, x + advance); ++col)
                    bitmap[size_t(row) * size_t(width) + size_t(col)] = 0xFFFFFFFFu;
        x += advance;
    }
}

gfx::Result FixedFontFactory::Make(const gfx::FontDesc& desc, gfx::Font** out) {
    ++calls;
    *out = nullptr;
    // The count has already gone up here, so failAtCall is 1-based for a count that starts at 0: a
    // value of 2 lets the first call through and fails the second. The caller then gets failResult
    // and a null font.
    if (calls == failAtCall) return failResult;
    *out = new FixedMetricFont(desc);
    return gfx::result::Ok;
}

UiImages::UiImages() {
    engine.Start(nullptr, (root.Path() + "/client").c_str());
    m_registry = std::make_unique<CUITextureMgr>();
}

// The registry goes first, explicitly, so that its textures are released while the engine started
// in the constructor still exists, whatever the order of the members.
UiImages::~UiImages() { m_registry.reset(); }

// Writes a texture file of the wanted size and loads it back through the engine's own loader, then
// registers it. Id 7 becomes image7.qtx, so a repeated id overwrites the earlier file.
bool UiImages::Add(int id, uint32_t width, uint32_t height) {
    TargaDesc desc;
    desc.width = width;
    desc.height = height;
    const std::string name = "image" + std::to_string(id) + ".qtx";
    root.WriteFile("bitmaps/ui/" + name, TargaQtxFile(desc));
    std::string path = std::string(engine.root->GetRootPath()) + "\\bitmaps\\ui\\" + name;
    return m_registry->AddImageRef(id, CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind));
}

TextQueue::TextQueue() {
    if (!NuvorTextRender::HasInstance()) m_texts = std::make_unique<NuvorTextRender>();
    if (!NuvorMultiRender::HasInstance()) m_sprites = std::make_unique<NuvorMultiRender>();
}

// A pointer is set only if this fixture created the renderer. A renderer that existed before keeps
// its queue here; Clear, in contrast, empties whichever one is in use.
TextQueue::~TextQueue() {
    if (m_sprites) m_sprites->Clear();
    if (m_texts) m_texts->Clear();
}

// The texts are copied, so the result stays valid after the queue is cleared.
std::vector<std::string> TextQueue::TextsOf(int layer) const {
    std::vector<std::string> out;
    for (const TextRecord* r : NuvorTextRender::GetInstance()->QueuedTexts(layer)) out.push_back(r->text);
    return out;
}

void TextQueue::Clear() {
    Sprites().Clear();
    Texts().Clear();
}

CursorState::CursorState() {
    if (!InputDeviceClass::HasInstance()) m_input = std::make_unique<InputDeviceClass>();
    if (!CMouseHandler::HasInstance()) m_mouse = std::make_unique<CMouseHandler>();
}

CursorState::~CursorState() = default;

void CursorState::MoveTo(int x, int y) {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The old position has to be saved before it is overwritten. From (10, 10), a move to (15, 10)
    // leaves a step of 5 in x; repeating the same move brings the step to 0.
    input->m_PrevMouseX = input->m_MouseX;
    input->m_PrevMouseY = input->m_MouseY;
    input->m_MouseX = x;
    input->m_MouseY = y;
}

namespace {
// Hands back the pointer it was given, so a builder can create and size a control in one
// expression.
template <typename T>
T* Shape(T* c, int width, int height, int offsetX, int offsetY, int pieceWidth = 0, int pieceHeight = 0) {
    c->SetSize(width, height);
    c->SetOffset(offsetX, offsetY);
    c->SetPieceSize(pieceWidth, pieceHeight);
    return c;
}
}  // namespace

CUIControlImage* Image(int width, int height, int offsetX, int offsetY, int imageId, int pieceWidth, int pieceHeight) {
    auto* image = Shape(new CUIControlImage(), width, height, offsetX, offsetY, pieceWidth, pieceHeight);
    image->SetImageId(imageId);
    return image;
}

CUIControlTextBox* TextBox(int width, int height, int offsetX, int offsetY, const std::string& text) {
    auto* box = Shape(new CUIControlTextBox(), width, height, offsetX, offsetY);
    box->SetText(text);
    return box;
}

CUIControlButton* Button(int width, int height, int offsetX, int offsetY, CUIControlTextBox* caption) {
    auto* button = Shape(new CUIControlButton(), width, height, offsetX, offsetY);
    // The three images take child indexes 0 to 2 with ids 100 to 102, so a caption, when there is
    // one, is child 3.
    for (int i = 0; i < 3; ++i) button->AddChild(Image(width, height, 0, 0, 100 + i));
    if (caption) button->AddChild(caption);
    return button;
}

// The order of the children is fixed: the arrow at the start, the arrow at the end, the track, the
// thumb, then three piece images. The thumb is three pieces long and starts right behind the first
// arrow.
CUIControlScrollBar* ScrollBar(bool vertical, int x, int y, int width, int length, int arrowLength, int pieceLength) {
    auto* bar = new CUIControlScrollBar();
    bar->SetOrientation(vertical ? 1 : 2);
    const int w = vertical ? width : length, h = vertical ? length : width;
    Shape(bar, w, h, 0, 0);
    const int aw = vertical ? width : arrowLength, ah = vertical ? arrowLength : width;
    bar->AddChild(Button(aw, ah, 0, 0));
    bar->AddChild(vertical ? Button(aw, ah, 0, length - arrowLength) : Button(aw, ah, length - arrowLength, 0));
    // The track fills what the two arrows leave. With length 100, arrows of 8 and pieces of 4, it
    // runs from 8 for 84, the second arrow sits at 92 and the thumb is 12 long.
    const int tl = length - 2 * arrowLength;
    CUIControlButton* track = vertical ? Button(width, tl, 0, arrowLength) : Button(tl, width, arrowLength, 0);
    bar->AddChild(track);
    bar->AddChild(vertical ? Button(width, pieceLength * 3, 0, arrowLength) : Button(pieceLength * 3, width, arrowLength, 0));
    for (int i = 0; i < 3; ++i)
        bar->AddChild(vertical ? Image(width, pieceLength, 0, 0, 200 + i, width, pieceLength)
                               : Image(pieceLength, width, 0, 0, 200 + i, pieceLength, width));
    Place(*bar, x, y);
    return bar;
}

// Positions are absolute: a child lands at its parent's position plus its own offset, so a parent
// at (100, 50) puts a child with offset (8, 4) at (108, 54). Relayout runs after the children are
// placed, innermost controls first.
void Place(CUIControlBase& control, int x, int y) {
    control.SetPosition(x, y);
    for (size_t i = 0; i < control.GetChildCount(); ++i) {
        CUIControlBase* child = control.GetChild(i);
        Place(*child, x + child->GetOffsetX(), y + child->GetOffsetY());
    }
    control.Relayout();
}

// The selection box is the first child and the bar, if barWidth is above 0, the second.
CUIControlListBox* ListBox(int x, int y, int width, int height, int barWidth) {
    auto* list = Shape(new CUIControlListBox(), width, height, 0, 0);
    auto* selection = Shape(new CUIControlBox(), width, 10, 0, 0, width, 10);
    for (int i = 0; i < 3; ++i) selection->AddChild(Image(4, 10, 0, 0, 300 + i, 4, 10));
    list->AddChild(selection);
    if (barWidth > 0) {
        CUIControlScrollBar* bar = ScrollBar(true, 0, 0, barWidth, height, 8, 4);
        // Leaves 2 pixels free at the right edge: a width of 200 with a bar of 16 gives offset
        // 182. The bar was built at (0, 0); the Place call below moves it by this offset.
        bar->SetOffset(width - barWidth - 2, 0);
        list->AddChild(bar);
    }
    Place(*list, x, y);
    list->SetListRect(x, y, width, height);
    return list;
}

CChattingLinkInfo* LinkRecord(const std::vector<LinkSpec>& links, int ownerId) {
    auto* record = new CChattingLinkInfo();
    record->Init();
    record->SetOwnerId(ownerId);
    for (size_t i = 0; i < links.size() && i < 3; ++i) {
        const LinkSpec& spec = links[i];
        const int slot = int(i);
        record->SetLinkKind(slot, spec.kind);
        if (spec.kind == CChattingLinkInfo::kItem) {
            CChattingLinkInfo::ItemLink link;
            link.kind = 1;
            link.start = spec.start;
            link.end = spec.end;
            QrItemBytes bytes;
            bytes.type = spec.itemType;
            bytes.id = 1;
            // A named string keeps the bytes alive while Read parses them. The item is thus filled
            // by the real record reader instead of field by field.
            const std::string raw = bytes.Bytes();
            QR_ITEM::Read(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), link.item);
            record->SetItemLink(slot, link);
        } else {
            CChattingLinkInfo::QuestLink link{uint8_t(spec.kind), spec.start, spec.end, spec.questId};
            // Every kind other than an item or a quest is stored as the third link.
            if (spec.kind == CChattingLinkInfo::kQuest) record->SetQuestLink(slot, link);
            else record->SetThirdLink(slot, link);
        }
    }
    record->SetLinkCount(int(links.size()));
    return record;
}

void InputInjector::Key(int usbScancode, bool down, uint32_t mods) {
    plat::InputEvent e;
    e.kind = down ? plat::InputEvent::KeyDown : plat::InputEvent::KeyUp;
    e.scancode = usbScancode;
    e.mods = mods;
    plat::MainWindow::InjectInput(e);
}

// Both edges are queued before the single pump, so the press and the release are handled in the
// same run.
void InputInjector::Press(int usbScancode, uint32_t mods) {
    Key(usbScancode, true, mods);
    Key(usbScancode, false, mods);
    Pump();
}

void InputInjector::Text(const std::string& utf8) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::Text;
    e.text = utf8;
    plat::MainWindow::InjectInput(e);
}

void InputInjector::Composition(const std::string& utf8) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::TextEditing;
    e.text = utf8;
    plat::MainWindow::InjectInput(e);
}

void InputInjector::Pump() {
    plat::WindowMessage m;
    while (plat::PeekWindowMessage(m, plat::PM_REMOVE)) {
        // The quit message has been taken off the queue by now; messages behind it stay queued for
        // a later pump.
        if (m.message == plat::WM_QUIT) break;
        plat::TranslateWindowMessage(m);
        plat::DispatchWindowMessage(m);
    }
}

namespace {

// USB usage id of an ASCII character's key (letters, digits, space, a few signs); 0 for others.
int UsageOf(char c) {
    // Usage ids run in alphabetical order from 4, so 'c' gives 6, and both cases share a key.
    // Digits run from '1' at 30 to '9' at 38 with '0' after them at 39, hence its own case below.
    if (c >= 'a' && c <= 'z') return 4 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 4 + (c - 'A');
    if (c >= '1' && c <= '9') return 30 + (c - '1');
    switch (c) {
    case '0': return 39;
    case '\n': return 40;
    case '\b': return 42;
    case '\t': return 43;
    case ' ': return 44;
    case '-': return 45;
    case '[': return 47;
    case ']': return 48;
    case '\\': return 49;
    case ',': return 54;
    case '.': return 55;
    case '/': return 56;
    default: return 0;
    }
}

// A character's key down, its text and its key up, queued.
void QueueTyped(char c) {
    const int usage = UsageOf(c);
    const uint32_t mods = (c >= 'A' && c <= 'Z') ? plat::InputEvent::ModShift : 0;
    if (usage) InputInjector::Key(usage, true, mods);
    // Control characters such as newline, backspace and tab send only their key. A character
    // without a usage id, such as '!', sends only its text. The cast keeps bytes above 0x7F from
    // counting as negative where char is signed.
    if (uint8_t(c) >= 0x20) InputInjector::Text(std::string(1, c));
    if (usage) InputInjector::Key(usage, false, mods);
}

}  // namespace

// Pumps after each character, so one is fully handled before the next is queued. TypeBurst leaves
// the whole string waiting for the caller's pump.
void InputInjector::Type(const std::string& ascii) {
    for (char c : ascii) {
        QueueTyped(c);
        Pump();
    }
}

void InputInjector::TypeBurst(const std::string& ascii) {
    for (char c : ascii) QueueTyped(c);
}

size_t InputInjector::PumpPass() { return plat::PumpMessagePass(); }

TextInputRig::TextInputRig() {
    // Messages and child windows are global, so leftovers of an earlier test are dropped first.
    // Headless mode must be on before the window is created.
    plat::ClearWindowMessages();
    plat::ResetChildWindows();
    plat::MainWindow::UseHeadless(true);
    m_window = plat::MainWindow::Create("Kavel", 1024, 768, &plat::DefWindowProcedure);
    m_keyboard = std::make_unique<KeyboardManagerClass>();
    m_pool = std::make_unique<EditTextInputPoolClass>();
}

// Takes things down in the reverse order of the constructor, then clears the queue last so that
// nothing left there reaches the next test.
TextInputRig::~TextInputRig() {
    m_pool.reset();
    m_keyboard.reset();
    plat::ResetChildWindows();
    plat::MainWindow::Destroy();
    plat::MainWindow::UseHeadless(false);
    plat::ClearWindowMessages();
}

void InputInjector::MouseMove(int x, int y) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::MouseMove;
    e.x = x;
    e.y = y;
    plat::MainWindow::InjectInput(e);
}

void InputInjector::Button(int button, bool down, int x, int y) {
    plat::InputEvent e;
    e.kind = down ? plat::InputEvent::ButtonDown : plat::InputEvent::ButtonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    plat::MainWindow::InjectInput(e);
}

void InputInjector::FocusLost() {
    plat::InputEvent e;
    e.kind = plat::InputEvent::FocusLost;
    plat::MainWindow::InjectInput(e);
}

WindowDoubles::~WindowDoubles() {
    // The manager holds raw pointers to these windows, so each is removed before its owner frees
    // it. The manager must therefore outlive this object.
    for (auto& window : m_windows) m_ui.RemoveWindow(window.get());
}

WindowDouble* WindowDoubles::Add(int id, int x, int y, int width, int height) {
    m_windows.push_back(std::make_unique<WindowDouble>(id, m_log, x, y, width, height));
    m_ui.AddWindow(m_windows.back().get());
    return m_windows.back().get();
}

void InputInjector::FocusGained() {
    plat::InputEvent e;
    e.kind = plat::InputEvent::FocusGained;
    plat::MainWindow::InjectInput(e);
}

int InputInjector::UsageOfDik(uint8_t dik) {
    // Searches the platform's scancode table backwards; the lowest usage that maps to the code
    // wins. When none does the result is 0, and DikKey then sends nothing.
    for (int usage = 1; usage < 512; ++usage)
        if (plat::DikFromScancode(usage) == dik) return usage;
    return 0;
}

void InputInjector::DikKey(uint8_t dik, bool down, uint32_t mods) {
    if (const int usage = UsageOfDik(dik)) Key(usage, down, mods);
}

void InputInjector::DikKeys(const std::vector<std::pair<uint8_t, bool>>& keys) {
    for (const auto& key : keys) DikKey(key.first, key.second);
    Pump();
}

// Returns the time stepped, which can pass the wanted time: 1 second at 0.3 takes four frames and
// returns 1.2. It is shorter if the window closes on the way. dt must be above 0 or the loop ends
// only by a close, and the window object must survive its close, as its id is read again.
float StepFrames(CUIMgr& ui, CUIBase& window, float seconds, float dt, const std::function<void()>& each) {
    float stepped = 0.0f;
    // Under a scripted clock the clock moves with the frames, as a real one does while they run.
    ScriptedClock* clock = dynamic_cast<ScriptedClock*>(&plat::CurrentClock());
    while (stepped < seconds && ui.IsWindowOpen(window.GetId())) {
        // Moved before Update so that the frame already sees its new time. With any other clock
        // the cast gives null and time is left alone.
        if (clock) clock->AdvanceSeconds(dt);
        window.Update(dt);
        window.Show();
        stepped += dt;
        if (each) each();
        // Closes asked for during the frame take effect here, after the callback, so the callback
        // also runs for the frame that closes the window.
        ui.ProcessPendingClose();
    }
    return stepped;
}

}  // namespace kit
