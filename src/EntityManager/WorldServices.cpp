#include "EntityManager/WorldServices.h"

ClientWorldClass* g_pClientWorld = nullptr;

ClientWorldClass::ClientWorldClass(Nuvor3D* root, CBasicCollisionInfoManager* templates)
    : m_root(root), m_templates(templates) {
    g_pClientWorld = this;
}

ClientWorldClass::~ClientWorldClass() {
    if (g_pClientWorld == this) g_pClientWorld = nullptr;
}
