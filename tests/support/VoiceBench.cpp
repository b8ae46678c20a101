#include "support/VoiceBench.h"

#include "Frame/DocFrameManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/GameClientManagerVoices.h"
#include "platform/Sound.h"

namespace kit {

VoiceBench::VoiceBench() {
    ResetVoiceTables();
    ResetPerformanceTimer();
    clock.GetElapsedTime();  // the frame clock's mark
    scripted.AdvanceMs(1000);
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    plat::UseSilentSound(true);
    sound = std::make_unique<NuvorSoundSystem>(nullptr, nullptr);
    sound->SetRootPath(root.Path() + "/");
}

VoiceBench::~VoiceBench() {
    app.reset();
    delete DocFrameManagerClass2::GetInstance();
    CChatWindows::SetVoiceHook(nullptr);
    sound.reset();
    plat::UseSilentSound(false);
    ResetVoiceTables();
}

void VoiceBench::StartApp() { app = std::make_unique<GameClientManagerClass>(GameClientManagerClass::LoopOnly{}); }

void VoiceBench::Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }

std::vector<std::string> VoiceBench::Played() const {
    std::vector<std::string> names;
    for (const auto& p : dynamic_cast<plat::RecordingSoundDevice*>(sound->Device())->History()) names.push_back(p.name);
    return names;
}

}  // namespace kit
