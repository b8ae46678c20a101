#pragma once
// Eight flag bits for every cell of one map piece, read from the piece's attribute file. The row
// index comes from x and the column from z (the transpose of the height map's order).
#include <cstddef>
#include <cstdint>
#include <vector>

class NuvorMapPiece;

class TerrainAttributeMap {
public:
    static constexpr int32_t kSide = 512;

    explicit TerrainAttributeMap(NuvorMapPiece* piece);
    // Reads a "KAVELATTR" file; false (every flag 0) when it cannot be opened, is short, or is not
    // 512 x 512.
    bool Load(const char* path);
    // Bit (0..7) of the cell at piece-local (lx, lz); points outside clamp to the edge cells.
    bool GetBit(int32_t bit, float localX, float localZ) const;
    uint8_t GetCell(int32_t row, int32_t column) const { return m_grid[size_t(row) * kSide + size_t(column)]; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetColumns() const { return m_columns; }

private:
    int32_t m_rows = kSide;
    int32_t m_columns = kSide;
    NuvorMapPiece* m_piece;
    std::vector<uint8_t> m_grid;  // row after row of 512 bytes
};
