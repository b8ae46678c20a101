#include "EngineLib/Src/render/NuvorParticleRender.h"

NuvorParticleRender& NuvorParticleRender::Shared() {
    static NuvorParticleRender render;
    return render;
}
