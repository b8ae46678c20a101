#pragma once
// Sheets are the screens of the login road (login, character choice, creation, ...). A frame that
// shows sheets owns a sheet manager holding all of them and the current one; sheets are found by
// their id.
#include <cstdint>
#include <memory>
#include <vector>

enum SheetId : int {
    SHEET_NONE = 0,
    SHEET_LOGIN = 1,
    SHEET_CONNECT_GAME = 3,
    SHEET_SELECT_PLAYER = 6,
    SHEET_SELECT_SERVER = 8,
    SHEET_PLAYER_CREATE = 9,
    SHEET_PLAYER_CREATE2 = 10,
    SHEET_LOADING = 11,
};

class SheetClass {
public:
    explicit SheetClass(int id) : m_Id(id) {}
    virtual ~SheetClass() = default;

    int GetId() const { return m_Id; }

    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Process(double stepSeconds) {}
    virtual uint16_t Update(double stepSeconds) { return 0; }
    virtual void Render(double stepSeconds) {}
    // Input, as the frames hand it on; true when the sheet took it.
    virtual bool OnKeyDown(uintptr_t wParam, intptr_t lParam) { return false; }
    virtual bool OnKeyUp(uintptr_t wParam, intptr_t lParam) { return false; }
    virtual bool OnSysKey(uintptr_t wParam, intptr_t lParam) { return false; }
    virtual bool OnReservedKey(uintptr_t wParam, intptr_t lParam) { return false; }
    virtual bool OnChar(uintptr_t wParam, intptr_t lParam) { return false; }
    // The mouse handlers read the cursor from the input device.
    virtual bool OnLButtonDown() { return false; }
    virtual bool OnLButtonUp() { return false; }
    virtual bool OnLButtonDblClk() { return false; }
    virtual bool OnRButtonDown() { return false; }
    virtual bool OnRButtonUp() { return false; }
    virtual bool OnMouseMove() { return false; }
    virtual bool OnMouseWheel(int delta) { return false; }

private:
    int m_Id;
};

class SheetManagerClass {
public:
    SheetManagerClass() = default;
    virtual ~SheetManagerClass() = default;

    // Appends a sheet; the manager owns it from then on.
    SheetClass* AddSheet(std::unique_ptr<SheetClass> sheet);
    // The first sheet with that id, or null.
    SheetClass* FindSheet(int id) const;
    // The current sheet leaves, the sheet with that id (null when none) becomes current and, with
    // bit 0 of flags, enters.
    void ChangeSheet(int id, int flags);
    SheetClass* GetCurrentSheet() const { return m_pCurrent; }

private:
    std::vector<std::unique_ptr<SheetClass>> m_Sheets;
    SheetClass* m_pCurrent = nullptr;
};

// Sheet 3 of the gate frame: waits for the chosen character, then moves on to the loading sheet.
// Without a character after 20 seconds it shows the critical box 2001 once and starts the quit.
class ConnectGameSheetClass2 : public SheetClass {
public:
    static constexpr float kGiveUpSeconds = 20.0f;

    explicit ConnectGameSheetClass2(int id = SHEET_CONNECT_GAME) : SheetClass(id) {}
    void Process(double stepSeconds) override;
    uint16_t Update(double stepSeconds) override {
        Process(stepSeconds);
        return 0;
    }
    float GetWaitedSeconds() const { return m_Waited; }

private:
    float m_Waited = 0.0f;
    bool m_GaveUp = false;
};
