#include "EngineLib/Src/render/WindowPictures.h"

#include <algorithm>
#include <cstring>
#include <utility>

using gfx::Rect;

WindowPictures::Way WindowPictures::Choose(const Key& key, uint64_t signature, uint64_t records) {
    auto [it, added] = m_entries.try_emplace(key);
    Entry& e = it->second;
    const bool again = !added && e.frame + 1 == m_frame;
    e.frame = m_frame;
    e.records = records;
    // The scene under a planned run was not drawn: its picture is what shows there.
    if (std::exchange(e.planned, false) && again && e.picture) {
        ++m_counts.pictures;
        return Way::Picture;
    }
    if (!again || e.signature != signature) {
        Drop(e);
        e.signature = signature;
        e.still = 0;
        e.refused = false;
        ++m_counts.direct;
        return Way::Direct;
    }
    if (e.picture) {
        ++m_counts.pictures;
        return Way::Picture;
    }
    ++m_counts.direct;
    if (e.refused || ++e.still < kStillFrames) return Way::Direct;
    return Way::Take;
}

bool WindowPictures::Plan(const Key& key, uint64_t records, std::vector<gfx::Rect>& covers) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return false;
    Entry& e = it->second;
    if (e.frame + 1 != m_frame || !e.picture || e.records != records) return false;
    e.planned = true;
    for (const Rect& r : e.pieces)
        if ((r.right - r.left) * (r.bottom - r.top) >= kCoverPixels) covers.push_back(r);
    return true;
}

void WindowPictures::Take(const Key& key, const std::vector<gfx::Sprite::Cover>& covers, gfx::RenderDevice& device,
                          int width, int height) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    Entry& e = it->second;
    Drop(e);
    e.refused = true;
    // The box of every pixel the run touched, within the target.
    int left = width, top = height, right = 0, bottom = 0;
    for (const gfx::Sprite::Cover& c : covers) {
        if (c.right < c.left || c.bottom < c.top) return;
        left = std::min(left, std::max(c.left, 0));
        top = std::min(top, std::max(c.top, 0));
        right = std::max(right, std::min(c.right, width));
        bottom = std::max(bottom, std::min(c.bottom, height));
    }
    if (left >= right || top >= bottom) return;
    const int w = right - left, h = bottom - top;
    if (m_pixels + uint64_t(w) * uint64_t(h) > kMostPixels) return;
    // The pixels under an opaque cover; every other pixel touched must be among them.
    std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
    auto clip = [&](const gfx::Sprite::Cover& c, int& x0, int& y0, int& x1, int& y1) {
        x0 = std::max(c.left, left) - left, y0 = std::max(c.top, top) - top;
        x1 = std::min(c.right, right) - left, y1 = std::min(c.bottom, bottom) - top;
        return x0 < x1 && y0 < y1;
    };
    int x0, y0, x1, y1;
    for (const gfx::Sprite::Cover& c : covers)
        if (c.opaque && clip(c, x0, y0, x1, y1))
            for (int y = y0; y < y1; ++y) std::memset(&mask[size_t(y) * size_t(w) + size_t(x0)], 1, size_t(x1 - x0));
    for (const gfx::Sprite::Cover& c : covers)
        if (!c.opaque && clip(c, x0, y0, x1, y1))
            for (int y = y0; y < y1; ++y) {
                const uint8_t* row = &mask[size_t(y) * size_t(w)];
                if (std::find(row + x0, row + x1, uint8_t(0)) != row + x1) return;
            }
    // The covered pixels as rectangles: rows of the same runs make one rectangle a run.
    std::vector<Rect> pieces, open;
    std::vector<std::pair<int, int>> runs, last;
    for (int y = 0; y <= h; ++y) {
        runs.clear();
        if (y < h) {
            const uint8_t* row = &mask[size_t(y) * size_t(w)];
            for (int x = 0; x < w;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < w && row[x]) ++x;
                runs.emplace_back(start, x);
            }
        }
        if (runs == last) {
            for (Rect& r : open) ++r.bottom;
            continue;
        }
        pieces.insert(pieces.end(), open.begin(), open.end());
        open.clear();
        for (const auto& [a, b] : runs) open.push_back({left + a, top + y, left + b, top + y + 1});
        last = runs;
        if (pieces.size() + open.size() > kMostPieces) return;
    }
    std::vector<uint32_t> pixels;
    if (device.ReadBackBuffer(left, top, w, h, pixels) != gfx::result::Ok || pixels.size() != size_t(w) * size_t(h))
        return;
    gfx::Texture* picture = nullptr;
    if (device.CreateTexture(uint32_t(w), uint32_t(h), 1, 0, gfx::fmt::X8R8G8B8, gfx::pool::Managed, &picture) !=
            gfx::result::Ok ||
        !picture)
        return;
    gfx::LockedRect locked;
    if (picture->LockRect(0, locked, 0) != gfx::result::Ok) {
        picture->Release();
        return;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch));
        for (int x = 0; x < w; ++x) row[x] = pixels[size_t(y) * size_t(w) + size_t(x)] | 0xFF000000u;
    }
    picture->UnlockRect(0);
    e.picture = picture;
    e.box = {left, top, right, bottom};
    e.pieces = std::move(pieces);
    e.refused = false;
    m_pixels += uint64_t(w) * uint64_t(h);
    ++m_counts.taken;
}

void WindowPictures::Draw(const Key& key, gfx::Sprite& sprite) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.picture) return;
    const Entry& e = it->second;
    const float w = float(e.box.right - e.box.left), h = float(e.box.bottom - e.box.top);
    sprite.SetTransform(gfx::Matrix4::Identity());
    for (const Rect& r : e.pieces)
        sprite.DrawQuad(e.picture, float(r.left), float(r.top), float(r.right), float(r.bottom),
                        float(r.left - e.box.left) / w, float(r.top - e.box.top) / h, float(r.right - e.box.left) / w,
                        float(r.bottom - e.box.top) / h, 0xFFFFFFFFu);
}

void WindowPictures::EndFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.frame != m_frame) {
            Drop(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

void WindowPictures::Clear() {
    for (auto& [key, e] : m_entries) Drop(e);
    m_entries.clear();
}

size_t WindowPictures::Pictures() const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& kv) { return kv.second.picture; }));
}

void WindowPictures::Drop(Entry& e) {
    if (!e.picture) return;
    m_pixels -= uint64_t(e.box.right - e.box.left) * uint64_t(e.box.bottom - e.box.top);
    e.picture->Release();
    e.picture = nullptr;
    e.pieces.clear();
}
