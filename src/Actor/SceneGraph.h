#pragma once
// The one container of every entity in the world: files each entity under its key in one of eight
// entity maps chosen by its kind, gives it a culling sphere in one of three sphere trees, and
// offers the lookups, the adding and removing entry points, the range queries and the two short
// distance-ordered key lists (players, monsters) the rest of the client uses.
#include "Actor/SpherePack.h"
#include "EntityManager/AnnouncedEntityLimits.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityManager/EntityManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Nuvor3D;
class ClientWorldClass;
class EntityTemplateDb;
class EntityObjectClass;
class CPlayer;

class SceneGraphClass : public SpherePackCallback {
public:
    enum MapIndex { kMapNet, kMapPlayers, kMapSound, kMapEffect, kMapNature, kMapTrigger, kMapSiege, kMapItemPet,
                    kMapCount };
    static constexpr uint32_t kSortIntervalMs = 3000;

    SceneGraphClass(Nuvor3D* root, ClientWorldClass* world, EntityTemplateDb* templates, const Vector3& centre,
                    float sphereCount, float rootGroupLimit, float leafGroupLimit, float slack);
    ~SceneGraphClass() override;

    // When the world is left: every player and net entity is deleted, the lists emptied.
    void ShutdownClear();

    EntityObjectClass* FindEntity(const EntityKey& key) const;
    EntityObjectClass* FindEntityByType(uint32_t typeWord) const;
    EntityObjectClass* FindNetEntityById(uint32_t id) const;
    EntityObjectClass* FindPlayerById(uint32_t id) const;
    // The player of that name in the scene (byte comparison of the whole name); null when none.
    EntityObjectClass* FindPlayerByName(const std::string& name) const;
    EntityManagerClass* GetEntityMap(const EntityObjectClass* entity);
    // Server-announced entities of the group now filed (ground items are counted by their buffer).
    size_t AnnouncedCount(AnnouncedLimits::Group group) const;
    // The area-occupation war's state word on every statue (kind 71) in the scene: 0 before the
    // fight, 0x1001 while guilds may register on them, 0xFFFF once the war is over.
    void SetStatueStates(int32_t stateWord);
    SpherePackFactory* GetCullingTree(const EntityObjectClass* entity);

    void SetEntityPosition(EntityObjectClass* entity, float x, float y, float z);
    Vector3* SetEntityAngles(EntityObjectClass* entity, float a, float b, float c);

    // False (and nothing set up) when the key is filed already.
    bool InsertEntity(EntityObjectClass* entity);
    // The entity already filed under the key, or a new one; null when the factory makes none.
    EntityObjectClass* AddNetEntity(const EntityAppearRecord* record, const AppearEquipmentEntry* extra);
    CPlayer* AddLocalPlayer(const EntityAppearRecord& record);
    void RemoveEntity(EntityObjectClass* entity);
    void RemoveEntityByKey(const EntityKey& key);
    void DeleteNetEntity(const EntityKey& key);
    // A monster that vanishes alive near the local player leaves a mark (catalogue effect (4, 71)).
    bool WantsVanishEffect(const EntityObjectClass* monster) const;
    // The sphere again with the entity's new bounding radius.
    void ResizeCullingSphere(EntityObjectClass* entity);

    // Per frame: the visible list from the camera's view, then every map's update (attacker counts,
    // the purge of removed entities); in the display step the draw of what is in view, nearest
    // first; and while the water draws its reflection, the reflected players.
    void UpdateVisibility();
    void UpdateEntities();
    // drawGround, when given, draws the ground (and what lies on it) right after the opaque models:
    // the software rasteriser then skips the ground's shading wherever a figure already stands in
    // front of it (the ground's shading is the frame's dearest). Before anything blended, so the
    // shadows, effects and translucent models still lie over it.
    // drawStill, when given with drawGround, draws what stays put while the camera does (the ground
    // and the opaque models drawn as last frame, before drawGround): a still camera's frame starts from
    // its kept picture (StillScenePicture) and the other opaque models are drawn over it, tested
    // against its depth.
    void RenderScene(const std::function<void()>& drawGround = {}, const std::function<void()>& drawStill = {});
    void RenderReflections();
    // Per-object projected shadows (shadow mode 2): textures for the local player and the
    // characters in view, at most this many new ones a frame; the receivers drawn after the models.
    static constexpr int kNewShadowSurfaces = 5;
    void GiveShadowSurfaces();
    void RenderProjectedShadows(const NuvorFrustum* frustum, int limit);
    static bool CastsProjectedShadow(int kind);
    // Other players beyond the player-draw limit this frame: only their in-world information
    // sprite is due.
    const std::vector<EntityObjectClass*>& GetInfoOnlyPlayers() const { return m_infoOnlyPlayers; }
    // Whether the local player sees the player (a hidden player that no detection revealed is
    // not shown, and stops being its target).
    static bool IsShownToLocalPlayer(EntityObjectClass* player);
    // The number of other players whose models are drawn (the display options' choice).
    static int PlayerDrawLimit();
    // Monsters, NPCs and the other characters drawn a frame, the nearest first: a busy map shows a
    // few dozen in view; the limit keeps the frames running when a server announces thousands.
    static constexpr int kOtherCharacterDrawLimit = 200;
    // Where a crowd still slows the frames (a software renderer, a loaded machine), fewer are drawn:
    // after two frames in a row slower than kSlowFrameSeconds with more than the floor drawn, the
    // budget drops to two thirds of those drawn (never below the floor); every frame quicker than
    // kQuickFrameSeconds gives a few back, up to the limit. A frame's time is its interval less what
    // the main loop waited for its step (NuvorSystemClass::LoopWait).
    static constexpr int kOtherCharacterDrawFloor = 10;
    static constexpr int kOtherCharacterBudgetStep = 5;
    static constexpr double kSlowFrameSeconds = 1.0 / 18.0, kQuickFrameSeconds = 1.0 / 25.0;
    int OtherCharacterBudget() const { return m_otherBudget; }
    // The other characters in view at the last frame drawn (the budget draws the nearest of them).
    int OtherCharactersInView() const { return m_othersInView; }
    // What acts on the local player is drawn whatever the budgets (the players' draw limit and the
    // other characters' budget): a character whose attack target is the local player, or that struck,
    // cast on or spoke to it (NoteActsOnPlayer: a command naming it, a whisper, a talk voice) within
    // kActingSeconds. Notes are kept for at most kMostActing characters (the oldest go first).
    static constexpr double kActingSeconds = 10.0;
    static constexpr size_t kMostActing = 256;
    void NoteActsOnPlayer(const EntityKey& who);
    // The same for a player known by its id alone (a whisper's sender).
    void NotePlayerActsOnPlayer(uint32_t id);
    bool ActsOnPlayer(EntityObjectClass* entity);
    // The visible list nearest first; equal distances keep their order.
    void SortVisibleByDistance(const Vector3& origin);

    void CollectInRangeCB(const Vector3& centre, float radius);
    void CollectInRangeCA(const Vector3& centre, float radius);
    void CollectInRangeAll(const Vector3& centre, float radius);
    void CollectInRangeA(const Vector3& centre, float radius);
    // The detail switch: grass placements (kinds 9 and 20) are made only while it is on.
    bool detailObjects = true;
    const std::vector<EntityObjectClass*>& GetRangeResults() const { return m_rangeResults; }
    const std::vector<EntityObjectClass*>& GetVisible() const { return m_visible; }
    const std::vector<EntityObjectClass*>& GetLineResults() const { return m_lineResults; }

    EntityObjectClass* NextMonsterRoundRobin();
    EntityObjectClass* PlayerAt(size_t index);
    EntityObjectClass* NextPlayerForCycling();
    EntityObjectClass* MonsterAt(int index);
    EntityObjectClass* FindNearestGroundItem();
    // The hunting assistant's n-th candidate: every monster in the scene, nearest first (re-sorted
    // at most every 3 s), living and under 3000 units; null when none is left at n or later.
    EntityObjectClass* GetHuntCandidate(int n);
    bool UpdateAreaAuras();
    void SetKind71State(uint32_t value);
    // After the player's quests changed: the marks over the standing NPCs follow.
    void RefreshNpcQuestMarks() { m_maps[kMapNet].RefreshNpcQuestMarks(); }
    void ForgetTargetKey(const EntityKey& key);

    void OnSphereVisible(const NuvorFrustum& frustum, SpherePack* sphere, int state) override;
    void OnLineHit(const SphereSegment& line, SpherePack* sphere) override;
    void OnRangeHit(const Vector3& centre, float radius, SpherePack* sphere, int state) override;

    EntityManagerClass& GetMap(MapIndex index) { return m_maps[index]; }
    const std::vector<EntityKey>& GetMonsterKeys() const { return m_monsterKeys; }
    const std::vector<EntityKey>& GetPlayerKeys() const { return m_playerKeys; }
    SpherePackFactory& TreeA() { return *m_treeA; }
    SpherePackFactory& TreeB() { return *m_treeB; }
    SpherePackFactory& TreeC() { return *m_treeC; }

    uint8_t secondPassDrawing = 1;
    uint8_t drawing = 1;

private:
    void EndFrustumTest();
    static bool InFrustum(const NuvorFrustum* frustum, const EntityObjectClass* entity);
    // Stable sort by distance to the local player, at most every 3 s per list.
    void SortIfDue(std::vector<EntityKey>& keys, uint32_t& lastSort, bool& sorted);
    static float DistanceToLocal(const EntityObjectClass* entity);

    EntityManagerClass m_maps[kMapCount];
    std::vector<EntityKey> m_monsterKeys;
    // Every monster, whatever the switches: the hunting assistant's candidates.
    std::vector<EntityKey> m_huntKeys;
    uint32_t m_huntSortMs = 0;
    bool m_huntSorted = false;
    EntityObjectClass* LivingMonsterAt(std::vector<EntityKey>& keys, uint32_t& lastSort, bool& sorted, int index);
    std::vector<EntityKey> m_playerKeys;
    uint32_t m_roundRobin = 0;
    uint32_t m_playerCursor = 0;
    std::vector<EntityObjectClass*> m_visible;
    std::vector<EntityObjectClass*> m_previousVisible;
    std::vector<EntityObjectClass*> m_sortedVisible;  // lookup copy of the end-of-pass test
    std::vector<std::pair<float, EntityObjectClass*>> m_sortKeys;
    // The other characters' draw budget, from this frame's time and how many were in view.
    void AdaptOtherCharacterBudget(int othersInView);
    int m_otherBudget = kOtherCharacterDrawLimit;
    int m_othersInView = 0;
    int m_slowFrames = 0;
    double m_lastRenderClock = -1.0;
    std::vector<EntityObjectClass*> m_infoOnlyPlayers;
    // When each character last acted on the local player, by kind and id.
    std::map<uint64_t, double> m_actingOnPlayer;
    std::vector<EntityObjectClass*> m_rangeResults;
    std::vector<EntityObjectClass*> m_lineResults;
    Nuvor3D* m_root;
    ClientWorldClass* m_world;
    std::unique_ptr<SpherePackFactory> m_treeA;
    std::unique_ptr<SpherePackFactory> m_treeB;
    std::unique_ptr<SpherePackFactory> m_treeC;
    uint32_t m_monsterSortMs = 0, m_playerSortMs = 0;
    bool m_monsterSorted = false, m_playerSorted = false;
    Vector3 m_roundRobinPoint;
    bool m_updatedOnce = false;
};

extern SceneGraphClass* g_pSceneGraph;
