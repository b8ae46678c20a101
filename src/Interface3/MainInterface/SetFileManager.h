#pragma once
// The character's set file: where the game screen's windows, quick-slot bars, slot contents, screen
// icons and chat windows stood when the character last left. The records of one file are held here;
// they are captured from the live windows before a save, read from the file at game entry and laid
// onto the windows again (also after every change of screen size).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CUIChatWindow2Mgr;
class CIconMgr;

struct SetWindowEntry {
    uint32_t kind = 0x200000;
    int32_t id = 0, x = 0, y = 0, width = 0, height = 0;
    uint8_t open = 0, extra = 0;
    float relX = 0, relY = 0;
};

struct SetBarEntry {
    int32_t index = 0, x = 0, y = 0, orientation = 0;
    uint8_t shown = 0, placed = 0;
    float relX = 0, relY = 0;
};

struct SetSlotEntry {
    uint32_t typeWord = 0;
    int32_t id = 0, bar = 0, slot = 0;
};

struct SetIconEntry {
    uint32_t typeWord = 0;
    int32_t id = 0, x = 0, y = 0;
    float relX = 0, relY = 0;
};

struct SetChatWindowEntry {
    int32_t number = 0;
    int16_t kindMask = 0;
    char title[32] = {};
    int32_t tabPosition = 0, x = 0, y = 0, width = 0, height = 0;
    int32_t settings[9] = {};
    uint8_t byteSetting = 0;
    float relX = 0, relY = 0;
};

struct SetChatKindEntry {
    int16_t kind = 0;
    int32_t value = 0, colour = 0;
    uint8_t shown = 0, byteValue = 0;
    char text[32] = {};
};

struct SetChatKindList {
    int32_t window = 0;
    int32_t count = 0, count2 = 0;
    std::vector<SetChatKindEntry> entries;
};

class SetFileManager {
public:
    static constexpr float kCurrentVersion = 2.11f;
    // What the server keeps of a file and what one upload can carry.
    static constexpr size_t kServerCopySize = 2500;
    // Counts above these are refused as damage: the screen has 23 recorded windows, 6 bars of 10
    // slots and at most 12 chat windows.
    static constexpr int32_t kMaxWindows = 23, kMaxBars = 6, kMaxSlots = 60, kMaxChatWindows = 12;
    // A layout of more chat windows than this is not applied: the chat goes back to its defaults.
    static constexpr size_t kMaxAppliedChatWindows = 6;
    static constexpr uint32_t kWindowTypeWord = 0x200000, kActionTypeWord = 0x210000;
    // Screen icons with these ids stand docked and are never recorded.
    static constexpr int32_t kDockedIconA = 50, kDockedIconB = 29;

    SetFileManager();
    ~SetFileManager() = default;

    void Clear();
    void CaptureLayout(CUIMgr* ui, CIconMgr* icons);
    // Writes the records to a real path (nothing while none were captured or read); false when the file
    // could not be written whole (the old file then stays).
    bool SaveToFile(const std::string& path) const;
    // 1 when the file was read whole; 0 for a missing, empty, short or damaged file (the records are
    // then empty and the screen values 1024 x 768 x 32).
    int LoadFromFile(const std::string& path);
    // The same on bytes in memory.
    int LoadFromBytes(const uint8_t* data, size_t size);
    std::vector<uint8_t> Serialize() const;

    void ApplyLayout(CUIMgr* ui, CIconMgr* icons);
    void ReapplyLayout(CUIMgr* ui);
    void ResetToDefaults(CUIMgr* ui);
    void OpenStartWindows(CUIMgr* ui);
    void ApplyStoredScreenSize();

    // A relative position and back, against the current screen size.
    static float ToRelative(int position, int screenSize);
    static int FromRelative(float relative, int screenSize);

    int saveRequested = 0;
    int loaded = 0;
    float currentVersion = kCurrentVersion;
    int64_t saveTime = 0;
    float fileVersion = 0;
    int32_t screenWidth = 0, screenHeight = 0, colourDepth = 0;
    std::vector<SetWindowEntry> windows;
    std::vector<SetBarEntry> bars;
    std::vector<SetSlotEntry> slots;
    std::vector<SetIconEntry> icons;
    std::vector<SetChatWindowEntry> chatWindows;
    std::vector<SetChatKindList> chatKindLists;

private:
    // The chat windows and their kind maps, into records and back onto the chat manager.
    void CaptureChat(CUIChatWindow2Mgr& chat, int W, int H);
    void ApplyChat(CUIChatWindow2Mgr& chat) const;
    void PlaceWindows(CUIMgr* ui, bool placeWindow8);
    void PlaceBars(CUIMgr* ui, bool orientation);
};

// The screen size the layout follows (the option settings', else the window manager's).
int SetFileScreenWidth();
int SetFileScreenHeight();
