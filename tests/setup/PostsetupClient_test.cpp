// Postsetup run under the test's X server with its boxes on screen, as a person meets it: its status
// box shows its text on its light ground while the icon question waits beside it (not a black
// window), and the question's three long choices stand one under the other, each inside a button of
// its own, none over another; a click on the first answers it and Postsetup goes on to its end.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBoxGround = 0xF0F0F0, kButtonFace = 0xE1E1E1;

struct Band {
    int top = -1, bottom = -1;
};

// The rows of a window column in which the button face stands, merged into runs: each run of ten rows
// or more a button.
std::vector<Band> ButtonBands(const std::vector<uint32_t>& rgb, int w, int h, int column) {
    std::vector<Band> bands;
    for (int y = 0; y < h; ++y) {
        const bool face = (rgb[size_t(y) * size_t(w) + size_t(column)] & 0xFFFFFF) == kButtonFace;
        if (face && (bands.empty() || bands.back().bottom != y - 1)) bands.push_back({y, y});
        else if (face) bands.back().bottom = y;
    }
    // A text's smoothed pixel of the face's grey is no button.
    std::vector<Band> buttons;
    for (const Band& b : bands)
        if (b.bottom - b.top >= 10) buttons.push_back(b);
    return buttons;
}

#ifdef KAVEL_POSTSETUP_PATH
TEST(PostsetupClient, TheStatusIsDrawnAndTheIconChoicesStandApart) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string home = root.Path() + "/home", install = home + "/games/Kavel";
    fs::create_directories(install);
    fs::copy_file(KAVEL_POSTSETUP_PATH, install + "/Postsetup");
    kit::ClientProcess postsetup;
    ASSERT_TRUE(postsetup.Start(install + "/Postsetup", {}, install,
                                {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"},
                                 {"XDG_DATA_HOME", home + "/.local/share"}, {"KAVEL_NO_BOXES", ""}}));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    // First the status box alone, its steps a second each: its light ground and the dark strokes of
    // its text.
    std::vector<kit::X11WindowInfo> windows;
    ASSERT_TRUE(x.WaitForViewableWindows(postsetup.Pid(), 1, 20000, windows)) << postsetup.Stderr();
    const kit::X11WindowInfo status = windows[0];
    std::vector<uint32_t> rgb;
    size_t ground = 0, ink = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!x.ReadPixels(status.window, 0, 0, status.width, status.height, rgb)) return false;
        ground = ink = 0;
        for (uint32_t p : rgb) {
            ground += (p & 0xFFFFFF) == kBoxGround;
            ink += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
        return ground * 2 > rgb.size() && ink > 20;
    }, 1500)) << "the status box is not drawn: " << ground << " light and " << ink << " dark of " << rgb.size();
    {
        kit::WindowShot shot;
        if (shot.Read(x, status)) shot.SaveIfAsked("postsetup-status");
    }
    // Then the question beside it.
    ASSERT_TRUE(x.WaitForViewableWindows(postsetup.Pid(), 2, 20000, windows)) << postsetup.Stderr();
    const kit::X11WindowInfo question = windows[0].window == status.window ? windows[1] : windows[0];

    {
        kit::WindowShot shot;
        if (shot.Read(x, question)) shot.SaveIfAsked("postsetup-question");
    }
    // The question: three buttons one under the other (a column just inside their left edges crosses
    // each once, left of any label), each
    // label's strokes inside its button's face.
    ASSERT_TRUE(kit::Eventually([&] {
        return x.ReadPixels(question.window, 0, 0, question.width, question.height, rgb) &&
               ButtonBands(rgb, question.width, question.height, 19).size() == 3;
    }, 5000)) << ButtonBands(rgb, question.width, question.height, 19).size() << " buttons";
    const std::vector<Band> bands = ButtonBands(rgb, question.width, question.height, 19);
    for (const Band& band : bands) {
        size_t strokes = 0;
        for (int y = band.top; y <= band.bottom; ++y)
            for (int col = 0; col < question.width; ++col) {
                const uint32_t p = rgb[size_t(y) * size_t(question.width) + size_t(col)];
                strokes += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
            }
        EXPECT_GT(strokes, 20u) << "a button without its label at " << band.top;
    }

    // The first choice answers; Postsetup makes its shortcuts and ends.
    ASSERT_TRUE(x.Click(question.window, question.width / 2, (bands[0].top + bands[0].bottom) / 2));
    int code = -1;
    ASSERT_TRUE(postsetup.WaitForExit(20000, code)) << postsetup.Stderr();
    EXPECT_EQ(code, 0) << postsetup.Stderr();
    EXPECT_TRUE(fs::exists(home + "/Desktop/KavelOnline.desktop"));
}
#endif

}  // namespace
