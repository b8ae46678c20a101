#include "EngineLib/Src/render/TerrainAttributeMap.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"

#include <string>

TerrainAttributeMap::TerrainAttributeMap(NuvorMapPiece* piece)
    : m_piece(piece), m_grid(size_t(kSide) * kSide, 0) {}

bool TerrainAttributeMap::Load(const char* path) {
    EngineMemoryFile file;
    if (!path || !file.Open(path)) return false;
    std::string tag = "KAVELATTR";  // read, not compared
    float version = 0.0f;
    int32_t rows = 0, columns = 0;
    if (!file.ReadStdString(tag) || !file.ReadFloat(&version) || !file.ReadInt(&rows) || !file.ReadInt(&columns))
        return false;
    if (rows != kSide || columns != kSide) return false;
    // Read whole before it is taken, so a short file leaves the grid as it was.
    std::vector<uint8_t> grid(size_t(kSide) * kSide);
    if (!file.Read(grid.data(), int32_t(grid.size()))) return false;
    m_grid.swap(grid);
    return true;
}

bool TerrainAttributeMap::GetBit(int32_t bit, float localX, float localZ) const {
    if (bit < 0 || bit > 7) return false;
    const float cellSize = m_piece && m_piece->GetManager() ? m_piece->GetManager()->GetCellSize() : 0.0f;
    if (!(cellSize > 0.0f)) return false;
    const float inverse = 1.0f / cellSize;
    // Clamped before the conversion, so far-away points (and NaN) cannot overflow it.
    const float fi = localX * inverse, fj = localZ * inverse;
    int32_t i = !(fi >= 0.0f) ? 0 : fi >= float(m_rows) ? m_rows - 1 : int32_t(fi);
    int32_t j = !(fj >= 0.0f) ? 0 : fj >= float(m_columns) ? m_columns - 1 : int32_t(fj);
    return (GetCell(i, j) >> bit) & 1;
}
