#pragma once
// The effect engine's resource manager: the textures of the effect definitions, keyed by template
// number and definition index. Start-up creates it empty; the textured elements register their
// texture files under their key. Device textures are not made here yet, so every handle asked for
// is the null handle and elements keep their own.
#include "app/base/Singleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

class EffectResourceMgr : public Singleton<EffectResourceMgr> {
public:
    using Handle = std::array<int, 2>;
    static constexpr Handle kNullHandle{0x0FFFFFFF, -1};
    static bool IsNullHandle(const Handle& h) { return h == kNullHandle; }

    EffectResourceMgr() = default;
    virtual ~EffectResourceMgr() = default;
    size_t GetTextureCount() const { return m_textures.size(); }

    // Files the texture path under the key; a key keeps its first path.
    void RegisterTexture(const std::string& path, int templateNumber, int definitionIndex) {
        m_textures.emplace(std::make_pair(templateNumber, definitionIndex), path);
    }
    const std::string* GetTexturePath(int templateNumber, int definitionIndex) const {
        auto it = m_textures.find({templateNumber, definitionIndex});
        return it == m_textures.end() ? nullptr : &it->second;
    }
    Handle GetTextureHandle(int, int) const { return kNullHandle; }

private:
    std::map<std::pair<int, int>, std::string> m_textures;
};
