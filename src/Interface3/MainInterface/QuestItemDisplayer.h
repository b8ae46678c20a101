#pragma once
// Timed, fading texts in the middle of the game screen. Not windows: the owner steps them with the
// frame time and draws them in its display step; their settings are plain members owners write.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <memory>
#include <string>

// A message (quest items gained, notices, warnings, results) for a number of seconds; in titled mode
// with a title, a nine-line text box and a picture. Fades in over about 0.6 s (unless steady) and out
// over its last second.
class CQuestItemDisplayer {
public:
    static constexpr int kDefaultFont = 7;
    static constexpr int kReplacedFont = 15;
    static constexpr float kDefaultDuration = 4.0f;
    static constexpr const char* kTitledFolder = "\\bitmaps\\interface4\\SystemSheet_2\\";
    static constexpr const char* kPlainFolder = "\\bitmaps\\interface4\\Tutorial\\";

    CQuestItemDisplayer() = default;
    virtual ~CQuestItemDisplayer() = default;

    void ShowText(const char* text);
    void ShowMessage(const char* text, float seconds, int font);
    void ShowTitledMessage(const char* title, const char* text, float seconds, int titleFont, int textFont);
    void SetFixedFont(int on, int font) {
        fixedFontOn = on;
        fixedFont = font;
    }
    void SetImage(const char* fileName);
    void SetBackground(const char* leftFile, const char* rightFile);
    void Update(float seconds);
    void Draw();
    // The opacity at the current elapsed time.
    int Alpha() const;
    bool IsFadingOut() const { return elapsed >= duration - 1.0f; }

    std::string title;
    std::string text;
    bool titled = false;
    bool active = false;
    float elapsed = 0.0f;
    float duration = kDefaultDuration;
    int titleFont = kDefaultFont;
    int textFont = kDefaultFont;
    int y = -1;
    int xOffset = 0;
    int alignment = 1;
    bool steady = false;
    // A plain message that stands clear of the open windows, as near its place as the screen allows
    // (a guide's message must not hide the window it speaks of).
    bool keepClear = false;
    int titleRect[4] = {};
    int textRect[4] = {};
    int red = 241, green = 239, blue = 45;
    int fixedFontOn = 0;
    int fixedFont = 0;
    std::unique_ptr<ResHandle> backgroundLeft, backgroundRight, image;
    ResHandle textureKey;
    // Owners that draw the monster voices set it; it changes nothing in the drawing.
    int alternateStyle = 0;

private:
    // The texture handle of data root + folder + name, or the null handle.
    static ResHandle Load(const std::string& folder, const char* fileName);
};

// The name of the region just entered, in yellow, for five seconds.
class CRegionNameDisplayer {
public:
    static constexpr float kDuration = 5.0f;
    CRegionNameDisplayer() = default;
    virtual ~CRegionNameDisplayer() = default;

    void ShowName(const char* text);
    void Update(float seconds);
    void Draw();
    int Alpha() const;

    std::string name;
    bool active = false;
    float elapsed = 0.0f;
    float duration = kDuration;
};
