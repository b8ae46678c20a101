#include "EngineLib/Src/actor/ActorBillboard.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "platform/gfx/RenderDevice.h"

ActorBillboard::ActorBillboard(Nuvor3D* root) : m_root(root) {}

ActorBillboard::~ActorBillboard() = default;

void ActorBillboard::Queue(const Entry& entry) {
    if (entry.width <= 0.0f || entry.height <= 0.0f) return;
    m_queue.push_back(entry);
}

void ActorBillboard::BuildQuad(const Entry& entry, const gfx::Vector3& eye, const gfx::Vector3& target,
                               Vertex out[4]) {
    // The camera's right and up axes are the first two columns of its look-at matrix.
    const gfx::Matrix4 view = gfx::LookAtLH(eye, target, gfx::Vector3(0.0f, 1.0f, 0.0f));
    const gfx::Vector3 right = gfx::Vector3(view.m[0][0], view.m[1][0], view.m[2][0]) * (entry.width * 0.5f);
    const gfx::Vector3 up = gfx::Vector3(view.m[0][1], view.m[1][1], view.m[2][1]) * entry.height;
    const gfx::Vector3 base = entry.position;
    const gfx::Vector3 corners[4] = {base - right + up, base + right + up, base - right, base + right};
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        out[i] = {corners[i].x, corners[i].y, corners[i].z, entry.color, uv[i][0], uv[i][1]};
}

int ActorBillboard::Draw() {
    if (m_queue.empty()) return 0;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    gfx::RenderDevice* d3d = device ? device->GetD3DDevice() : nullptr;
    int drawn = 0;
    if (camera && d3d) {
        d3d->SetFVF(gfx::fvf::XYZ | gfx::fvf::Diffuse | gfx::fvf::Tex1);
        d3d->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
        for (const Entry& entry : m_queue) {
            Vertex quad[4];
            BuildQuad(entry, camera->GetPosition(), camera->GetTarget(), quad);
            d3d->SetTexture(0, entry.texture);
            if (gfx::Succeeded(d3d->DrawPrimitiveUP(gfx::prim::TriangleStrip, 2, quad, sizeof(Vertex)))) ++drawn;
        }
        d3d->SetTexture(0, nullptr);
    }
    m_queue.clear();
    return drawn;
}
