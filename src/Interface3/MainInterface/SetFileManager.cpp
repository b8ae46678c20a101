/*
 * Captures where the game windows, quick-slot bars, slot contents, screen icons and chat windows
 * stand, turns that into a flat byte stream and lays it back onto live windows. Saving runs
 * CaptureLayout, then SaveToFile, which calls Serialize; loading runs LoadFromFile, LoadFromBytes
 * and ApplyLayout, with ReapplyLayout for later placement from the same records. Positions are
 * kept as pixels and as fractions of the screen, and restoring uses the fractions, so a layout
 * fits another resolution. Serialize and LoadFromBytes must name the same fields in the same
 * order, because the stream carries no field tags. The loaded flag tells whether the records may
 * be saved or reapplied.
 */
#include "Interface3/MainInterface/SetFileManager.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/MainMenuBar.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "app/state/ContentsManager.h"
#include "app/state/ServerTime.h"
#include "platform/FileSystem.h"
#include "platform/navigation/NavBytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using plat::nav::ByteReader;
using plat::nav::ByteWriter;

enum : int {
    kMainMenuBarId = 0, kChatWindowId = 2, kMapWindowId = 8, kQuickSlotId = 11, kMiniMapId = 12, kMiniMapBarId = 21,
    kUnopenedId = 13, kDefaultOpenId = 229,
};
// CaptureLayout walks ids 0 to 22, so it can write at most 23 window records. LoadFromBytes
// refuses more than kMaxWindows, which must therefore not fall below this value.
constexpr int kRecordedWindows = 23;
constexpr int kDefaultWidth = 1024, kDefaultHeight = 768, kDefaultDepth = 32;
// Sizes of one record in the file.
constexpr size_t kWindowBytes = 26, kBarBytes = 18, kSlotBytes = 16, kIconBytes = 16, kChatWindowBytes = 95;
// These sizes must equal what Serialize writes per record, since the count checks rely on them. A
// chat entry is 2 + 4 + 4 + 1 + 1 + 32 = 44 bytes, a chat head is three 4-byte numbers, and a
// trailer pair is two 4-byte floats.
constexpr size_t kChatHeadBytes = 12, kChatEntryBytes = 44, kTrailerBytes = 8;
constexpr size_t kFileLimit = size_t(1) << 20;

using contents::ContentOn;

// CaptureLayout records ids 0 to 22, while LoadFromBytes takes any id, so these four come up just
// for files that were written differently. PlaceWindows closes them where it would open another
// window.
bool IsClosedFromFile(int id) { return id == 30 || id == 36 || id == 42 || id == 313; }

// Joins two 32-bit halves, low half first, as Serialize splits saveTime: low 1 and high 2 give
// 0x200000001. Both halves are read before the value is set, so a short input leaves it unchanged.
bool ReadI64(ByteReader& in, int64_t& value) {
    uint32_t low, high;
    if (!in.U32(low) || !in.U32(high)) return false;
    value = int64_t(uint64_t(low) | uint64_t(high) << 32);
    return true;
}

bool ReadI16(ByteReader& in, int16_t& value) {
    uint16_t raw;
    if (!in.U16(raw)) return false;
    value = int16_t(raw);
    return true;
}

// A count that the bytes left can hold at `each` bytes a record, and not above the cap.
bool ReadCount(ByteReader& in, int32_t cap, size_t each, int32_t& count) {
    // Called before the records are resized, so a damaged count cannot ask for a huge allocation.
    // 23 windows of 26 bytes need 598 bytes left; with 597 the count is refused.
    if (!in.I32(count) || count < 0 || count > cap) return false;
    return size_t(count) * each <= in.Left();
}

// Writes all 32 bytes, the zeros after a short text included, so that records keep the fixed width
// which the size constants count on.
void WriteText(ByteWriter& out, const char (&text)[32]) {
    for (char c : text) out.U8(uint8_t(c));
}

// The last byte is forced to zero because a file may hold 32 non-zero characters. At most 31
// characters of text survive, and later reads as a C string stay inside the array.
bool ReadText(ByteReader& in, char (&text)[32]) {
    if (!in.Bytes(reinterpret_cast<uint8_t*>(text), sizeof text)) return false;
    text[sizeof text - 1] = '\0';
    return true;
}

}  // namespace

// The option value wins when it is above zero. Once ApplyStoredScreenSize has run, this therefore
// answers with the set file's own width, and relative positions are resolved against that.
int SetFileScreenWidth() {
    const COptionConfig* options = COptionConfig::GetInstance();
    return options && options->screenWidth > 0 ? options->screenWidth : CUIBase::GetScreenWidth();
}

int SetFileScreenHeight() {
    const COptionConfig* options = COptionConfig::GetInstance();
    return options && options->screenHeight > 0 ? options->screenHeight : CUIBase::GetScreenHeight();
}

float SetFileManager::ToRelative(int position, int screenSize) {
    return screenSize > 0 ? float((double(position) - 0.5) / double(screenSize)) : 0.0f;
}

// With 0.09716797 a width of 1024 gives 99.5 + 0.5 = 100, and a width of 800 gives 77.73 + 0.5 =
// 78.23, cut to 78.
int SetFileManager::FromRelative(float relative, int screenSize) {
    const double value = double(screenSize) * double(relative) + 0.5;
    // A damaged value stays on a sane range instead of overflowing.
    if (!std::isfinite(value) || value > 1.0e6 || value < -1.0e6) return 0;
    // Cuts toward zero, so a value of -0.3 becomes 0 and not -1.
    return int(std::trunc(value));
}

SetFileManager::SetFileManager() { Clear(); }

// Empties the records and the three screen values. The loaded flag, the save time and the versions
// keep their values, so a caller that needs them changed sets them itself.
void SetFileManager::Clear() {
    windows.clear();
    bars.clear();
    slots.clear();
    icons.clear();
    chatWindows.clear();
    chatKindLists.clear();
    screenWidth = screenHeight = colourDepth = 0;
}

// Starts from empty records, so nothing of an earlier capture or load is mixed in. Setting loaded
// lets SaveToFile accept the result, and the version and save time are stamped here because
// Serialize is const and just writes what it finds.
void SetFileManager::CaptureLayout(CUIMgr* ui, CIconMgr* iconMgr) {
    Clear();
    currentVersion = kCurrentVersion;
    saveRequested = 0;
    loaded = 1;
    saveTime = g_ServerTime.Now();
    if (const COptionConfig* options = COptionConfig::GetInstance()) {
        screenWidth = options->screenWidth;
        screenHeight = options->screenHeight;
        colourDepth = options->colorBits;
    }
    if (!ui) return;
    const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
    int counted = 0;
    for (int id = 0; id < kRecordedWindows; ++id) {
        CUIBase* window = ui->FindWindowById(id);
        // A window that does not exist gets no record, so the list may have gaps. Entries must be
        // matched by their id and not by their index in the list.
        if (!window) continue;
        SetWindowEntry entry;
        entry.id = id;
        entry.x = window->GetX();
        entry.y = window->GetY();
        entry.width = window->GetWidth();
        entry.height = window->GetHeight();
        entry.open = ui->IsWindowOpen(id) ? 1 : 0;
        // The extra byte carries the menu bar's expanded state and stays 0 for the other windows.
        // PlaceWindows reads it back for the same id.
        if (auto* bar = id == kMainMenuBarId ? dynamic_cast<CMainMenuBar*>(window) : nullptr)
            entry.extra = bar->IsExpanded() ? 1 : 0;
        // The pixel position above goes into the file as well, but the placing code uses these
        // fractions.
        entry.relX = ToRelative(entry.x, W);
        entry.relY = ToRelative(entry.y, H);
        windows.push_back(entry);
        ++counted;
    }
    if (counted != int(windows.size())) NuvorException error(10, "something is wrong!", "no function info", __FILE__, __LINE__);
    auto* quick = dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(kQuickSlotId));
    if (quick) {
        for (int index = 0; index < CUIQuickSlotMgr::kBarCount; ++index) {
            const CUIQuickSlot* bar = quick->FindBar(index);
            if (!bar) continue;
            SetBarEntry entry;
            entry.index = index;
            entry.x = bar->GetX();
            entry.y = bar->GetY();
            entry.orientation = bar->GetOrientation();
            entry.shown = bar->IsActive() ? 1 : 0;
            entry.placed = bar->IsPlaced() ? 1 : 0;
            entry.relX = ToRelative(entry.x, W);
            entry.relY = ToRelative(entry.y, H);
            bars.push_back(entry);
        }
        counted = 0;
        for (int bar = 0; bar < CUIQuickSlotMgr::kBarCount; ++bar)
            for (int slot = 0; slot < CUIQuickSlot::kSlotCount; ++slot)
                if (const CIconBase* icon = quick->GetSlotIcon(bar, slot)) {
                    // Stores the two keys of the icon in the slot, together with bar and slot
                    // number. An empty slot makes no record, so the list is shorter than the
                    // number of slots unless they are full.
                    slots.push_back(SetSlotEntry{icon->GetKey0(), int32_t(icon->GetKey1()), bar, slot});
                    ++counted;
                }
        if (counted != int(slots.size())) NuvorException error(10, "something is wrong!", "no function info", __FILE__, __LINE__);
    }
    if (iconMgr)
        for (const CIconBase* icon : *iconMgr) {
            // Docked icons are left out; the others are recorded whatever their type word, and
            // ApplyLayout sorts out which ones it can rebuild.
            if (CIconMgr::IsDocked(icon)) continue;
            SetIconEntry entry;
            entry.typeWord = icon->GetKey0();
            entry.id = int32_t(icon->GetKey1());
            entry.x = icon->GetX();
            entry.y = icon->GetY();
            entry.relX = ToRelative(entry.x, W);
            entry.relY = ToRelative(entry.y, H);
            icons.push_back(entry);
        }
    if (auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(kChatWindowId))) CaptureChat(*chat, W, H);
}

// Adds one window record and one kind list per chat window, tied together by the window number.
// The tab titles are refreshed before the loop, ahead of the point where they are copied.
void SetFileManager::CaptureChat(CUIChatWindow2Mgr& chat, int W, int H) {
    chat.RefreshTabTitles();
    for (const CUIChatWindow2* window : chat.Windows()) {
        // LoadFromBytes refuses a file with more than kMaxChatWindows, so writing a thirteenth
        // window would make the whole file unreadable.
        if (chatWindows.size() >= size_t(kMaxChatWindows)) break;
        SetChatWindowEntry entry;
        entry.number = window->GetWindowIndex();
        // The mask is narrowed to a signed 16-bit field, and ApplyChat casts it back to unsigned.
        // A mask of 0x8001 is held as -32767 and comes back as 0x8001.
        entry.kindMask = int16_t(window->GetFilterMask());
        // Copies at most 31 characters. The array starts out zeroed and its last byte is not
        // touched, so a longer title is cut but still ends in a zero.
        std::strncpy(entry.title, window->GetTitle().c_str(), sizeof entry.title - 1);
        entry.tabPosition = chat.TabOrderPosition(entry.number);
        entry.x = window->GetX();
        entry.y = window->GetY();
        entry.width = window->GetWidth();
        entry.height = window->GetHeight();
        std::copy(window->GetRowColours(), window->GetRowColours() + 9, entry.settings);
        entry.byteSetting = window->IsLocked() ? 1 : 0;
        entry.relX = ToRelative(entry.x, W);
        entry.relY = ToRelative(entry.y, H);
        chatWindows.push_back(entry);
        SetChatKindList list;
        list.window = entry.number;
        for (const auto& [kind, channel] : window->GetChannelTable()) {
            SetChatKindEntry e;
            e.kind = int16_t(kind);
            e.byteValue = uint8_t(channel.active);
            e.value = channel.channelId;
            e.colour = channel.colour;
            e.shown = channel.shown;
            std::strncpy(e.text, channel.name.c_str(), sizeof e.text - 1);
            list.entries.push_back(e);
        }
        list.count = list.count2 = int32_t(list.entries.size());
        chatKindLists.push_back(std::move(list));
    }
}

// Rebuilds the chat from one main window: first the windows with their place in the strip, then
// the tab selection, then the channel tables. The tables come last because they are looked up by
// window number, and those windows must exist by then.
void SetFileManager::ApplyChat(CUIChatWindow2Mgr& chat) const {
    // No chat windows, or more than the tabs and strip can hold: the default chat.
    if (chatWindows.empty() || chatWindows.size() > kMaxAppliedChatWindows) {
        chat.ResetLayout();
        return;
    }
    chat.KeepOnlyMainWindow();
    const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
    for (const SetChatWindowEntry& entry : chatWindows) {
        chat.CreateTab(entry.number, uint16_t(entry.kindMask));
        CUIChatWindow2* window = chat.FindTabWindow(entry.number);
        if (!window) continue;
        window->SetFilterMask(uint16_t(entry.kindMask));
        // The position follows the current screen size, while width and height are taken as stored
        // pixels.
        window->SetRect(FromRelative(entry.relX, W), FromRelative(entry.relY, H), entry.width, entry.height);
        window->SetTitle(std::string(entry.title, strnlen(entry.title, sizeof entry.title)));
        window->SetTabButtonText(window->GetTitle().c_str());
        window->SetRowColours(entry.settings);
        window->SetLocked(entry.byteSetting != 0);
        // A negative tab position marks a window that stood outside the tab strip. It is taken out
        // of the strip and activated on its own.
        if (entry.tabPosition < 0) {
            chat.RemoveFromTabOrder(entry.number);
            window->Activate();
        } else if (chat.TabOrderPosition(entry.number) < 0) {
            // The position is held to the strip's present length, because earlier tabs may be
            // absent. A stored position of 5 with two tabs in the strip inserts at 2.
            chat.InsertTabOrder(entry.number, std::min(entry.tabPosition, chat.StripLength()));
        }
    }
    chat.SelectTab(0);
    for (const SetChatKindList& list : chatKindLists) {
        CUIChatWindow2* window = chat.FindTabWindow(list.window);
        if (!window) continue;
        // Starts from the window's present table, so kinds that the file does not mention keep
        // their entries. A recorded kind replaces the whole entry, and if a kind is listed twice
        // the later one stands.
        ChatChannelTable table = window->GetChannelTable();
        for (const SetChatKindEntry& e : list.entries) {
            ChatChannelEntry channel;
            channel.active = e.byteValue;
            channel.channelId = e.value;
            channel.colour = e.colour;
            channel.shown = e.shown;
            channel.name.assign(e.text, strnlen(e.text, sizeof e.text));
            table[uint16_t(e.kind)] = channel;
        }
        window->SetChannelTable(table);
    }
}

// Writes the header, then each group as a count followed by its records, then the relative
// positions in a block at the end. A new field must be added here, in LoadFromBytes and in the
// record size constants together.
std::vector<uint8_t> SetFileManager::Serialize() const {
    ByteWriter out;
    out.F32(currentVersion);
    out.U32(uint32_t(uint64_t(saveTime)));
    out.U32(uint32_t(uint64_t(saveTime) >> 32));
    out.U32(uint32_t(screenWidth));
    out.U32(uint32_t(screenHeight));
    out.U32(uint32_t(colourDepth));
    out.U32(uint32_t(windows.size()));
    for (const SetWindowEntry& w : windows) {
        for (int32_t v : {int32_t(w.kind), w.id, w.x, w.y, w.width, w.height}) out.U32(uint32_t(v));
        out.U8(w.open);
        out.U8(w.extra);
    }
    out.U32(uint32_t(bars.size()));
    for (const SetBarEntry& b : bars) {
        for (int32_t v : {b.index, b.x, b.y, b.orientation}) out.U32(uint32_t(v));
        out.U8(b.shown);
        out.U8(b.placed);
    }
    out.U32(uint32_t(slots.size()));
    for (const SetSlotEntry& s : slots)
        for (int32_t v : {int32_t(s.typeWord), s.id, s.bar, s.slot}) out.U32(uint32_t(v));
    out.U32(uint32_t(icons.size()));
    for (const SetIconEntry& i : icons)
        for (int32_t v : {int32_t(i.typeWord), i.id, i.x, i.y}) out.U32(uint32_t(v));
    out.U32(uint32_t(chatWindows.size()));
    for (const SetChatWindowEntry& c : chatWindows) {
        out.U32(uint32_t(c.number));
        out.U16(uint16_t(c.kindMask));
        WriteText(out, c.title);
        for (int32_t v : {c.tabPosition, c.x, c.y, c.width, c.height}) out.U32(uint32_t(v));
        for (int32_t v : c.settings) out.U32(uint32_t(v));
        out.U8(c.byteSetting);
    }
    out.U32(uint32_t(chatKindLists.size()));
    for (const SetChatKindList& list : chatKindLists) {
        out.U32(uint32_t(list.window));
        out.U32(uint32_t(list.entries.size()));
        // Both counts normally follow the real list length. If a loaded file had a second count
        // that differed, that number is written back as it was: 3 entries with count 3 and count2
        // 7 are written as 3 and 7.
        out.U32(uint32_t(list.count2 == list.count ? list.entries.size() : size_t(list.count2)));
    }
    // The entries follow after the heads of all lists, in the same list order. The reader needs
    // each count from its head to know where one list ends and the next begins.
    for (const SetChatKindList& list : chatKindLists)
        for (const SetChatKindEntry& e : list.entries) {
            out.U16(uint16_t(e.kind));
            out.U32(uint32_t(e.value));
            out.U32(uint32_t(e.colour));
            out.U8(e.shown);
            out.U8(e.byteValue);
            WriteText(out, e.text);
        }
    // The fractions come in the order windows, bars, icons, chat windows. Slots have no screen
    // position and so add nothing here.
    for (const SetWindowEntry& w : windows) {
        out.F32(w.relX);
        out.F32(w.relY);
    }
    for (const SetBarEntry& b : bars) {
        out.F32(b.relX);
        out.F32(b.relY);
    }
    for (const SetIconEntry& i : icons) {
        out.F32(i.relX);
        out.F32(i.relY);
    }
    for (const SetChatWindowEntry& c : chatWindows) {
        out.F32(c.relX);
        out.F32(c.relY);
    }
    return std::move(out.Bytes());
}

// With loaded at 0, as after a damaged file, nothing is written and the file on disk stays as it
// is.
bool SetFileManager::SaveToFile(const std::string& path) const {
    if (!loaded) return false;
    const std::vector<uint8_t> bytes = Serialize();
    // Written beside the old file and renamed over it, so a failed write keeps the last save. The path
    // is a real one already (the set file's path lies in the user's data folder).
    const std::string& real = path;
    // The result is not looked at: if the folder is still absent, opening the temporary file fails
    // and the save returns false.
    plat::MakeDirectories(plat::ParentOf(real));
    const std::string temporary = real + ".new";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The order of these tests matters. The file is closed first in every case, its result counts
    // because buffered bytes may fail to reach the disk just then, and the rename is reached when
    // the write was whole.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), real.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int SetFileManager::LoadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes, int64_t(kFileLimit)) || bytes.empty()) {
        Clear();
        screenWidth = kDefaultWidth;
        screenHeight = kDefaultHeight;
        colourDepth = kDefaultDepth;
        return 0;
    }
    return LoadFromBytes(bytes.data(), bytes.size());
}

// Reads the stream in Serialize's order and returns 1 or 0. Each count is checked before its list
// is resized, and every failed read leaves through the same exit.
int SetFileManager::LoadFromBytes(const uint8_t* data, size_t size) {
    Clear();
    currentVersion = kCurrentVersion;
    // Shared by the failures below. Records may be half filled when a read fails, so they are
    // dropped and the default screen values set, which leaves no partial layout to apply.
    const auto fail = [this]() {
        Clear();
        loaded = 0;
        screenWidth = kDefaultWidth;
        screenHeight = kDefaultHeight;
        colourDepth = kDefaultDepth;
        return 0;
    };
    if (!data || size == 0) return fail();
    ByteReader in(data, size);
    // The file's version is stored but not compared, so the same field order is read whatever it
    // says.
    if (!in.F32(fileVersion) || !ReadI64(in, saveTime) || !in.I32(screenWidth) || !in.I32(screenHeight) ||
        !in.I32(colourDepth))
        return fail();
    int32_t count = 0;
    if (!ReadCount(in, kMaxWindows, kWindowBytes, count)) return fail();
    windows.resize(size_t(count));
    for (SetWindowEntry& w : windows)
        if (!in.U32(w.kind) || !in.I32(w.id) || !in.I32(w.x) || !in.I32(w.y) || !in.I32(w.width) ||
            !in.I32(w.height) || !in.U8(w.open) || !in.U8(w.extra))
            return fail();
    if (!ReadCount(in, kMaxBars, kBarBytes, count)) return fail();
    bars.resize(size_t(count));
    for (SetBarEntry& b : bars)
        if (!in.I32(b.index) || !in.I32(b.x) || !in.I32(b.y) || !in.I32(b.orientation) || !in.U8(b.shown) ||
            !in.U8(b.placed))
            return fail();
    if (!ReadCount(in, kMaxSlots, kSlotBytes, count)) return fail();
    slots.resize(size_t(count));
    for (SetSlotEntry& s : slots)
        if (!in.U32(s.typeWord) || !in.I32(s.id) || !in.I32(s.bar) || !in.I32(s.slot)) return fail();
    // Screen icons have no cap of their own: the bytes left bound them.
    if (!ReadCount(in, INT32_MAX, kIconBytes, count)) return fail();
    icons.resize(size_t(count));
    for (SetIconEntry& i : icons)
        if (!in.U32(i.typeWord) || !in.I32(i.id) || !in.I32(i.x) || !in.I32(i.y)) return fail();
    if (!ReadCount(in, kMaxChatWindows, kChatWindowBytes, count)) return fail();
    chatWindows.resize(size_t(count));
    for (SetChatWindowEntry& c : chatWindows) {
        if (!in.I32(c.number) || !ReadI16(in, c.kindMask) || !ReadText(in, c.title) || !in.I32(c.tabPosition) ||
            !in.I32(c.x) || !in.I32(c.y) || !in.I32(c.width) || !in.I32(c.height))
            return fail();
        for (int32_t& v : c.settings)
            if (!in.I32(v)) return fail();
        if (!in.U8(c.byteSetting)) return fail();
    }
    if (!ReadCount(in, kMaxChatWindows, kChatHeadBytes, count)) return fail();
    chatKindLists.resize(size_t(count));
    for (SetChatKindList& list : chatKindLists)
        if (!in.I32(list.window) || !in.I32(list.count) || !in.I32(list.count2) || list.count < 0) return fail();
    for (SetChatKindList& list : chatKindLists) {
        // Divides instead of multiplying, so a huge count cannot overflow the test. With 100 bytes
        // left, 100 / 44 gives 2, and a list of 3 entries is refused.
        if (size_t(list.count) > in.Left() / kChatEntryBytes) return fail();
        list.entries.resize(size_t(list.count));
        for (SetChatKindEntry& e : list.entries)
            if (!ReadI16(in, e.kind) || !in.I32(e.value) || !in.I32(e.colour) || !in.U8(e.shown) ||
                !in.U8(e.byteValue) || !ReadText(in, e.text))
                return fail();
    }
    // The whole block is measured at once, which is why the reads below do not test their results.
    // 23 windows, 6 bars, no icons and 1 chat window need 30 * 8 = 240 bytes. Bytes beyond that
    // are ignored.
    const size_t trailer = (windows.size() + bars.size() + icons.size() + chatWindows.size()) * kTrailerBytes;
    if (in.Left() < trailer) return fail();
    for (SetWindowEntry& w : windows) in.F32(w.relX), in.F32(w.relY);
    for (SetBarEntry& b : bars) in.F32(b.relX), in.F32(b.relY);
    for (SetIconEntry& i : icons) in.F32(i.relX), in.F32(i.relY);
    for (SetChatWindowEntry& c : chatWindows) in.F32(c.relX), in.F32(c.relY);
    loaded = 1;
    // A display mode the screen does not offer gives way to 1024 x 768 x 32; the rest stays.
    const COptionConfig* options = COptionConfig::GetInstance();
    // With an empty mode list there is nothing to compare against, so the stored size is kept.
    if (options && !options->displayModes.empty()) {
        const CDisplayInfo* mode = options->FindDisplayMode(screenWidth, screenHeight);
        if (!mode) {
            screenWidth = kDefaultWidth;
            screenHeight = kDefaultHeight;
            colourDepth = kDefaultDepth;
        }
    }
    return 1;
}

// Changes what SetFileScreenWidth and SetFileScreenHeight answer, so ApplyLayout calls it before
// any position is worked out.
void SetFileManager::ApplyStoredScreenSize() {
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        options->screenWidth = screenWidth;
        options->screenHeight = screenHeight;
        options->colorBits = colourDepth;
    }
}

// Lays the window records onto the windows that exist. A record marked closed is placed but not
// closed, so a window opened earlier stays open. ApplyLayout passes false for placeWindow8,
// ReapplyLayout true.
void SetFileManager::PlaceWindows(CUIMgr* ui, bool placeWindow8) {
    const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
    for (const SetWindowEntry& entry : windows) {
        CUIBase* window = ui->FindWindowById(entry.id);
        if (!window) continue;
        bool open = entry.open != 0;
        if (entry.id == kUnopenedId) open = false;
        // A button bar kept as a row comes back as a row (the column form is not restored).
        if (entry.id == kMiniMapBarId && entry.height < entry.width && !ContentOn(231))
            if (auto* bar = dynamic_cast<CUIMiniMapSub*>(window)) bar->LoadLayout(CUIMiniMapSub::kRowLayout);
        // These three keep the position they already have; the record still serves for their open
        // state or, for the menu bar, the extra byte.
        if (entry.id != kMainMenuBarId && entry.id != kMiniMapId && entry.id != kUnopenedId) {
            int x = FromRelative(entry.relX, W), y = FromRelative(entry.relY, H);
            // Without placeWindow8 the map window goes to its own anchor offset and the stored
            // position is passed over.
            if (entry.id == kMapWindowId && !placeWindow8) {
                x = window->GetAnchorOffsetX();
                y = window->GetAnchorOffsetY();
            }
            // Windows 2 to 6 take their stored pixel size. The others keep the size they have now,
            // so an old record cannot stretch them.
            const bool ownSize = entry.id >= 2 && entry.id <= 6;
            window->SetRect(x, y, ownSize ? entry.width : window->GetWidth(), ownSize ? entry.height : window->GetHeight());
        }
        if (open) {
            if (IsClosedFromFile(entry.id)) ui->CloseWindow(entry.id);
            else ui->OpenWindow(entry.id, 0);
        }
        if (entry.id == kMainMenuBarId)
            if (auto* bar = dynamic_cast<CMainMenuBar*>(window)) bar->SetExpanded(entry.extra != 0);
    }
}

// Bars recorded as hidden are not hidden here. With orientation false, as ReapplyLayout calls it,
// each bar keeps its present direction; stored directions other than 0 and 1 are ignored.
void SetFileManager::PlaceBars(CUIMgr* ui, bool orientation) {
    auto* quick = dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(kQuickSlotId));
    if (!quick) return;
    const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
    // Decides when the position is set: after the placed flag and the orientation with this switch
    // on, before them with it off.
    const bool snapFirst = ContentOn(195);
    for (const SetBarEntry& entry : bars) {
        CUIQuickSlot* bar = quick->FindBar(entry.index);
        if (!bar) continue;
        const int x = FromRelative(entry.relX, W), y = FromRelative(entry.relY, H);
        if (!snapFirst) bar->SetPosition(x, y);
        bar->SetPlaced(entry.placed != 0);
        if (orientation && (entry.orientation == 0 || entry.orientation == 1)) bar->SetOrientation(entry.orientation);
        if (snapFirst) bar->SetPosition(x, y);
        if (entry.shown) quick->ShowBar(entry.index);
    }
}

// The order carries the result: screen size, default slots, default windows, and then the stored
// records over them. Placing the windows before OpenDefaultWindows and OnResolutionChanged would
// let those two calls have the last word.
void SetFileManager::ApplyLayout(CUIMgr* ui, CIconMgr* iconMgr) {
    if (!ui) return;
    ApplyStoredScreenSize();
    auto* quick = dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(kQuickSlotId));
    if (quick) {
        // Three default actions go into the first bar before the stored slots are applied. A
        // stored record for slot 0, 1 or 9 replaces the default, and a slot without a record keeps
        // it.
        quick->SetSlotEntry(0, 0, kActionTypeWord, 0);
        quick->SetSlotEntry(0, 1, kActionTypeWord, 2);
        quick->SetSlotEntry(0, 9, kActionTypeWord, 1);
    }
    ui->OpenDefaultWindows();
    ui->OnResolutionChanged();
    PlaceWindows(ui, false);
    PlaceBars(ui, true);
    if (quick)
        for (const SetSlotEntry& entry : slots) quick->SetSlotEntry(entry.bar, entry.slot, entry.typeWord, entry.id);
    auto* menuBar = dynamic_cast<CMainMenuBar*>(ui->FindWindowById(kMainMenuBarId));
    // The icon pictures are taken from the menu bar's buttons, so without that bar no screen icon
    // is rebuilt.
    if (iconMgr && menuBar) {
        const int W = SetFileScreenWidth(), H = SetFileScreenHeight();
        for (const SetIconEntry& entry : icons) {
            // Only icons that stand for a window are rebuilt. The docked ids are tested again here
            // because the file's ids are not checked while reading.
            if (entry.id == kDockedIconA || entry.id == kDockedIconB || entry.typeWord != kWindowTypeWord) continue;
            CUIBase* window = ui->FindWindowById(entry.id);
            if (!window) continue;
            auto* icon = new CUIIcon(iconMgr, FromRelative(entry.relX, W), FromRelative(entry.relY, H), 32, 32,
                                     entry.typeWord, uint32_t(entry.id), window);
            icon->SetImages(menuBar->GetButtonNormalImage(entry.id), menuBar->GetButtonNormalImage(entry.id),
                            menuBar->GetButtonHoverImage(entry.id));
            iconMgr->AddIcon(icon);
        }
    }
    if (auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(kChatWindowId))) ApplyChat(*chat);
}

// Resolves the fractions against the present screen size: a window recorded at 100 on a width of
// 1024 comes to 124 on 1280. ApplyStoredScreenSize is left out on purpose of that, as it would put
// the file's size back into the options. Slots, icons and chat are not touched.
void SetFileManager::ReapplyLayout(CUIMgr* ui) {
    if (!loaded || !ui) return;
    PlaceWindows(ui, true);
    PlaceBars(ui, false);
}

// Works on the live windows and leaves the records alone. The three slot actions are the same as
// in ApplyLayout, so a change to one set belongs in both.
void SetFileManager::ResetToDefaults(CUIMgr* ui) {
    if (!ui) return;
    ui->OpenDefaultWindows();
    if (auto* quick = dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(kQuickSlotId))) {
        quick->SetSlotEntry(0, 0, kActionTypeWord, 0);
        quick->SetSlotEntry(0, 1, kActionTypeWord, 2);
        quick->SetSlotEntry(0, 9, kActionTypeWord, 1);
    }
    ui->OpenWindow(kDefaultOpenId, 0);
    if (auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(kChatWindowId))) chat->ResetLayout();
    ui->OnResolutionChanged();
}

void SetFileManager::OpenStartWindows(CUIMgr* ui) {
    if (!ui) return;
    // Ids 24, 25, 26 and 81 lie above the recorded range of 0 to 22, so a captured layout does not
    // bring them back and this list has to open them.
    for (int id : {0, 2, 6, 8, 12, 26, 11, 81, 25, 24}) ui->OpenWindow(id, 0);
    // The mini map's button bar, opened with the default windows, stays above them: its column runs
    // down past the chat window's top, which hid its last buttons (the attendance card's among them).
    ui->BringToTop(kMiniMapBarId);
}
