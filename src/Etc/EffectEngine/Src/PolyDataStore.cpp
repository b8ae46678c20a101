#include "Etc/EffectEngine/Src/PolyDataStore.h"

PolyShapeData* PolyDataStore::GetOrCreate(Shape shape, const std::string& key) {
    auto& slot = m_maps[shape][key];
    if (!slot) slot = std::make_unique<PolyShapeData>();
    return slot.get();
}

void PolyDataStore::GetCounts(int& cylinder, int& quad, int& ellipse) const {
    cylinder = int(m_maps[kCylinder].size());
    quad = int(m_maps[kQuad].size());
    ellipse = int(m_maps[kEllipse].size());
}
