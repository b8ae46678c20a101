#include "Etc/EffectEngine/Src/ParticleSystem.h"

CParticleSystem::CParticleSystem(const CParticleSystemTemplate& description, Nuvor3D* root, const gfx::Vector3& start,
                                 void* owner, int attachmentMode)
    : m_description(description), m_root(root), m_start(start), m_owner(owner), m_attachmentMode(attachmentMode) {}
