#pragma once
// An application object of the main loop alone, with the frame clock, content switches, text
// table and options it reads, and silent sound that records what played: the bench of the system
// and text voice tests. Sound files go under root's "sound/" folder; the test sets switches, texts
// and options, then calls StartApp.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface3/MainInterface/OptionConfig.h"
#include "app/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/NuvorSystem.h"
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
    void Advance(double seconds) { scripted.AdvanceNs(uint64_t(seconds * 1e9)); }
    // The file names the sound device was asked to play, oldest first.
    std::vector<std::string> Played() const;

    ScriptedClock scripted;
    TempDataRoot root;
    NuvorSystemClass clock;
    CContentsManager contents;
    CTextMgr texts{(root.Path() + "/nothing").c_str()};
    COptionConfig options{false, false};
    std::unique_ptr<NuvorSoundSystem> sound;
    std::unique_ptr<GameClientManagerClass> app;
};

}  // namespace kit
