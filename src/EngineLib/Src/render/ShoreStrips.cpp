/*
 * Traces where the ground crosses the water level through a grid of height samples and turns the
 * crossings into textured strips. BuildSegments adds the points and indices of one leaf at a time
 * to shared containers, linking points that neighbouring cells have in common. BuildVertices then
 * walks those links to run the texture coordinate along the lines and fills the vertices the
 * indices already refer to. The order is Clear, BuildSegments for the leaves, then BuildVertices
 * once: the visited marks it leaves go away with the points in Clear.
 */
#include "EngineLib/Src/render/ShoreStrips.h"

#include <cmath>

// The count restarts together with the points, since vertex numbers are dealt from it and
// BuildVertices demands exactly two vertices per point.
void ShoreStripBuilder::Clear() {
    m_points.clear();
    m_vertices.clear();
    m_indices.clear();
    m_vertexCount = 0;
}

bool ShoreStripBuilder::IsLeafExempt(const SampleAt& sample, int32_t leafX, int32_t leafZ, float level) {
    for (int32_t z = 16 * leafZ; z < 16 * leafZ + 16; ++z)
        for (int32_t x = 16 * leafX; x < 16 * leafX + 16; ++x)
            if (sample(x, z) < level) return false;
    return true;
}

void ShoreStripBuilder::BuildSegments(int32_t leafX, int32_t leafZ, float cellSize, float level,
                                      const SampleAt& sample, const HeightAt& ground) {
    const int32_t c = int32_t(cellSize);
    for (int32_t r = 0; r < 16; ++r) {
        for (int32_t col = 0; col < 16; ++col) {
            const int32_t gx = 16 * leafX + col, gz = 16 * leafZ + r;
            const float x0 = float(16 * c * leafX) + float(col) * cellSize, x1 = x0 + cellSize;
            const float z0 = float(16 * c * leafZ) + float(r) * cellSize, z1 = z0 + cellSize;
            // Signed heights over the level at the four corners: a product of zero or less along
            // an edge means the shore crosses or touches it.
            const float d00 = sample(gx, gz) - level, d01 = sample(gx + 1, gz) - level;
            const float d10 = sample(gx, gz + 1) - level, d11 = sample(gx + 1, gz + 1) - level;
            float px[4], pz[4];
            int n = 0;
            if (d00 * d01 <= 0.0f && n < 4) {
                // Linear interpolation: with d00 = -1, d01 = 3 and a cell of 100 the crossing lies
                // 1/4 along, at x0 + 25.
                px[n] = x0 + std::fabs(d00) / (std::fabs(d01) + std::fabs(d00)) * cellSize, pz[n] = z0;
                ++n;
            }
            if (d11 * d01 <= 0.0f && n < 4) {
                px[n] = x1, pz[n] = z0 + std::fabs(d01) / (std::fabs(d11) + std::fabs(d01)) * cellSize;
                ++n;
            }
            if (d10 * d00 <= 0.0f && n < 4) {
                px[n] = x0, pz[n] = z0 + std::fabs(d00) / (std::fabs(d10) + std::fabs(d00)) * cellSize;
                ++n;
            }
            if (d10 * d11 <= 0.0f && n < 4) {
                px[n] = x0 + std::fabs(d10) / (std::fabs(d10) + std::fabs(d11)) * cellSize, pz[n] = z1;
                ++n;
            }
            // A corner exactly on the level touches two edges at once: three or four points, no segment.
            if (n != 2 || !std::isfinite(px[0] + px[1] + pz[0] + pz[1])) continue;
            float dx = px[1] - px[0], dz = pz[1] - pz[0];
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0.0f) dx /= length, dz /= length;
            // One of the two perpendiculars is picked, then ground height 50 units that way
            // decides: above the level means it points inland, so it is turned round toward the
            // water.
            float nx = -dz, nz = dx;
            if (ground(px[0] + kProbe * nx, pz[0] + kProbe * nz) > level) nx = -nx, nz = -nz;
            // Truncating to whole units lets cells that compute the same crossing with slightly
            // different rounding usually meet on one key.
            const Key keys[2] = {{int32_t(pz[0]), int32_t(px[0])}, {int32_t(pz[1]), int32_t(px[1])}};
            // Both points on one key (a corner on the level): no strip to draw, and no self link.
            if (keys[0] == keys[1]) continue;
            bool full = false;
            // Both ends are checked before either is changed, so a segment is linked whole or
            // dropped whole and no point exceeds two links.
            for (const Key& k : keys) {
                auto it = m_points.find(k);
                full = full || (it != m_points.end() && it->second.hasSecond);
            }
            if (full) continue;
            uint32_t index[2];
            for (int i = 0; i < 2; ++i) {
                const Key& other = keys[1 - i];
                auto it = m_points.find(keys[i]);
                if (it == m_points.end()) {
                    ShorePoint p;
                    p.vertexIndex = m_vertexCount;
                    m_vertexCount += 2;
                    // Position and normal come from the first segment to reach the point; a later
                    // one adds its link and leaves them alone.
                    p.x = px[i] - kInland * nx;
                    p.y = level;
                    p.z = pz[i] - kInland * nz;
                    p.nx = nx;
                    p.nz = nz;
                    p.linkCount = 1;
                    p.hasFirst = true;
                    p.first = other;
                    index[i] = p.vertexIndex;
                    m_points.emplace(keys[i], p);
                } else {
                    index[i] = it->second.vertexIndex;
                    it->second.hasSecond = true;
                    it->second.second = other;
                    it->second.linkCount += 1;
                }
            }
            const uint32_t a = index[0], b = index[1];
            // Inner vertices are a and b, outer ones a + 1 and b + 1, giving two triangles per
            // segment. Indices are 16-bit, so vertex numbers have to stay below 65536.
            for (uint32_t v : {a, b, b + 1, a, b + 1, a + 1}) m_indices.push_back(uint16_t(v));
        }
    }
}

void ShoreStripBuilder::Write(ShorePoint& p, float u, float width) {
    // Needs m_vertices already sized; a point outside it is left unwritten and unvisited.
    if (p.vertexIndex + 1 >= m_vertices.size()) return;
    m_vertices[p.vertexIndex] = ShoreVertex{p.x, p.y, p.z, u, 0.0f};
    m_vertices[p.vertexIndex + 1] = ShoreVertex{p.x + width * p.nx, p.y, p.z + width * p.nz, u, kOuterV};
    p.visited = true;
}

bool ShoreStripBuilder::BuildVertices(float width, float cellSize) {
    if (m_points.size() < 2 || m_vertexCount != 2 * m_points.size() || cellSize <= 0.0f) return false;
    const float s = 1.0f / cellSize;
    m_vertices.assign(m_vertexCount, ShoreVertex{});
    // Open lines are walked from a point with a single link. Points on closed loops have two
    // links, so they are left for the last pass, where u stays 0.
    for (auto& [key, start] : m_points) {
        if (start.linkCount != 1 || start.visited) continue;
        Write(start, 0.0f, width);
        auto next = m_points.find(start.first);
        if (next == m_points.end()) return false;
        float u = 0.0f;
        float px = start.x, pz = start.z;
        ShorePoint* current = &next->second;
        while (current) {
            // Distance is measured between the inland points and divided by the cell size: 50
            // units with a cell of 100 add 0.5 to u.
            u += std::sqrt((current->x - px) * (current->x - px) + (current->z - pz) * (current->z - pz)) * s;
            Write(*current, u, width);
            px = current->x, pz = current->z;
            if (current->linkCount == 1) break;
            const Key* follow = nullptr;
            auto first = m_points.find(current->first);
            auto second = current->hasSecond ? m_points.find(current->second) : m_points.end();
            if (first == m_points.end() || (current->hasSecond && second == m_points.end())) return false;
            // The point just left is already visited, so the unvisited link is the way onward;
            // with neither left the walk ends.
            if (!first->second.visited)
                follow = &current->first;
            else if (current->hasSecond && !second->second.visited)
                follow = &current->second;
            current = follow ? &m_points.find(*follow)->second : nullptr;
        }
    }
    // Closed loops: whatever is left lies on one.
    for (auto& [key, point] : m_points)
        if (!point.visited) Write(point, 0.0f, width);
    return true;
}

// Phase -0.5 gives i = 0.5: state 1 returns 0.25, another state falls to the last step and returns
// 0.025.
float ShoreStripBuilder::Fade(float phase, float state) {
    const float i = phase + 1.0f;
    if (state == 1.0f || i > 0.95f) return i * 0.5f;
    if (i > 0.92f) return i * 0.4f;
    if (i > 0.9f) return i * 0.33f;
    if (i > 0.88f) return i * 0.27f;
    if (i > 0.86f) return i * 0.2f;
    if (i > 0.84f) return i * 0.15f;
    if (i > 0.82f) return i * 0.1f;
    return i * 0.05f;
}
