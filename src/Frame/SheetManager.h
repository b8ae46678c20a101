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
