// Reads arbitrary bytes as the tutorial script "tutorial.rsc" and steps it a few times on a
// fixture world: a player standing in the first tutorial room, the window manager with the
// tutorial windows, and a tutorial manager that carries out the script's screen actions.
#include "EntityObject/PlayerEntity.h"
#include "FuzzScratch.h"
#include "Interface/UIMgr.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Quest/TutorialScript.h"
#include "Interface3/Quest/UITutorialConfirm.h"
#include "Interface3/Quest/UITutorialMacroMouse.h"
#include "Interface3/Quest/UITutorialMouse.h"
#include "Interface3/Quest/UITutorialScreenDlg1.h"
#include "Interface3/Quest/UITutorialScreenDlg2.h"
#include "Interface3/Quest/UITutorialScreenDlg3.h"
#include "Interface3/Quest/UITutorialWorld.h"
#include "app/base/BugReport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

volatile uint64_t g_tutorialSink = 0;

class QuietTutorialReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct TutorialFuzzWorld {
    QuietTutorialReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    std::string root = fuzzkit::Scratch("fuzz-tutorial");
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;

    TutorialFuzzWorld() {
        std::error_code ec;
        std::filesystem::create_directories(root + "/bitmaps/interface4/tutorial", ec);
        ui.AddWindow(new CUITutorialMouse(&ui));
        ui.AddWindow(new CUITutorialWorld(&ui));
        ui.AddWindow(new CUITutorialScreenDlg1(&ui));
        ui.AddWindow(new CUITutorialScreenDlg2(&ui));
        ui.AddWindow(new CUITutorialScreenDlg3(&ui));
        ui.AddWindow(new CUITutorialMacroMouse(&ui));
        ui.AddWindow(new CUITutorialConfirm(&ui));
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        player->position = Vector3(1100032.0f, 3916.0f, 313600.0f);
        g_pPlayerEntity = player.get();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TutorialFuzzWorld world;
    {
        std::ofstream out(world.root + "/bitmaps/interface4/tutorial/tutorial.rsc", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CTutorialMgr tutorial(world.root);
    tutorial.Begin();
    // Five script steps (every eighth frame), the windows' own steps and drawing between them.
    for (int frame = 0; frame < 40; ++frame) {
        tutorial.Update(0.05f);
        world.ui.Update(0.05f);
    }
    CTutorialScript* script = tutorial.GetScript();
    const Vector3 target = tutorial.GetNavigationTarget();
    uint64_t sum = script->GetBlocks().size() + uint64_t(target.x != 0.0f) + uint64_t(tutorial.IsPaused());
    for (int area = 0; area < 4; ++area) sum += script->GetArea(area).size();
    g_tutorialSink = g_tutorialSink + sum;
    world.ui.CloseAllWindows();
    return 0;
}
