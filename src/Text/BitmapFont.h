#pragma once
// The bitmap font of the number and damage texts: floating texts over entities, queued for drawing.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <string>
#include <vector>

class BitmapFont : public Singleton<BitmapFont> {
public:
    struct StrikeInfo {
        EntityKey target;
        std::string text;
        std::string caption;
        int style;
        float mergeInterval;  // seconds within which texts of one target merge
        int skillId;
    };
    BitmapFont() = default;
    virtual ~BitmapFont() = default;

    void AddStrikeInfo(const EntityKey& target, const std::string& text, int style, float mergeInterval, int arg) {
        m_strikes.push_back({target, text, std::string(), style, mergeInterval, arg});
    }
    void AddStrikeInfoWithCaption(const EntityKey& target, const std::string& text, const std::string& caption,
                                  int style, float mergeInterval, int skillId) {
        m_strikes.push_back({target, text, caption, style, mergeInterval, skillId});
    }
    const std::vector<StrikeInfo>& GetStrikes() const { return m_strikes; }
    // The drawer takes the queued texts.
    std::vector<StrikeInfo> TakeStrikes() { return std::move(m_strikes); }

private:
    std::vector<StrikeInfo> m_strikes;
};
