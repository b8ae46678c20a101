#pragma once
// The cache of the geometry the polygon shapes build: one record per distinct cylinder, quad or
// ellipse, holding either a vertex and index buffer pair (buffered form) or indexes into the render
// record pools (pooled form). Equal shapes share a record; records nobody used for 10 seconds go at
// the next purge.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace gfx {
class VertexBuffer;
class IndexBuffer;
}  // namespace gfx

// Shape parameter blocks, read field by field from a definition's extra data (little-endian).
struct SEP_DATA_Cylinder {
    static constexpr uint32_t kSize = 32;
    float TopRadius = 0, BottomRadius = 0, Height = 0;
    int32_t SubDivision = 0, MapingMethod = 0;
    float height_tiling_ratio = 0, width_tiling_ratio = 0, AdjustFactorCreationYPos = 0;
    void Read(const uint8_t* block);
    bool operator==(const SEP_DATA_Cylinder&) const = default;
};
struct SEP_DATA_Quad {
    static constexpr uint32_t kSize = 16;
    float Width = 0, Height = 0, SpinRate = 0;
    int32_t FacingType = 0;
    void Read(const uint8_t* block);
};
struct SEP_DATA_Ellipse {
    static constexpr uint32_t kSize = 24;
    int32_t RingNO = 0, DivisionNO = 0;
    float size_x = 0, size_y = 0, size_z = 0;
    int32_t SEP_ELLIPSE_TYPE = 0;
    void Read(const uint8_t* block);
    bool operator==(const SEP_DATA_Ellipse&) const = default;
};
struct SEP_DATA_Bolt {
    static constexpr uint32_t kSize = 52;
    float StartPos[3] = {0, 0, 0}, EndPos[3] = {0, 0, 0};
    float BranchLength = 0, ShortenLength = 0, BoltWidth = 0, Jitter = 0;
    uint32_t BranchCount = 0, SegmentCount = 0, BranchSegmentCount = 0;
    void Read(const uint8_t* block);
};

struct PolyDataRecord {
    enum Pool { kPoolQuads = 0, kPoolTriangles = 1 };
    enum Shape { kCylinder = 0, kQuad = 1, kEllipse = 2 };
    PolyDataRecord() = default;
    ~PolyDataRecord();
    PolyDataRecord(const PolyDataRecord&) = delete;
    PolyDataRecord& operator=(const PolyDataRecord&) = delete;

    int poolKind = kPoolQuads;
    int shapeKind = kCylinder;
    int useCount = 1;
    float lastUse = 0.0f;
    int value = 0;
    std::vector<int> entries;
    gfx::VertexBuffer* vertexBuffer = nullptr;  // owned: released with the record
    gfx::IndexBuffer* indexBuffer = nullptr;
    uint32_t count1 = 0, count2 = 0;
};

class PolyDataStore : public Singleton<PolyDataStore> {
public:
    static constexpr int kIdRange = 50000;
    static constexpr float kKeepSeconds = 10.0f;

    PolyDataStore() = default;
    virtual ~PolyDataStore();

    // Buffered form: the record of exactly these parameters (it takes the buffers when it has
    // none yet), else a new record owning them.
    PolyDataRecord* AcquireCylinder(const SEP_DATA_Cylinder& p, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib,
                                    uint32_t count1, uint32_t count2, int value);
    PolyDataRecord* AcquireQuad(const SEP_DATA_Quad& p, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib, uint32_t count1,
                                uint32_t count2, int value);
    PolyDataRecord* AcquireEllipse(const SEP_DATA_Ellipse& p, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib,
                                   uint32_t count1, uint32_t count2, int value);
    // The buffered record of exactly these parameters, null when none.
    PolyDataRecord* FindCylinder(const SEP_DATA_Cylinder& p) const;
    PolyDataRecord* FindQuad(const SEP_DATA_Quad& p) const;
    PolyDataRecord* FindEllipse(const SEP_DATA_Ellipse& p) const;

    // Pooled form: a cylinder matches on subdivision, mapping, tiling and whether the top is the
    // wider ring (the unit cylinder is scaled per shape).
    PolyDataRecord* AcquirePooledCylinder(const SEP_DATA_Cylinder& p, const std::vector<int>& entries, int value);
    PolyDataRecord* AcquirePooledQuad(const SEP_DATA_Quad& p, const std::vector<int>& entries, int value);
    PolyDataRecord* AcquirePooledEllipse(const SEP_DATA_Ellipse& p, const std::vector<int>& entries, int value);
    PolyDataRecord* FindPooledCylinder(const SEP_DATA_Cylinder& p) const;
    PolyDataRecord* FindPooledQuad(const SEP_DATA_Quad& p) const;
    PolyDataRecord* FindPooledEllipse(const SEP_DATA_Ellipse& p) const;

    // One more user: stamps the record and appends its entry indexes to out.
    void ShareEntries(PolyDataRecord* record, std::vector<int>& out);
    // Frees every record unused for more than the keep time (once per frame).
    void Purge();
    void PurgeAt(float now);

    void GetShapeDataCounts(int& cylinder, int& quad, int& ellipse) const;
    size_t GetRecordCount() const { return m_records.size(); }
    // The id a record is filed under, -1 when it is not the store's.
    int FindId(const PolyDataRecord* record) const;

private:
    PolyDataRecord* File(PolyDataRecord::Shape shape, int poolKind, int value, int& id);

    std::map<int, std::unique_ptr<PolyDataRecord>> m_records;
    std::map<int, SEP_DATA_Cylinder> m_cylinders;
    std::map<int, SEP_DATA_Quad> m_quads;
    std::map<int, SEP_DATA_Ellipse> m_ellipses;
    float m_keepTime = kKeepSeconds;
};
