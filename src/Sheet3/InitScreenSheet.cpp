/*
 * Loads five images up front, then draws them from a thread until it is told to stop. The
 * constructor fills the textures, Run calls DrawFrame in a loop, and the atomic step and tick
 * carry state between the threads. An image that failed to load stays a null pointer, which
 * drawing and counting both skip.
 */
#include "Sheet3/InitScreenSheet.h"

#include "EngineLib/Src/render/EmpImage.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"

namespace {
constexpr const char* kFolder = "\\interface\\InitScreen\\";
constexpr const char* kTiles[InitScreenSheet::kTileCount] = {"CL_1", "CL_2", "CL_3", "CL_4"};
// Read with kTileY by the same index, this forms a two-by-two grid 512 apart: tile 2 goes to (0,
// 512).
constexpr float kTileX[InitScreenSheet::kTileCount] = {0, 512, 0, 512};
constexpr float kTileY[InitScreenSheet::kTileCount] = {0, 0, 512, 512};
}  // namespace

std::unique_ptr<NuvorImageTexture> LoadImageMapTexture(const std::string& path) {
    if (!g_pNuvor3D || !g_pNuvor3D->GetDevice()) return nullptr;
    const int32_t maxWidth = int32_t(g_pNuvor3D->GetDevice()->GetDeviceCaps().maxTextureWidth);
    EmpImage image(g_pNuvor3D->GetBitmapPath(), maxWidth);
    if (!image.Load(path.c_str()) || image.m_Width <= 0 || image.m_Height <= 0) return nullptr;
    auto texture = std::make_unique<NuvorImageTexture>(g_pNuvor3D, NuvorMultiRender::GetInstance());
    if (!texture->Create(image.m_Width, image.m_Height, 1) || !texture->Lock()) return nullptr;
    // The source is tightly packed with three bytes a pixel, blue first, so the pointer just runs
    // on from row to row while the channels are swapped into red, green, blue with full alpha.
    const uint8_t* bgr = image.m_Data.data();
    for (int32_t y = 0; y < image.m_Height; ++y)
        for (int32_t x = 0; x < image.m_Width; ++x, bgr += 3) texture->SetPixel(x, y, bgr[2], bgr[1], bgr[0], 255);
    texture->Unlock();
    texture->FilterLevels();
    return texture;
}

InitScreenSheet::InitScreenSheet() {
    if (!g_pNuvor3D) return;
    const std::string folder = std::string(g_pNuvor3D->GetRootPath()) + kFolder;
    for (int i = 0; i < kTileCount; ++i) m_tiles[size_t(i)] = LoadImageMapTexture(folder + kTiles[i] + ".emp");
    m_picture = LoadImageMapTexture(folder + "NowLoading.emp");
}

// The thread draws from the textures, so it is stopped before the members are destroyed.
InitScreenSheet::~InitScreenSheet() { Stop(); }

int InitScreenSheet::GetLoadedImageCount() const {
    int count = m_picture ? 1 : 0;
    for (const auto& tile : m_tiles) count += tile ? 1 : 0;
    return count;
}

void InitScreenSheet::DrawFrame() {
    if (g_pNuvor3D) {
        g_pNuvor3D->BeginFrame(255, 255, 255, 255.0f, 255.0f, 255.0f);
        NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
        const int step = m_step.load();
        // Any other step still begins and ends a frame but draws no images.
        if (batcher && step >= 0 && step <= 2) {
            for (int i = 0; i < kTileCount; ++i)
                if (m_tiles[size_t(i)]) batcher->DrawTexture(m_tiles[size_t(i)]->GetTexture(), kTileX[i], kTileY[i], 1);
            // Ticks 0, 2 and 4 show the picture, 1 and 3 hide it.
            if (m_picture && m_tick.load() % 2 == 0) batcher->DrawTexture(m_picture->GetTexture(), 400.0f, 530.0f, 1);
        }
        g_pNuvor3D->EndFrame();
    }
    // The count advances even when there is no engine to draw with.
    m_tick.fetch_add(1);
}

int InitScreenSheet::Run() {
    if (WaitStop(10)) return 0;
    // The pause between frames waits on the stop event: the main loop, which stops the screen
    // before its first frame, does not wait out a pause.
    do DrawFrame();
    while (!WaitStop(kFrameSleepMs + 10));
    return 0;
}
