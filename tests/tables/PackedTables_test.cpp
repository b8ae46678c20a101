#include "app/base/TamFileSystem.h"
#include "support/KernelReads.h"
#include "support/ArchiveWriter.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/RegionMgr.h"
#include "tables/TableFile.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>

// With the packed file system up, tables come out of its archives and fall back to the disk.
TEST(PackedTables, TextTablesLoadFromAnArchiveAndFromTheDiskFallback) {
    kit::TempDataRoot root;
    kit::ArchiveSet set{root};
    kit::RecordFileBuilder text(TextTableLayout());
    text.Add().Set("ID", 7).Set("Text", "from the archive");
    set.Add("data\\", "data.pak").AddFile("Text.bin", text.Bytes());
    set.Write();
    kit::RecordFileBuilder ui(UITextTableLayout());
    ui.Add().Set("ID", 3).Set("Text", "from the disk");
    ui.WriteTo(root, "other/UIText.bin");
    auto fs = std::make_unique<CTamFileSystem>(true, true, set.DataRoot().c_str(), true);
    ASSERT_EQ(fs->GetStartupResult(), 0);

    CTextMgr texts((set.DataRoot() + "data").c_str());
    EXPECT_STREQ(texts.GetText(7), "from the archive");
    EXPECT_TRUE(TablesFileExists(set.DataRoot() + "data\\text.bin"));
    EXPECT_FALSE(TablesFileExists(set.DataRoot() + "data\\none.bin"));

    CTableFile disk;
    ASSERT_TRUE(disk.Open(set.DataRoot() + "other\\uitext.bin"));
    EXPECT_EQ(disk.Size(), int64_t(ui.Bytes().size()));
}

namespace {

struct Cell {
    int cx, cz;
    uint32_t value;
};

// Region grid files laid out by their byte tables. ".rdf": "RDF" and a byte, 4 unread bytes, width
// and height 512, then line cz at 16 + cz * 2048, cell cx at cx * 4 in it. "_s.nrd": "NRD" and a byte,
// version 2, 512, 512, 8 and 8 sub-blocks, then sub-block (sx, sz) at 24 + (sx * 8 + sz) * 16384,
// 64 lines of 64 cells each.
std::string RdfBytes(const std::vector<Cell>& cells) {
    kit::LeBytes b;
    b.Bytes("RDF!").U32(0xDEADBEEF).I32(512).I32(512);
    for (const Cell& c : cells) b.At(16 + size_t(c.cz) * 2048 + size_t(c.cx) * 4).U32(c.value);
    return b.At(16 + 512 * 2048).Str();
}
std::string NrdBytes(const std::vector<Cell>& cells) {
    kit::LeBytes b;
    b.Bytes("NRD!").I32(2).I32(512).I32(512).I32(8).I32(8);
    for (const Cell& c : cells) {
        const size_t sub = size_t(c.cx / 64) * 8 + size_t(c.cz / 64);
        b.At(24 + sub * 16384 + (size_t(c.cz % 64) * 64 + size_t(c.cx % 64)) * 4).U32(c.value);
    }
    return b.At(24 + 64 * 16384).Str();
}

}  // namespace

// Cells at the corners of sub-blocks read back the same from archives (mapped and not), through the
// packed file system's disk path and from plain files, and a lookup in a sub-block not yet loaded
// fetches that sub-block alone from the kernel (16 KB and the header), never the rows around it or
// the 1 MB tile; from a mapping, only those bytes are copied out.
TEST(PackedTables, RegionSubBlocksAreReadAloneFromArchivesAndPlainFiles) {
    const std::vector<Cell> region = {{63, 63, kit::RegionRoomCell(1, 2)},
                                      {64, 63, kit::RegionRoomCell(3, 4)},
                                      {63, 64, kit::RegionRoomCell(5, 6)},
                                      {511, 0, kit::RegionRoomCell(7, 8)},
                                      {0, 511, kit::RegionRoomCell(4095, 4095)}};
    const std::vector<Cell> sound = {{63, 63, 101}, {64, 63, 102}, {63, 64, 103}, {511, 0, 104}, {0, 511, 0xFFFFFFFF}};
    enum Mode { kMappedArchive, kArchive, kDiskPath, kPlainFiles };
    for (Mode mode : {kMappedArchive, kArchive, kDiskPath, kPlainFiles}) {
        const char* const names[] = {"mapped archive", "archive", "disk path", "plain files"};
        SCOPED_TRACE(names[mode]);
        kit::TempDataRoot root;
        kit::ArchiveSet set{root};
        std::unique_ptr<CTamFileSystem> fs;
        if (mode == kMappedArchive || mode == kArchive) {
            TamArchiveWriter& world = set.Add("world\\", "world.pak");
            world.AddFile("region\\2-2.rdf", RdfBytes(region));
            world.AddFile("region\\2-2_s.nrd", NrdBytes(sound));
            set.Write();
            fs = std::make_unique<CTamFileSystem>(true, true, set.DataRoot().c_str(), mode == kMappedArchive);
            ASSERT_EQ(fs->GetStartupResult(), 0);
        } else {
            root.WriteFile("world/region/2-2.rdf", RdfBytes(region));
            root.WriteFile("world/region/2-2_s.nrd", NrdBytes(sound));
            if (mode == kDiskPath) fs = std::make_unique<CTamFileSystem>(false, true, (root.Path() + "/").c_str(), false);
        }
        // Bytes read from the kernel; from a mapping, the bytes copied out of it.
        auto fetched = [&]() { return mode == kMappedArchive ? CTableFile::BytesFetched() : kit::KernelBytesRead(); };
        const uint64_t slack = mode == kMappedArchive ? 24u : 24u + 512u;  // the header; reading /proc/self/io
        CRegionMgr* mgr = CreateRegionMgr(nullptr, (root.Path() + "/world\\region").c_str());
        for (size_t i = 0; i < region.size(); ++i) {
            const float x = kit::CellCentre(2, region[i].cx), z = kit::CellCentre(2, region[i].cz);
            uint64_t before = fetched();
            int regionId = -1, roomId = -1;
            mgr->GetRegionAndRoom(x, z, regionId, roomId);
            EXPECT_LE(fetched() - before, 16384u + slack) << i;
            EXPECT_EQ(regionId, int(region[i].value >> 12 & 0xFFF)) << i;
            EXPECT_EQ(roomId, int(region[i].value & 0xFFF)) << i;
            before = fetched();
            uint32_t soundId = 0;
            mgr->GetSoundRegionId(x, z, soundId);
            EXPECT_LE(fetched() - before, 16384u + slack) << i;
            EXPECT_EQ(soundId, sound[i].value) << i;
        }
        // A loaded sub-block answers without reading.
        const uint64_t before = CTableFile::BytesFetched();
        EXPECT_EQ(mgr->GetRoomId(kit::CellCentre(2, 63), kit::CellCentre(2, 63)), 2);
        EXPECT_EQ(CTableFile::BytesFetched(), before);
        DestroyRegionMgr();
    }
}
