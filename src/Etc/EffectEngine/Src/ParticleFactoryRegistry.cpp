#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"

void CParticleFactoryRegistry::RegisterDefaultFactories() {
    for (const char* name : {"Point", "Box", "Rotation", "Concentration", "SerialShot", "Fortop", "Sphere", "Soul",
                             "Splinter", "BoneTraceLineEmitter"})
        RegisterEmitterType(name);
    for (const char* name : {"LinearForce", "ColourFader", "Circle", "RandForce", "CheckCollisionToTerrian"})
        RegisterAffectorType(name);
}
