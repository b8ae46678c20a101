// One frame of the login screen on the OpenGL device (the system frame's update and display of the
// login sheet over the laid-out game folder: its layouts, pictures, fonts and effects), against an
// empty frame on the same device: the clear, the frame's finish and the present. Process CPU time:
// the software rasteriser's threads draw the frame. The login frame draws no scene: its cost over the
// empty frame is the eight sprites of the 320 x 200 login window (its background, the two input
// boxes and three buttons) and six texts, shaded by llvmpipe (the eight sprites alone took about
// 2x the empty frame on two loaded cores). The start-up's shadow object and sky are attached as the
// start-up attaches them; the main loop's pacing, message pump and clock step are not run.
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
#include "app/state/ClientLoginInfo.h"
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
constexpr double kStep = 1.0 / 60.0;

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

// The client's interface services, as its start-up makes them, on the game folder's engine.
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
    std::unique_ptr<DocFrameManagerClass2> frames;
    bool ready = false;

    LoginScreen() {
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
        frames = std::make_unique<DocFrameManagerClass2>();
        RegisterLoginFrames();
        SceneRequest.Reset();
        frames->RequestSystemFrame();
        // The start request builds the system frame; its first update enters the login sheet.
        for (int i = 0; i < 4; ++i) Tick();
        ready = frames->GetCurrentFrameId() == DOCFRAME_SYSTEM;
    }
    ~LoginScreen() {
        frames.reset();
        SceneRequest.Reset();
    }
    void Tick() {
        frames->Input(kStep);
        frames->Update(kStep);
        frames->Display(kStep);
    }
};

void BM_LoginScreenFrame(benchmark::State& state) {
    LoginScreen screen;
    if (!screen.ready) {
        state.SkipWithError("the login screen did not come up (no display or no game folder)");
        return;
    }
    for (auto _ : state) screen.Tick();
}
BENCHMARK(BM_LoginScreenFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EmptyClearAndPresent(benchmark::State& state) {
    LoginScreen screen;
    if (!screen.ready) {
        state.SkipWithError("the login screen did not come up (no display or no game folder)");
        return;
    }
    Nuvor3D& root = *screen.gl.root;
    for (auto _ : state) {
        root.BeginFrame(0, 0, 0, 1, 1, 1);
        root.FinishFrame();
        root.PresentFrame();
    }
}
BENCHMARK(BM_EmptyClearAndPresent)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);


// The login window's sprites and texts may add a tenth of a 50 ms frame (5 ms) to the empty frame (about 2
// ms of process CPU on two pinned cores; 0.9-3.6 ms with the machine's load): (2 + 5) / 2.
KAVEL_BENCH_PAIR("BM_LoginScreenFrame", "BM_EmptyClearAndPresent", 3.5);

}  // namespace bench_loginframe
