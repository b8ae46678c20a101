// One frame of the login screen as the client runs it: the client's own main loop
// (GameClientManagerClass::RunLoopPass at the client's 20 frames a second: its pacing and 1 ms
// sleeps, the clock's step, the frame-rate trace, the message pump, the frame manager's input,
// update and display of the system frame's login sheet over the laid-out game folder, the voices),
// with the start-up's projected-shadow object and sky attached to the root as the start-up attaches
// them; against the same loop with no frame current: the clear, the frame's finish and the present.
// Process CPU time: the software rasteriser's threads draw the frame. The login frame draws no
// scene: its cost over the empty frame is the eight sprites of the 320 x 200 login window (its
// background, the two input boxes and three buttons) and six texts, shaded by llvmpipe (the eight
// sprites alone took about 2x the empty frame on two loaded cores).
// The baseline does all of the device work the login frame does every frame (the clear, the fade,
// the flat layers' finish, the present), so the ratio is not a lower bound. Most of the empty frame
// (about four fifths of its process CPU under perf) is llvmpipe's threads filling the 1024 x 768
// colour and depth-stencil buffers, 6 MB a frame: a memory-bound fill whose speed follows the other
// cores' memory traffic, so on a shared machine both sides swing together (0.9 to 2.3 ms an empty
// frame minutes apart) and only interleaved repetitions' medians compare. Of the login frame's cost
// over it, about 66,000 textured and blended pixels take the most (the window's 320 x 200 background
// and the input boxes' first layer less the 41,000 pixels that the opaque boxes and buttons drawn
// over them cover, which the sprite batch leaves out): llvmpipe's shaders are a quarter of the frame,
// waiting mostly on their texel gathers, its linear path being refused to a frame buffer with a depth
// buffer. Perf of each side's loop alone (llvmpipe's two threads, pinned to two cores) found the two
// clear loops the same per frame in both (the extra clear time of a single-threaded profile did not
// come back; one clear a frame, no upload, target switch or second scene): the cost over the empty
// frame is the shading. The runs of a batch whose texels are all opaque (one to one, in white) are
// drawn unblended, the same pixels: the background's 14 pieces and one picture, 45,000 of the 66,000
// pixels. Five runs after (load 25): 1.68, 2.00, 1.56, 1.57, 1.45x (median 1.57x; 1.85-1.97x before).
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "EntityManager/WorldShadows.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Frame/DocFrame.h"
#include "Frame/DocFrameManager.h"
#include "Frame/LoginFrames.h"
#include "Frame/SceneRequest.h"
#include "Interface/UIIMEManager.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/BitmapFont.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "tables/TextMgr.h"

#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace bench_loginframe {

constexpr int kWidth = 1024, kHeight = 768;
// The loop's rate in the client (g_TargetFrameRate at load): the sleeps between frames are the loop's.
constexpr int kClientFrameRate = 20;

// The projected-shadow object and the sky the client's start-up attaches to the root before the
// login frame (the root owns both from then on), with the start-up's settings.
void AttachShadowAndSky(Nuvor3D& root) {
    if (auto* shadow = new (std::nothrow) NuvorClientShadowClass(&root)) {
        root.AttachShadowObject(shadow);
        shadow->LoadTexture("shadow.emp", "shadowalpha.emp", "effect");
        shadow->SetProjectionDistance(5000.0f);
        shadow->distance = 5000.0f;
    }
    root.levelWord = 2;
    if (auto* environment = new (std::nothrow) NuvorEnvironment(&root)) root.AttachSky(environment);
}

// The client's interface services, as its start-up makes them, on the game folder's engine, and the
// client's loop over them (the login sheet current, or no frame at all).
struct LoginScreen {
    kit::TempDataRoot root;
    kit::TextInputRig rig;  // the login window's two text inputs
    kit::OpenGLEngine gl;
    CVariableManagerClass vars;
    std::unique_ptr<CTextMgr> texts;
    std::unique_ptr<CUITextureMgr> images;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<NuvorTextRender> queue;
    std::unique_ptr<NuvorMultiRender> batcher;
    std::unique_ptr<FontClass> fonts;
    std::unique_ptr<BitmapFont> bitmapFonts;
    std::unique_ptr<CUIIMEManager> ime;
    std::unique_ptr<NuvorSystemClass> clock;
    std::unique_ptr<GameClientManagerClass> app;  // makes the frame manager, as the client's start-up
    DocFrameManagerClass2* frames = nullptr;
    int savedRate = g_TargetFrameRate;
    bool ready = false;

    explicit LoginScreen(bool loginSheet) {
        std::string why;
        if (!kit::MakeGeneratedGameFolder(root, why)) {
            std::fprintf(stderr, "no game folder: %s\n", why.c_str());
            return;
        }
        if (!gl.StartIn(root.Path(), kWidth, kHeight)) return;
        AttachShadowAndSky(*gl.root);
        ClientLoginInfo = CClientLoginInfo{};
        ClientLoginInfo.NationCode = "JP";
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        images = std::make_unique<CUITextureMgr>();
        boxes = std::make_unique<CUIMsgBoxMgr>();
        queue = std::make_unique<NuvorTextRender>();
        batcher = std::make_unique<NuvorMultiRender>();
        batcher->Setup();
        fonts = std::make_unique<FontClass>(FontKindOfCountry(ClientLoginInfo.NationCode));
        bitmapFonts = std::make_unique<BitmapFont>(true);
        ime = std::make_unique<CUIIMEManager>();
        if (!NuvorSystemClass::HasInstance()) clock = std::make_unique<NuvorSystemClass>();
        g_TargetFrameRate = kClientFrameRate;
        g_QuitRequested = false;
        app = std::make_unique<GameClientManagerClass>(GameClientManagerClass::LoopOnly{});
        frames = DocFrameManagerClass2::GetInstance();
        SceneRequest.Reset();
        if (loginSheet) frames->RequestSystemFrame();
        // The start request builds the system frame; its first update enters the login sheet.
        for (int i = 0; i < 4; ++i) Frame();
        ready = !loginSheet || frames->GetCurrentFrameId() == DOCFRAME_SYSTEM;
    }
    ~LoginScreen() {
        app.reset();
        delete DocFrameManagerClass2::GetInstance();
        SceneRequest.Reset();
        g_TargetFrameRate = savedRate;
    }
    // The loop's passes up to and with its next frame.
    void Frame() {
        while (app && app->RunLoopPass() == GameClientManagerClass::LoopPass::kWaited) {
        }
    }
};

// A frame every 50 ms: a second of frames a repetition.
void BM_LoginScreenFrame(benchmark::State& state) {
    LoginScreen screen(true);
    if (!screen.ready) {
        state.SkipWithError("the login screen did not come up (no display or no game folder)");
        return;
    }
    for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_LoginScreenFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_EmptyClearAndPresent(benchmark::State& state) {
    LoginScreen screen(false);
    if (!screen.ready) {
        state.SkipWithError("the empty loop did not start (no display or no game folder)");
        return;
    }
    for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_EmptyClearAndPresent)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);


// The login window's sprites and texts may add a tenth of a 50 ms frame (5 ms) to the loop's empty frame
// (5.2 ms of process CPU a frame at 20 frames a second, its sleeps and pump included, on two pinned cores of
// the loaded machine; 4.4-5.9 ms): (5.2 + 5) / 5.2.
KAVEL_BENCH_PAIR("BM_LoginScreenFrame", "BM_EmptyClearAndPresent", 1.96);

}  // namespace bench_loginframe
