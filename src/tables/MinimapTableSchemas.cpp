/*
 * Builds the one fixed-size record layout of the mini-map registration file on first use and
 * returns references to that static object, so the pointers in the collected list stay valid.
 */
#include "tables/MinimapTableSchemas.h"

const TableLayout& MinimapRegistDetailTableLayout() {
    // The text is the last field: 20 + 52 = 72, the record size.
    static const TableLayout layout = LayoutBuilder("minimapregistdetail.bin", 72)
                                          .Int32("Room Index", 0)
                                          .Float("Left", 4)
                                          .Float("Right", 8)
                                          .Float("Top", 12)
                                          .Float("Bottom", 16)
                                          .Text("TexName", 20, 52)
                                          .Build();
    return layout;
}

const std::vector<const TableLayout*>& MinimapTableLayouts() {
    static const std::vector<const TableLayout*> all = {&MinimapRegistDetailTableLayout()};
    return all;
}
