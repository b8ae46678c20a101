#pragma once
// The effect engine's resource manager: the textures of the effect definitions, keyed by template
// number and definition index. Start-up creates it empty; the textured elements fill it when they
// load their textures.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class EffectResourceMgr : public Singleton<EffectResourceMgr> {
public:
    EffectResourceMgr() = default;
    virtual ~EffectResourceMgr() = default;
    size_t GetTextureCount() const { return m_textures.size(); }

private:
    std::map<std::pair<int, int>, std::string> m_textures;
};
