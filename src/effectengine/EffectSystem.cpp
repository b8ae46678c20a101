/*
 * Sets up and tears down the effect engine's singletons, starts effects from catalogue rows or
 * template names, and draws the effect lists registered for a frame. A start finds the template,
 * makes and starts an instance, and hands it to the caller's list; an instance the list refuses is
 * deleted here. The start functions share one counter, g_lastHandle, from which the handles are
 * built. InitEffectSystem has to run with a folder first, since that is where it creates the
 * template manager that every start asks for. Rendering empties the registry, so a list must be
 * registered again for each frame.
 */
#include "effectengine/EffectSystem.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "Etc/EffectEngine/Src/EffectElement.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectExternModule.h"
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"
#include "Etc/EffectEngine/Src/PolyDataStore.h"
#include "Etc/EffectEngine/Src/EffectRenderPool.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"
#include "effectengine/EffectCommands.h"
#include "effectengine/GameEffectTable.h"
#include "Etc/EffectEngine/Src/EffectConsole.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityKinds.h"
#include "platform/FileSystem.h"
#include "app/state/DebugLogs.h"
#include "app/base/ConsoleVariables.h"
#include "tables/EtcEffectTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

bool g_up = false;
// The last number issued, shared by all start functions. It holds the group in the upper 16 bits
// after a catalogue start and a bare sequence number after a start by template name.
uint32_t g_lastHandle = 0;

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}
std::vector<CEntityEffectList*>& Registry() {
    static std::vector<CEntityEffectList*> lists;
    return lists;
}

template <typename T>
void Delete() {
    // Deleting null does nothing, so a singleton that was never created needs no test.
    delete T::GetInstance();
}

// Opens folder\name and hands the open file to load; a file that does not open is skipped.
template <typename Load>
void WithEffectFile(const std::string& folder, const char* name, Load load) {
    FILE* file = plat::OpenFile(folder + "\\" + name, "rb");
    if (!file) return;
    // The file is closed here after the callback, which must therefore neither close it nor keep
    // it.
    load(file);
    std::fclose(file);
}

// The distance and view test of a point: false when the camera is farther than range or a sphere
// around the point lies outside the view.
bool InView(const gfx::Vector3& point, float range) {
    Nuvor3D* root = GetEffectEngineRoot();
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    // Without a camera nothing counts as visible, whereas a camera without a frustum is judged by
    // distance alone. A point at exactly the range still passes.
    if (!camera) return false;
    if ((point - camera->GetPosition()).Length() > range) return false;
    const NuvorFrustum* frustum = camera->GetFrustum();
    return !frustum || frustum->TestSphere(6, point, kEffectViewRadius) != 2;
}

// The range test of a catalogue request.
bool PassesRangeTest(void* entity, const GameEffectInfo& info) {
    // The range applies only to rows that ask for it, and extraRange is added to the common base:
    // a row with 500 is seen 500 farther than one with 0.
    if (!info.checkRange) return true;
    EffectExternModule* module = EffectExternModule::GetInstance();
    if (!GetEffectEngineRoot() || !module) return false;
    gfx::Vector3 position;
    module->EEM_GetEntityPosition(entity, position);
    return InView(position, info.extraRange + kEffectBaseRange);
}

// A new instance of the named template; null for an empty name, an unknown template or no list.
CEffectInstance* MakeInstance(const std::string& name, CEntityEffectList* list) {
    EffectTemplateManager* templates = EffectTemplateManager::GetInstance();
    if (!templates || name.empty()) return nullptr;
    CEffectTemplate* effect = templates->FindTemplate(name);
    if (!effect || !list) return nullptr;
    // The caller owns the instance until a list accepts it. The template and the list are checked
    // first, so a failure leaves nothing to free.
    return effect->CreateInstance();
}

// The length is bounded by the array, so a name that fills it without a terminator is not read
// past its end.
std::string NameOf(const GameEffectInfo& info) { return std::string(info.name, strnlen(info.name, sizeof info.name)); }

int KindOffset(int kind) { return kind == 7 ? 10000 : kind == 8 ? 10001 : kind == 9 ? 10002 : 0; }

int NextHandle(int32_t group) {
    // The sequence part stays below 10000 and fits in the lower 16 bits, so it never touches the
    // group above it. Starting from 0 with group 5, the result is 1 | 5 * 65536 = 327681. The
    // remainder is taken of the whole previous value, group bits included.
    g_lastHandle = ((g_lastHandle + 1) % 10000) | (uint32_t(group) << 16);
    return int(g_lastHandle);
}

// Adds the instance; a refused instance is deleted. The handle is written on success.
bool AddInstance(CEntityEffectList* list, CEffectInstance* instance, bool limited, int handle) {
    // The handle is written only after the list has accepted the instance, so it is not yet set
    // while Add runs.
    if (!list->Add(instance, limited)) {
        delete instance;
        return false;
    }
    instance->handle = handle;
    return true;
}

int StartByTemplateName(void* entity, int kind, const std::string& name, CEntityEffectList* list,
                        const gfx::Vector3* sourcePoint) {
    if (!EffectTemplateManager::GetInstance()) return -1;
    CEffectInstance* instance = MakeInstance(name, list);
    if (!instance) return -1;
    instance->Start(entity, kind, 0, 0, 0, nullptr, 0);
    // The point is given to the emitters after Start and before the list receives the instance;
    // elements without an emitter are passed over.
    if (sourcePoint)
        for (auto& element : instance->simpleElements)
            if (CSimpleEmitter* emitter = element->GetEmitter()) emitter->sourcePoint = *sourcePoint;
    // This drops the group bits of the previous handle and leaves a plain number from 0 to 9999.
    // The number returned tells success from -1 but is not written to the instance.
    g_lastHandle = (g_lastHandle + 1) % 10000;
    const int sequence = int(g_lastHandle);
    // The instance keeps handle 0: only a stop of all or of group 0 reaches it.
    if (!list->Add(instance, true)) {
        delete instance;
        return -1;
    }
    return sequence;
}

}  // namespace

void GameEffectInfo::SetName(const std::string& text) {
    std::memset(name, 0, sizeof name);
    // At most one byte less than the array is copied. The array was zeroed before, so the name is
    // always terminated and a longer text is cut.
    std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
}

void InitEffectSystem(Nuvor3D* engine, NuvorSoundSystem* soundSystem, const char* folder, uint8_t, uint8_t consoleOn,
                      uint8_t) {
    SetEffectEngineHost(engine, soundSystem);
    new CHighResTimer();
    // The singletons are created with a bare new and reached later through GetInstance;
    // ShutdownEffectSystem deletes them.
    if (CParticleFactoryRegistry* factories = new CParticleFactoryRegistry(engine)) factories->RegisterDefaults();
    CEffectFileReader* reader = CEffectFileReader::GetInstance();
    // A reader that already exists is reused, so the file loads below have one in either case.
    if (!reader) reader = new CEffectFileReader();
    if (consoleOn && ShellCommandRegistry::Instance()) CEffectConsole::Instance()->Show(true);
    // Without a folder there are no templates, no catalogue and no model-effect table from here,
    // yet the system still counts as up.
    if (folder) {
        const std::string dir = folder;
        EffectTemplateManager* templates = new EffectTemplateManager();
        WithEffectFile(dir, kEffectFileName, [&](FILE* f) { reader->LoadEffectFile(f, templates); });
        // The catalogue has to exist before the next file is read, because the programmatic
        // effects are loaded straight into its container.
        CGameEffectTable* catalogue = new CGameEffectTable(dir);
        WithEffectFile(dir, kProgEffectFileName,
                       [&](FILE* f) { reader->LoadProgramaticEffects(f, catalogue->GetProgEffects()); });
        catalogue->LoadFindMaps(dir);
        // The model-effect table lies in the data folder under the engine's root, not in the
        // effect folder; without a root path the folder becomes "\data".
        const std::string root = engine && engine->GetRootPath() ? engine->GetRootPath() : "";
        new CEtcEffectTable(root + "\\data");
    }
    new EffectResourceMgr(engine);
    new PolyDataStore();
    g_up = true;
}

void ShutdownEffectSystem() {
    SetEffectEngineHost(nullptr, nullptr);
    // InitEffectSystem does not create this module, but its life ends here all the same, so
    // whoever made it must not delete it again.
    Delete<EffectExternModule>();
    Delete<CHighResTimer>();
    Delete<CGameEffectTable>();
    Delete<CEffectFileReader>();
    // The console is hidden before the command registry goes, and it is destroyed only after the
    // commands have been released.
    if (ShellCommandRegistry::HasInstance()) {
        if (CEffectConsole::HasInstance()) CEffectConsole::Instance()->Show(false);
        ShellCommandRegistry::DestroyInstance();
        ReleaseEffectCommands();
        // The reader thread ends with the console.
        CEffectConsole::DestroyInstance();
    }
    // The templates go before the factory registry, which was created ahead of them at start-up.
    Delete<EffectTemplateManager>();
    Delete<CParticleFactoryRegistry>();
    Delete<EffectResourceMgr>();
    Delete<CEtcEffectTable>();
    Delete<PolyDataStore>();
    g_up = false;
}

bool IsEffectSystemUp() { return g_up; }

namespace {
// The emitters and affectors the particle definitions of every template made.
std::string DescribeParticleSystems(const EffectTemplateManager* templates) {
    int emitters = 0, affectors = 0;
    std::vector<std::string> names;
    if (templates) templates->GetTemplateNames(names);
    for (const std::string& name : names) {
        // The result of FindTemplate is used without a null test because the names came from this
        // same manager just before.
        for (const auto& def : templates->FindTemplate(name)->particleDefs) {
            emitters += def->description.GetEmitterCount();
            affectors += def->description.GetAffectorCount();
        }
    }
    return std::to_string(emitters) + " particle emitters, " + std::to_string(affectors) + " particle affectors";
}
}  // namespace

std::string DescribeEffectSystem() {
    const EffectTemplateManager* templates = EffectTemplateManager::GetInstance();
    CGameEffectTable* catalogue = CGameEffectTable::GetInstance();
    const CEtcEffectTable* etc = CEtcEffectTable::GetInstance();
    const EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
    // A manager that does not exist counts as zero, so the line can be built before start-up and
    // after shutdown too.
    return "effect system: " + std::to_string(templates ? templates->GetCount() : 0) + " effect templates, " +
           std::to_string(catalogue ? catalogue->GetProgEffects().size() : 0) + " programmatic effects, " +
           std::to_string(etc ? etc->GetModelCount() : 0) + " model effects, " +
           std::to_string(etc ? etc->GetFarSoundTotal() : 0) + " far sounds, " + DescribeParticleSystems(templates) +
           ", " + std::to_string(catalogue ? catalogue->GetFiledCount() : 0) + " catalogue effects, " +
           std::to_string(resources ? resources->GetModelBundleCount() : 0) + " effect model bundles";
}

int CreateEffectByName(void* entity, int kind, GameEffectInfo info, CEntityEffectList* list, void* related,
                       int useRelated) {
    // The range test comes before the instance is made, so an effect that is too far away costs no
    // allocation and no handle.
    if (!EffectTemplateManager::GetInstance() || !PassesRangeTest(entity, info)) return -1;
    CEffectInstance* instance = MakeInstance(NameOf(info), list);
    if (!instance) return -1;
    instance->Start(entity, kind, 0, 0, 0, related, useRelated);
    // The kind is folded into the group: id 5 with kind 8 gives group 10006, while a kind outside
    // 7 to 9 leaves it at 5. The counter advances even if the list then refuses the instance.
    const int handle = NextHandle(info.id + KindOffset(kind));
    return AddInstance(list, instance, true, handle) ? handle : -1;
}

CEffectInstance* CreateEffectInstanceByName(void* entity, int kind, GameEffectInfo info, CEntityEffectList* list, int,
                                            void* related, int useRelated) {
    if (!EffectTemplateManager::GetInstance() || !PassesRangeTest(entity, info)) return nullptr;
    CEffectInstance* instance = MakeInstance(NameOf(info), list);
    if (!instance) return nullptr;
    instance->Start(entity, kind, 0, 0, 0, related, useRelated);
    const int handle = NextHandle(info.id + KindOffset(kind));
    // The list owns the instance returned here, so the pointer is good only as long as the list
    // keeps it and must not be deleted by the caller.
    return AddInstance(list, instance, true, handle) ? instance : nullptr;
}

int CreateEffectByNameEx(void* entity, int kind, GameEffectInfo info, CEntityEffectList* list,
                         NuvorActorInstance* actorInstance) {
    if (!EffectTemplateManager::GetInstance() || !PassesRangeTest(entity, info)) return -1;
    CEffectInstance* instance = MakeInstance(NameOf(info), list);
    if (!instance) return -1;
    instance->StartWithActor(entity, kind, 0, 0, 0, actorInstance);
    // The group is the plain id here: unlike CreateEffectByName, the kind adds no offset.
    const int handle = NextHandle(info.id);
    return AddInstance(list, instance, true, handle) ? handle : -1;
}

namespace {
int AtPosition(float x, float y, float z, int kind, const GameEffectInfo& info, CEntityEffectList* list, bool limited) {
    if (!EffectTemplateManager::GetInstance()) return -1;
    CEffectInstance* instance = MakeInstance(NameOf(info), list);
    if (!instance) return -1;
    // There is no entity to follow, so the instance starts with a null one and the given
    // coordinates. The row's checkRange is not looked at on this path.
    instance->Start(nullptr, kind, x, y, z, nullptr, 0);
    const int handle = NextHandle(info.id);
    return AddInstance(list, instance, limited, handle) ? handle : -1;
}
}  // namespace

int CreateEffectAtPosition(float x, float y, float z, int kind, GameEffectInfo info, CEntityEffectList* list) {
    return AtPosition(x, y, z, kind, info, list, true);
}

int CreateEffectAtPositionPlain(float x, float y, float z, int kind, GameEffectInfo info, CEntityEffectList* list) {
    return AtPosition(x, y, z, kind, info, list, false);
}

CEffectInstance* CreateEffectAtPositionChecked(float x, float y, float z, int kind, GameEffectInfo info,
                                               CEntityEffectList* list) {
    if (!EffectTemplateManager::GetInstance()) return nullptr;
    if (!GetEffectEngineRoot() || !EffectExternModule::GetInstance()) return nullptr;
    // The fixed checked range is used whatever the row's checkRange and extraRange say.
    if (!InView({x, y, z}, kEffectCheckedRange)) return nullptr;
    CEffectInstance* instance = MakeInstance(NameOf(info), list);
    if (!instance) return nullptr;
    instance->Start(nullptr, kind, x, y, z, nullptr, 0);
    // The counter is not advanced: the instance takes the last handle issued.
    return AddInstance(list, instance, true, int(g_lastHandle)) ? instance : nullptr;
}

int CreateEntityEffect(GameEffectInfo info, void* entity, CEntityEffectList* list) {
    EffectExternModule* module = EffectExternModule::GetInstance();
    NuvorActorInstance* actor = nullptr;
    // An entity without an actor instance gets no effect. The instance itself is only probed for
    // and not passed on.
    if (!module || !module->EEM_GetEntityActorInst(entity, actor) || !actor) return -1;
    return CreateEffectByName(entity, 0, info, list, nullptr, 0);
}

int CreateEffectByTemplateName(void* entity, int kind, const std::string& name, CEntityEffectList* list) {
    return StartByTemplateName(entity, kind, name, list, nullptr);
}

int StartTemplateEffect(void* entity, int kind, EntityScriptManager* scripts, uint32_t typeWord, uint32_t,
                        CEntityEffectList* list) {
    // The upper 16 bits of the type word hold the kind, and only placed effect objects are
    // accepted here.
    if ((typeWord >> 16) != uint32_t(EntityKinds::kEffect) || !scripts) return -1;
    const CEntityScript* script = scripts->FindScript(typeWord);
    // A placed effect object's table row names its effect template in the file-name column.
    if (!script || script->FileName.empty()) return -1;
    return StartByTemplateName(entity, kind, script->FileName, list, nullptr);
}

void StartEffectAtAnchor(void* owner, int kind, const gfx::Vector3& point, const std::string& name,
                         CEntityEffectList* list) {
    StartByTemplateName(owner, kind, name, list, &point);
}

int StopEntityEffect(CEntityEffectList* list, int handle, int byGroup) {
    // An answer of 0 here means that there was nothing to ask: no list, no template manager or no
    // catalogue.
    if (!EffectTemplateManager::GetInstance() || !CGameEffectTable::GetInstance() || !list) return 0;
    // A list whose owner is gone is left alone and answered as a failed probe.
    if (!CEntityEffectList::IsLive(list)) return 1;
    return list->Stop(handle, byGroup != 0);
}

int RemoveEntityEffect(CEntityEffectList* list, int handle, int byGroup) {
    if (!EffectTemplateManager::GetInstance() || !CGameEffectTable::GetInstance() || !list) return 0;
    if (!CEntityEffectList::IsLive(list)) return 1;
    return list->Remove(handle, byGroup != 0);
}

int RegisterEffectListForRender(CEntityEffectList* list) {
    if (!list) return 0;
    std::lock_guard<std::mutex> hold(RegistryLock());
    // There is no check for duplicates: a list registered twice in a frame is rendered twice. The
    // registry keeps a bare pointer, so a list destroyed before the next render must be
    // unregistered first.
    Registry().push_back(list);
    return 1;
}

int UnregisterEffectList(CEntityEffectList* list) {
    if (!list) return 0;
    std::lock_guard<std::mutex> hold(RegistryLock());
    auto& lists = Registry();
    // Removes every entry of the list, so one call is enough after repeated registration. A list
    // that is not registered changes nothing and still answers 1.
    lists.erase(std::remove(lists.begin(), lists.end(), list), lists.end());
    return 1;
}

int RenderRegisteredEffectLists() {
    // The lock is held through the whole render and is not recursive, so no list's Render may
    // register, unregister or count lists on this thread.
    std::lock_guard<std::mutex> hold(RegistryLock());
    auto& lists = Registry();
    if (GetEffectEngineRoot()) {
        for (CEntityEffectList* list : lists) list->Render();
        // The shared particle quads are drawn once, after all the lists have had their turn.
        NuvorParticleRender::Shared().Render();
    }
    // Quads left undrawn by this frame must not pile up into the next.
    NuvorParticleRender::Shared().Clear();
    lists.clear();
    // Once a frame: shape geometry nobody used for the keep time goes.
    if (PolyDataStore* store = PolyDataStore::GetInstance()) store->Purge();
    return 1;
}

size_t GetRegisteredEffectListCount() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    return Registry().size();
}

void GetEffectTemplateNames(std::vector<std::string>& out) {
    if (EffectTemplateManager* templates = EffectTemplateManager::GetInstance()) templates->GetTemplateNames(out);
}

void GetPolyDataCounts(int& cylinder, int& quad, int& ellipse) { GetShapeDataCounts(cylinder, quad, ellipse); }

void GetShapeDataCounts(int& cylinder, int& quad, int& ellipse) {
    // Without a store the three counts keep the values they came with, so callers should set them
    // first, as ShowEffectPerformance does.
    if (PolyDataStore* store = PolyDataStore::GetInstance()) store->GetShapeDataCounts(cylinder, quad, ellipse);
}

void GetEffectPoolCounts(int& q, int& t, int& p) {
    q = RenderUnitPool().GetFreeCount();
    t = RenderTrianglePool().GetFreeCount();
    const CParticlePool& particles = CParticlePool::Shared();
    // The particle pool is asked for capacity and live count, so its free count is derived: 1000
    // slots with 250 live give 750. The other two pools report theirs directly.
    p = particles.GetCapacity() - particles.GetLiveCount();
}

void ShowEffectPerformance() {
    if (GetCVarValue("SHOW_EFFECT_PERFOMANCE") == 0.0) return;
    int q = 0, t = 0, p = 0;
    GetEffectPoolCounts(q, t, p);
    QueueDebugText(10, 240, "Effect Pool : Q[%d], T[%d], P[%d]", q, t, p);
    int cylinder = 0, quad = 0, ellipse = 0;
    GetPolyDataCounts(cylinder, quad, ellipse);
    QueueDebugText(10, 255, "Effect PolyDataMapSize : Cylinder[%d], Quad[%d], Ellipse[%d]", cylinder, quad, ellipse);
}

void PollKavelTimeSwitch() { (void)GetCVarValue("SHOW_KAVEL_TIME"); }

void AcquireShapeData(PolyDataRecord* record, gfx::VertexBuffer*& vertexBuffer, gfx::IndexBuffer*& indexBuffer,
                      uint32_t& vertexCount, uint32_t& primitiveCount) {
    if (!record) return;
    // Every acquire of a record needs one ReleaseShapeData. The buffers are handed out as bare
    // pointers that stay the record's own, and a null record leaves all four outputs as they were.
    ++record->useCount;
    record->lastUse = float(EffectTimeNow());
    vertexBuffer = record->vertexBuffer;
    indexBuffer = record->indexBuffer;
    vertexCount = record->count1;
    primitiveCount = record->count2;
}

void ReleaseShapeData(PolyDataRecord* record) {
    // Only the count goes down; the buffers are not freed here and lastUse keeps the time of the
    // latest acquire.
    if (record) --record->useCount;
}

uint32_t GetLastEffectHandle() { return g_lastHandle; }
// The next number is computed from this value: after 41 a start by template name returns 42, and
// after 9999 it wraps to 0.
void SetLastEffectHandle(uint32_t handle) { g_lastHandle = handle; }
