#include "support/IconPictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

namespace kit {
namespace {

uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

constexpr size_t kStampBytes = 3, kTargaHeader = 18;
constexpr size_t kAnchors = 8, kAnchorsNeeded = 5;

inline bool Matches(uint32_t a, uint32_t b) { return WindowShot::Near(a, b, IconPicture::kTolerance); }

struct Place {
    double score;
    int x, y;  // the middle
};

// The best of each neighbourhood (closer than three quarters of a picture in both directions).
std::vector<std::pair<int, int>> BestOfEach(std::vector<Place> places, int width, int height) {
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(b.score, a.y, a.x) < std::tie(a.score, b.y, b.x);
    });
    std::vector<std::pair<int, int>> kept;
    for (const Place& p : places) {
        bool near = false;
        for (const auto& [x, y] : kept) near = near || (std::abs(x - p.x) < width * 3 / 4 && std::abs(y - p.y) < height * 3 / 4);
        if (!near) kept.emplace_back(p.x, p.y);
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    return kept;
}

// The places whose middle lies in the rectangle where the picture shows.
void Collect(const IconPicture& picture, const WindowShot& shot, int x, int y, int w, int h, double shown,
             std::vector<Place>& places) {
    if (!picture.Loaded()) return;
    const int pw = picture.Width(), ph = picture.Height();
    for (int my = std::max(y, 0); my < std::min(y + h, shot.height); ++my)
        for (int mx = std::max(x, 0); mx < std::min(x + w, shot.width); ++mx) {
            const double score = picture.MatchAt(shot, mx - pw / 2, my - ph / 2, shown);
            if (score >= shown) places.push_back({score, mx, my});
        }
}

}  // namespace

void IconPicture::Load() const {
    m_tried = true;
    m_serial = NextSerial();
    const std::string path = std::string(KAVEL_BINARY_DIR) + "/test-game-folder/" +
                             (m_file.find('/') == std::string::npos ? "bitmaps/item/" + m_file : m_file);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < kStampBytes + kTargaHeader) return;
    const auto u8 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])); };
    const size_t header = kStampBytes;
    const int width = int(u8(header + 12) | u8(header + 13) << 8), height = int(u8(header + 14) | u8(header + 15) << 8);
    if (u8(header + 2) != 2 || u8(header + 16) != 32 || width <= 0 || height <= 0 || width > 512 || height > 512 ||
        bytes.size() < header + kTargaHeader + u8(header) + size_t(width) * size_t(height) * 4)
        return;
    const size_t pixels = header + kTargaHeader + u8(header);
    const bool topFirst = (u8(header + 17) & 0x20) != 0;
    m_rgb.assign(size_t(width) * size_t(height), 0);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const size_t at = pixels + (size_t(topFirst ? row : height - 1 - row) * size_t(width) + size_t(col)) * 4;
            m_rgb[size_t(row) * size_t(width) + size_t(col)] = u8(at + 2) << 16 | u8(at + 1) << 8 | u8(at);
        }
    m_width = width, m_height = height;
    // The ground: the commonest colour of the edge (a drawing may cover most of the picture).
    std::map<uint32_t, int> edge, all;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const uint32_t c = m_rgb[size_t(row) * size_t(width) + size_t(col)];
            ++all[c];
            if (row == 0 || col == 0 || row == height - 1 || col == width - 1) ++edge[c];
        }
    uint32_t ground = m_rgb[0];
    int most = 0;
    for (const auto& [c, n] : edge)
        if (n > most) most = n, ground = c;
    m_inDrawing.assign(m_rgb.size(), 0);
    for (int i = 0; i < int(m_rgb.size()); ++i)
        if (all.size() == 1 || m_rgb[size_t(i)] != ground) m_drawing.push_back(i), m_inDrawing[size_t(i)] = 1;
    for (size_t k = 0; k < kAnchors && !m_drawing.empty(); ++k) {
        m_anchors.push_back(m_drawing[k * m_drawing.size() / kAnchors]);
        m_anchorPlaces.emplace_back(m_anchors.back() % width, m_anchors.back() / width);
        m_anchorColours.push_back(m_rgb[size_t(m_anchors.back())]);
    }
}

int IconPicture::Width() const { return Loaded(), m_width; }
int IconPicture::Height() const { return Loaded(), m_height; }
uint32_t IconPicture::Pixel(int x, int y) const {
    Loaded();
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? m_rgb[size_t(y) * size_t(m_width) + size_t(x)] : 0;
}
bool IconPicture::OneColour() const { return Loaded() && m_drawing.size() == m_rgb.size(); }

namespace {

// The most of count pixels that may miss while the share matched can still reach atLeast.
size_t MissesAllowed(size_t count, double atLeast) {
    const auto reaches = [&](size_t misses) { return double(count - misses) / double(count) >= atLeast; };
    size_t misses = atLeast <= 0.0 ? count : atLeast >= 1.0 ? 0 : count - std::min(count, size_t(std::ceil(atLeast * double(count))));
    while (misses < count && reaches(misses + 1)) ++misses;
    while (misses > 0 && !reaches(misses)) --misses;
    return misses;
}

}  // namespace

double IconPicture::MatchAt(const WindowShot& shot, int left, int top, double atLeast) const {
    if (!Loaded()) return 0.0;
    // The searches try every place of a rectangle, and most fail on their first anchors: a place
    // stops being tried once too few anchors are left to match, or too many pixels missed for the
    // share asked, and a picture wholly inside the shot is read without the bounds checks of each pixel.
    const bool inside = left >= 0 && top >= 0 && left + m_width <= shot.width && top + m_height <= shot.height &&
                        shot.rgb.size() == size_t(shot.width) * size_t(shot.height);
    const uint32_t* corner = inside ? shot.rgb.data() + size_t(top) * size_t(shot.width) + size_t(left) : nullptr;
    const auto shotAt = [&](int col, int row) {
        return corner ? corner[size_t(row) * size_t(shot.width) + size_t(col)] : shot.At(left + col, top + row);
    };
    const size_t needed = std::min(kAnchorsNeeded, m_anchors.size()), missesAllowed = m_anchors.size() - needed;
    size_t missed = 0;
    if (corner) {
        // The anchors' places in a shot of this width, worked out again only for another width.
        if (m_anchorOffsetsWidth != shot.width) {
            m_anchorOffsetsWidth = shot.width;
            m_anchorOffsets.clear();
            for (const auto& [col, row] : m_anchorPlaces) m_anchorOffsets.push_back(size_t(row) * size_t(shot.width) + size_t(col));
        }
        for (size_t k = 0; k < m_anchors.size(); ++k)
            if (!Matches(corner[m_anchorOffsets[k]], m_anchorColours[k]) && ++missed > missesAllowed) return 0.0;
    } else {
        for (size_t k = 0; k < m_anchors.size(); ++k)
            if (!Matches(shotAt(m_anchorPlaces[k].first, m_anchorPlaces[k].second), m_anchorColours[k]) && ++missed > missesAllowed)
                return 0.0;
    }
    // The drawing tells icons of one ground apart, the whole picture a drawing close to the screen's
    // colours (dark lumps of coal on a dark bag) from that screen: the lesser of both shares.
    const size_t drawingMissesAllowed = MissesAllowed(m_drawing.size(), atLeast),
                 allMissesAllowed = MissesAllowed(m_rgb.size(), atLeast);
    size_t drawingMisses = 0, allMisses = 0;
    for (int row = 0, i = 0; row < m_height; ++row)
        for (int col = 0; col < m_width; ++col, ++i) {
            if (Matches(shotAt(col, row), m_rgb[size_t(i)])) continue;
            drawingMisses += m_inDrawing[size_t(i)];
            if (++allMisses > allMissesAllowed || drawingMisses > drawingMissesAllowed) return 0.0;
        }
    return std::min(double(m_drawing.size() - drawingMisses) / double(m_drawing.size()),
                    double(m_rgb.size() - allMisses) / double(m_rgb.size()));
}

namespace {

// The last few searches, each with the pixels it could read: a test's wait looks again and again at
// a screen whose searched part (the bags, a window) has not changed since, and a search over every
// item picture costs a tenth of a second and more.
struct Search {
    std::vector<uint64_t> pictures;  // their serials
    int shotWidth = 0, shotHeight = 0, x = 0, y = 0, w = 0, h = 0;
    double shown = 0.0;
    int left = 0, top = 0, right = 0, bottom = 0;  // the pixels read, clipped to the shot
    std::vector<uint32_t> pixels;
    std::vector<std::pair<int, int>> found;
};
constexpr size_t kSearchesKept = 4;

std::vector<std::pair<int, int>> Searched(const WindowShot& shot, const std::vector<const IconPicture*>& pictures, int x, int y,
                                          int w, int h, double shown) {
    int width = 0, height = 0;
    std::vector<uint64_t> serials;
    for (const IconPicture* p : pictures) {
        p->Loaded();
        width = std::max(width, p->Width()), height = std::max(height, p->Height());
        serials.push_back(p->Serial());
    }
    const auto search = [&] {
        std::vector<Place> places;
        for (const IconPicture* p : pictures) Collect(*p, shot, x, y, w, h, shown, places);
        return BestOfEach(std::move(places), width, height);
    };
    if (shot.width <= 0 || shot.height <= 0 || shot.rgb.size() != size_t(shot.width) * size_t(shot.height)) return search();
    // A place's picture reaches at most a picture's size beyond its middle.
    const auto clamped = [](int64_t v, int most) { return int(std::clamp<int64_t>(v, 0, most)); };
    const int left = clamped(int64_t(x) - width, shot.width), right = clamped(int64_t(x) + w + width, shot.width);
    const int top = clamped(int64_t(y) - height, shot.height), bottom = clamped(int64_t(y) + h + height, shot.height);
    const auto same = [&](const Search& s) {
        if (s.pictures != serials || s.shotWidth != shot.width || s.shotHeight != shot.height || s.x != x || s.y != y || s.w != w ||
            s.h != h || s.shown != shown)
            return false;
        for (int row = top; row < bottom; ++row)
            if (std::memcmp(&s.pixels[size_t(row - top) * size_t(right - left)],
                            &shot.rgb[size_t(row) * size_t(shot.width) + size_t(left)], size_t(right - left) * 4) != 0)
                return false;
        return true;
    };
    thread_local std::vector<Search> kept;
    for (size_t i = 0; i < kept.size(); ++i)
        if (same(kept[i])) {
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front().found;
        }
    Search s;
    s.pictures = std::move(serials);
    s.shotWidth = shot.width, s.shotHeight = shot.height, s.x = x, s.y = y, s.w = w, s.h = h, s.shown = shown;
    s.left = left, s.top = top, s.right = right, s.bottom = bottom;
    for (int row = top; row < bottom; ++row)
        s.pixels.insert(s.pixels.end(), shot.rgb.begin() + std::ptrdiff_t(size_t(row) * size_t(shot.width) + size_t(left)),
                        shot.rgb.begin() + std::ptrdiff_t(size_t(row) * size_t(shot.width) + size_t(right)));
    s.found = search();
    if (kept.size() == kSearchesKept) kept.pop_back();
    kept.insert(kept.begin(), std::move(s));
    return kept.front().found;
}

}  // namespace

std::vector<std::pair<int, int>> IconPicture::Find(const WindowShot& shot, int x, int y, int w, int h, double shown) const {
    return Searched(shot, {this}, x, y, w, h, shown);
}

IconPicture IconPicture::Shaded(uint32_t (*shade)(uint32_t)) const {
    Loaded();
    IconPicture copy(*this);
    copy.m_serial = NextSerial();
    for (uint32_t& c : copy.m_rgb) c = shade(c);
    for (uint32_t& c : copy.m_anchorColours) c = shade(c);
    return copy;
}

std::vector<std::pair<int, int>> FindIcons(const WindowShot& shot, const std::vector<const IconPicture*>& pictures, int x,
                                           int y, int w, int h) {
    return Searched(shot, pictures, x, y, w, h, IconPicture::kShown);
}

const std::vector<const IconPicture*>& ItemPictures() {
    static std::vector<std::unique_ptr<IconPicture>> owned;
    static std::vector<const IconPicture*> pictures;
    if (!owned.empty()) return pictures;
    std::error_code ec;
    const std::filesystem::path folder = std::string(KAVEL_BINARY_DIR) + "/test-game-folder/bitmaps/item";
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".qtx") owned.push_back(std::make_unique<IconPicture>(it->path().filename().string()));
    for (const auto& p : owned)
        if (p->Loaded()) pictures.push_back(p.get());
    return pictures;
}

}  // namespace kit
