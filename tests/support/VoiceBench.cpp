/*
 * Puts the voice tables, the clocks and the content switches into a known state, then steps time
 * by hand. StartApp brings sound up before the application object, and the destructor takes them
 * down in reverse.
 */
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
}

VoiceBench::~VoiceBench() {
    app.reset();
    delete DocFrameManagerClass2::GetInstance();
    sound.Stop();
    ResetVoiceTables();
}

void VoiceBench::StartApp() {
    sound.Start();
    app = std::make_unique<GameClientManagerClass>(GameClientManagerClass::LoopOnly{});
}

void VoiceBench::Advance(double seconds) {
    scripted.AdvanceNs(uint64_t(seconds * 1e9));
    // Without a sound system only the clock moves, so time can also pass before StartApp.
    if (sound.System()) sound.Device().Advance(seconds);
}

void VoiceBench::Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }

std::vector<std::string> VoiceBench::Played() const { return sound.Played(); }

}  // namespace kit
