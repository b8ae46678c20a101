// Feeds arbitrary bytes to the effect file reader and the programmatic effect file reader, then
// makes and runs an instance of every template that was filed (keys with any durations, element
// kinds, particle trailers with the emitter and affector kinds the bytes name), and runs every
// particle description and simple emitter that was filed on its own, whatever the template's play
// kind, so emitters and affectors move particles. The same bytes are read as a motion path file,
// whose curves are sampled and measured, as "GameEffect.bin" rows filed into a catalogue and looked
// up again, and as a find map. The effects run on an engine with a recording device and a shape data
// store, so their polygon shapes build (or share) their buffers and draw them; each shape is also
// built and drawn in its polygon-list form from the render-record pools (the bolt through its own
// update), and the store is purged after every input, which gives every pooled record back.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"
#include "Etc/EffectEngine/Src/PathFile.h"
#include "Etc/EffectEngine/Src/PolyDataStore.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "Etc/EffectEngine/Src/SimpleEmitter.h"
#include "effectengine/GameEffectTable.h"
#include "platform/MessageBox.h"
#include "platform/gfx/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The engine root the shapes draw through: a recording device, no window.
Nuvor3D* EffectEngine() {
    static Nuvor3D* root = [] {
        static fuzzkit::SilentBoxes boxes;
        plat::SetMessageBoxResponder(&boxes);
        auto* r = new Nuvor3D();
        r->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        static int window;
        r->Init((fuzzkit::Scratch("fuzz-effects") + "/client").c_str(), &window, true, 640, 480, 60u << 20, 80u << 20,
                60u << 20, 25u << 20, 0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
        return r;
    }();
    return root;
}

// The polygon-list form of every shape of the instance: built from its definition and submitted
// twice; a bolt rebuilds its points as it updates.
void DrawPolygonLists(CEffectInstance& instance) {
    for (auto& shape : instance.shapes) {
        if (auto* bolt = dynamic_cast<CBoltShape*>(shape.get())) {
            for (int step = 0; step < 3; ++step) bolt->UpdateBolt(0.06f);
        } else {
            shape->BuildPolygonsFromDefinition();
        }
        shape->SubmitPolygons();
        shape->SubmitPolygons();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetEffectEngineHost(EffectEngine(), nullptr);
    static CHighResTimer* timer = new CHighResTimer();
    (void)timer;
    static CParticleFactoryRegistry* factories = [] {
        auto* f = new CParticleFactoryRegistry(nullptr);
        f->RegisterDefaults();
        return f;
    }();
    (void)factories;
    CEffectFileReader reader;
    {
        PolyDataStore store;
        EffectTemplateManager registry;
        reader.LoadEffectData(data, size, &registry);
        std::vector<std::string> names;
        registry.GetTemplateNames(names);
        CEntityEffectList list(nullptr);
        for (const std::string& name : names) {
            CEffectTemplate* t = registry.FindTemplate(name);
            if (CEffectInstance* i = t->CreateInstance()) list.Add(i, true);
        }
        for (int frame = 0; frame < 4; ++frame) {
            list.Update(1.0f);
            list.Render();
        }
        for (unsigned i = 0; i < list.GetCount(); ++i)
            if (CEffectInstance* instance = list.GetAt(i)) DrawPolygonLists(*instance);
        list.Stop(-1, false);
        list.Update(1.0f);
        list.Clear();
        store.PurgeAt(1e30f);
        for (const std::string& name : names) {
            CEffectTemplate* t = registry.FindTemplate(name);
            for (const auto& def : t->particleDefs) {
                CParticleSystem system(def->description, nullptr, gfx::Vector3{1.0f, 2.0f, 3.0f}, nullptr, 0);
                for (int step = 0; step < 12; ++step) system.Update(step < 10 ? 0.03f : 2.0f);
                system.Render();
            }
            for (const auto& def : t->simpleParticleDefs) {
                std::unique_ptr<CSimpleEmitter> emitter = CSimpleEmitter::Create(def->params.emitterKind);
                if (!emitter) continue;
                emitter->Init(def->params, t->templateNumber, def->runningIndex);
                emitter->SetEmitting(true);
                for (int step = 0; step < 12; ++step) {
                    if (step == 8) emitter->SetStop(true);
                    emitter->Update(step < 10 ? 1.0f : 50.0f);
                }
                emitter->Render();
            }
        }
    }
    ProgramaticEffectMap map;
    reader.LoadProgramaticData(data, size, map);

    {
        CGameEffectTable catalogue("");
        GameEffectInfo info;
        for (size_t at = 0; at + GameEffectRow::kSize <= size; at += GameEffectRow::kSize) {
            const GameEffectRow row = GameEffectRow::Parse(data + at);
            catalogue.FileRow(row);
            const int32_t sub = CGameEffectTable::GetSubTypeCode(row.subTypeName);
            catalogue.GetMonsterEffect(row.ownerKey, sub, info);
            catalogue.GetSkillEffect(row.ownerKey, sub, info);
            (void)catalogue.GetArrowEffectName(uint32_t(row.ownerKey), int32_t(row.id), 12);
            (void)catalogue.GetEnergyEffectNameForRace(CGameEffectTable::GetWeaponKind(row.ownerText), row.id);
        }
        CGameEffectTable::FindMap findMap;
        CGameEffectTable::ReadFindMap(data, size, findMap);
    }

    CPathFile path;
    if (path.ReadData(data, size)) {
        std::unique_ptr<CCubicSplineCurve> spline;
        std::unique_ptr<CPolylinePath> polyline;
        path.BuildSpline(spline);
        path.BuildPolyline(polyline);
        const float start = path.GetTimes().front(), end = path.GetTimes().back();
        for (int k = -1; k <= 5; ++k) {
            const float t = start + (end - start) * float(k) / 4.0f;
            if (spline) (void)spline->PointAt(t);
            if (polyline) (void)polyline->PointAt(t), (void)polyline->DirectionAt(t);
        }
        if (spline) {
            (void)spline->ParameterAtLength(spline->Length(start, end) * 0.5f, 8, 1e-3f);
            (void)spline->DeviationFromLine(start, end, nullptr, nullptr);
        }
    }
    return 0;
}
