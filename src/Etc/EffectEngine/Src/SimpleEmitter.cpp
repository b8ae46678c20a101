#include "Etc/EffectEngine/Src/SimpleEmitter.h"

std::unique_ptr<CSimpleEmitter> CSimpleEmitter::Create(int emitterKind) {
    switch (emitterKind) {
    case 0: return std::make_unique<CStreamEmitter>();
    case 1: return std::make_unique<CBurstEmitter>();
    case 2: return std::make_unique<CAimedBurstEmitter>();
    case 3: return std::make_unique<CAreaStreamEmitter>();
    case 5: return std::make_unique<CStaticEmitter>();
    case 6: return std::make_unique<CRingStreamEmitter>();
    default: return nullptr;
    }
}

void CSimpleEmitter::Init(const SimpleParticleParams& params, int templateNumber, int definitionIndex) {
    m_params = &params;
    m_templateNumber = templateNumber;
    m_definitionIndex = definitionIndex;
    sourcePoint = params.sourcePoint;
}

void CSimpleEmitter::Update(float) {}
