#pragma once
// The generic question dialog embedded by the game screen's windows: a stretching frame round a few
// lines of message text, up to three buttons and an optional one-line entry. Its owner forwards
// mouse input, Update and Show, polls `result` (0 nothing yet, 1 OK or Enter, 2 Cancel) and deletes
// it. The entry is a real text input: it takes the keyboard when the dialog opens or is clicked, so
// typed keys reach it without the owner's help. Every size comes from the text and the controls of
// "Trade_Window.ui".
#include "Interface/UIBase.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface3/MainInterface/UIHorizontalSizeWindow.h"

#include <cstdint>
#include <memory>

class EditControlClass;
#include <string>
#include <vector>

struct ChildDlgLine {
    static constexpr int kNormal = 13, kWarning = 14;
    int kind = kNormal;
    std::string text;
};

class CUIChildDlg : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "Trade_Window.ui";
    static constexpr int kLayoutControls = 7;
    static constexpr int kWrapWidth = 400;
    static constexpr size_t kMaxTextBytes = 1024;
    static constexpr uint16_t kJapaneseLanguage = 0x11;

    CUIChildDlg(int windowId, int x, int y, int w, int h, const char* text, float userValue, bool hasOk,
                bool hasCancel, bool hasEdit, bool digitsOnly, uint16_t maxLength, bool hasPresetButton,
                int presetValue);
    ~CUIChildDlg() override;

    void SetMessage(const char* text, int kind);
    void ClearLines() { lines.clear(); }
    void ReplaceText(const char* text);
    void CenterOnScreen();
    void CenterAtTop();
    // The entry read as a signed decimal number: leading digits, at most 19, saturating; 0 for none.
    int64_t GetEditNumber() const;
    std::string GetEnteredText() const { return enteredText; }
    void ClearEdit();
    // Selects the whole text with the caret at its end.
    void SetEditText(const std::string& text);
    std::string GetEditText() const;
    EditControlClass* GetEdit() const { return edit.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    // Enter typed into the entry is taken as OK here, once.
    void ProcessEditText() override;
    // Keys an owner forwards from the main window (the entry gave the keyboard back after Enter, or
    // was never clicked) go into the entry as if typed there; Enter confirms as there.
    bool OnChar(int ch, int flags) override;

    void CalcLayout();
    void PlaceParts();

    int fontIndex = 7;
    std::vector<ChildDlgLine> lines;
    std::string enteredText;
    bool active = true;
    bool hasOk = false, hasCancel = false, hasEdit = false, digitsOnly = false, hasPresetButton = false;
    bool amountColouring = false;
    float userValue = 0.0f;
    float elapsed = 0.0f;
    int result = 0;
    uint16_t maxLength = 0;
    int textLeft = 0, textTop = 0, textRight = 0, textBottom = 0;
    std::unique_ptr<EditControlClass> edit;
    std::unique_ptr<CHorizontalSizeWindow> editFrame;
    std::unique_ptr<CUIFlexibleSizeWindow> frame;
    int marginLeft = 8, marginRight = 8, marginTop = 8, marginBottom = 8;
    int lineSpacing = 3;
    int buttonGap = 0, buttonHeight = 0, editHeight = 0, buttonWidth = 0;
    int presetValue = 0;
    // Where the entry sits (its width is fixed at 280).
    int editX = -10000, editY = -10000;
    static constexpr int kEditWidth = 280, kEditHeight = 21;

private:
    // The edit frame (with an edit box) and the dialog frame, then their pictures from the layout.
    void CreateParts();
    void SetPartImages();
    void AddLine(const std::string& text, int kind);
    CUIControlBase* ShownControl(int index, bool shown) const { return shown ? GetControl(index) : nullptr; }
    bool PresetIsButton() const;
};
