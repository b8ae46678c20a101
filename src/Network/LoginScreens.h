#pragma once
// What the login's answers drive on the screens of the login: the account login, the server choice,
// the character choice and the character creation, found through the screens of the frame in use.
// The character list the gate sends is the model's (CharacterChoice's fields); the character choice
// shows it. The screens set the finder at start-up (app/GameSeams.cpp); without it no answer reaches a
// screen.
#include "app/ServerItem.h"
#include "Network/NuvorID.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One character of the gate's character list.
struct CharacterSlot {
    static constexpr int kEquipmentSlots = 30;
    static constexpr size_t kNameMax = 20;
    struct Equipment {
        uint32_t itemType = 0;
        uint32_t itemValue = 0;
    };

    bool inUse = false;
    int32_t id = 0;
    uint32_t typeWord = 0;
    std::string name;
    uint16_t level = 0;
    uint8_t style = 0;
    uint8_t variant = 0;
    uint8_t appearance1 = 0xFF;
    uint8_t appearance2 = 0xFF;
    uint8_t state = 0;  // 0 selectable; 1, 2 and 101 refuse selection
    uint8_t furtherByte = 0;
    int32_t furtherValue = 0;
    Vector3 position;
    std::array<Equipment, kEquipmentSlots> equipment{};
    // The slot's model at the gate frame's place for the slot.
    bool modelShown = false;
    int modelAnimation = 0;
};

// The character choice: the four characters of the list and what the gate's answers keep with them,
// and the steps of the choice the answers take.
class CharacterChoice {
public:
    static constexpr int kSlotCount = 4;
    virtual ~CharacterChoice() = default;

    virtual int FindSlotById(int32_t characterId) const = 0;
    virtual int FirstFreeSlot() const = 0;
    // Places each used slot's model, closes the choice's message box, clears the waiting mark.
    virtual void Refresh() = 0;
    virtual void EmptySlot(int index) = 0;
    // Empties the selected slot the way a deletion does, clears the selection and the waiting mark.
    virtual void RemoveSelected() = 0;
    virtual void ShowPopup(const std::string& text) = 0;
    // Answer of a state change: result, character id, which state (1 or 2).
    virtual void ApplyStateResult(int32_t result, int32_t characterId, int which) = 0;
    virtual bool SendSetState(int which) = 0;
    virtual void ShowWaitCount(int value) = 0;
    // The rename went through (or was cancelled): the dialog closes.
    virtual void CloseRenameWindow() = 0;

    std::array<CharacterSlot, kSlotCount> slots{};
    int selectionMode = 0;
    bool waiting = false;
    bool listMark = false;
    int32_t keptListValue = 0;
    int32_t preselectId = 0;
    std::array<int32_t, 3> keptValues{};
    int confirmationPage = 0;  // of the select window: 1 or 2 while one is open
    std::string renameName;
    int renameSlot = -1;
};

// The character creation: the name and the style variants typed, and how its request was answered.
class CharacterCreation {
public:
    // The name the new character's slot takes, at most this long.
    static constexpr size_t kNameCopyMax = 15;
    virtual ~CharacterCreation() = default;
    virtual const std::string& GetName() const = 0;
    virtual int GetFirstVariant() const = 0;
    virtual int GetSecondVariant() const = 0;
    virtual void OnCreateSucceeded() = 0;
    virtual void OnCreateFailed(int32_t code) = 0;
};

// The account login of the account link and its wait display.
class AccountLogin {
public:
    virtual ~AccountLogin() = default;
    virtual bool SendAccountLogin() = 0;
    virtual void OnAccountLoginAnswer(int32_t result) = 0;
    virtual void ShowLoginError(int32_t code) = 0;
    virtual void OnAuthAnswer(int32_t accountNumber, const std::string& loginKey, int32_t mark) = 0;
    // The code request was taken: its popup counts as closed.
    virtual void OnCodeAccepted() = 0;
    virtual void StartWait(uint8_t code, int32_t value) = 0;
    virtual bool IsWaitShown() const = 0;
    virtual void ShowWaitMessage(int code) = 0;
    virtual void UpdateWait(int32_t value) = 0;
    // The login goes on to the server choice: the login's own windows are left.
    virtual void LeaveForServerChoice() = 0;
};

// The server choice's list.
class ServerChoice {
public:
    virtual ~ServerChoice() = default;
    virtual void ShowServers(std::vector<CServerItem> servers, int records) = 0;
};

class LoginScreens {
public:
    virtual ~LoginScreens() = default;
    virtual bool InSystemFrame() const = 0;
    virtual bool InGateFrame() const = 0;
    // The sheets, found in the frame in use (null without them): the login and the server choice only
    // while the system frame is current, the creation only while it is the current sheet.
    virtual AccountLogin* LoginSheet() const = 0;
    virtual ServerChoice* ServerChoiceSheet() const = 0;
    virtual CharacterChoice* ChoiceSheet() const = 0;
    virtual CharacterCreation* CreationSheet() const = 0;
    // The gate frame's error box of a code.
    virtual void ShowGateError(int code) = 0;
    // The gate frame, then the server choice sheet, are asked for.
    virtual void EnterGate() = 0;
    virtual void ShowServerChoice() = 0;
};

// The type word chosen on the race sheet, read by the creation and by its answer; 0 when none.
extern uint32_t g_ChosenCharacterType;

LoginScreens* GetLoginScreens();
void SetLoginScreens(LoginScreens* screens);
