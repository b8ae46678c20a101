#pragma once
// The client's own main loop in this process, as its start-up makes it (bench_loginframe,
// bench_townframe): GameClientManagerClass::RunLoopPass at the client's 20 frames a second (its pacing
// and 1 ms sleeps, the clock's step, the frame-rate trace, the message pump, the frame manager's input,
// update and display) over the laid-out game folder, with the start-up's projected-shadow object and sky
// attached to the root; the login sheet current, or no frame at all (the clear, the frame's finish and
// the present: what any frame costs).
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

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace kavelbench {

// The loop's rate in the client (g_TargetFrameRate at load): the sleeps between frames are the loop's.
constexpr int kClientFrameRate = 20;

// The projected-shadow object and the sky the client's start-up attaches to the root before the
// login frame (the root owns both from then on), with the start-up's settings.
inline void AttachShadowAndSky(Nuvor3D& root) {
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
struct ClientLoop {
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

    ClientLoop(bool loginSheet, int width = 1024, int height = 768) {
        std::string why;
        if (!kit::MakeGeneratedGameFolder(root, why)) {
            std::fprintf(stderr, "no game folder: %s\n", why.c_str());
            return;
        }
        if (!gl.StartIn(root.Path(), width, height)) return;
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
    ~ClientLoop() {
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

}  // namespace kavelbench
