#include "Actor/CollisionBase.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionMesh.h"
#include "Actor/NuvorActor.h"
#include "Actor/TrianglePools.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "app/base/BugReport.h"

#include <cmath>

using GV = gfx::Vector3;

const CEntityScript* CollisionTemplate(const EntityObjectClass* entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return entity && scripts ? scripts->FindScript(entity->key.type) : nullptr;
}

bool TemplateMoves(const EntityObjectClass* entity) {
    const CEntityScript* script = CollisionTemplate(entity);
    return script && script->MoveType != 0;
}

namespace {

gfx::Matrix4 EntityWorld(const Vector3& position, const Vector3& angles) {
    gfx::Matrix4 m = gfx::RotationYawPitchRoll(angles.y, angles.x, angles.z);
    m._41 = position.x;
    m._42 = position.y;
    m._43 = position.z;
    return m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Box

CBoxCollisionBase::~CBoxCollisionBase() {
    if (m_triangles) PhysicsTrianglePools::Blocks().Release(m_triangles);
}

void CBoxCollisionBase::UpdateMatrices(const EntityObjectClass* entity) {
    m_world = EntityWorld(entity->position, entity->angles);
    gfx::Inverse(m_inverse, m_world);
}

void CBoxCollisionBase::BuildTriangles(const GV& min, const GV& max, const gfx::Matrix4& world,
                                       uint32_t attribute, Triangle* out[12]) {
    const float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
    // Each face as a quad a, b, c, d giving (a, b, c) and (b, d, c), wound so the normal
    // (p0 - p2) x (p1 - p0) points out of the box.
    const GV quads[6][4] = {
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z0}, {x1, y1, z1}},  // top
        {{x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}},  // bottom
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}, {x0, y1, z1}},  // -x
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y0, z1}, {x1, y1, z1}},  // +x
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y0, z0}, {x1, y1, z0}},  // -z
        {{x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}},  // +z
    };
    for (int f = 0; f < 6; ++f) {
        const GV* q = quads[f];
        const GV a = gfx::TransformCoord(q[0], world), b = gfx::TransformCoord(q[1], world);
        const GV c = gfx::TransformCoord(q[2], world), d = gfx::TransformCoord(q[3], world);
        out[f * 2]->SetVertices(a, b, c);
        out[f * 2]->Update(attribute);
        out[f * 2 + 1]->SetVertices(b, d, c);
        out[f * 2 + 1]->Update(attribute);
    }
}

void CBoxCollisionBase::Place(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
    horizontalRadius = std::sqrt((max.x - min.x) * (max.x - min.x) + (max.z - min.z) * (max.z - min.z)) *
                       std::sqrt(2.0f) * 0.5f;
    if (TemplateMoves(entity)) return;  // rebuilt at every test instead
    UpdateMatrices(entity);
    if (!m_triangles) m_triangles = PhysicsTrianglePools::Blocks().Alloc();
    Triangle* out[12];
    for (int i = 0; i < 12; ++i) out[i] = &m_triangles->triangles[i];
    BuildTriangles(ToGfx(min), ToGfx(max), m_world, TriangleAttr::kFlagged, out);
}

void CBoxCollisionBase::SetBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
    if (!entity || !(entity->categoryMask & kCategoryAnimated)) return;
    m_box = std::make_unique<OrientedBox>(ToGfx(min), ToGfx(max));
    Place(min, max, entity);
}

void CBoxCollisionBase::RefreshBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
    if (!entity || !(entity->categoryMask & kCategoryAnimated)) return;
    if (!m_box)
        m_box = std::make_unique<OrientedBox>(ToGfx(min), ToGfx(max));
    else
        m_box->SetCorners(ToGfx(min), ToGfx(max));
    Place(min, max, entity);
}

void CBoxCollisionBase::CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list,
                                         const GV& cubeMin, const GV& cubeMax, bool flag, float margin) {
    if (!m_box) return;
    TrianglePool& pool = PhysicsTrianglePools::Main();
    if (!TemplateMoves(entity)) {
        if (!m_triangles) return;
        const GV centre = (cubeMin + cubeMax) * 0.5f;
        const float radius = (cubeMax.x - cubeMin.x) * 1.4142135f * 0.5f;
        const uint32_t attr = flag ? (TriangleAttr::kStaticBox | TriangleAttr::kTarget) : TriangleAttr::kStaticBox;
        for (const Triangle& t : m_triangles->triangles) {
            if (!((t.ClosestPoint(centre) - centre).Length() <= radius)) continue;
            Triangle* copy = pool.Alloc();
            copy->SetVertices(t.p0, t.p1, t.p2);
            copy->Update(attr);
            list.push_back(copy);
        }
        return;
    }
    if (!entity) return;
    // A moving box is widened along z by the mover's margin on both sides.
    GV min = m_box->Min(), max = m_box->Max();
    min.z = min.z * 0.9f - margin;
    max.z = max.z * 0.9f + margin;
    Triangle* out[12];
    for (Triangle*& t : out) t = pool.Alloc();
    BuildTriangles(min, max, EntityWorld(entity->position, entity->angles),
                   flag ? TriangleAttr::kTarget : TriangleAttr::kMovingBox, out);
    list.insert(list.end(), out, out + 12);
}

bool CBoxCollisionBase::IntersectSegment(const GV& from, const GV& to, const GV& boundsMin,
                                         const GV& boundsMax, EntityObjectClass* entity, GV* hit,
                                         GV* normal, float* distance) {
    (void)boundsMin, (void)boundsMax;
    if (!m_box) return false;
    if (entity && TemplateMoves(entity)) UpdateMatrices(entity);
    const GV localFrom = gfx::TransformCoord(from, m_inverse);
    const GV localTo = gfx::TransformCoord(to, m_inverse);
    GV p;
    if (!m_box->NearestHit(GV(), localFrom, localTo, &p)) return false;
    if (distance) *distance = (p - localFrom).Length();
    if (hit) *hit = gfx::TransformCoord(p, m_world);
    const GV& mn = m_box->Min();
    const GV& mx = m_box->Max();
    const float gaps[6] = {std::fabs(p.x - std::fabs(mx.x)),  std::fabs(-p.x - std::fabs(mn.x)),
                           std::fabs(p.y - std::fabs(mx.y)),  std::fabs(-p.y - std::fabs(mn.y)),
                           std::fabs(p.z - std::fabs(mx.z)),  std::fabs(-p.z - std::fabs(mn.z))};
    static const GV axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int face = -1;
    float best = 10000000.0f;
    for (int i = 0; i < 6; ++i)
        if (gaps[i] < best) {
            best = gaps[i];
            face = i;
        }
    if (normal) *normal = face >= 0 ? gfx::TransformNormal(axes[face], m_world) : GV(0, 1, 0);
    return true;
}

bool CBoxCollisionBase::IntersectWalls(const GV& from, const GV& to, const GV& boundsMin,
                                       const GV& boundsMax, EntityObjectClass* entity, GV* hit,
                                       GV* normal, float* distance) {
    return IntersectSegment(from, to, boundsMin, boundsMax, entity, hit, normal, distance);
}

void CBoxCollisionBase::RenderBox(EntityObjectClass* entity) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!m_box || !entity || !render) return;
    uint8_t colour[4] = {123, 0, 0, 122};
    if (g_pPlayerEntity && entity == static_cast<EntityObjectClass*>(g_pPlayerEntity))
        if (TargetSelectClass* target = g_pPlayerEntity->GetTargetSelect();
            target && !target->GetAttackTargetId().IsNull()) {
            colour[0] = 223, colour[1] = 255, colour[2] = 0, colour[3] = 0;
        }
    render->DrawDebugBox(m_box->Min(), m_box->Max(), colour, EntityWorld(entity->position, entity->angles));
}

// ---------------------------------------------------------------------------------------------
// Model

CModelCollisionBase::~CModelCollisionBase() {
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->ReleaseCollisionMesh(m_handle);
}

void CModelCollisionBase::Load(const std::string& path, const Vector3& position, const Vector3& angles) {
    if (GetShape() != 2) return;
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (!cache) return;
    if (m_handle.request != 0) cache->ReleaseCollisionMesh(m_handle);
    m_mesh = nullptr;
    m_handle = cache->RequestCollisionMesh(EntityKey(), path, position, angles, false);
}

const CollisionMesh* CModelCollisionBase::GetMesh() {
    if (!m_mesh && m_handle.request != 0)
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) m_mesh = cache->FindCollisionMesh(m_handle.request);
    return m_mesh;
}

void CModelCollisionBase::CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list,
                                           const GV& cubeMin, const GV& cubeMax, bool flag, float margin) {
    (void)entity, (void)margin;
    if (const CollisionMesh* mesh = GetMesh())
        mesh->Collect(list, (cubeMin + cubeMax) * 0.5f, (cubeMax.x - cubeMin.x) * std::sqrt(2.0f) * 0.5f, flag);
}

bool CModelCollisionBase::MeshTest(bool wallsOnly, const GV& from, const GV& to, GV* hit, GV* normal,
                                   float* distance) {
    const CollisionMesh* mesh = GetMesh();
    GV p;
    if (!mesh || !(wallsOnly ? mesh->IntersectWalls(from, to, &p, normal) : mesh->IntersectSegment(from, to, &p, normal)))
        return false;
    if (hit) *hit = p;
    if (distance) *distance = (p - from).Length();
    return true;
}

bool CModelCollisionBase::IntersectSegment(const GV& from, const GV& to, const GV& boundsMin, const GV& boundsMax,
                                           EntityObjectClass* entity, GV* hit, GV* normal, float* distance) {
    (void)boundsMin, (void)boundsMax, (void)entity;
    return MeshTest(false, from, to, hit, normal, distance);
}

bool CModelCollisionBase::IntersectWalls(const GV& from, const GV& to, const GV& boundsMin, const GV& boundsMax,
                                         EntityObjectClass* entity, GV* hit, GV* normal, float* distance) {
    (void)boundsMin, (void)boundsMax, (void)entity;
    return MeshTest(true, from, to, hit, normal, distance);
}

void CModelCollisionBase::RenderBox(EntityObjectClass* entity) {
    const CollisionMesh* mesh = GetMesh();
    if (!mesh) return;
    if (!entity || !entity->GetActor()) {
        SendBugReport(123, "actor null", "CModelCollisionBase::RenderBox");
        return;
    }
    if (entity->GetActor()->IsLoaded()) mesh->Render();
}
