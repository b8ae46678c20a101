#pragma once
// Writer of window layout files (".ui", versions 1.2, 1.3 and 1.4), field by field from the format's
// byte table: header, the two lists (old-style image records in 1.2/1.3 files) and control records
// with their per-type fields chosen by control version and file version, nested children included.
// Header-only so that the layout sample tool writes its files with the same writer.
#include "LeBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct UiLayoutVersion {
    static constexpr uint32_t k12 = 0x3F99999Au;
    static constexpr uint32_t k13 = 0x3FA66666u;
    static constexpr uint32_t k14 = 0x3FB33333u;
};

struct UiControlRecord {
    float version = 1.4f;  // the control version; written only in 1.3 and 1.4 files
    int type = 1;
    int id = 0;
    int editorX = 0, editorY = 0;
    int width = 10, height = 10;
    int offsetX = 0, offsetY = 0;
    int pieceWidth = 0, pieceHeight = 0;
    int visible = 1, enabled = 1;
    std::string text;               // button tooltip, text box text (length written as given)
    int textLengthOverride = -1;    // >= 0 writes this length in place of the text's own
    int textId = 0;                 // button (cv >= 1.1), text box (cv >= 1.3)
    int imageId = 0;                // image
    int orientation = 1;            // scroll bar (cv >= 1.1)
    int lineSpacing = 0, topMargin = 0, leftMargin = 0, rightMargin = 0;  // list box (cv >= 1.2)
    int listFlag = 0;               // list box (cv >= 1.3)
    uint32_t editStyle = 0;         // edit box (cv >= 1.1)
    uint32_t colours[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};  // text box
    int fontSize = 12;
    int styleFlags[3] = {0, 0, 0};  // text box, file version 1.3 and later
    int shadow = 1;                 // text box (cv >= 1.1)
    int alignment = 3;              // text box (cv >= 1.5)
    int rowHeight = 0, margin = 0, layoutFirst = 0, layoutSecond = 0;  // item list box
    std::vector<int> columnFlags;   // item list box (cv >= 1.2)
    int effectId = 0;               // effect control
    float effectParameter = 0.0f;
    std::vector<UiControlRecord> children;
};

struct UiLayoutFile {
    uint32_t versionBits = UiLayoutVersion::k14;
    int offsetX = 0, offsetY = 0, width = 100, height = 100, anchor = 0, sizable = 0;
    // 1.2/1.3 files: 11 ints each (unused, id, unused, unused, width, height, offset x, offset y,
    // second width, second height, image id), then the three old counts that must be 0.
    std::vector<std::array<int, 11>> oldImages;
    int oldButtons = 0, oldBoxes = 0, oldImageCount = 0;
    // 1.4 files: the first list; 1.2/1.3 files have old images instead.
    std::vector<UiControlRecord> images;
    std::vector<UiControlRecord> controls;

    std::string Bytes() const {
        LeBytes b;
        b.U32(versionBits).I32(offsetX).I32(offsetY).I32(width).I32(height).I32(anchor).I32(sizable);
        if (versionBits == UiLayoutVersion::k14) {
            b.I32(int32_t(images.size()));
            for (const UiControlRecord& c : images) Control(b, c);
        } else {
            b.I32(int32_t(oldImages.size()));
            for (const auto& image : oldImages)
                for (int v : image) b.I32(v);
            b.I32(oldButtons).I32(oldBoxes).I32(oldImageCount);
        }
        b.I32(int32_t(controls.size()));
        for (const UiControlRecord& c : controls) Control(b, c);
        return b.Str();
    }

private:
    bool From13() const { return versionBits == UiLayoutVersion::k13 || versionBits == UiLayoutVersion::k14; }

    static void Text(LeBytes& b, const UiControlRecord& c) {
        b.I32(c.textLengthOverride >= 0 ? c.textLengthOverride : int32_t(c.text.size()));
        b.Bytes(c.text);
    }

    void Control(LeBytes& b, const UiControlRecord& c) const {
        const float cv = From13() ? c.version : 0.0f;
        if (From13()) b.F32(c.version);
        b.I32(c.type).I32(c.id).I32(c.editorX).I32(c.editorY).I32(c.width).I32(c.height);
        b.I32(c.offsetX).I32(c.offsetY).I32(c.pieceWidth).I32(c.pieceHeight);
        auto flags = [&](bool present) {
            if (present) b.I32(c.visible).I32(c.enabled);
        };
        switch (c.type) {
            case 0:
                flags(cv >= 1.2f);
                Text(b, c);
                if (cv >= 1.1f) b.I32(c.textId);
                break;
            case 1:
                flags(cv >= 1.1f);
                b.I32(c.imageId);
                break;
            case 2:
                flags(cv >= 1.2f);
                if (cv >= 1.1f) b.I32(c.orientation);
                break;
            case 3:
                flags(cv >= 1.4f);
                if (cv >= 1.2f) b.I32(c.lineSpacing).I32(c.topMargin).I32(c.leftMargin).I32(c.rightMargin);
                if (cv >= 1.3f) b.I32(c.listFlag);
                break;
            case 4: case 5: case 6: case 8: case 9:
                flags(cv >= 1.1f);
                break;
            case 7:
                flags(cv >= 1.2f);
                if (cv >= 1.1f) b.U32(c.editStyle);
                break;
            case 10:
                flags(cv >= 1.4f);
                Text(b, c);
                b.U32(c.colours[0]).U32(c.colours[1]).U32(c.colours[2]).I32(c.fontSize);
                if (From13()) b.I32(c.styleFlags[0]).I32(c.styleFlags[1]).I32(c.styleFlags[2]);
                if (cv >= 1.1f) b.I32(c.shadow);
                if (cv >= 1.3f) b.I32(c.textId);
                if (cv >= 1.5f) b.I32(c.alignment);
                break;
            case 11:
                flags(true);
                b.I32(c.rowHeight).I32(c.margin).I32(c.layoutFirst).I32(c.layoutSecond);
                if (cv >= 1.2f) {
                    b.I32(int32_t(c.columnFlags.size()));
                    for (int v : c.columnFlags) b.I32(v);
                }
                break;
            case 12:
                flags(cv >= 1.1f);
                b.I32(c.effectId).F32(c.effectParameter);
                break;
            default: break;  // a bad type code: only the common fields
        }
        b.I32(int32_t(c.children.size()));
        for (const UiControlRecord& child : c.children) Control(b, child);
    }
};

// A control record of a type at an offset with a size.
inline UiControlRecord LayoutControl(int type, int x, int y, int w, int h) {
    UiControlRecord r;
    r.type = type;
    r.offsetX = x;
    r.offsetY = y;
    r.width = w;
    r.height = h;
    return r;
}

// The same with the control's id.
inline UiControlRecord LayoutControlWithId(int type, int id, int x, int y, int w, int h) {
    UiControlRecord r = LayoutControl(type, x, y, w, h);
    r.id = id;
    return r;
}

// The names-over-heads layout "ChatBubble.ui": 13 image controls (0-3 one-line bubbles 48, 96, 144
// and 200 wide, 4 two-line, 5 four-line, 6 five-line bubbles 200 wide, 7 gauge frame 64 x 10, 8 and 9
// the bars 62 x 4, 10 the text background, 11 and 12 the stall signs 140 x 60); count cuts or pads.
inline std::string NameLabelLayout(size_t count = 13) {
    UiLayoutFile file;
    file.width = 200;
    file.height = 88;
    static const int kSizes[13][2] = {{48, 24}, {96, 24}, {144, 24}, {200, 24}, {200, 40}, {200, 72}, {200, 88},
                                      {64, 10}, {62, 4},  {62, 4},   {1, 1},    {140, 60}, {140, 60}};
    for (size_t i = 0; i < count; ++i) {
        UiControlRecord r = LayoutControl(1, 0, 0, kSizes[i % 13][0], kSizes[i % 13][1]);
        file.controls.push_back(r);
    }
    return file.Bytes();
}

// A quick-slot layout of 19 controls: drag handle, close, ten 32 x 32 cells 36 apart from x 20, the
// orientation, previous and next buttons, two images, the number and the overlay.
inline std::string QuickSlotLayout() {
    UiLayoutFile file;
    file.width = 400;
    file.height = 40;
    auto control = LayoutControl;
    file.controls.push_back(control(0, 0, 0, 16, 40));
    file.controls.push_back(control(0, 384, 0, 16, 16));
    for (int i = 0; i < 10; ++i) file.controls.push_back(control(0, 20 + i * 36, 4, 32, 32));
    for (int i = 0; i < 3; ++i) file.controls.push_back(control(0, 384, 24, 16, 16));
    file.controls.push_back(control(1, 0, 0, 1, 1));
    file.controls.push_back(control(10, 2, 2, 14, 12));
    file.controls.push_back(control(1, 0, 0, 1, 1));
    file.controls.push_back(control(1, 0, 0, 400, 40));
    return file.Bytes();
}

// An inventory body with N cells as the bag windows' control table lays it out: 0 title bar, 1
// close, 2 trash can, 3-5 bag tabs, 6 .. N + 5 the 32 x 32 cells (six to a row, 40 apart from
// (20, 60), rows 36 apart), N + 6 money button, N + 7 money text, N + 9 money image, N + 16 gauge,
// N + 17 / N + 18 blink images, N + 19 weight text, N + 20 fourth tab, N + 26 transfer button,
// N + 31 tab picture, the rest plain images; controlCount cuts or pads the list (N + 32 normally).
inline std::string InventoryBodyLayout(int cells, int controlCount, int gaugeImage = 0) {
    UiLayoutFile file;
    file.width = 300;
    file.height = 520;
    auto control = LayoutControl;
    std::vector<UiControlRecord> list;
    list.push_back(control(0, 0, 0, 276, 24));
    list.push_back(control(0, 276, 2, 20, 20));
    list.push_back(control(0, 262, 462, 28, 28));
    for (int tab = 0; tab < 3; ++tab) list.push_back(control(0, 12 + tab * 38, 26, 32, 32));
    for (int i = 0; i < cells; ++i) list.push_back(control(0, 20 + (i % 6) * 40, 60 + (i / 6) * 36, 32, 32));
    for (int k = 6; k < 32; ++k) {
        UiControlRecord r = control(1, 0, 0, 0, 0);
        if (k == 6 || k == 20) r = control(0, 12 + k, 460, 24, 24);
        if (k == 26) r = control(0, 200, 430, 24, 24);  // the guild money transfer, clear of the tabs
        if (k == 7 || k == 19) r = control(10, 40 + k * 4, 464, 60, 16);
        if (k >= 16 && k <= 18) {
            r = control(1, 12, 490, 200, 8);
            r.imageId = gaugeImage;
        }
        list.push_back(r);
    }
    list.resize(size_t(controlCount), control(1, 0, 0, 0, 0));
    file.controls = list;
    return file.Bytes();
}

// "Trade_Window.ui", the count input's child dialog, from the layout byte table: nine 8 x 8 frame
// images (the centre 16 x 16), OK and Cancel 60 x 20 six pixels apart, the entry frame's 4/16/4 x 21
// pieces, a text box, a 40-wide preset button; the first `controls` of the seven controls.
inline std::string TradeWindowLayout(int controls = 7) {
    auto record = [](int type, int width, int height, int offsetX = 0) {
        UiControlRecord r;
        r.type = type;
        r.width = width;
        r.height = height;
        r.offsetX = offsetX;
        r.imageId = 675;
        return r;
    };
    UiLayoutFile file;
    for (int i = 0; i < 9; ++i) file.images.push_back(i == 4 ? record(1, 16, 16) : record(1, 8, 8));
    const UiControlRecord all[7] = {record(0, 60, 20, 0), record(0, 60, 20, 66), record(1, 4, 21), record(1, 16, 21),
                                    record(1, 4, 21),     record(10, 10, 10),    record(0, 40, 20)};
    for (int i = 0; i < controls && i < 7; ++i) file.controls.push_back(all[i]);
    return file.Bytes();
}

// A goods page of the NPC shop, 260 x 330, from its control roles: 0 title bar (236 x 24), 1 close,
// 2 buy, 3 close, 4-33 the 32 x 32 goods cells six a row 38 pixels apart from (12, 40), each with
// three pictures (normal, selected, pressed), 34 the price text, 35 the scroll bar, then buttons up
// to `controls`.
inline std::string NpcTradePageLayout(int controls) {
    auto control = [](int type, int x, int y, int width, int height) {
        UiControlRecord r;
        r.type = type;
        r.offsetX = x;
        r.offsetY = y;
        r.width = width;
        r.height = height;
        return r;
    };
    UiLayoutFile file;
    file.width = 260;
    file.height = 330;
    std::vector<UiControlRecord> list = {control(0, 0, 0, 236, 24), control(0, 236, 2, 20, 20),
                                         control(0, 12, 300, 56, 22), control(0, 192, 300, 56, 22)};
    for (int i = 0; i < 30; ++i) {
        UiControlRecord cell = control(0, 12 + (i % 6) * 38, 40 + (i / 6) * 38, 32, 32);
        for (int picture = 0; picture < 3; ++picture) cell.children.push_back(control(1, 0, 0, 32, 32));
        list.push_back(cell);
    }
    list.push_back(control(10, 12, 236, 140, 16));
    // The scroll bar's arrows, track, thumb and the thumb's three pieces.
    UiControlRecord bar = control(2, 242, 40, 12, 186);
    for (const UiControlRecord& part : {control(0, 0, 0, 12, 12), control(0, 0, 174, 12, 12), control(1, 0, 12, 12, 162),
                                        control(0, 0, 12, 12, 20), control(1, 0, 0, 12, 4), control(1, 0, 4, 12, 12),
                                        control(1, 0, 16, 12, 4)})
        bar.children.push_back(part);
    list.push_back(bar);
    for (int i = 36; i < controls; ++i) list.push_back(control(0, 12 + 40 * (i - 36), 262, 36, 22));
    list.resize(size_t(controls), control(1, 0, 0, 0, 0));
    file.controls = list;
    return file.Bytes();
}

// The common NPC shop ("Siege_2.ui") from its control table: title bar, close, a spare image, buy,
// close, the 30 goods cells (six a row, three pictures each), the price text box, a spare image,
// the scroll bar and ten images never drawn; the first `controls` of them (48 in the real layout).
inline std::string CommonShopLayout(int controls = 48) {
    auto control = [](int type, int x, int y, int width, int height) {
        UiControlRecord r;
        r.type = type;
        r.offsetX = x;
        r.offsetY = y;
        r.width = width;
        r.height = height;
        return r;
    };
    UiLayoutFile file;
    file.width = 260;
    file.height = 330;
    std::vector<UiControlRecord> list = {control(0, 0, 0, 236, 24), control(0, 236, 2, 20, 20), control(1, 12, 262, 54, 22),
                                         control(0, 12, 300, 56, 22), control(0, 192, 300, 56, 22)};
    for (int i = 0; i < 30; ++i) {
        UiControlRecord cell = control(0, 12 + (i % 6) * 38, 40 + (i / 6) * 38, 32, 32);
        for (int picture = 0; picture < 3; ++picture) cell.children.push_back(control(1, 0, 0, 32, 32));
        list.push_back(cell);
    }
    list.push_back(control(10, 12, 236, 140, 16));
    list.push_back(control(1, 160, 236, 16, 16));
    UiControlRecord bar = control(2, 242, 40, 12, 186);
    for (const UiControlRecord& part : {control(0, 0, 0, 12, 12), control(0, 0, 174, 12, 12), control(1, 0, 12, 12, 162),
                                        control(0, 0, 12, 12, 20), control(1, 0, 0, 12, 4), control(1, 0, 4, 12, 12),
                                        control(1, 0, 16, 12, 4)})
        bar.children.push_back(part);
    list.push_back(bar);
    list.resize(size_t(controls), control(1, 0, 0, 1, 1));
    file.controls = list;
    return file.Bytes();
}

}  // namespace kit

namespace kit {

// A page of the bank manager ("07_Bank_18.ui", 36, 54) from its control table: title bar, close, the
// cells in rows of 9 (38 pixels apart from (14, 30)), a button without action, the money text box,
// withdraw money, the tabs of the two bank pages and the three tab labels; the first `count` of them.
// "Bank.ui" of the NPC banker is the 54-cell page's first 59.
inline std::string BankPageLayout(int cells, int count) {
    UiLayoutFile file;
    file.width = 370;
    file.height = 300;
    int id = 10;
    auto& c = file.controls;
    c.push_back(LayoutControlWithId(0, id++, 0, 0, 346, 24));
    c.push_back(LayoutControlWithId(0, id++, 346, 2, 20, 20));
    for (int i = 0; i < cells; ++i) c.push_back(LayoutControlWithId(0, id++, 14 + 38 * (i % 9), 30 + 38 * (i / 9), 32, 32));
    const int row = 30 + 38 * ((cells + 8) / 9) + 6;
    c.push_back(LayoutControlWithId(0, id++, 0, 0, 0, 0));
    c.push_back(LayoutControlWithId(10, id++, 44, row + 4, 140, 16));
    c.push_back(LayoutControlWithId(0, id++, 14, row, 24, 24));
    c.push_back(LayoutControlWithId(0, id++, 220, row, 60, 24));
    c.push_back(LayoutControlWithId(0, id++, 290, row, 60, 24));
    for (int i = 0; i < 3; ++i) c.push_back(LayoutControlWithId(1, id++, 0, 0, 0, 0));
    c.resize(size_t(count));
    return file.Bytes();
}

}  // namespace kit

namespace kit {

// The costume bank "08_costumeinven.ui", 370 x 300, from its control table: title bar, close, the 54
// cells in rows of 9 (38 pixels apart from (14, 30)), the tabs of pages 0 and 1 (three pictures each),
// the marks of a running and an expired second page, the expiry text box, the cover; the first
// `count` of them.
inline std::string CostumeBankLayout(int count = 62) {
    UiLayoutFile file;
    file.width = 370;
    file.height = 300;
    int id = 10;
    auto& c = file.controls;
    c.push_back(LayoutControlWithId(0, id++, 0, 0, 346, 24));
    c.push_back(LayoutControlWithId(0, id++, 346, 2, 20, 20));
    for (int i = 0; i < 54; ++i) c.push_back(LayoutControlWithId(0, id++, 14 + 38 * (i % 9), 30 + 38 * (i / 9), 32, 32));
    for (int tab = 0; tab < 2; ++tab) {
        UiControlRecord button = LayoutControlWithId(0, id++, 14 + 66 * tab, 264, 60, 24);
        for (int picture = 0; picture < 3; ++picture) button.children.push_back(LayoutControl(1, 0, 0, 60, 24));
        c.push_back(button);
    }
    c.push_back(LayoutControlWithId(1, id++, 0, 0, 16, 16));
    c.push_back(LayoutControlWithId(1, id++, 0, 0, 16, 16));
    c.push_back(LayoutControlWithId(10, id++, 150, 268, 210, 16));
    c.push_back(LayoutControlWithId(1, id++, 14, 30, 338, 224));
    c.resize(size_t(count), LayoutControl(1, 0, 0, 0, 0));
    return file.Bytes();
}

// The event and mall windows: the 10-slot form (title bar, close, 10 cells five a row from (14, 30),
// 214 x 120) or the 30-slot form (title bar, close, tab, page text, 30 cells six a row, previous,
// next, first, last; 256 x 260); `count` cuts or pads.
inline std::string WaitingItemLayout(bool paged, int count) {
    UiLayoutFile file;
    file.width = paged ? 256 : 214;
    file.height = paged ? 260 : 120;
    auto& c = file.controls;
    c.push_back(LayoutControl(0, 0, 0, file.width - 24, 24));
    c.push_back(LayoutControl(0, file.width - 24, 2, 20, 20));
    if (paged) {
        c.push_back(LayoutControl(0, 150, 4, 70, 18));
        c.push_back(LayoutControl(10, 98, 230, 60, 16));
    }
    const int cells = paged ? 30 : 10, row = paged ? 6 : 5;
    for (int i = 0; i < cells; ++i) c.push_back(LayoutControl(0, 14 + 38 * (i % row), 30 + 38 * (i / row), 32, 32));
    if (paged)
        for (int x : {50, 182, 14, 218}) c.push_back(LayoutControl(0, x, 226, 24, 24));
    c.resize(size_t(count), LayoutControl(1, 0, 0, 0, 0));
    return file.Bytes();
}

// The board-game exchange "money_exchange_4.ui", 280 x 180: title bar, close, exchange, start, the
// three text boxes; `count` cuts or pads.
inline std::string BoardGameExchangeLayout(int count = 7) {
    UiLayoutFile file;
    file.width = 280;
    file.height = 180;
    auto& c = file.controls;
    c = {LayoutControl(0, 0, 0, 256, 24), LayoutControl(0, 256, 2, 20, 20), LayoutControl(0, 30, 140, 100, 26),
         LayoutControl(0, 150, 140, 100, 26), LayoutControl(10, 20, 40, 240, 16), LayoutControl(10, 20, 70, 240, 16),
         LayoutControl(10, 20, 100, 240, 16)};
    c.resize(size_t(count), LayoutControl(1, 0, 0, 0, 0));
    return file.Bytes();
}

// The money exchange "Money_Exchange_1.ui" (300 x 300): title bar, close, amount window, convert back,
// close, query, three text boxes, exchange, the explanation list; and "Money_Exchange_2.ui" (240 x
// 150): title bar, close, OK, cancel, the two direction boxes, the amount edit box.
inline std::string MoneyExchangeLayout() {
    UiLayoutFile file;
    file.width = 300;
    file.height = 300;
    file.controls = {LayoutControl(0, 0, 0, 276, 24),    LayoutControl(0, 276, 2, 20, 20),
                     LayoutControl(0, 200, 34, 90, 22),  LayoutControl(0, 200, 94, 90, 22),
                     LayoutControl(0, 110, 270, 80, 22), LayoutControl(0, 200, 64, 90, 22),
                     LayoutControl(10, 10, 38, 180, 16), LayoutControl(10, 10, 68, 180, 16),
                     LayoutControl(10, 10, 98, 180, 16), LayoutControl(0, 200, 124, 90, 22),
                     LayoutControl(3, 10, 154, 280, 108)};
    return file.Bytes();
}
inline std::string MoneyAmountLayout() {
    UiLayoutFile file;
    file.width = 240;
    file.height = 150;
    file.controls = {LayoutControl(0, 0, 0, 216, 24),   LayoutControl(0, 216, 2, 20, 20), LayoutControl(0, 30, 116, 80, 22),
                     LayoutControl(0, 130, 116, 80, 22), LayoutControl(5, 20, 40, 16, 16), LayoutControl(5, 130, 40, 16, 16),
                     LayoutControl(7, 20, 76, 200, 18)};
    return file.Bytes();
}

}  // namespace kit
