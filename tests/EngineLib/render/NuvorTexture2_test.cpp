/*
 * Checks how picture files on disk become textures: bytes are written into a temporary data
 * folder, a path is turned into a handle, and the resource manager loads the handle into a
 * NuvorTexture2. Some tests skip the manager and call the readers on a texture of their own, which
 * first needs SetOwner and is released by hand. Results are read back from the texture, from the
 * calls a recording device has noted, and from the recorded error reports, whose wording is
 * matched. The last cases repeat the path under small device limits, on OpenGL, and from several
 * threads.
 */
#include "EngineLib/Src/render/NuvorTexture2.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "platform/gfx/GLDevice.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// An engine on the recording device, on a data folder read from the disk.
struct TextureFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the engine goes first, while the report recorder
    // and the data folder still exist.
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;

    // A failed start is a fatal failure here, so the test body does not run on a half-started
    // engine.
    void SetUp() override { ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str())); }
    NuvorResourceManager& Manager() { return *NuvorResourceManager::GetInstance(); }
    // Stores the bytes under the data folder and returns the path as the engine spells it, so the
    // engine must be running. The slashes in both halves become backslashes: "tex/a.qtx" comes
    // back as the engine's root path followed by "\tex\a.qtx".
    std::string Write(const std::string& relative, const std::string& bytes) {
        root.WriteFile(relative, bytes);
        std::string path = std::string(engine.root->GetRootPath()) + "\\" + relative;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    // Only makes the handle; the file is read in Load. In these tests loadKind 1 goes with stamped
    // DDS files, 4 with a Targa picture of one level and 6 with a Targa picture and its whole
    // chain.
    ResHandle Get(const std::string& path, int32_t kind = 160, int32_t loadKind = 1) {
        ResCreateParams params;
        params.path = path;
        params.kind = kind;
        params.loadKind = loadKind;
        return Manager().GetResHandle(params);
    }
    // The cast is unchecked, so the path must be one the manager makes a texture for. A null
    // result stays null, and a successful load adds a reference.
    NuvorTexture2* Load(const ResHandle& h) { return static_cast<NuvorTexture2*>(Manager().LoadResource(h)); }
};

TEST_F(TextureFixture, AStampedDdsLoadsThroughTheManagerWithItsWholeChain) {
    kit::DdsDesc desc;
    desc.layout = kit::DdsLayout::DXT1;
    desc.width = 16;
    desc.height = 8;
    // Five levels are the full chain of 16 x 8: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    desc.levels = 5;
    const std::string bytes = kit::QtxFile(desc);
    const ResHandle h = Get(Write("tex/a.qtx", bytes));
    // The kind is part of the handle: 160 is 0xA0, so the first half is 0x003200A0.
    ASSERT_EQ(h, ResHandle(0x00320000u | 160, 0x0FFFFFFE));
    // The total is static and shared by all textures, so the test compares against its value
    // before the load and not against zero.
    const uint32_t before = NuvorTexture2::GetTextureMemoryTotal();
    NuvorTexture2* texture = Load(h);
    ASSERT_NE(texture, nullptr);
    ASSERT_FALSE(texture->IsEmpty());
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetHeight(), 8);
    // This is the engine's surface code, not the layout of the texture data: the device texture
    // below is DXT1 and the code still reads A8R8G8B8.
    EXPECT_EQ(texture->GetPixelFormat(), pixcode::A8R8G8B8);
    EXPECT_EQ(texture->GetTexture()->Format(), gfx::fmt::DXT1);
    EXPECT_EQ(texture->GetTexture()->Levels(), 5u);
    EXPECT_EQ(texture->GetStatus(), 2);
    // The size is the length of the file as written, stamp included, and the same number goes into
    // the memory total.
    EXPECT_EQ(texture->GetSize(), bytes.size());
    EXPECT_EQ(NuvorTexture2::GetTextureMemoryTotal(), before + bytes.size());
    // The same file again: the same handle; a second load adds a reference and reads nothing.
    EXPECT_EQ(Get(Write("tex/a.qtx", bytes)), h);
    const size_t creations = engine.device->CountCalls("CreateTexture");
    EXPECT_EQ(Load(h), texture);
    EXPECT_EQ(texture->GetRefCount(), 2);
    EXPECT_EQ(engine.device->CountCalls("CreateTexture"), creations);
    // The streamed message is evaluated only when the check fails, so the first report is not
    // indexed while the list is empty.
    EXPECT_TRUE(reports.Reports().empty()) << reports.Reports()[0].body;

    // Unloading gives the bytes back; a second unload changes nothing.
    EXPECT_FALSE(texture->Unload());
    // Two references are still held here, yet the bytes are given back: Unload does not wait for
    // the count to reach zero. Its answer is false both times, so the total is what shows the
    // effect.
    EXPECT_EQ(NuvorTexture2::GetTextureMemoryTotal(), before);
    EXPECT_FALSE(texture->Unload());
    EXPECT_EQ(NuvorTexture2::GetTextureMemoryTotal(), before);
}

TEST_F(TextureFixture, AnyStampLoadsAndUncompressedLayoutsKeepTheirPixels) {
    kit::DdsDesc desc;
    desc.layout = kit::DdsLayout::A8R8G8B8;
    desc.width = desc.height = 4;
    NuvorTexture2* texture = Load(Get(Write("tex/x.qtx", kit::QtxFile(desc, "ZZZ"))));
    ASSERT_FALSE(texture->IsEmpty());
    // A file with one level gets its full chain.
    EXPECT_EQ(texture->GetTexture()->Levels(), 3u);
    // The locked rectangle describes the level only between LockLevel and UnlockLevel, so the
    // pixels are read inside that pair.
    ASSERT_TRUE(texture->LockLevel(0));
    const auto* pixels = static_cast<const uint32_t*>(texture->GetLockedRect().bits);
    EXPECT_EQ(pixels[0], kit::CheckerPixels(0, 0, 0));
    EXPECT_EQ(pixels[2], kit::CheckerPixels(2, 0, 0));
    EXPECT_TRUE(texture->UnlockLevel(0));
}

TEST_F(TextureFixture, MissingFilesNameTheQtxFileAndFailedLoadsAreNotCounted) {
    const uint32_t before = NuvorTexture2::GetTextureMemoryTotal();
    NuvorTexture2* texture = Load(Get(root.Path() + "\\tex\\gone.dds"));
    // ".dds" is no known extension: nothing is made.
    EXPECT_EQ(texture, nullptr);
    texture = Load(Get(root.Path() + "\\tex\\gone.qtx"));
    // Unlike the unknown extension above, an absent .qtx file still gives an object, only an empty
    // one. Callers have to test IsEmpty as well as null.
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsEmpty());
    EXPECT_TRUE(reports.Any("gone.qtx File not exsisted"));
    EXPECT_TRUE(reports.Any("retry res  failed"));
    EXPECT_EQ(NuvorTexture2::GetTextureMemoryTotal(), before);
    // Nothing was counted for the failed load, so nothing may be subtracted. The total is
    // unsigned, and taking off too much would wrap it to a huge number.
    EXPECT_FALSE(texture->Unload());
    EXPECT_EQ(NuvorTexture2::GetTextureMemoryTotal(), before);

    // The reader itself opens the very file asked for and names it with ".qtx" in its report.
    reports.Clear();
    NuvorTexture2 direct;
    // The manager does not hold this texture, so the test gives it its engine itself and releases
    // the device texture at the end. No batcher is passed.
    direct.SetOwner(engine.root.get(), nullptr);
    EXPECT_FALSE(direct.LoadQtx((root.Path() + "\\tex\\some.dds").c_str()));
    EXPECT_TRUE(reports.Any("some.qtx File not exsisted"));
    // These are plain DDS bytes without the stamp, and LoadQtx takes them too.
    Write("tex/some.dds", kit::DdsFile({}));
    EXPECT_TRUE(direct.LoadQtx((root.Path() + "\\tex\\some.dds").c_str()));
    direct.ReleaseTexture();
}

TEST_F(TextureFixture, EachDeviceFailureIsReportedInItsOwnWords) {
    const std::string path = Write("tex/f.qtx", kit::QtxFile({}));
    // The invalid data row has to stay last: the checks after the loop read the report that the
    // final pass leaves behind.
    const struct {
        gfx::Result result;
        const char* text;
    } cases[] = {
        {gfx::result::NotAvailable, "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_NOTAVAILABLE ) !"},
        {gfx::result::OutOfVideoMemory, "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_OUTOFVIDEOMEMORY ) !"},
        {gfx::result::InvalidCall, "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_INVALIDCALL ) !"},
        {gfx::result::OutOfMemory, "D3DXCreateTextureFromFileInMemoryEx Fails ( E_OUTOFMEMORY ) !"},
        {gfx::result::InvalidData, "D3DXCreateTextureFromFileInMemoryEx Fails ( D3DXERR_INVALIDDATA ) ! : ["},
    };
    NuvorTexture2 texture;
    texture.SetOwner(engine.root.get(), nullptr);
    for (const auto& c : cases) {
        // Cleared on each pass, so that exactly one report is expected and entry 0 belongs to the
        // result under test.
        reports.Clear();
        kit::FailTextureCreations(*engine.device, {c.result});
        EXPECT_FALSE(texture.LoadQtx(path.c_str()));
        ASSERT_EQ(reports.Reports().size(), 1u) << c.text;
        EXPECT_NE(reports.Reports()[0].body.find(c.text), std::string::npos) << reports.Reports()[0].body;
    }
    // Invalid data goes out as a bug report of its own subject, with the path.
    EXPECT_EQ(reports.Reports()[0].subject, "D3DXCreateTextureFromFileInMemoryEx Fails");
    EXPECT_NE(reports.Reports()[0].body.find(path + "]"), std::string::npos);
    // Bytes that are no image at all, even shorter than the stamp, are invalid data.
    for (const std::string& bytes : {std::string("Q"), std::string("QIM"), std::string("QIM garbage")}) {
        // No failure is queued on the device for these files; the bytes themselves must cause the
        // result. "QIM" is the case where nothing follows the stamp.
        reports.Clear();
        EXPECT_FALSE(texture.LoadQtx(Write("tex/short.qtx", bytes).c_str()));
        EXPECT_TRUE(reports.Any("D3DXERR_INVALIDDATA")) << bytes;
    }
}

TEST_F(TextureFixture, TargaQtxLoadsWithOneLevelOrTheWholeChain) {
    kit::TargaDesc desc;
    desc.width = 8;
    desc.height = 4;
    const std::string path = Write("ui/t.qtx", kit::TargaQtxFile(desc));
    // The load kind decides the chain: 4 keeps the single level, while 6 below builds 8 x 4, 4 x
    // 2, 2 x 1 and 1 x 1.
    NuvorTexture2* one = Load(Get(path, 50, 4));
    ASSERT_FALSE(one->IsEmpty());
    EXPECT_EQ(one->GetTexture()->Levels(), 1u);
    EXPECT_EQ(one->GetTexture()->Format(), gfx::fmt::A8R8G8B8);
    ASSERT_TRUE(one->LockLevel(0));
    const auto* pixels = static_cast<const uint32_t*>(one->GetLockedRect().bits);
    EXPECT_EQ(pixels[0], kit::CheckerPixels(0, 0, 0));
    // Column 5 of row 3 is entry 8 * 3 + 5 = 29, counting on rows of 8 pixels with no padding
    // between them.
    EXPECT_EQ(pixels[8 * 3 + 5], kit::CheckerPixels(5, 3, 0));
    one->UnlockLevel(0);
    // Same path, other kind: the handle differs, so this is a second texture and not the one-level
    // picture loaded above.
    NuvorTexture2* chain = Load(Get(path, 160, 6));
    EXPECT_EQ(chain->GetTexture()->Levels(), 4u);
}

TEST_F(TextureFixture, ATargaQtxWithAnImageIdFailsItsLoadOnly) {
    kit::TargaDesc desc;
    // In a Targa file the image id lies between the header and the pixel data. The reader refuses
    // such a file instead of stepping over the id.
    desc.idLength = 2;
    NuvorTexture2 texture;
    texture.SetOwner(engine.root.get(), nullptr);
    EXPECT_FALSE(texture.LoadTargaQtx(Write("ui/id.qtx", kit::TargaQtxFile(desc)).c_str(), 1));
    EXPECT_TRUE(reports.Any("badformat targa qtx"));
    reports.Clear();
    // With only the stamp there is no Targa header to read, which counts as the same bad format.
    EXPECT_FALSE(texture.LoadTargaQtx(Write("ui/tiny.qtx", "QIM").c_str(), 1));
    EXPECT_TRUE(reports.Any("badformat targa qtx"));
    EXPECT_FALSE(texture.LoadTargaQtx((root.Path() + "\\ui\\none.qtx").c_str(), 1));
    EXPECT_TRUE(reports.Any("none.qtx File not existed"));
}

TEST_F(TextureFixture, ImageFilesLoadStraightFromTheDiskAndFailuresNameTheResult) {
    kit::TargaDesc desc;
    desc.bits = 24;
    desc.rle = true;
    NuvorTexture2 texture;
    texture.SetOwner(engine.root.get(), nullptr);
    EXPECT_TRUE(texture.LoadImageFile(Write("bitmaps/a.tga", kit::TargaFile(desc)).c_str()));
    // A 24-bit picture has no alpha, so it becomes the X8 layout with 32 bits a pixel.
    EXPECT_EQ(texture.GetTexture()->Format(), gfx::fmt::X8R8G8B8);
    texture.ReleaseTexture();
    EXPECT_FALSE(texture.LoadImageFile(Write("bitmaps/b.tga", "not an image").c_str()));
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports().back().subject, "Err : 88760B59");
}

TEST_F(TextureFixture, LevelOfDetailSkipsInterfaceTexturesAndReachesLaterLoads) {
    NuvorTexture2* ui = Load(Get(Write("tex/ui.qtx", kit::QtxFile({})), 50));
    NuvorTexture2* effect = Load(Get(Write("tex/fx.qtx", kit::QtxFile({})), 160));
    // The request of 5 is held to 2, the value read back below. It reaches textures already
    // loaded, except those of kind 50, the interface kind.
    Manager().SetTextureLOD(5);
    EXPECT_EQ(Manager().GetTextureLOD(), 2u);
    EXPECT_EQ(ui->GetTexture()->GetLOD(), 0u);
    EXPECT_EQ(effect->GetTexture()->GetLOD(), 2u);
    // Loaded after the change, so the load itself has to apply the current level of detail.
    NuvorTexture2* later = Load(Get(Write("tex/later.qtx", kit::QtxFile({})), 10));
    EXPECT_EQ(later->GetTexture()->GetLOD(), 2u);
    NuvorTexture2* laterUi = Load(Get(Write("tex/laterui.qtx", kit::QtxFile({})), 50));
    EXPECT_EQ(laterUi->GetTexture()->GetLOD(), 0u);
    // Going back down must also reach loaded textures, and the 0 must hold for the next load as
    // well.
    Manager().SetTextureLOD(1);
    Manager().SetTextureLOD(0);
    EXPECT_EQ(effect->GetTexture()->GetLOD(), 0u);
    EXPECT_EQ(later->GetTexture()->GetLOD(), 0u);
    EXPECT_EQ(Load(Get(Write("tex/last.qtx", kit::QtxFile({})), 160))->GetTexture()->GetLOD(), 0u);
}

TEST_F(TextureFixture, EmptyTexturesAreMadeAndLockedByLevel) {
    NuvorTexture2 texture;
    texture.SetOwner(engine.root.get(), nullptr);
    // Three levels are made, 64 x 32, 32 x 16 and 16 x 8, although the full chain would have
    // seven.
    ASSERT_TRUE(texture.CreateEmpty(64, 32, 3, gfx::fmt::A4R4G4B4));
    EXPECT_EQ(texture.GetTexture()->Levels(), 3u);
    EXPECT_EQ(texture.GetLevelValue(), 3);
    EXPECT_EQ(texture.GetLoadKind(), 1);
    ASSERT_TRUE(texture.LockLevel(2));
    // Level 2 is 16 pixels wide at 2 bytes each, a pitch of 32.
    EXPECT_EQ(texture.GetLockedRect().pitch, 16 * 2);
    // A level that is already locked cannot be locked again until it is unlocked.
    EXPECT_FALSE(texture.LockLevel(2));
    EXPECT_TRUE(texture.UnlockLevel(2));
    // Levels count from 0, so 3 is one past the end. This only fails the call, unlike locking with
    // no texture at all.
    EXPECT_FALSE(texture.LockLevel(3));
    texture.ReleaseTexture();

    // Locking a released texture shows a message box and exits the program. The recorder and the
    // trap must stand before the call, since the trap turns the exit into an exception the test
    // can catch.
    kit::MessageBoxRecorder boxes;
    kit::ExitTrap trap;
    EXPECT_THROW(texture.LockLevel(0), kit::ExitTrap::Exited);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "no surface lock");
    EXPECT_EQ(boxes.Boxes()[0].caption, "exit");
}

// With one colour everywhere, averaging gives that colour again, so the expected pixels do not
// depend on the filter used to make smaller levels.
uint32_t SolidPixels(uint32_t, uint32_t, uint32_t) { return 0xFFF08040u; }

// Files of one level in 16-bit and compressed layouts get the whole chain in their own format.
TEST_F(TextureFixture, SixteenBitAndCompressedFilesGetTheirMissingLevels) {
    const struct {
        kit::DdsLayout layout;
        uint32_t format;
        uint32_t pixelBytes;  // 0: compressed
    } cases[] = {{kit::DdsLayout::R5G6B5, gfx::fmt::R5G6B5, 2},
                 {kit::DdsLayout::A1R5G5B5, gfx::fmt::A1R5G5B5, 2},
                 {kit::DdsLayout::A4R4G4B4, gfx::fmt::A4R4G4B4, 2},
                 {kit::DdsLayout::DXT1, gfx::fmt::DXT1, 0},
                 {kit::DdsLayout::DXT5, gfx::fmt::DXT5, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        kit::DdsDesc desc;
        desc.layout = c.layout;
        desc.width = 16;
        desc.height = 8;
        desc.pixels = SolidPixels;
        // Each layout gets a file name of its own. A repeated path would give the same handle, and
        // the manager would return the texture already loaded without reading the new bytes.
        NuvorTexture2* texture = Load(Get(Write("tex/m" + std::to_string(n++) + ".qtx", kit::QtxFile(desc))));
        ASSERT_NE(texture, nullptr);
        ASSERT_FALSE(texture->IsEmpty());
        const gfx::Texture* t = texture->GetTexture();
        EXPECT_EQ(t->Format(), c.format);
        ASSERT_EQ(t->Levels(), 5u);
        if (c.pixelBytes) {
            // A solid picture stays the same colour down to 1 x 1.
            const std::vector<uint8_t>& top = t->LevelData(0);
            const std::vector<uint8_t>& last = t->LevelData(4);
            ASSERT_EQ(last.size(), 2u);
            EXPECT_EQ(last[0], top[0]);
            EXPECT_EQ(last[1], top[1]);
            // Level 2 is 4 x 2 pixels at 2 bytes each, 16 bytes.
            EXPECT_EQ(t->LevelData(2).size(), 4u * 2u * 2u);
        } else {
            // Compressed data comes in 4 x 4 blocks, so even the 1 x 1 level takes a whole one: 8
            // bytes in DXT1, 16 in DXT5.
            EXPECT_EQ(t->LevelData(4).size(), c.format == gfx::fmt::DXT1 ? 8u : 16u);
        }
    }
    EXPECT_TRUE(reports.Reports().empty());
}

// Textures take the 2D batcher's surface code and are drawn by it at their own size.
TEST_F(TextureFixture, TheBatcherGivesTheSurfaceCodeAndDrawsEngineTextures) {
    NuvorTextRender queue;  // the batcher hands its pictures to the text renderer's queue
    NuvorMultiRender batcher;
    // The code is 0 until Setup has run, so a texture should get its batcher only after that.
    EXPECT_EQ(batcher.GetPixelFormatCode(), 0);
    ASSERT_TRUE(batcher.Setup());
    EXPECT_EQ(batcher.GetPixelFormatCode(), pixcode::A8R8G8B8);
    EXPECT_EQ(batcher.GetBytesPerPixel(), 4);
    gfx::Texture* made = nullptr;
    ASSERT_TRUE(batcher.CreateTexture(&made, 32, 16, gfx::fmt::A8R8G8B8, 1));
    made->Release();

    kit::DdsDesc desc;
    desc.width = 16;
    desc.height = 8;
    const ResHandle h = Get(Write("tex/b.qtx", kit::QtxFile(desc)));
    NuvorTexture2* texture = Load(h);
    ASSERT_NE(texture, nullptr);
    // The last argument picks the queue the picture is put in. The whole texture is the source,
    // hence right 16 and bottom 8 below.
    batcher.DrawTexture(texture, 5, 6, 2);
    batcher.DrawTextureRect(texture, {2, 2, 6, 4}, 0, 0, 3);
    ASSERT_EQ(batcher.Queued(2).size(), 1u);
    EXPECT_EQ(batcher.Queued(2)[0].texture, texture->GetTexture());
    EXPECT_EQ(batcher.Queued(2)[0].source.right, 16);
    EXPECT_EQ(batcher.Queued(2)[0].source.bottom, 8);
    ASSERT_EQ(batcher.Queued(3).size(), 1u);
    EXPECT_EQ(batcher.Queued(3)[0].source.left, 2);
    // Emptied before the unload, so the count below can come only from the draw that follows it.
    batcher.Clear();
    // An unloaded texture queues nothing.
    texture->Unload();
    batcher.DrawTexture(texture, 0, 0, 1);
    EXPECT_EQ(batcher.QueuedCount(), 0u);

    // No file is loaded here; with an owner and dimensions alone the texture already reports the
    // batcher's surface code.
    NuvorTexture2 own;
    own.SetOwner(engine.root.get(), &batcher);
    own.SetDimensions(64, 64);
    EXPECT_EQ(own.GetPixelFormat(), pixcode::A8R8G8B8);
}

// A picture larger than the device's largest texture is halved until it fits: the file's own
// smaller levels where it has them, else filtered down.
TEST(TextureOnSmallDevice, LargePicturesAreBroughtDownToTheDeviceLimits) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    // The limits are set through the callback given to Start, which the fixture leaves null; that
    // is why this test builds its own engine.
    ASSERT_TRUE(engine.Start([](gfx::RecordingDevice& d) { d.caps.maxTextureWidth = d.caps.maxTextureHeight = 8; },
                             (root.Path() + "/client").c_str()));
    ASSERT_EQ(engine.device->GetDeviceCaps().maxTextureWidth, 8u);
    auto load = [&](const std::string& name, const std::string& bytes, int32_t loadKind) {
        root.WriteFile("tex/" + name, bytes);
        ResCreateParams params;
        params.path = std::string(engine.root->GetRootPath()) + "\\tex\\" + name;
        params.kind = 160;
        params.loadKind = loadKind;
        NuvorResourceManager& m = *NuvorResourceManager::GetInstance();
        return static_cast<NuvorTexture2*>(m.LoadResource(m.GetResHandle(params)));
    };

    kit::DdsDesc one;
    one.width = 32;
    one.height = 16;
    one.pixels = SolidPixels;
    NuvorTexture2* filtered = load("one.qtx", kit::QtxFile(one), 1);
    ASSERT_NE(filtered, nullptr);
    // Both sides are halved together until neither is above 8: 32 x 16, 16 x 8, 8 x 4. The chain
    // then starts at 8 x 4 and has four levels.
    EXPECT_EQ(filtered->GetWidth(), 8);
    EXPECT_EQ(filtered->GetHeight(), 4);
    EXPECT_EQ(filtered->GetTexture()->Levels(), 4u);
    const std::vector<uint8_t>& pixels = filtered->GetTexture()->LevelData(0);
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    // Joins the bytes lowest first, as A8R8G8B8 lies in memory: blue, green, red, alpha. The cast
    // keeps the shift of the alpha byte by 24 out of signed arithmetic.
    EXPECT_EQ(pixels[0] | pixels[1] << 8 | pixels[2] << 16 | uint32_t(pixels[3]) << 24, 0xFFF08040u);

    kit::DdsDesc chain;
    chain.layout = kit::DdsLayout::DXT1;
    chain.width = 32;
    chain.height = 16;
    chain.levels = 6;
    // The same picture without the stamp, so that offsets can be counted from the DDS header.
    const std::string file = kit::DdsFile(chain);
    NuvorTexture2* dropped = load("chain.qtx", kit::QtxFile(chain), 1);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetWidth(), 8);
    EXPECT_EQ(dropped->GetHeight(), 4);
    ASSERT_EQ(dropped->GetTexture()->Levels(), 4u);
    // Level 0 is the file's third level: after the header, 32 x 16 and 16 x 8 in 8-byte blocks.
    const size_t third = 128 + (8 * 4 + 4 * 2) * 8;
    EXPECT_EQ(dropped->GetTexture()->LevelData(0),
              std::vector<uint8_t>(file.begin() + long(third), file.begin() + long(third + 2 * 1 * 8)));

    kit::TargaDesc targa;
    targa.width = 20;
    targa.height = 12;
    NuvorTexture2* image = load("pic.qtx", kit::TargaQtxFile(targa), 4);
    ASSERT_NE(image, nullptr);
    // 20 x 12 goes to 10 x 6, which is still too wide, and then to 5 x 3. The sides need not be
    // powers of two.
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 3);
    EXPECT_TRUE(reports.Reports().empty());
}

// The same road on the OpenGL device: the level data reaches a GL texture that draws.
TEST(TextureOnGL, AStampedDdsLoadsThroughTheManager) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = gfx::OpenGLTestWindow(64, 64);
    ASSERT_NE(window, nullptr);
    {
        // The inner block destroys the engine and its device before the window they draw in is
        // closed.
        kit::TempDataRoot root;
        kit::EngineReportRecorder reports;
        Nuvor3D engine;
        // The backend has to be chosen before Init, which brings the engine up on it; the shader
        // files are written before that too.
        engine.SetRenderBackend(gfx::CreateGLDevice());
        kit::WriteShaderFiles(root.Path());
        ASSERT_TRUE(engine.Init((root.Path() + "/client").c_str(), window, true, 64, 64, 60u << 20, 80u << 20,
                                60u << 20, 25u << 20, 0.7f, 50.0f, 8000.0f, 0, 1, 1, 0));
        kit::DdsDesc desc;
        desc.layout = kit::DdsLayout::DXT5;
        desc.width = desc.height = 8;
        desc.levels = 4;
        root.WriteFile("tex/gl.qtx", kit::QtxFile(desc));
        // Kind and load kind keep their defaults; the handle expected below shows that the default
        // kind is 160.
        ResCreateParams params;
        params.path = std::string(engine.GetRootPath()) + "\\tex\\gl.qtx";
        NuvorResourceManager& manager = *NuvorResourceManager::GetInstance();
        const ResHandle h = manager.GetResHandle(params);
        ASSERT_EQ(h, ResHandle(0x00320000u | 160, 0x0FFFFFFE));
        auto* texture = static_cast<NuvorTexture2*>(manager.LoadResource(h));
        ASSERT_NE(texture, nullptr);
        ASSERT_FALSE(texture->IsEmpty()) << (reports.Reports().empty() ? "" : reports.Reports()[0].body);
        EXPECT_EQ(texture->GetTexture()->Levels(), 4u);
        EXPECT_EQ(manager.LoadResource(h), texture);
        EXPECT_EQ(texture->GetRefCount(), 2);
        // Bound and drawn once, the device uploads it.
        gfx::RenderDevice& gl = *engine.GetDevice()->GetD3DDevice();
        gl.SetTexture(0, texture->GetTexture());
        // Four corners of six floats, 24 bytes each: x, y, z, rhw, then u and v. XYZRHW positions
        // are already in window pixels, so no matrices are needed and 64 spans the window.
        const float quad[] = {0, 0, 0, 1, 0, 0, 64, 0, 0, 1, 1, 0, 0, 64, 0, 1, 0, 1, 64, 64, 0, 1, 1, 1};
        gl.SetFVF(gfx::fvf::XYZRHW | gfx::fvf::Tex1);
        EXPECT_EQ(gl.DrawPrimitiveUP(gfx::prim::TriangleStrip, 2, quad, 24), gfx::result::Ok);
        // OpenGL never gives out 0 as the name of a texture, so a value other than 0 shows that
        // the upload took place.
        EXPECT_NE(texture->GetTexture()->backendName, 0u);
        // Unbound so that the device does not keep the texture on its stage while the engine shuts
        // down.
        gl.SetTexture(0, nullptr);
        engine.Shutdown();
    }
    gfx::CloseGLTestWindow(window);
}

}  // namespace

namespace {

// Loader threads ask for, load and give back textures while the main thread draws through its frame
// cache, ages it and changes the level of detail.
TEST_F(TextureFixture, LoaderThreadsLoadAndReleaseTexturesBesideTheMainThread) {
    std::vector<std::string> paths;
    // All files are written before the first thread starts; from then on the threads only read the
    // list of paths.
    for (int i = 0; i < 8; ++i) paths.push_back(Write("tex/t" + std::to_string(i) + ".qtx", kit::QtxFile({})));
    std::vector<std::thread> loaders;
    for (int t = 0; t < 3; ++t)
        loaders.emplace_back([&, t] {
            for (int round = 0; round < 60; ++round) {
                // Each thread starts one file further on, so all of them walk the same eight
                // files: thread 2 asks for file 2 in round 0, thread 0 in round 2.
                const ResHandle h = Get(paths[size_t(round + t) % paths.size()]);
                // A reference is given back only when a load has succeeded, so loads and releases
                // stay paired.
                if (Manager().LoadResource(h)) Manager().ReleaseResource(h);
                if (round % 10 == 0) Manager().PurgeCategory(50, 1);
            }
        });
    for (int round = 0; round < 60; ++round) {
        // The main thread goes through GetResource and releases nothing by hand; TrimFrameCaches
        // ages what it has fetched.
        Manager().GetResource(Get(paths[size_t(round) % paths.size()]));
        Manager().TrimFrameCaches();
        Manager().SetTextureLOD(uint32_t(round % 3));
    }
    // The loaders use the paths and the fixture by reference, so they must end before either goes
    // away and before the registry is counted.
    for (std::thread& t : loaders) t.join();
    // Eight paths of one kind make eight entries, however many threads asked for them at once and
    // however often they were released.
    EXPECT_EQ(Manager().GetRegistrySize(NuvorResourceManager::kTexture), paths.size());
    EXPECT_TRUE(reports.Reports().empty());
}

}  // namespace
