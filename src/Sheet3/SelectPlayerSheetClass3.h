#pragma once
// The character-select sheet: four character slots filled from the gate's character list, the
// selection, and the requests that change a character (delete, state changes, rename).
#include "Frame/SheetManager.h"
#include "Network/NetGameFunction.h"
#include "Network/LoginScreens.h"
#include "Network/NuvorID.h"

#include "Interface3/MainInterface/PlayerDisplay.h"
#include "Sheet3/UISelectCharacter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIChildDlg;
class EntityObjectClass;
class CUIControlButton;
class CUIMsgBox;
class GateDocFrameClass2;

class SelectPlayerSheetClass3 : public SheetClass, public CharacterChoice {
public:
    static constexpr int kChildDialogWaitCount = 134;
    static constexpr int kPopupKind = 9;

    static constexpr int kLocalModeCharacter = 27;
    static constexpr uint32_t kStartLoginStep = RCM_MAP_LOGIN;
    static constexpr int kContentRename = 200;
    static constexpr size_t kRenameField = 21;
    static constexpr int kWaitText = 41;
    static constexpr int kDialogWindow = 134;
    static constexpr uint16_t kRenameMax = 14;
    static constexpr float kSlotButtonHeight = 200.0f;
    static constexpr float kSlotButtonHalfWidth = 40.0f;
    static constexpr float kSceneFarPlane = 81920.0f;

    // Built by the gate frame: the platforms are its placements 0-3 dropped to the ground, with one
    // model on each; in LOCALMODE three test characters stand there.
    explicit SelectPlayerSheetClass3(GateDocFrameClass2* owner = nullptr);
    ~SelectPlayerSheetClass3() override;

    // Rebuilds and places the model of every used slot, then closes the wait box.
    void PlaceCharacters();
    static void ApplySlotStyle(const CharacterSlot& slot, EntityObjectClass* entity);
    // The level as the window shows it: "115 (+1)" from 116 on.
    // The name over a model: the name and the text of a state that refuses selection.
    static std::string NameTagText(const CharacterSlot& slot);
    static std::string LevelText(int level);
    // The name typed in the delete dialog: the selected slot's own name sends the deletion,
    // anything else is error 11.
    bool ConfirmDelete(const std::string& typed);
    // The local test of a new name: 0 when it may be sent, else the name-error code (3 for a
    // reserved word or "GM").
    static int TestNewName(const std::string& name);
    // Tests the typed name and sends it; false when refused or not sent.
    bool TryRename(const std::string& typed);
    // Starts the game with the selected character: the connect sheet takes over.
    bool StartGame();
    int32_t GetSelectedCharacterId() const;
    GateDocFrameClass2* GetOwner() const { return m_owner; }
    PlayerDisplayClass* GetModel(int i) const { return m_models[size_t(i)].get(); }
    const gfx::Vector3& GetPlatform(int i) const { return m_platforms[size_t(i)]; }
    // The login step recorded as the game was started (0 before).
    uint32_t GetStartedLoginStep() const { return m_startedLoginStep; }
    int lastNameError = 0;

    // Places each used slot's model, closes the sheet's message box, clears the waiting mark.
    void Refresh() override;
    // Empties slot i (name and texts empty, id, type word and level 0, not in use).
    void EmptySlot(int index) override;
    // Empties the selected slot the way a deletion does, clears the selection and the waiting mark.
    void RemoveSelected() override;
    // A message box of kind 9 with a text.
    void ShowPopup(const std::string& text) override;
    // A select-sheet message code (state-change results and the like).
    // An error code of the gate stage: shown through the gate frame's error boxes.
    virtual void ShowMessage(int code);
    // Answer of a state change: result, character id, which state (1 or 2).
    void ApplyStateResult(int32_t result, int32_t characterId, int which) override;
    // Selects the slot of that character with a model animation; refuses states 1, 2 and 101.
    bool SelectById(int32_t characterId, int animation);
    bool SelectSlot(int index, int animation);
    // Texts 2068-2070 with the count in child dialog 134.
    void ShowWaitCount(int value) override;
    // The rename went through (or was cancelled): the dialog closes.
    void CloseRenameWindow() override;
    // The character screen shows its own time of day: fixed daylight is off while it is open.
    void Enter() override;
    void Leave() override;
    // Applies a pending preselection, then a character chosen through "CharacterIndex" (1-4)
    // starts the game, then the window's own update.
    void Update();
    uint16_t Update(double stepSeconds) override {
        m_step = stepSeconds;
        Update();
        return 0;
    }
    void Render(double stepSeconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Typing goes to the open dialog (the sheet's, then the window's).
    bool OnChar(uintptr_t wParam, intptr_t lParam) override;

    // The box that waits for the character list; input is refused while it is open.
    bool IsWaitBoxOpen() const;
    CUIMsgBox* GetWaitBox() const { return IsWaitBoxOpen() ? m_waitBox : nullptr; }
    // The invisible button over platform i: the platform raised by 200, 80 units wide on screen.
    CUIControlButton* GetSlotButton(int i) const { return m_slotButtons[size_t(i)].get(); }
    void CreateSlotButtons();
    // The rename dialog (a name of at most 14 characters), and the notice of a refused name.
    void OpenRenameDialog();
    void ShowNameError(int code);
    static int NameErrorText(int code);
    // The creation-limit notice; with the count when asked.
    void ShowCreationLimit(bool withCount);
    CUIChildDlg* GetRenameDialog() const { return m_renameDialog.get(); }
    CUIChildDlg* GetNameErrorNotice() const { return m_nameError.get(); }
    CUIChildDlg* GetLimitNotice() const { return m_limitNotice.get(); }
    // The developer display of LOCALMODE on both character screens: Left Ctrl with Numpad 6 or F
    // held for 3 seconds of summed steps toggles the fog test (held keeps the sum); the texts of
    // the mode and the fog test's state, and the fog test overlay while it is on.
    static void StepLocalModeKeys(double& held, double stepSeconds);
    static void DrawLocalModeTexts(int fontIndex);
    // The Create button: character creation while a slot is free.
    void RequestCreation();
    CUISelectCharacter* GetWindow() const { return m_window.get(); }
    int FindSlotById(int32_t characterId) const override;
    int FirstFreeSlot() const override;

    // Requests, all on the selected slot; false when not sent.
    bool SendDelete();
    bool SendCheckState(int which);
    bool SendSetState(int which) override;
    bool SendRename(const std::string& newName);
    static bool IsNameAcceptable(const std::string& name);

    int selected = -1;
    double deleteSentAt = 0.0;

    bool renameWindowOpen = false;

    bool messageBoxOpen = false;
    struct Popup {
        int kind = 0;
        std::string text;
    };
    std::vector<Popup> popups;
    static constexpr size_t kPopupsKept = 32;
    std::vector<int> messages;
    struct ChildDialog {
        int windowId = 0;
        std::string title;
        std::vector<std::string> lines;
    };
    bool waitCountShown = false;
    ChildDialog waitCountDialog;
    int32_t keptWaitCount = 0;

private:
    GateDocFrameClass2* m_owner = nullptr;
    std::array<std::unique_ptr<PlayerDisplayClass>, kSlotCount> m_models;
    std::unique_ptr<CUISelectCharacter> m_window;
    bool m_firstEntry = true;
    std::array<gfx::Vector3, kSlotCount> m_platforms{};
    std::array<gfx::Vector3, kSlotCount> m_placements{};  // as the gate frame gives them, not grounded
    uint32_t m_startedLoginStep = 0;

    void OpenWaitBox();
    void CloseWaitBox();
    // The sheet's open dialog, in the order the mouse reaches them; null when none is open.
    CUIChildDlg* OpenDialog() const;
    // The dialogs' answers; false while one waits for its answer (the rest of the update waits).
    bool UpdateDialogs();
    void SetUpScene();

    CUIMsgBox* m_waitBox = nullptr;
    std::array<std::unique_ptr<CUIControlButton>, kSlotCount> m_slotButtons;
    std::unique_ptr<CUIChildDlg> m_nameError;
    std::unique_ptr<CUIChildDlg> m_renameDialog;
    std::unique_ptr<CUIChildDlg> m_limitNotice;
    double m_fogKeyHeld = 0.0;
    double m_step = 0.0;
};

// The select-sheet message code of a state-change result.
int MapStateChangeResult(int32_t result);
