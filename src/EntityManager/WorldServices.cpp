/*
 * Builds the client world's scene graph, plus the NPC info manager if none exists yet, and
 * publishes the world globally.
 */
#include "EntityManager/WorldServices.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/NpcInfoManager.h"

ClientWorldClass* g_pClientWorld = nullptr;

ClientWorldClass::ClientWorldClass(Nuvor3D* root, EntityTemplateDb* templates) : m_root(root), m_templates(templates) {
    g_pClientWorld = this;
    m_sceneGraph = std::make_unique<SceneGraphClass>(root, this, templates, Vector3(), 10000.0f, 108140.0f, 15000.0f,
                                                     500.0f);
    // The character placements, read when the player first enters the world.
    if (!CNpcInfoManager::HasInstance()) m_npcInfo = std::make_unique<CNpcInfoManager>();
}

ClientWorldClass::~ClientWorldClass() {
    m_npcInfo.reset();
    m_sceneGraph.reset();
    // Another world may have registered itself since, so the pointer is cleared only while it
    // still names this one.
    if (g_pClientWorld == this) g_pClientWorld = nullptr;
}
