#pragma once
// The game's front door to the effect engine: start-up and shutdown of the effect system's objects
// in their fixed orders, the effect requests (by catalogue description or bare template name), stop
// requests by handle or group, and the per-frame render registry of effect lists.
//
// Effect handle: sequence 0..9999 in bits 0-15, group in bits 16-31, -1 for none. The sequence
// follows the whole value of the last handle issued: ((last + 1) mod 10000) | group << 16.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class Nuvor3D;
class NuvorSoundSystem;
class NuvorActorInstance;
class CEffectInstance;
class CEntityEffectList;

// The effect description the catalogue hands out; requests take it by value.
struct GameEffectInfo {
    int32_t id = -1;        // catalogue row; -1 no effect
    char name[50] = {};     // template name, zero-terminated
    uint8_t checkRange = 0; // non-zero: distance and view test
    float extraRange = 0.0f;

    void SetName(const std::string& text);
};

constexpr char kEffectFileName[] = "KavelEffectFile.ebf";
constexpr char kProgEffectFileName[] = "KavelProgEffectFile.pef";
constexpr float kEffectBaseRange = 2000.0f;
constexpr float kEffectCheckedRange = 8000.0f;
constexpr float kEffectViewRadius = 200.0f;

// folder: the effect data folder (null: no templates, catalogue or etc-effect table). flagA and
// flagB change nothing; consoleOn makes the effect console's registry and shows the console.
void InitEffectSystem(Nuvor3D* engine, NuvorSoundSystem* soundSystem, const char* folder, uint8_t flagA,
                      uint8_t consoleOn, uint8_t flagB);
void ShutdownEffectSystem();
// True between InitEffectSystem and ShutdownEffectSystem.
bool IsEffectSystemUp();
// One line on what the effect system loaded (templates, programmatic effects, etc-effect rows), for
// developer traces.
std::string DescribeEffectSystem();

int CreateEffectByName(void* entity, int kind, GameEffectInfo info, CEntityEffectList* list, void* related,
                       int useRelated);
CEffectInstance* CreateEffectInstanceByName(void* entity, int kind, GameEffectInfo info, CEntityEffectList* list,
                                            int ignored, void* related, int useRelated);
int CreateEffectByNameEx(void* entity, int kind, GameEffectInfo info, CEntityEffectList* list,
                         NuvorActorInstance* actorInstance);
int CreateEffectAtPosition(float x, float y, float z, int kind, GameEffectInfo info, CEntityEffectList* list);
int CreateEffectAtPositionPlain(float x, float y, float z, int kind, GameEffectInfo info, CEntityEffectList* list);
CEffectInstance* CreateEffectAtPositionChecked(float x, float y, float z, int kind, GameEffectInfo info,
                                               CEntityEffectList* list);
int CreateEntityEffect(GameEffectInfo info, void* entity, CEntityEffectList* list);
int CreateEffectByTemplateName(void* entity, int kind, const std::string& name, CEntityEffectList* list);
class EntityScriptManager;
// The effect of a placed effect object (type word of kind 12): the template its entity script names.
// Sequence number or -1 (another kind, no script, no effect name, no template).
int StartTemplateEffect(void* entity, int kind, EntityScriptManager* scripts, uint32_t typeWord, uint32_t id,
                        CEntityEffectList* list);
// Starts the named template with the point as the source point of this instance's simple emitters.
void StartEffectAtAnchor(void* owner, int kind, const gfx::Vector3& point, const std::string& name,
                         CEntityEffectList* list);

// Finish (Stop) or delete at once (Remove) the matching instances; the number matched, 0 without the
// system or a list, 1 for a list that no longer exists (nothing is touched).
int StopEntityEffect(CEntityEffectList* list, int handle, int byGroup);
int RemoveEntityEffect(CEntityEffectList* list, int handle, int byGroup);

int RegisterEffectListForRender(CEntityEffectList* list);
int UnregisterEffectList(CEntityEffectList* list);
int RenderRegisteredEffectLists();
size_t GetRegisteredEffectListCount();

// Read-outs of the debug commands.
void GetEffectTemplateNames(std::vector<std::string>& out);
void GetPolyDataCounts(int& cylinder, int& quad, int& ellipse);
// Developer overlays of the main interface's draw step: "SHOW_EFFECT_PERFOMANCE" queues the pools'
// free records and the shape store's sizes; "SHOW_KAVEL_TIME" is only read.
void ShowEffectPerformance();
void PollKavelTimeSwitch();
// Free records of the render-record pools: Q quads, T triangles, P the particle records.
void GetEffectPoolCounts(int& q, int& t, int& p);
struct PolyDataRecord;
namespace gfx {
class VertexBuffer;
class IndexBuffer;
}  // namespace gfx
// One more user of a shared shape record: its buffers and counts.
void AcquireShapeData(PolyDataRecord* record, gfx::VertexBuffer*& vertexBuffer, gfx::IndexBuffer*& indexBuffer,
                      uint32_t& vertexCount, uint32_t& primitiveCount);
void ReleaseShapeData(PolyDataRecord* record);
void GetShapeDataCounts(int& cylinder, int& quad, int& ellipse);

// The last handle issued (for the handle arithmetic's checks).
uint32_t GetLastEffectHandle();
void SetLastEffectHandle(uint32_t handle);
