#include "effectengine/SkillEffectNotice.h"

#include <mutex>

namespace {

std::mutex g_noticeLock;
uint64_t g_noticeCount = 0;
SkillEffectNotice g_lastNotice;

}  // namespace

void SendSkillEffectNotice(const SkillEffectNotice& notice) {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    ++g_noticeCount;
    g_lastNotice = notice;
}

uint64_t GetSkillEffectNoticeCount() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return g_noticeCount;
}

SkillEffectNotice GetLastSkillEffectNotice() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return g_lastNotice;
}
