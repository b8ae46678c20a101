#pragma once
// The entity and world services of start-up: player prediction, environment, ground items, the
// shadow services and the client world.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/MovementRecord.h"
#include "EntityObject/EntityTemplateDb.h"
#include "app/base/Singleton.h"

#include <memory>

#include <string>
#include <vector>

// Holds the one movement record every entity's movement step fills, hands to the physics and reads
// back; steps run on the main thread one after another.
class PlayerPredictionClass : public Singleton<PlayerPredictionClass> {
public:
    PlayerPredictionClass() = default;
    virtual ~PlayerPredictionClass() = default;

    MovementRecord record;
};

class EnviornmentSystemClass : public Singleton<EnviornmentSystemClass> {
public:
    EnviornmentSystemClass() = default;
    virtual ~EnviornmentSystemClass() = default;
};

class CGroundItemBufferManager : public Singleton<CGroundItemBufferManager> {
public:
    CGroundItemBufferManager() = default;
    virtual ~CGroundItemBufferManager() = default;
};

class CShadowVolumeRenderer : public Singleton<CShadowVolumeRenderer> {
public:
    explicit CShadowVolumeRenderer(Nuvor3D* root) : m_root(root) {}
    virtual ~CShadowVolumeRenderer() = default;

private:
    Nuvor3D* m_root;
};

class CStaticProjectShadowManager : public Singleton<CStaticProjectShadowManager> {
public:
    explicit CStaticProjectShadowManager(Nuvor3D* root) : m_root(root) {}
    virtual ~CStaticProjectShadowManager() = default;

private:
    Nuvor3D* m_root;
};

// The shadow object attached to the engine root (the root deletes it at its shutdown).
class NuvorClientShadowClass : public NuvorOwnedObject {
public:
    explicit NuvorClientShadowClass(Nuvor3D* root) : m_root(root) {}
    ~NuvorClientShadowClass() override = default;
    // Keeps the name of a shadow map the client asks for. Its image is not read here: false, nothing
    // loaded.
    bool LoadMap(const char* name) {
        m_maps.emplace_back(name ? name : "");
        return false;
    }
    const std::vector<std::string>& GetMaps() const { return m_maps; }
    float distance = 0.0f;
    bool enabled = false;  // the shadow option

private:
    Nuvor3D* m_root;
    std::vector<std::string> m_maps;
};

class SceneGraphClass;
class CNpcInfoManager;

// The world around the local player; it makes the scene graph when it is built.
class ClientWorldClass {
public:
    ClientWorldClass(Nuvor3D* root, EntityTemplateDb* templates);
    virtual ~ClientWorldClass();
    Nuvor3D* GetRoot() const { return m_root; }
    EntityTemplateDb* GetTemplates() const { return m_templates; }
    SceneGraphClass* GetSceneGraph() const { return m_sceneGraph.get(); }

private:
    Nuvor3D* m_root;
    EntityTemplateDb* m_templates;
    std::unique_ptr<SceneGraphClass> m_sceneGraph;
    std::unique_ptr<CNpcInfoManager> m_npcInfo;
};
extern ClientWorldClass* g_pClientWorld;
