#include "app/base/TamFileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/TableKit.h"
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
