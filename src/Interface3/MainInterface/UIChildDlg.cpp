/*
 * Sizes a message dialog from its measured text, shows it and turns clicks or Enter into an answer
 * for its owner. The constructor reads button and entry sizes from the layout, creates the frame
 * and optional entry, then adds the first text. CalcLayout works out the size and text rectangle
 * from the lines and position, and PlaceParts moves frame, entry and buttons to match, so a change
 * of text or position has to run both in that order. A null `frame` marks a dialog whose layout
 * failed to load, and the layout and drawing methods test it. The answer is left in `result` and
 * `enteredText` until the owner reads it.
 */
#include "Interface3/MainInterface/UIChildDlg.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "utility/OptionConfig.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "platform/KeyboardLayout.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Positions of the controls in the layout file. The three edit entries serve as the source of the
// entry frame's pictures and sizes and are not drawn as controls themselves.
constexpr int kOk = 0, kCancel = 1, kEditLeft = 2, kEditMiddle = 3, kEditRight = 4, kPreset = 6;

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// Without a font object the width is 0, so AddLine sees nothing to wrap and keeps the text as one
// line.
int TextWidth(int fontIndex, const std::string& text) {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? std::max(0, fonts->GetTextWidth(text.c_str(), fontIndex)) : 0;
}

int FontHeight(int fontIndex) {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? std::max(0, fonts->GetFontHeight(fontIndex)) : 0;
}

// Gives the null handle when the control is not an image or there is no texture registry, so
// callers need no check of their own.
ResHandle ImageRefOf(const CUIControlBase* control) {
    const auto* image = dynamic_cast<const CUIControlImage*>(control);
    CUITextureMgr* registry = CUITextureMgr::GetInstance();
    return image && registry ? registry->GetImageRef(image->GetImageId()) : ResHandle::Null();
}

// The screen size in the options wins over the globals, which serve as the fallback when no
// options object exists.
void ReferenceScreen(int& width, int& height) {
    width = g_ScreenWidth;
    height = g_ScreenHeight;
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        width = options->screenWidth;
        height = options->screenHeight;
    }
}

}  // namespace

// When the layout doesn't have the expected controls and frame pieces, the constructor stops
// before any part exists: the dialog is inactive and cannot be opened, and `frame` stays null. The
// metrics below dereference layout controls without a check, so they depend on this test.
CUIChildDlg::CUIChildDlg(int windowId, int x, int y, int w, int h, const char* text, float value, bool ok,
                         bool cancel, bool edit, bool digits, uint16_t length, bool preset, int presetNumber)
    : CUIBase(windowId, x, y, w, h), hasOk(ok), hasCancel(cancel), hasEdit(edit), digitsOnly(digits),
      hasPresetButton(preset), userValue(value), maxLength(length), presetValue(presetNumber) {
    LoadLayoutKeepingRect(kLayoutFile);
    if (GetControlCount() != size_t(kLayoutControls) || GetImageCount() < size_t(CUIFlexibleSizeWindow::kPieceCount)) {
        SetOpenable(false);
        active = false;
        return;
    }
    UpdateChildPositions();
    const CUIControlBase* okButton = GetControl(kOk);
    const CUIControlBase* cancelButton = GetControl(kCancel);
    // The gap is the free space between OK and Cancel in the layout. With OK at offset 10 and 60
    // wide and Cancel at 76, it is 76 - 10 - 60 = 6.
    buttonGap = cancelButton->GetOffsetX() - okButton->GetOffsetX() - okButton->GetWidth();
    editHeight = GetControl(kEditLeft)->GetHeight();
    buttonHeight = okButton->GetHeight();
    buttonWidth = okButton->GetWidth();

    // The sizes above must be known by now, since the entry's frame is built from editHeight;
    // SetPartImages in turn needs the parts that CreateParts makes.
    CreateParts();
    SetPartImages();

    AddLine(text ? text : "", ChildDlgLine::kNormal);
    CalcLayout();
    PlaceParts();
}

// A dialog deleted while it asks (its owner closed) holds the tips no more.
CUIChildDlg::~CUIChildDlg() { ReleaseToolTipsFrom(this); }

// The entry starts at its default position of -10000, off the screen, until PlaceParts first moves
// it.
void CUIChildDlg::CreateParts() {
    if (hasEdit) {
        edit = std::make_unique<EditControlClass>(fontIndex, editX, editY, kEditWidth, kEditHeight, maxLength, 0);
        edit->SetTextColor(255, 221, 221, 221);
        edit->SetOwner(this);
        edit->BeginInput();
        edit->m_numericOnly = digitsOnly;
        editFrame = std::make_unique<CHorizontalSizeWindow>();
        editFrame->Init(m_x, m_y, m_width, m_height, editHeight, GetControl(kEditLeft)->GetWidth(),
                        GetControl(kEditMiddle)->GetWidth(), GetControl(kEditRight)->GetWidth());
    }
    frame = std::make_unique<CUIFlexibleSizeWindow>();
}

void CUIChildDlg::SetPartImages() {
    // The frame's border and tile sizes come with its pieces: images 0, 4 and 8.
    frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height);
    if (editFrame)
        editFrame->pieces = {ImageRefOf(GetControl(kEditLeft)), ImageRefOf(GetControl(kEditMiddle)),
                             ImageRefOf(GetControl(kEditRight))};
}

// Adds the text as one or more lines of at most kWrapWidth pixels, calling itself for the
// remainder. Text of kMaxTextBytes or more is dropped whole. An empty string still adds a blank
// line, which takes up height.
void CUIChildDlg::AddLine(const std::string& text, int kind) {
    if (text.size() >= kMaxTextBytes) return;
    size_t n = text.size(), next = n;
    if (TextWidth(fontIndex, text) > kWrapWidth) {
        FontClass* fonts = FontClass::GetInstance();
        const int fit = fonts ? fonts->GetFitLength(fontIndex, text.c_str(), kWrapWidth) : 0;
        // If not even one byte fits, or there is no font object, the rest is dropped; going on
        // would make no progress.
        if (fit < 1) return;
        // `n` is where the shown part ends and `next` where the following line begins; bytes
        // between the two are not shown.
        n = FontClass::WordBreak(text, std::min(size_t(fit), text.size()), next);
    }
    lines.push_back({kind, text.substr(0, n)});
    if (next < text.size()) AddLine(text.substr(next), kind);
}

// Appends to the lines already there; ReplaceText or ClearLines is needed to start afresh.
void CUIChildDlg::SetMessage(const char* text, int kind) {
    if (!frame) return;
    AddLine(text ? text : "", kind);
    CalcLayout();
    PlaceParts();
}

// Null leaves the dialog without lines, while an empty string gives it one blank line. The old
// lines go even when the dialog has no frame.
void CUIChildDlg::ReplaceText(const char* text) {
    lines.clear();
    if (!frame) return;
    if (text) AddLine(text, ChildDlgLine::kNormal);
    for (int pass = 0; pass < 2; ++pass) {
        CalcLayout();
        PlaceParts();
    }
}

// Derives the size from the lines and the shown buttons. With margins of 8, spacing 3, two lines
// of a 12-pixel font, the widest 200, and two buttons 60 by 20 with a gap of 6: the buttons need
// 132, so the width is 8 + 8 + 200 = 216; the text is 2 * 15 = 30 high, so the height is 8 + 30 +
// 8 + 3 = 49, plus 20 + 8 + 3 for the button row, 80 in all.
void CUIChildDlg::CalcLayout() {
    int textW = 0;
    for (const ChildDlgLine& line : lines) textW = std::max(textW, TextWidth(fontIndex, line.text));
    textW = std::min(textW, kWrapWidth);
    const int textH = int(lines.size()) * (FontHeight(fontIndex) + lineSpacing);
    const CUIControlBase* preset = GetControl(kPreset);
    const int buttonsW = (hasOk ? buttonWidth + buttonGap : 0) + (hasCancel ? buttonWidth + buttonGap : 0) +
                         (hasPresetButton && preset ? preset->GetWidth() + buttonGap : 0);
    // Comes after the cap on the text width, so a wide row of buttons can still stretch the dialog
    // beyond kWrapWidth.
    textW = std::max(textW, buttonsW);
    m_width = marginLeft + marginRight + textW;
    m_height = marginTop + textH + marginBottom + lineSpacing + (hasEdit ? editHeight : 0);
    if (hasOk || hasCancel) m_height += buttonHeight + marginBottom + lineSpacing;
    SnapToScreenEdges(m_x, m_y, m_width, m_height);
    // Taken from m_x and m_y after the snap, so the text follows the dialog if the snap moves it.
    textLeft = m_x + marginLeft;
    textRight = textLeft + textW;
    textTop = m_y + marginTop;
    textBottom = textTop + textH;
}

void CUIChildDlg::PlaceParts() {
    if (!frame) return;
    if (hasEdit) {
        // One entry height above the button row, whose own top is computed from the same terms
        // below.
        editY = m_y + m_height - 2 * lineSpacing - buttonHeight - editHeight;
        editX = m_x + 10;
        if (edit) edit->SetPosition(editX, editY);
        if (editFrame) editFrame->SetRect(m_x + 8, editY - 4, m_width - marginRight - marginLeft - 2, editHeight);
    }
    frame->SetRect(m_x, m_y, m_width, m_height);
    const int buttonY = m_y + m_height - 2 * lineSpacing - buttonHeight;
    int right = m_x + m_width;
    // Buttons are set from the right edge inwards, so Cancel is rightmost, then OK, then the
    // preset. In a dialog 216 wide at x 0, with buttons of 60 and a gap of 6, Cancel lands at 150
    // and OK at 84. A hidden button is skipped and leaves no hole.
    for (auto [index, shown] : {std::pair{kCancel, hasCancel}, std::pair{kOk, hasOk}, std::pair{kPreset, hasPresetButton}}) {
        CUIControlBase* control = ShownControl(index, shown);
        if (!control) continue;
        right -= control->GetWidth() + buttonGap;
        control->SetPosition(right, buttonY);
    }
}

// The size has to be current before the centre is worked out: on a screen 1024 wide, a dialog of
// 216 goes to 512 - 108 = 404.
void CUIChildDlg::CenterOnScreen() {
    CalcLayout();
    PlaceParts();
    int w = 0, h = 0;
    ReferenceScreen(w, h);
    SetPosition(w / 2 - m_width / 2, h / 2 - m_height / 2);
}

void CUIChildDlg::CenterAtTop() {
    CalcLayout();
    PlaceParts();
    int w = 0, h = 0;
    ReferenceScreen(w, h);
    SetPosition(w / 2 - m_width / 2, 200);
}

// The text rectangle and the parts hold screen coordinates, so a move lays everything out again.
// Without a frame the position is merely stored.
void CUIChildDlg::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (!frame) return;
    CalcLayout();
    PlaceParts();
}

int64_t CUIChildDlg::GetEditNumber() const {
    // Signed decimal: an optional sign, then at most 19 digits; beyond the 64-bit range it saturates.
    const std::string text = GetEditText();
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Nineteen digits stay below 10^19, which fits in 64 unsigned bits, so the sum cannot wrap
    // before the range check. Reading stops at the first other character: "12a3" gives 12.
    uint64_t value = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 19; ++i, ++digits)
        value = value * 10 + uint64_t(text[i] - '0');
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    // The lowest 64-bit value has no positive counterpart, so a magnitude above kMax returns it
    // directly instead of being negated.
    if (negative) return value > kMax ? std::numeric_limits<int64_t>::min() : -int64_t(value);
    return value > kMax ? std::numeric_limits<int64_t>::max() : int64_t(value);
}

// Also takes back an answer the owner has not read yet.
void CUIChildDlg::ClearEdit() {
    result = 0;
    if (edit) edit->ClearText();
}

void CUIChildDlg::SetEditText(const std::string& text) {
    if (edit) edit->SetText(text.c_str());
}

std::string CUIChildDlg::GetEditText() const {
    if (!edit) return {};
    char text[EditTextInputClass::kTextSize];
    edit->GetText(text);
    return text;
}

// The layout's control at this place need not be a button. If it isn't, it is still drawn and gets
// mouse moves, but takes no clicks.
bool CUIChildDlg::PresetIsButton() const { return dynamic_cast<CUIControlButton*>(GetControl(kPreset)) != nullptr; }

bool CUIChildDlg::OnLButtonDown() {
    if (!active) return false;
    for (auto [index, shown] : {std::pair{kOk, hasOk}, std::pair{kCancel, hasCancel},
                                std::pair{kPreset, hasPresetButton && PresetIsButton()}})
        if (CUIControlBase* control = ShownControl(index, shown); control && control->OnLButtonDown()) return true;
    // The entry takes the keyboard, with the caret at the end of its text.
    return edit && edit->ClickToFocus();
}

bool CUIChildDlg::OnLButtonUp() {
    if (!active) return false;
    // Any release starts from no answer, so one that hits neither OK nor Cancel also discards an
    // earlier unread result.
    result = 0;
    if (CUIControlBase* ok = ShownControl(kOk, hasOk); ok && ok->OnLButtonUp()) {
        result = 1;
        enteredText = GetEditText();
        PlayClick();
        return true;
    }
    if (CUIControlBase* cancel = ShownControl(kCancel, hasCancel); cancel && cancel->OnLButtonUp()) {
        result = 2;
        // The text is kept on Cancel as well; owners must tell the two cases apart by `result`.
        enteredText = GetEditText();
        PlayClick();
        return true;
    }
    if (CUIControlBase* preset = ShownControl(kPreset, hasPresetButton && hasEdit && PresetIsButton());
        preset && preset->OnLButtonUp()) {
        // The preset button fills the entry with its number and leaves `result` at 0, so the
        // dialog stays open for OK or Enter.
        char number[16];
        std::snprintf(number, sizeof number, "%d", presetValue);
        SetEditText(number);
        return true;
    }
    if (edit) edit->ReleaseInside();
    return false;
}

bool CUIChildDlg::OnMouseMove() {
    if (!active) return false;
    for (auto [index, shown] : {std::pair{kOk, hasOk}, std::pair{kCancel, hasCancel}, std::pair{kPreset, hasPresetButton}})
        if (CUIControlBase* control = ShownControl(index, shown)) control->OnMouseMove();
    // True anywhere over the dialog, whether or not a button is under the cursor.
    return IsMouseInRect();
}

// Enter is noticed here, so a dialog whose owner doesn't call Update won't react to it.
void CUIChildDlg::Update(float seconds) {
    elapsed += seconds;
    ProcessEditText();
}

bool CUIChildDlg::OnChar(int ch, int flags) {
    if (!active || !edit) return false;
    // Enter goes in as a key rather than a character. For the others, the cast to uint8_t keeps
    // bytes above 127 from being sign-extended: -28 is sent as 228.
    if (ch == '\r') edit->OnKey(13);
    else plat::SendWindowMessage(edit->GetHwnd(), plat::WM_CHAR, uintptr_t(uint8_t(ch)), flags);
    return true;
}

void CUIChildDlg::ProcessEditText() {
    if (!active || !edit || !edit->m_enterPressed) return;
    // Taken once: an owner that sets the result back to 0 must not see the same Enter again.
    edit->m_enterPressed = false;
    // The low ten bits of a language identifier are the primary language, so Japanese, 0x0411,
    // becomes 0x11. With that layout Enter stores the text but leaves `result` as it was.
    const uint16_t language = uint16_t(plat::CurrentKeyboardLayout() & 0x3FF);
    if (result != 1 && language != kJapaneseLanguage) result = 1;
    enteredText = GetEditText();
}

void CUIChildDlg::Activate() {
    active = true;
    // An answer left from the last time the dialog was open would otherwise be read as a new one.
    result = 0;
    if (edit) edit->BeginInput();
    HoldToolTipsFor(this);
    CUIBase::Activate();
}

void CUIChildDlg::Deactivate() {
    // The tip of a button of the dialog (its "OK") goes with it.
    if (active) HideSharedToolTip();
    ReleaseToolTipsFrom(this);
    active = false;
    CUIBase::Deactivate();
}

void CUIChildDlg::Show() {
    if (!active || !frame) return;
    frame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    // The same row height CalcLayout uses for the text area; if they differed, lines would run out
    // of the frame or leave a gap.
    const int lineHeight = FontHeight(fontIndex) + lineSpacing;
    int top = textTop;
    for (const ChildDlgLine& line : lines) {
        const uint32_t colour = line.kind == ChildDlgLine::kWarning ? 0xFFFF0000u : 0xFFFFFFFFu;
        if (fonts) fonts->DrawShadowedText(fontIndex, {textLeft, top, textRight, top + lineHeight}, 3, colour, 2, line.text.c_str());
        top += lineHeight;
    }
    if (edit) {
        // Worked out again at each draw, so the colour follows the typing. The packed colour is
        // split into its four bytes, highest first: 0xFFDDDDDD would give 255, 221, 221, 221.
        if (amountColouring) {
            const uint32_t colour = CMoneyExplain::GetAmountColor(uint64_t(GetEditNumber()), 13);
            edit->SetTextColor(uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
        }
        if (editFrame) editFrame->Draw();
        edit->Draw();
    }
    for (auto [index, shown] : {std::pair{kOk, hasOk}, std::pair{kCancel, hasCancel}, std::pair{kPreset, hasPresetButton}})
        if (CUIControlBase* control = ShownControl(index, shown)) DrawControl(control);
}
