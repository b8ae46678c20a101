#pragma once
// Character set files written straight from the format's byte table (version float, save time, screen
// size, then counted windows 26 bytes, bars 18, slots 16, icons 16, chat windows 95, chat kind list
// heads 12 and their 44-byte entries, then the 8-byte relative-position trailer), independent of the
// client's own reader and writer.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct SetFileWriter {
    struct Window { uint32_t kind = 0x200000; int32_t id = 0, x = 0, y = 0, w = 0, h = 0; uint8_t open = 0, extra = 0; float rx = 0, ry = 0; };
    struct Bar { int32_t index = 0, x = 0, y = 0, orientation = 0; uint8_t shown = 0, placed = 0; float rx = 0, ry = 0; };
    struct Slot { uint32_t type = 0; int32_t id = 0, bar = 0, slot = 0; };
    struct Icon { uint32_t type = 0; int32_t id = 0, x = 0, y = 0; float rx = 0, ry = 0; };
    struct Chat { int32_t number = 0; int16_t mask = 0; std::string title; int32_t tab = -1, x = 0, y = 0, w = 0, h = 0; int32_t settings[9] = {}; uint8_t byteSetting = 0; float rx = 0, ry = 0; };
    struct KindEntry { int16_t kind = 0; int32_t value = 0, colour = 0; uint8_t shown = 0, byteValue = 0; std::string text; };
    struct KindList { int32_t window = 0; std::vector<KindEntry> entries; };

    float version = 2.11f;
    int64_t saveTime = 0;
    int32_t width = 1024, height = 768, depth = 32;
    std::vector<Window> windows;
    std::vector<Bar> bars;
    std::vector<Slot> slots;
    std::vector<Icon> icons;
    std::vector<Chat> chats;
    std::vector<KindList> kindLists;

    std::string Bytes() const {
        LeBytes b;
        b.F32(version).I64(saveTime).I32(width).I32(height).I32(depth);
        b.U32(uint32_t(windows.size()));
        for (const Window& w : windows) b.U32(w.kind).I32(w.id).I32(w.x).I32(w.y).I32(w.w).I32(w.h).U8(w.open).U8(w.extra);
        b.U32(uint32_t(bars.size()));
        for (const Bar& r : bars) b.I32(r.index).I32(r.x).I32(r.y).I32(r.orientation).U8(r.shown).U8(r.placed);
        b.U32(uint32_t(slots.size()));
        for (const Slot& s : slots) b.U32(s.type).I32(s.id).I32(s.bar).I32(s.slot);
        b.U32(uint32_t(icons.size()));
        for (const Icon& i : icons) b.U32(i.type).I32(i.id).I32(i.x).I32(i.y);
        b.U32(uint32_t(chats.size()));
        for (const Chat& c : chats) {
            b.I32(c.number).I16(c.mask).Text(c.title, 32).I32(c.tab).I32(c.x).I32(c.y).I32(c.w).I32(c.h);
            for (int32_t v : c.settings) b.I32(v);
            b.U8(c.byteSetting);
        }
        b.U32(uint32_t(kindLists.size()));
        for (const KindList& l : kindLists) b.I32(l.window).I32(int32_t(l.entries.size())).I32(int32_t(l.entries.size()));
        for (const KindList& l : kindLists)
            for (const KindEntry& e : l.entries) b.I16(e.kind).I32(e.value).I32(e.colour).U8(e.shown).U8(e.byteValue).Text(e.text, 32);
        for (const Window& w : windows) b.F32(w.rx).F32(w.ry);
        for (const Bar& r : bars) b.F32(r.rx).F32(r.ry);
        for (const Icon& i : icons) b.F32(i.rx).F32(i.ry);
        for (const Chat& c : chats) b.F32(c.rx).F32(c.ry);
        return b.Str();
    }
};

// The 2500 bytes of a set file that only places quick-slot bar 0 (at rx, ry of a width x height
// screen, shown) with the slots given: what a 0x1A2E answer carries after its marker.
inline std::string QuickBarSetFile(int32_t width, int32_t height, float rx, float ry,
                                   const std::vector<SetFileWriter::Slot>& slots) {
    SetFileWriter file;
    file.width = width;
    file.height = height;
    SetFileWriter::Bar bar0;
    bar0.shown = 1;
    bar0.placed = 1;
    bar0.rx = rx;
    bar0.ry = ry;
    file.bars = {bar0};
    file.slots = slots;
    std::string bytes = file.Bytes();
    bytes.resize(2500, '\0');
    return bytes;
}

}  // namespace kit
