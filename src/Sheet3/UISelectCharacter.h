#pragma once
// The character-choice window over the gate scene: Start, Create, Delete, Exit and Seal buttons
// and the selected character's name, level, class and location. A layout without its nine
// controls leaves the window inert.
#include "Interface/UIBase.h"

#include <memory>
#include <string>

class CUIChildDlg;
class SelectPlayerSheetClass3;

class CUISelectCharacter : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "SelectPlayer_1.ui";
    static constexpr size_t kControlCount = 9;
    enum Control { kStart = 0, kCreate = 1, kDelete = 2, kExit = 3, kName = 4, kLevel = 5, kClass = 6, kLocation = 7, kSeal = 8 };

    static constexpr int kDialogWindow = 134;
    static constexpr uint16_t kDeleteNameMax = 20;

    explicit CUISelectCharacter(SelectPlayerSheetClass3* owner);
    ~CUISelectCharacter() override;

    // Start and Delete disabled, Create while a slot is free, Seal as the content and settings say.
    void ResetButtons();
    // After a selection.
    void EnableSelectionButtons();
    bool IsEnabled() const { return m_enabled; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Typing goes to the open dialog's entry.
    bool OnChar(int ch, int flags) override;
    // The delete and seal dialogs' answers.
    void Update(float seconds) override;
    void Show() override;

    // The delete dialog asks for the selected character's name; the seal dialog for a yes.
    void OpenDeleteDialog();
    void OpenSealDialog();
    CUIChildDlg* GetDeleteDialog() const { return m_deleteDialog.get(); }
    CUIChildDlg* GetSealDialog() const { return m_sealDialog.get(); }
    // The location text: the region's name at the character's place, text 2045 where none is named.
    static std::string LocationText(float x, float z);

private:
    CUIChildDlg* OpenDialog() const;
    // The text boxes 4-7 from the selected slot (empty without one).
    void FillTexts();
    SelectPlayerSheetClass3* m_owner;
    bool m_enabled = false;
    std::unique_ptr<CUIChildDlg> m_deleteDialog;
    std::unique_ptr<CUIChildDlg> m_sealDialog;
};
