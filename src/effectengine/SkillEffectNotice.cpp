#include "effectengine/SkillEffectNotice.h"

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
        std::lock_guard<std::mutex> lock(g_noticeLock);
        ++g_noticeCount;
        g_lastNotice = notice;
    }
    // The voices of an affect on its entity.
    EntityObjectClass* on = g_pSceneGraph ? g_pSceneGraph->FindEntity(notice.target) : nullptr;
    if (!on) return;
    if (notice.state == SkillEffectNotice::kAffectAdded) PlaySkillPhaseVoice(on, notice.kind, kSkillSoundBeginEffect);
    if (notice.state == SkillEffectNotice::kAffectRemoved && on == static_cast<EntityObjectClass*>(g_pPlayerEntity) &&
        IsCureSoundSkill(notice.kind))
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("cure.wav", false, 0.0f);
}

uint64_t GetSkillEffectNoticeCount() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return g_noticeCount;
}

SkillEffectNotice GetLastSkillEffectNotice() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return g_lastNotice;
}
