/*
 * Keeps shared geometry records for cylinders, quads and ellipses, so that effects with matching
 * shape parameters can reuse one record. Each record is filed under an id, and its parameters sit
 * in the map of its shape under the same id; lookups scan those parameters and then fetch the
 * record. A record can carry vertex and index buffers, a list of render pool entries, or both.
 * Filing counts the first user and ShareEntries counts further ones. Purging drops records that
 * have no users and have been idle long enough, and returns their entries to the pools.
 */
#include "Etc/EffectEngine/Src/PolyDataStore.h"

#include "Etc/EffectEngine/Src/EffectRenderPool.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "platform/gfx/RenderDevice.h"

#include <cstring>

namespace {
// Record ids of the whole process: counter modulo the range.
uint32_t g_idCounter = 0;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }
float F32(const uint8_t* p) {
    const uint32_t bits = U32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Returns the first record whose parameters satisfy the test, or null. Ids without a record are
// passed over, and a hit changes neither the use count nor the time of last use.
template <class Map, class Same>
PolyDataRecord* FindIn(const std::map<int, std::unique_ptr<PolyDataRecord>>& records, const Map& map, Same same,
                       bool pooled = false) {
    for (const auto& [id, params] : map) {
        if (!same(params)) continue;
        auto found = records.find(id);
        if (found == records.end()) continue;
        // The pooled form shares entry lists, never a buffered record's empty one.
        if (pooled && found->second->vertexBuffer && found->second->entries.empty()) continue;
        return found->second.get();
    }
    return nullptr;
}

// Spin rate and facing are left out on purpose of matching: quads that differ only in those share
// one record, which keeps the parameters it was first filed with.
bool SameQuad(const SEP_DATA_Quad& a, const SEP_DATA_Quad& b) { return a.Width == b.Width && a.Height == b.Height; }
}  // namespace

// Reads 32 bytes without a size check, so the caller must make sure they are there. The same holds
// for the readers below, with 16 bytes for a quad, 24 for an ellipse and 52 for a bolt.
void SEP_DATA_Cylinder::Read(const uint8_t* b) {
    TopRadius = F32(b);
    BottomRadius = F32(b + 4);
    Height = F32(b + 8);
    SubDivision = I32(b + 12);
    MapingMethod = I32(b + 16);
    height_tiling_ratio = F32(b + 20);
    width_tiling_ratio = F32(b + 24);
    AdjustFactorCreationYPos = F32(b + 28);
}

void SEP_DATA_Quad::Read(const uint8_t* b) {
    Width = F32(b);
    Height = F32(b + 4);
    SpinRate = F32(b + 8);
    FacingType = I32(b + 12);
}

void SEP_DATA_Ellipse::Read(const uint8_t* b) {
    RingNO = I32(b);
    DivisionNO = I32(b + 4);
    size_x = F32(b + 8);
    size_y = F32(b + 12);
    size_z = F32(b + 16);
    SEP_ELLIPSE_TYPE = I32(b + 20);
}

// The two positions are stored one after the other, not interleaved: for i = 1 the start value
// comes from byte 4 and the end value from byte 16.
void SEP_DATA_Bolt::Read(const uint8_t* b) {
    for (int i = 0; i < 3; ++i) {
        StartPos[i] = F32(b + 4 * i);
        EndPos[i] = F32(b + 12 + 4 * i);
    }
    BranchLength = F32(b + 24);
    ShortenLength = F32(b + 28);
    BoltWidth = F32(b + 32);
    Jitter = F32(b + 36);
    BranchCount = U32(b + 40);
    SegmentCount = U32(b + 44);
    BranchSegmentCount = U32(b + 48);
}

// The record holds the reference it was given and releases it here, so buffers it has accepted
// must not be released again by whoever passed them in.
PolyDataRecord::~PolyDataRecord() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
}

// Creates a record with one user under the next free id. The caller must then store the parameters
// under that id, or no lookup will find the record.
PolyDataRecord* PolyDataStore::File(PolyDataRecord::Shape shape, int poolKind, int value, int& id) {
    // Ids still in use are skipped, so a wrapped counter never replaces a live record.
    for (int tries = 0; tries <= kIdRange; ++tries) {
        id = int(g_idCounter % uint32_t(kIdRange));
        ++g_idCounter;
        if (!m_records.count(id)) break;
    }
    // The loop can also end because every id is taken; then nothing is filed and the caller gets
    // null.
    if (m_records.count(id)) return nullptr;
    auto record = std::make_unique<PolyDataRecord>();
    record->shapeKind = shape;
    record->poolKind = poolKind;
    record->useCount = 1;
    record->lastUse = float(EffectTimeNow());
    record->value = value;
    PolyDataRecord* raw = record.get();
    m_records[id] = std::move(record);
    return raw;
}

namespace {
// Takes the buffers and counts only if the record has no buffer yet; otherwise vb and ib remain
// the caller's. A null record passes straight through. A record filed with pool entries can gain
// buffers here and still serve pooled lookups.
PolyDataRecord* GiveBuffers(PolyDataRecord* record, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib, uint32_t c1, uint32_t c2) {
    if (record && !record->vertexBuffer && !record->indexBuffer) {
        record->vertexBuffer = vb;
        record->indexBuffer = ib;
        record->count1 = c1;
        record->count2 = c2;
    }
    return record;
}
}  // namespace

PolyDataRecord* PolyDataStore::FindCylinder(const SEP_DATA_Cylinder& p) const {
    return FindIn(m_records, m_cylinders, [&](const SEP_DATA_Cylinder& q) { return q == p; });
}
PolyDataRecord* PolyDataStore::FindQuad(const SEP_DATA_Quad& p) const {
    return FindIn(m_records, m_quads, [&](const SEP_DATA_Quad& q) { return SameQuad(q, p); });
}
PolyDataRecord* PolyDataStore::FindEllipse(const SEP_DATA_Ellipse& p) const {
    return FindIn(m_records, m_ellipses, [&](const SEP_DATA_Ellipse& q) { return q == p; });
}
// Ignores the height and the exact radii, and compares only which end is wider along with the
// subdivision and mapping values. Top and bottom radii of 3 and 1 match 5 and 2, but not 1 and 3;
// equal radii fall in the same group as a wider bottom.
PolyDataRecord* PolyDataStore::FindPooledCylinder(const SEP_DATA_Cylinder& p) const {
    return FindIn(m_records, m_cylinders, [&](const SEP_DATA_Cylinder& q) {
        return q.SubDivision == p.SubDivision && q.MapingMethod == p.MapingMethod &&
               q.height_tiling_ratio == p.height_tiling_ratio && q.width_tiling_ratio == p.width_tiling_ratio &&
               (q.TopRadius > q.BottomRadius) == (p.TopRadius > p.BottomRadius);
    }, true);
}
PolyDataRecord* PolyDataStore::FindPooledQuad(const SEP_DATA_Quad& p) const {
    return FindIn(m_records, m_quads, [&](const SEP_DATA_Quad& q) { return SameQuad(q, p); }, true);
}
PolyDataRecord* PolyDataStore::FindPooledEllipse(const SEP_DATA_Ellipse& p) const {
    return FindIn(m_records, m_ellipses, [&](const SEP_DATA_Ellipse& q) { return q == p; }, true);
}

// Clearing the use counts and moving the last use far into the past makes every record pass the
// purge test at time 0. Both render pools must still exist at this point, and record pointers
// handed out earlier become invalid.
PolyDataStore::~PolyDataStore() {
    // Entries of pooled records go back to their pools with the store.
    for (auto& [id, record] : m_records) {
        record->useCount = 0;
        record->lastUse = -1.0e30f;
    }
    PurgeAt(0.0f);
}

// On a hit, value is ignored and the use count stays as it is; only a new record starts with this
// caller counted. The quad and ellipse forms work the same way.
PolyDataRecord* PolyDataStore::AcquireCylinder(const SEP_DATA_Cylinder& p, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib,
                                               uint32_t c1, uint32_t c2, int value) {
    if (PolyDataRecord* found = FindCylinder(p)) return GiveBuffers(found, vb, ib, c1, c2);
    int id = 0;
    PolyDataRecord* record = File(PolyDataRecord::kCylinder, PolyDataRecord::kPoolQuads, value, id);
    if (record) m_cylinders[id] = p;
    return GiveBuffers(record, vb, ib, c1, c2);
}

PolyDataRecord* PolyDataStore::AcquireQuad(const SEP_DATA_Quad& p, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib,
                                           uint32_t c1, uint32_t c2, int value) {
    if (PolyDataRecord* found = FindQuad(p)) return GiveBuffers(found, vb, ib, c1, c2);
    int id = 0;
    PolyDataRecord* record = File(PolyDataRecord::kQuad, PolyDataRecord::kPoolQuads, value, id);
    if (record) m_quads[id] = p;
    return GiveBuffers(record, vb, ib, c1, c2);
}

PolyDataRecord* PolyDataStore::AcquireEllipse(const SEP_DATA_Ellipse& p, gfx::VertexBuffer* vb, gfx::IndexBuffer* ib,
                                              uint32_t c1, uint32_t c2, int value) {
    if (PolyDataRecord* found = FindEllipse(p)) return GiveBuffers(found, vb, ib, c1, c2);
    int id = 0;
    // Ellipse entries belong to the triangle pool, unlike those of cylinders and quads; a purge
    // relies on this kind to return them to the right place.
    PolyDataRecord* record = File(PolyDataRecord::kEllipse, PolyDataRecord::kPoolTriangles, value, id);
    if (record) m_ellipses[id] = p;
    return GiveBuffers(record, vb, ib, c1, c2);
}

// On a hit the passed entries are not stored, so the caller still has to deal with them and should
// use the record's own list. Because lookups here skip buffered records without entries, a second
// record with equal parameters can be filed.
PolyDataRecord* PolyDataStore::AcquirePooledCylinder(const SEP_DATA_Cylinder& p, const std::vector<int>& entries,
                                                     int value) {
    if (PolyDataRecord* found = FindPooledCylinder(p)) return found;
    int id = 0;
    PolyDataRecord* record = File(PolyDataRecord::kCylinder, PolyDataRecord::kPoolQuads, value, id);
    if (!record) return nullptr;
    m_cylinders[id] = p;
    record->entries = entries;
    return record;
}

PolyDataRecord* PolyDataStore::AcquirePooledQuad(const SEP_DATA_Quad& p, const std::vector<int>& entries, int value) {
    if (PolyDataRecord* found = FindPooledQuad(p)) return found;
    int id = 0;
    PolyDataRecord* record = File(PolyDataRecord::kQuad, PolyDataRecord::kPoolQuads, value, id);
    if (!record) return nullptr;
    m_quads[id] = p;
    record->entries = entries;
    return record;
}

PolyDataRecord* PolyDataStore::AcquirePooledEllipse(const SEP_DATA_Ellipse& p, const std::vector<int>& entries,
                                                    int value) {
    if (PolyDataRecord* found = FindPooledEllipse(p)) return found;
    int id = 0;
    PolyDataRecord* record = File(PolyDataRecord::kEllipse, PolyDataRecord::kPoolTriangles, value, id);
    if (!record) return nullptr;
    m_ellipses[id] = p;
    record->entries = entries;
    return record;
}

// Adds a user and restarts the idle time. The entries are appended, so what out already holds is
// kept; a null record leaves it unchanged.
void PolyDataStore::ShareEntries(PolyDataRecord* record, std::vector<int>& out) {
    if (!record) return;
    ++record->useCount;
    record->lastUse = float(EffectTimeNow());
    out.insert(out.end(), record->entries.begin(), record->entries.end());
}

void PolyDataStore::Purge() { PurgeAt(float(EffectTimeNow())); }

void PolyDataStore::PurgeAt(float now) {
    for (auto it = m_records.begin(); it != m_records.end();) {
        PolyDataRecord& record = *it->second;
        // A record in use is kept however old it is. The comparison is strict: with a keep time of
        // 5 and a last use at 10, the record stays at 15 and goes at the first purge after that.
        if (record.useCount > 0 || !(now > record.lastUse + m_keepTime)) {
            ++it;
            continue;
        }
        // The indices must go back before the record is erased, as its list is the only note here
        // of which entries it held.
        for (int index : record.entries) {
            if (record.poolKind == PolyDataRecord::kPoolQuads)
                RenderUnitPool().GiveBack(index);
            else
                RenderTrianglePool().GiveBack(index);
        }
        // The parameters are removed while the iterator still supplies the id. Left behind, they
        // would be matched to an unrelated record once the id is used again.
        if (record.shapeKind == PolyDataRecord::kCylinder) m_cylinders.erase(it->first);
        if (record.shapeKind == PolyDataRecord::kQuad) m_quads.erase(it->first);
        if (record.shapeKind == PolyDataRecord::kEllipse) m_ellipses.erase(it->first);
        it = m_records.erase(it);
    }
}

// Counts the parameter maps, which match the records of each shape because filing and purging
// change both together.
void PolyDataStore::GetShapeDataCounts(int& cylinder, int& quad, int& ellipse) const {
    cylinder = int(m_cylinders.size());
    quad = int(m_quads.size());
    ellipse = int(m_ellipses.size());
}

// Searches by address through all the records, and gives -1 for null or for a record this store
// does not hold.
int PolyDataStore::FindId(const PolyDataRecord* record) const {
    for (const auto& [id, r] : m_records)
        if (r.get() == record) return id;
    return -1;
}
