#pragma once
// An application object of the main loop alone, with the frame clock, content switches, text
// table and options it reads, and silent sound that records what played: the bench of the system
// and text voice tests. Sound files go under root's "sound/interface/" folder; the test sets
// switches, texts and options, then calls StartApp, which starts the sound system too.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "utility/OptionConfig.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "tables/TextMgr.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class VoiceBench {
public:
    VoiceBench();
    ~VoiceBench();
    VoiceBench(const VoiceBench&) = delete;
    VoiceBench& operator=(const VoiceBench&) = delete;

    void StartApp();
    void Switch(int content, bool on);
    // Time passes for the clock and for the sounds playing.
    void Advance(double seconds);
    // The sounds the device was asked to play, oldest first, as paths below "sound\\interface\\".
    std::vector<std::string> Played() const;

    ScriptedClock scripted;
    TempDataRoot root;
    NuvorSystemClass clock;
    CContentsManager contents;
    CTextMgr texts{(root.Path() + "/nothing").c_str()};
    COptionConfig options{false, false};
    SoundRig sound{root};
    std::unique_ptr<GameClientManagerClass> app;
};

}  // namespace kit
