/*
 * Holds two kinds of timed text and draws them over the game screen. A Show call stores the text,
 * restarts the clock and sets the active flag; Update advances the clock until the duration has
 * passed, and Draw works out opacity and rectangles afresh from the current members. The owner
 * must set the titled flag before calling SetBackground, which picks its folder by it, and before
 * Draw, which has a separate layout for it.
 */
#include "Interface3/MainInterface/QuestItemDisplayer.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/SetFileManager.h"
#include "Text/FontClass.h"
#include "app/state/DeveloperTrace.h"

#include <algorithm>
#include <string>

namespace {

// Alignment codes of the font object.
constexpr int kCentredWrapped = 3;   // centred both ways, word wrap
constexpr int kLeftMiddle = 2;       // left, vertically centred, one line
constexpr int kLeftWrapped = 10;     // left, word wrap
constexpr int kNoShadow = 0, kSoftShadow = 1, kOutline = 2;

// Alpha is clamped because a negative value would otherwise wrap round to opaque: -1 shifted up by
// 24 bits leaves 0xFF. Colours are only masked, so 256 becomes 0.
uint32_t Argb(int alpha, int red, int green, int blue) {
    return uint32_t(std::clamp(alpha, 0, 255)) << 24 | uint32_t(red & 0xFF) << 16 | uint32_t(green & 0xFF) << 8 |
           uint32_t(blue & 0xFF);
}

bool HasText(const char* text) { return text && *text; }

void DrawWhole(const ResHandle& handle, int x, int y) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = CUITextureMgr::TextureOfHandle(handle);
    if (batcher && texture) batcher->DrawTexture(texture, float(x), float(y), 2);
}

}  // namespace

void CQuestItemDisplayer::ShowText(const char* message) {
    if (!HasText(message)) return;
    textFont = kDefaultFont;
    active = true;
    text = message;
    elapsed = 0.0f;
    duration = kDefaultDuration;
}

// A fixed font overrides the caller's; otherwise font 15 is replaced by 7 and other codes pass
// through. Null or empty text leaves a running message untouched.
void CQuestItemDisplayer::ShowMessage(const char* message, float seconds, int font) {
    if (!HasText(message)) return;
    active = true;
    text = message;
    duration = seconds;
    elapsed = 0.0f;
    textFont = fixedFontOn ? fixedFont : font == kReplacedFont ? kDefaultFont : font;
}

// Does not touch the titled flag, so the heading appears only if the owner has set it. With a
// fixed font on, titleFont keeps its earlier value.
void CQuestItemDisplayer::ShowTitledMessage(const char* heading, const char* message, float seconds, int headingFont,
                                            int messageFont) {
    if (!HasText(message)) return;
    active = true;
    title = heading ? heading : "";
    text = message;
    duration = seconds;
    elapsed = 0.0f;
    if (fixedFontOn) {
        textFont = fixedFont;
        return;
    }
    titleFont = headingFont == kReplacedFont ? kDefaultFont : headingFont;
    textFont = messageFont == kReplacedFont ? kDefaultFont : messageFont;
}

ResHandle CQuestItemDisplayer::Load(const std::string& folder, const char* fileName) {
    return CUITextureMgr::GetTextureHandleIfFileExists(fileName ? fileName : "", folder);
}

// A file that yields no handle drops the picture, and Draw then skips it. The result also stays in
// textureKey, which Draw tests before painting the background, so the latest load by either setter
// counts.
void CQuestItemDisplayer::SetImage(const char* fileName) {
    if (!image) image = std::make_unique<ResHandle>();
    textureKey = Load(kTitledFolder, fileName);
    *image = textureKey;
    if (textureKey.IsNull()) image.reset();
}

// Draw needs both halves, so losing either one hides the whole background.
void CQuestItemDisplayer::SetBackground(const char* leftFile, const char* rightFile) {
    if (!backgroundLeft) backgroundLeft = std::make_unique<ResHandle>();
    if (!backgroundRight) backgroundRight = std::make_unique<ResHandle>();
    const std::string folder = titled ? kTitledFolder : kPlainFolder;
    textureKey = Load(folder, leftFile);
    *backgroundLeft = textureKey;
    if (textureKey.IsNull()) {
        backgroundLeft.reset();
        return;
    }
    textureKey = Load(folder, rightFile);
    *backgroundRight = textureKey;
    if (textureKey.IsNull()) backgroundRight.reset();
}

void CQuestItemDisplayer::Update(float seconds) {
    if (!active) return;
    elapsed += seconds;
    if (elapsed > duration) active = false;
}

// With the default 4 seconds, opacity starts at 100, reaches 255 after about 0.61 s, holds until 3
// s and then falls, passing 127 at 3.5 s. A message shorter than a second has no fade-in: one of
// 0.5 s starts at 127 and sinks.
int CQuestItemDisplayer::Alpha() const {
    if (duration - 1.0f > elapsed) return steady ? 255 : std::min(255, 100 + int(elapsed * 255.0f));
    return int((duration - elapsed) * 255.0f);
}

void CQuestItemDisplayer::Draw() {
    if (!active) return;
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
    const int alpha = Alpha();
    const bool fading = IsFadingOut();
    int top = 0;
    if (titled) {
        const gfx::TextSize titleSize = fonts->MeasureText(title.c_str(), titleFont);
        const int lineHeight = fonts->GetFontHeight(textFont);
        // A negative y selects the default place: 240 pixels above the bottom edge here, H / 5 + 5
        // for a plain message (158 on a screen 768 high).
        top = y < 0 ? H - 240 : y;
        titleRect[0] = xOffset - 24;
        titleRect[1] = top + 10;
        titleRect[2] = titleRect[0] + titleSize.cx;
        titleRect[3] = titleRect[1] + titleSize.cy;
        textRect[0] = xOffset - 40;
        textRect[1] = top + 50;
        textRect[2] = xOffset + 414;
        textRect[3] = top + 50 + 9 * lineHeight;
    } else {
        const gfx::TextSize size = fonts->MeasureText(text.c_str(), textFont);
        int left = 0;
        switch (alignment) {
            case 0: left = xOffset; break;
            // The offset is subtracted, so a positive one shifts the text left: W 1024, width 200
            // and offset 20 give 392.
            case 1: left = (W - size.cx) / 2 - xOffset; break;
            case 2: left = W - size.cx - xOffset; break;
            default: left = (W - size.cx) / 2; break;
        }
        top = y < 0 ? H / 5 + 5 : y;
        // Has to run before textRect is filled, since it adjusts left and top.
        if (keepClear) PlaceClearOfOpenWindows(size.cx, size.cy, left, top);
        textRect[0] = left;
        textRect[1] = top;
        textRect[2] = left + size.cx;
        textRect[3] = top + size.cy;
    }
    if (backgroundLeft && backgroundRight && !textureKey.IsNull())
        for (int pass = 0; pass < 2; ++pass) {
            if (titled) {
                DrawWhole(*backgroundLeft, W / 2 - 424, top - 20);
                DrawWhole(*backgroundRight, W / 2 + 88, top - 18);
            } else {
                DrawWhole(*backgroundLeft, W / 2 - 512, top - 20);
                DrawWhole(*backgroundRight, W / 2, top - 20);
            }
        }
    const gfx::Rect textArea{textRect[0], textRect[1], textRect[2], textRect[3]};
    if (titled) {
        if (image) DrawWhole(*image, W / 2 - 414, H - 524);
        const gfx::Rect titleArea{titleRect[0], titleRect[1], titleRect[2], titleRect[3]};
        fonts->DrawText(titleFont, titleArea, fading ? kLeftMiddle : kCentredWrapped, Argb(alpha, 255, 186, 0), 3,
                        fading ? kNoShadow : kOutline, title.c_str());
        fonts->DrawText(textFont, textArea, kLeftWrapped, Argb(alpha, 240, 240, 200), 3, kOutline, text.c_str());
        return;
    }
    fonts->DrawText(textFont, textArea, kCentredWrapped, Argb(alpha, red, green, blue), 3, fading ? kNoShadow : kOutline,
                    text.c_str());
}

void CRegionNameDisplayer::ShowName(const char* text) {
    if (!HasText(text)) return;
    DeveloperTrace((std::string("region banner: ") + text).c_str());
    active = true;
    name = text;
    elapsed = 0.0f;
}

void CRegionNameDisplayer::Update(float seconds) {
    if (!active) return;
    elapsed += seconds;
    if (elapsed > duration) active = false;
}

// The fall is computed from half time on but capped, so with 5 seconds the name stays at 255 until
// 4 s and is at 127 by 4.5 s.
int CRegionNameDisplayer::Alpha() const {
    if (elapsed <= duration * 0.5f) return std::min(255, 100 + int(elapsed * 255.0f));
    if (elapsed < duration) return std::min(255, int((duration - elapsed) * 255.0f));
    return 0;
}

void CRegionNameDisplayer::Draw() {
    if (!active) return;
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
    const gfx::TextSize size = fonts->MeasureText(name.c_str(), 0);
    const int left = (W - size.cx) / 2;
    // The bottom edge is fixed and the top rises with the text height, so the name ends just above
    // a plain message at its default place: 156 against 158 for H 768.
    const gfx::Rect area{left, H / 5 - size.cy + 3, left + size.cx, H / 5 + 3};
    fonts->DrawText(0, area, kCentredWrapped, Argb(Alpha(), 255, 255, 0), 3, kSoftShadow, name.c_str());
}
