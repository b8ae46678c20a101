// kavel-makeskin GAME: draws the sample launcher skin into GAME/launcher/ as 24-bit BMP files, the
// pictures data/launcher/LauncherInterfaceTable.xml names (its BaseSkinFolder is "launcher/"):
// the background, the two progress-bar pictures, the fixed buttons, a login-server button for each
// server of the table (a button shows only its pictures, so each names its own server), the web-link
// button and the window icon. Every button also gets its state pictures NAME_h.bmp (hovered),
// NAME_c.bmp (pressed) and NAME_d.bmp (disabled) for a table that names them. Button labels are
// drawn with the system's font when one is found.
#include "platform/CodePage.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    Picture(int w, int h, uint32_t argb) : width(w), height(h), pixels(size_t(w) * size_t(h), argb) {}
    void Fill(int x, int y, int w, int h, uint32_t argb) {
        for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx) pixels[size_t(yy) * size_t(width) + size_t(xx)] = argb;
    }
    void Frame(int x, int y, int w, int h, uint32_t argb) {
        Fill(x, y, w, 1, argb);
        Fill(x, y + h - 1, w, 1, argb);
        Fill(x, y, 1, h, argb);
        Fill(x + w - 1, y, 1, h, argb);
    }
    // Top to bottom from one colour to the other.
    void Gradient(uint32_t top, uint32_t bottom) {
        for (int y = 0; y < height; ++y) {
            const uint32_t t = uint32_t(y * 255 / std::max(1, height - 1));
            uint32_t c = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const uint32_t a = top >> shift & 0xFF, b = bottom >> shift & 0xFF;
                c |= ((a * (255 - t) + b * t) / 255) << shift;
            }
            Fill(0, y, width, 1, c);
        }
    }
    void Label(gfx::Font* font, const std::string& text, uint32_t argb) {
        if (!font) return;
        const std::u16string wide = plat::Utf8ToUtf16(text);
        std::vector<uint32_t> coverage(pixels.size(), 0);
        const int x = std::max(0, (width - font->Extent(wide).cx) / 2);
        const int y = std::max(0, (height - font->LineHeight()) / 2);
        font->Paint(coverage, width, height, x, y, wide);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t a = coverage[i] & 0xFF;
            if (!a) continue;
            uint32_t c = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const uint32_t s = argb >> shift & 0xFF, d = pixels[i] >> shift & 0xFF;
                c |= ((s * a + d * (255 - a)) / 255) << shift;
            }
            pixels[i] = c;
        }
    }
    bool Write(const std::string& path) const { return gfx::WriteBmpFile(path, pixels.data(), width, height); }
};

Picture Button(gfx::Font* font, int w, int h, uint32_t face, const std::string& label, uint32_t text = 0xFFFFFFFFu) {
    Picture p(w, h, face);
    p.Gradient(face | 0xFF404040u, face);
    p.Frame(0, 0, w, h, 0xFF101418u);
    p.Label(font, label, text);
    return p;
}

// The four states of a button: normal, hovered (lighter), pressed (darker), disabled (grey).
struct ButtonSet {
    const char* name;
    int width, height;
    uint32_t face;
    const char* label;
};


}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavel-makeskin GAME\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/launcher";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    gfx::FontDesc desc;
    desc.height = 14;
    desc.weight = 700;
    gfx::Font* font = nullptr;
    if (gfx::Failed(gfx::CreateFont(desc, &font))) font = nullptr;

    Picture back(472, 352, 0xFF000000u);
    back.Gradient(0xFF1C2A3Cu, 0xFF0B1018u);
    back.Fill(16, 40, 440, 200, 0xFF26384Du);  // where the page would be
    back.Frame(15, 39, 442, 202, 0xFF3E5A78u);
    back.Frame(0, 0, 472, 352, 0xFF3E5A78u);

    Picture mask(440, 10, 0xFF202833u);
    mask.Frame(0, 0, 440, 10, 0xFF101418u);
    Picture bar(440, 10, 0xFFC06000u);
    bar.Fill(0, 0, 440, 3, 0xFFE08020u);

    Picture icon(32, 32, 0xFF1C2A3Cu);
    icon.Fill(8, 6, 5, 20, 0xFFE08020u);
    for (int i = 0; i < 10; ++i) {
        icon.Fill(13 + i, 15 - i, 2, 2, 0xFFE08020u);
        icon.Fill(13 + i, 16 + i, 2, 2, 0xFFE08020u);
    }

    const struct {
        const char* name;
        Picture picture;
    } files[] = {
        {"back.bmp", back},
        {"mask.bmp", mask},
        {"bar.bmp", bar},
        {"kavel.bmp", icon},
    };
    const ButtonSet buttons[] = {
        {"check", 100, 28, 0xFF2E4A66u, "Full check"}, {"start", 100, 28, 0xFF2F6B2Fu, "Game start"},
        {"exit", 64, 28, 0xFF6B2F2Fu, "Exit"},         {"login_local", 96, 24, 0xFF4A3A66u, "Local"},
        {"login_keyword", 96, 24, 0xFF4A3A66u, "Keyword"}, {"link", 64, 24, 0xFF2E4A66u, "Home"},
    };
    std::vector<std::pair<std::string, Picture>> pictures;
    for (const auto& f : files) pictures.emplace_back(f.name, f.picture);
    for (const ButtonSet& b : buttons) {
        const std::string base = b.name;
        pictures.emplace_back(base + ".bmp", Button(font, b.width, b.height, b.face, b.label));
        pictures.emplace_back(base + "_h.bmp", Button(font, b.width, b.height, b.face | 0xFF202020u, b.label));
        pictures.emplace_back(base + "_c.bmp", Button(font, b.width, b.height, (b.face >> 1) & 0xFF7F7F7Fu, b.label));
        pictures.emplace_back(base + "_d.bmp", Button(font, b.width, b.height, 0xFF3A3A3Au, b.label, 0xFF8A8A8Au));
    }
    int failed = 0;
    for (const auto& [name, picture] : pictures) {
        if (!picture.Write(folder + "/" + name)) {
            std::fprintf(stderr, "kavel-makeskin: cannot write %s/%s\n", folder.c_str(), name.c_str());
            ++failed;
        }
    }
    if (font) font->Release();
    return failed ? 1 : 0;
}
