// The set scripts' icons: the set's own picture, the bag picture for a missing file, none for other
// set kinds, and the file asked for in lower case.
#include "item/ClientSetItemScript.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"
#include "tables/CraftingTableSchemas.h"

#include <gtest/gtest.h>

namespace client_set_item_script_test {

struct SetIcons : ::testing::Test {
    kit::UiImages images;

    void WriteSets(const TableLayout& layout, const char* file) {
        kit::RecordFileBuilder sets(layout);
        // Kind 3 with its file, kind 4 with a missing file, kind 11 in capitals, kind 5 (no icons).
        sets.Add().Set("Id", 1).Set("Description", 3).Set("IconFileName", "set_one.qtx");
        sets.Add().Set("Id", 2).Set("Description", 4).Set("IconFileName", "gone.qtx");
        sets.Add().Set("Id", 3).Set("Description", 11).Set("IconFileName", "SET_Three.QTX");
        sets.Add().Set("Id", 4).Set("Description", 5).Set("IconFileName", "set_one.qtx");
        sets.WriteTo(images.root, std::string("data/") + file);
    }
    std::string Data() const { return std::string(images.engine.root->GetRootPath()) + "\\data"; }
    std::string NameOf(const ResHandle& handle) { return NuvorResourceManager::GetInstance()->GetResourceName(handle); }
};

TEST_F(SetIcons, OwnPictureBagFallbackOtherKindsAndCapitals) {
    for (const char* name : {"set_one.qtx", "set_three.qtx", "etc_bag.qtx"})
        images.root.WriteFile(std::string("bitmaps/item/") + name, kit::TargaQtxFile(kit::TargaDesc{}));
    WriteSets(ItemSetTableLayout(), "ItemSet.bin");
    CClientSetItemScript sets(Data().c_str());
    EXPECT_EQ(NameOf(sets.GetSetIconKey(1)), "set_one.qtx");
    EXPECT_EQ(NameOf(sets.GetSetIconKey(2)), "etc_bag.qtx");
    EXPECT_EQ(NameOf(sets.GetSetIconKey(3)), "set_three.qtx");
    EXPECT_TRUE(sets.GetSetIconKey(4).IsNull());
    EXPECT_TRUE(sets.GetSetIconKey(99).IsNull());
    EXPECT_EQ(sets.GetSetIconKey(1).Category(), 50u);
}

TEST_F(SetIcons, WithoutTheBagAMissingFileKeepsNoPicture) {
    images.root.WriteFile("bitmaps/item/set_one.qtx", kit::TargaQtxFile(kit::TargaDesc{}));
    WriteSets(ItemSetTableLayout(), "ItemSet.bin");
    CClientSetItemScript sets(Data().c_str());
    EXPECT_FALSE(sets.GetSetIconKey(1).IsNull());
    EXPECT_TRUE(sets.GetSetIconKey(2).IsNull());
}

}  // namespace client_set_item_script_test
