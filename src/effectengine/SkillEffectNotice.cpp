/*
 * Counts and stores each skill notice under one mutex, then presents its state on the target; the
 * getters take the same mutex, so they return a whole notice by value, even with several threads.
 */
#include "effectengine/SkillEffectNotice.h"
#include "effectengine/CommandEffects.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "effectengine/SkillSounds.h"

#include <mutex>

namespace {

std::mutex g_noticeLock;
uint64_t g_noticeCount = 0;
SkillEffectNotice g_lastNotice;

}  // namespace

void SendSkillEffectNotice(const SkillEffectNotice& notice) {
    {
        // The lock ends with this block, so presenting the state does not hold up the getters.
        std::lock_guard<std::mutex> lock(g_noticeLock);
        ++g_noticeCount;
        g_lastNotice = notice;
    }
    // The skill's state effects and voices on its entity, the caster as the other party.
    PresentSkillState(notice.target, notice.caster, notice.kind, uint8_t(notice.state));
}

uint64_t GetSkillEffectNoticeCount() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return g_noticeCount;
}

SkillEffectNotice GetLastSkillEffectNotice() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return g_lastNotice;
}
