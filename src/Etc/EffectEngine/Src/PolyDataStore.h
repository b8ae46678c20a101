#pragma once
// Shape data shared by the polygon shapes: one record per distinct cylinder, quad or ellipse, with
// its use count, the time of its last use and four stored values.
#include "app/base/Singleton.h"

#include <map>
#include <memory>
#include <string>

struct PolyShapeData {
    int useCount = 0;
    double lastUse = 0.0;
    float values[4] = {0, 0, 0, 0};
};

class PolyDataStore : public Singleton<PolyDataStore> {
public:
    enum Shape { kCylinder, kQuad, kEllipse };
    PolyDataStore() = default;
    virtual ~PolyDataStore() = default;

    // The record filed under key for the shape, made on first use.
    PolyShapeData* GetOrCreate(Shape shape, const std::string& key);
    void GetCounts(int& cylinder, int& quad, int& ellipse) const;

private:
    std::map<std::string, std::unique_ptr<PolyShapeData>> m_maps[3];
};
