#include "Interface3/PvpDungeon/NpcWarpDestination.h"

const NpcWarpDestination PvpFieldMenuTable[kPvpFieldMenuRows] = {
    {0, 0, 842, "비아마레아", 1, 0, {-1, -1, -1, -1}},
    {1, 1, 840, "델라고스", 1, 1, {-1, -1, -1, -1}},
    {2, 2, 838, "발레른", 1, 2, {-1, -1, -1, -1}},
    {3, 3, 836, "리옴", 1, 3, {-1, -1, -1, -1}},
    {4, 4, 834, "아르메네스", 1, 4, {-1, -1, -1, -1}},
    {5, 5, 843, "에이브러리", 2, 0, {-1, -1, -1, -1}},
    {6, 6, 841, "모리센", 2, 1, {-1, -1, -1, -1}},
    {7, 7, 839, "가이잔", 2, 2, {-1, -1, -1, -1}},
    {8, 8, 837, "다르베가완", 2, 3, {-1, -1, -1, -1}},
    {9, 9, 835, "바란섬동부", 2, 4, {-1, -1, -1, -1}},
    {10, 10, 1600, "이그니스", 3, 0, {-1, -1, -1, -1}},
    {11, 11, 1599, "아이바흐", 3, 1, {-1, -1, -1, -1}},
    {12, 12, 1598, "리마", 3, 2, {-1, -1, -1, -1}},
    {13, 13, 1242, "코와르", 3, 3, {-1, -1, -1, -1}},
    {14, 14, 1241, "드라트", 3, 4, {-1, -1, -1, -1}},
    {15, 15, 2777, "카리스티아", 0, 2, {-1, -1, -1, -1}},
    {16, 16, 2268, "쉴레노스", 0, 3, {-1, -1, -1, -1}},
    {17, 17, 2267, "시라이아", 0, 4, {-1, -1, -1, -1}},
};

// There is no destination 26.
const NpcWarpDestination DungeonMenuTable[kDungeonMenuRows] = {
    {0, 18, 890, "크리스탈채석장", 5, 3, {103, -1, -1, -1}},
    {1, 19, 2573, "파이어템플", 5, 3, {195, -1, -1, -1}},
    {2, 20, 1077, "라우케 수도원", 5, 0, {115, 116, -1, -1}},
    {3, 21, 993, "흑룡의성전", 5, 1, {5, -1, -1, -1}},
    {4, 22, 920, "카로니아 고분", 5, 1, {101, 6, -1, -1}},
    {5, 23, 2260, "그라트의 지하수로", 5, 1, {216, -1, -1, -1}},
    {6, 24, 865, "악령의 동굴", 5, 1, {8, -1, -1, -1}},
    {7, 25, 1798, "워터템플가든", 6, 0, {147, -1, -1, -1}},
    {8, 27, 0, "Lacon Level 2", 6, 0, {120, -1, -1, -1}},
    {9, 28, 0, "Lacon Level 3", 6, 1, {121, -1, -1, -1}},
    {10, 29, 0, "Lacon Level 4", 5, 0, {142, 143, 144, 145}},
};

const NpcWarpDestination* FindFieldMenuRow(int32_t tileColumn, int32_t tileRow) {
    for (const auto& row : PvpFieldMenuTable)
        if (row.tileColumn == tileColumn && row.tileRow == tileRow) return &row;
    return nullptr;
}

const NpcWarpDestination* FindDungeonMenuRow(int32_t tileColumn, int32_t tileRow, int32_t area) {
    if (area == -1) return nullptr;
    for (const auto& row : DungeonMenuTable) {
        if (row.tileColumn != tileColumn || row.tileRow != tileRow) continue;
        for (int32_t a : row.areas)
            if (a == area) return &row;
    }
    return nullptr;
}
