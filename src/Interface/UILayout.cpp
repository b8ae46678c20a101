// The layout reader: a window's ".ui" file (versions 1.2, 1.3 and 1.4) into its two control lists.
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIEffectControl.h"
#include "tables/TextMgr.h"
#include "app/base/TamFileSystem.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

const char* const kSource = "Interface\\UILayout.cpp";

// The exception object is built but not thrown, so control comes back here and callers must still
// return their own failure.
void Fail(const std::string& message, int line) { NuvorException(10, message, "no function info", kSource, line); }

// Gives the float's exact bit pattern, so that versions are compared as integers without rounding
// tolerance. memcpy avoids the undefined behaviour of a pointer cast.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

const char* UIText(int id) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetUIText(id) : "";
}

// Checked reads of one record; the first failed read makes every later one fail too.
struct RecordReader {
    // The file position is shared by all readers of the same file, but ok belongs to one reader. A
    // nested reader's failure therefore has to travel back through its method's return value.
    EngineMemoryFile& file;
    bool ok = true;

    // Gives 0 after a failure, so callers can read several fields in a row and test ok once, and a
    // count that could not be read starts no loop.
    int Int() {
        int32_t v = 0;
        if (ok) ok = file.ReadInt(&v);
        return ok ? v : 0;
    }
    // A position, size, margin or gap: clamped to far beyond any screen so that sums and products
    // of a damaged file's values cannot overflow.
    int Coord() {
        // The limit is 65536: a damaged value of 2000000000 becomes 65536, and -70000 becomes
        // -65536. The file position moves on as for any Int.
        constexpr int kLimit = 1 << 16;
        return std::clamp(Int(), -kLimit, kLimit);
    }
    uint32_t UInt() {
        uint32_t v = 0;
        if (ok) ok = file.ReadUInt(&v);
        return ok ? v : 0;
    }
    float Float() {
        float v = 0;
        if (ok) ok = file.ReadFloat(&v);
        return ok ? v : 0.0f;
    }
    // A length and that many bytes; the text ends at the first zero byte. Longer than the reader's
    // limit is refused (the load stops there).
    std::string Text() {
        const int length = Int();
        // A length of zero or less is an empty text and not a failure: ok stays true and reading
        // goes on with the next field.
        if (!ok || length <= 0) return {};
        if (length > CUIBase::kMaxLayoutText) {
            char message[128];
            std::snprintf(message, sizeof message, "%s load fail (text length %d)", file.m_Name.c_str(), length);
            Fail(message, __LINE__);
            ok = false;
            return {};
        }
        // The spare zeroed byte ends the text even when its length is exactly the limit and the
        // file holds no zero byte.
        char buffer[CUIBase::kMaxLayoutText + 1] = {};
        ok = file.Read(buffer, length);
        return ok ? std::string(buffer) : std::string();
    }
    // Visible and enabled, applied to the control (and its children).
    void Flags(CUIControlBase& control) {
        const bool visible = Int() != 0;
        const bool enabled = Int() != 0;
        // Both values are read before the test, and a failed read leaves the control's flags alone
        // instead of hiding it with the zeros that Int returns.
        if (!ok) return;
        control.SetVisible(visible);
        control.SetEnabled(enabled);
    }
};

}  // namespace

namespace {

// Also named for the person running the client: a window without its layout draws nothing, and
// the login window's left the screen black without a word.
void ReportUnreadable(const std::string& full, const char* why) {
    plat::ReportFileProblem(plat::ResolvePath(full) + ": " + why);
}

void ReportOpenFailure(const std::string& full) {
    char message[1200];
    std::snprintf(message, sizeof message, "%s load fail (EngineMemoryFile::Load())", full.c_str());
    Fail(message, __LINE__);
    ReportUnreadable(full, "missing or unreadable; its window is not laid out");
}

}  // namespace

bool CUIBase::LayoutBytes::Read(const char* file) {
    // The path is stored before the open so that the failure report can name it, and the old bytes
    // are dropped so that a failed read leaves none behind.
    path = file ? file : "";
    bytes.clear();
    EngineMemoryFile in;
    if (!file || !in.Open(file, false) || !in.Data() || in.m_BufSize <= 0) {
        ReportOpenFailure(path);
        return false;
    }
    bytes.assign(in.Data(), in.Data() + in.m_BufSize);
    return true;
}

// Parses bytes already in memory. If they cannot be opened, ReadLayoutFile still runs, and does
// the clearing and reporting.
bool CUIBase::LoadUI(const LayoutBytes& layout) {
    EngineMemoryFile file;
    const bool opened = file.OpenBytes(layout.path.c_str(), layout.bytes.data(), int32_t(layout.bytes.size()));
    return ReadLayoutFile(file, opened, layout.path);
}

namespace {

// Several windows are laid out from one file (ten from the shop's): each file's bytes are read once
// and kept (about 1 MB for every layout of the game). A file whose size has changed since is read
// again.
std::shared_ptr<const CUIBase::LayoutBytes> CachedLayout(const char* path) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const CUIBase::LayoutBytes>> cache;
    CTamFileSystem* fs = CTamFileSystem::GetInstance();
    const int32_t size = fs ? fs->GetFileSize(path) : 0;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(path);
    // The size is the only test for a changed file. A size of 0, as when there is no file system,
    // never matches and leads to a fresh read.
    if (it != cache.end() && size > 0 && it->second->bytes.size() == size_t(size)) return it->second;
    EngineMemoryFile in;
    if (!in.Open(path, false) || !in.Data() || in.m_BufSize <= 0) {
        // A file that can no longer be read also loses its kept bytes, so its old layout is not
        // served later.
        if (it != cache.end()) cache.erase(it);
        return nullptr;
    }
    auto layout = std::make_shared<CUIBase::LayoutBytes>();
    layout->path = path;
    layout->bytes.assign(in.Data(), in.Data() + in.m_BufSize);
    // Replacing the entry does not disturb a window still parsing the old bytes, since its shared
    // pointer keeps them alive after the lock is released.
    cache[path] = layout;
    return layout;
}

}  // namespace

bool CUIBase::LoadUI(const char* path) {
    if (path && CTamFileSystem::GetInstance()) {
        if (std::shared_ptr<const LayoutBytes> layout = CachedLayout(path)) return LoadUI(*layout);
        EngineMemoryFile none;  // the open's failure is reported already
        // A failed open still goes through here, so that the window's old items are cleared, its
        // name is set and m_laidOut becomes false.
        return ReadLayoutFile(none, false, path);
    }
    // Used when there is no file system object or the path is null; a null path is never opened
    // and is handled as a failed open with an empty name.
    EngineMemoryFile file;
    const bool opened = path && file.Open(path, false);
    return ReadLayoutFile(file, opened, path ? path : "");
}

// Old items go first, so a failed reload leaves the window empty rather than with its former
// controls. False means that the file did not open or its version was unreadable or unknown; a
// body that breaks off later still gives true, with the controls read so far.
bool CUIBase::ReadLayoutFile(EngineMemoryFile& file, bool opened, const std::string& full) {
    ClearItems();
    m_laidOut = false;
    const size_t slash = full.find_last_of("\\/");
    // Either kind of slash ends the folder part: \bitmaps\interface4\UI\ChildDlg.ui gives
    // ChildDlg.ui.
    m_name = slash == std::string::npos ? full : full.substr(slash + 1);
    if (!opened) {
        ReportOpenFailure(full);
        return false;
    }
    char message[1200];
    float version = 0.0f;
    if (!file.ReadFloat(&version)) {
        file.Close();
        std::snprintf(message, sizeof message, "%s load fail (fVer: %f)", full.c_str(), 0.0);
        Fail(message, __LINE__);
        ReportUnreadable(full, "empty or not a window layout; its window is not laid out");
        return false;
    }
    // Must be set before the body is read, because ReadControl decides from it whether each
    // control record starts with a version of its own.
    m_layoutVersion = version;
    const uint32_t bits = Bits(version);
    bool whole = false;
    // Versions 1.2 and 1.3 share one reader; they differ only inside the control records. Both
    // body readers close the file themselves, while the unknown-version branch has to do it here.
    if (bits == kLayout12Bits || bits == kLayout13Bits) {
        whole = ReadLayout12(file);
    } else if (bits == kLayout14Bits) {
        whole = ReadLayout14(file);
    } else {
        file.Close();
        std::snprintf(message, sizeof message, "%s load fail (fVer: %f)", full.c_str(), double(version));
        Fail(message, __LINE__);
        ReportUnreadable(full, "not a window layout of a known version; its window is not laid out");
        return false;
    }
    // What was read stays laid out, as before; the person is told the rest is missing.
    if (!whole) ReportUnreadable(full, "cut short or damaged; its window shows only the controls before the fault");
    m_laidOut = true;
    UpdateChildPositions();
    return true;
}

// The four values are stored only once all were read. They are kept twice: the m_layout members
// hold what the file says, the others are the window's working rectangle. The anchor is applied
// before any control is read, since control positions are built from m_x and m_y.
bool CUIBase::ReadLayoutHeader(EngineMemoryFile& file) {
    RecordReader in{file};
    const int x = in.Coord(), y = in.Coord(), width = in.Coord(), height = in.Coord();
    if (!in.ok) return false;
    m_layoutX = x;
    m_layoutY = y;
    m_layoutWidth = width;
    m_layoutHeight = height;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    const int anchor = in.Int();
    if (!in.ok) return false;
    ApplyAnchor(anchor);
    const int sizable = in.Int();
    if (!in.ok) return false;
    m_sizable = sizable;
    return true;
}

bool CUIBase::ReadLayout14(EngineMemoryFile& file) {
    RecordReader in{file};
    // The header uses a reader of its own, so its failure shows in going and not in this reader's
    // ok. The loops below test both for the same reason.
    bool going = ReadLayoutHeader(file);
    if (going) {
        const int images = in.Int();
        // In version 1.4 an image is a full control record like any other; only the list it is put
        // in differs. A negative count reads nothing.
        for (int i = 0; going && in.ok && i < images; ++i) going = ReadControl(file, nullptr, true);
        const int controls = going ? in.Int() : 0;
        for (int i = 0; going && in.ok && i < controls; ++i) going = ReadControl(file, nullptr, false);
    }
    file.Close();
    return going && in.ok;
}

bool CUIBase::ReadLayout12(EngineMemoryFile& file) {
    RecordReader in{file};
    if (!ReadLayoutHeader(file)) {
        file.Close();
        return false;
    }
    const int images = in.Int();
    for (int i = 0; in.ok && i < images; ++i) {
        int v[11];
        // Only v[2] to v[9] are measures and get clamped. v[1] and v[10] are ids, which may be
        // larger than the clamp allows. v[0], v[2] and v[3] are read just to keep the place in the
        // file.
        for (int k = 0; k < 11; ++k) v[k] = (k >= 2 && k <= 9) ? in.Coord() : in.Int();
        if (!in.ok) break;
        auto* image = new CUIControlImage();
        image->SetId(v[1]);
        // Positions are the window's plus the offset: a window at 100 with v[6] of 12 puts the
        // image at 112.
        image->SetPosition(AddPosition(m_x, v[6]), AddPosition(m_y, v[7]));
        image->SetSize(v[4], v[5]);
        image->SetOffset(v[6], v[7]);
        image->SetPieceSize(v[8], v[9]);
        image->SetImageId(v[10]);
        m_images.push_back(image);
    }
    static const char* const kOldKinds[] = {"it's old button in version 1.2 ui", "it's old box in version 1.2 ui",
                                            "it's old image in version 1.2 ui"};
    for (const char* text : kOldKinds) {
        const int count = in.Int();
        if (!in.ok) {
            file.Close();
            return false;
        }
        // These three counts have to be 0. There is no reader for such records, and going on would
        // take their bytes for the control count and controls.
        if (count != 0) {
            file.Close();
            Fail(text, __LINE__);
            return false;
        }
    }
    const int controls = in.Int();
    bool going = true;
    for (int i = 0; going && in.ok && i < controls; ++i) going = ReadControl(file, nullptr, false);
    file.Close();
    return going && in.ok;
}

// Reads one control record and then, by calling itself, its children. The order is fixed: optional
// version, common fields, fields of the type, child count, children. False stops the whole load,
// but controls already placed stay in the window.
bool CUIBase::ReadControl(EngineMemoryFile& file, CUIControlBase* parent, bool toImageList, int depth) {
    RecordReader in{file};
    const uint32_t fileBits = Bits(m_layoutVersion);
    const bool from13 = fileBits == kLayout13Bits || fileBits == kLayout14Bits;
    // A 1.2 file has no version per control, so cv is 0 and the branches that test cv are off: the
    // record is read in its oldest form.
    const float cv = from13 ? in.Float() : 0.0f;
    const int type = in.Int();
    const int id = in.Int();
    in.Int();  // x and y of the editor, not used
    in.Int();
    const int width = in.Coord(), height = in.Coord();
    const int offsetX = in.Coord(), offsetY = in.Coord();
    const int pieceWidth = in.Coord(), pieceHeight = in.Coord();
    if (!in.ok) return false;

    // Owns the control until it is placed, so the early returns below free it.
    std::unique_ptr<CUIControlBase> control;
    // Each cv test must match exactly the fields that version stores. Reading one too many or too
    // few shifts every later value in the file, since records carry no length.
    switch (type) {
        case CUIControlBase::kButton: {
            auto* button = new CUIControlButton();
            control.reset(button);
            if (cv >= 1.2f) in.Flags(*button);
            // The text is read even when the id replaces it, because its bytes are in the record
            // either way.
            const std::string text = in.Text();
            if (cv >= 1.1f) {
                const int textId = in.Int();
                button->SetTooltip(UIText(textId), textId);
            } else {
                button->SetTooltip(text);
            }
            break;
        }
        case CUIControlBase::kImage: {
            auto* image = new CUIControlImage();
            control.reset(image);
            if (cv >= 1.1f) in.Flags(*image);
            image->SetImageId(in.Int());
            break;
        }
        case CUIControlBase::kScrollBar: {
            auto* bar = new CUIControlScrollBar();
            control.reset(bar);
            if (cv >= 1.2f) in.Flags(*bar);
            if (cv >= 1.1f) bar->SetOrientation(in.Int());
            break;
        }
        case CUIControlBase::kListBox: {
            auto* list = new CUIControlListBox();
            control.reset(list);
            if (cv >= 1.4f) in.Flags(*list);
            if (cv >= 1.2f) {
                list->SetLineSpacing(in.Coord());
                // Read into named values first because C++ does not fix the order in which call
                // arguments are evaluated; reading inside the SetMargins call could swap them.
                const int top = in.Coord(), left = in.Coord(), right = in.Coord();
                list->SetMargins(top, left, right);
            }
            if (cv >= 1.3f) list->SetLayoutFlag(in.Int() != 0);
            break;
        }
        case CUIControlBase::kComboBox: control.reset(new CUIControlComboBox()); if (cv >= 1.1f) in.Flags(*control); break;
        case CUIControlBase::kCheckBox: control.reset(new CUIControlCheckBox()); if (cv >= 1.1f) in.Flags(*control); break;
        case CUIControlBase::kBox: control.reset(new CUIControlBox()); if (cv >= 1.1f) in.Flags(*control); break;
        case CUIControlBase::kEditBox: {
            auto* edit = new CUIControlEditBox();
            control.reset(edit);
            if (cv >= 1.2f) in.Flags(*edit);
            if (cv >= 1.1f) edit->SetEditStyle(in.UInt());
            break;
        }
        case CUIControlBase::kTree: control.reset(new CUIControlTree()); if (cv >= 1.1f) in.Flags(*control); break;
        case CUIControlBase::kSlider: control.reset(new CUIControlSlider()); if (cv >= 1.1f) in.Flags(*control); break;
        case CUIControlBase::kTextBox: {
            auto* box = new CUIControlTextBox();
            control.reset(box);
            if (cv >= 1.4f) in.Flags(*box);
            const std::string text = in.Text();
            const uint32_t normal = in.UInt(), hover = in.UInt(), pressed = in.UInt();
            box->SetColours(normal, hover, pressed);
            const int fontSize = in.Int();
            // These three depend on the file's version and not on the control's: in a 1.2 file
            // they are absent.
            if (from13) {
                const bool first = in.Int() != 0, bold = in.Int() != 0, third = in.Int() != 0;
                box->SetStyleFlags(first, bold, third);
            }
            box->SetFontSize(fontSize);
            if (cv >= 1.1f) box->SetShadow(in.Int());
            // From 1.3 on the text comes from the text table by id and the stored text is dropped;
            // older records show the stored one.
            if (cv >= 1.3f) {
                const int textId = in.Int();
                box->SetText(UIText(textId));
                box->SetTextId(textId);
            } else {
                box->SetText(text);
            }
            if (cv >= 1.5f) box->SetAlignment(in.Int());
            break;
        }
        case CUIControlBase::kItemListBox: {
            auto* list = new CUIControlItemListBox();
            control.reset(list);
            // Unlike in the other types, the flags are read here without a version test.
            in.Flags(*list);
            list->SetRowGap(in.Coord());
            list->SetHeaderGap(in.Coord());
            const int first = in.Int(), second = in.Int();
            list->SetFileValues(first, second);
            if (cv >= 1.2f) {
                const int count = in.Int();
                list->SetSortFlagCount(count);
                // The count comes from the file, so the loop also ends at the first failed read,
                // and only values really read become sort flags.
                for (int i = 0; in.ok && i < count; ++i) {
                    const bool numeric = in.Int() != 0;
                    if (in.ok) list->AddSortFlag(numeric);
                }
            }
            break;
        }
        case CUIControlBase::kEffect: {
            auto* effect = new CUIEffectControl();
            control.reset(effect);
            if (cv >= 1.1f) in.Flags(*effect);
            const int effectId = in.Int();
            effect->SetEffect(effectId, in.Float());
            break;
        }
        default: break;
    }
    // An unknown type has no known length, so the reader cannot skip to the next record and has to
    // stop. The depth limit keeps a damaged file's nesting from exhausting the stack.
    if (!control || depth > kMaxLayoutDepth) {
        Fail("load fail pControl is NULL", __LINE__);
        file.Close();
        return false;
    }
    // Catches a record that broke off in its type's fields: the half-filled control is freed and
    // never reaches a list.
    if (!in.ok) return false;

    // Children are placed from their parent's screen position, which is why the parent is
    // completed first. With the window at 100, a parent offset of 20 gives 120, and a child offset
    // of 5 gives 125.
    const int baseX = parent ? parent->GetX() : m_x;
    const int baseY = parent ? parent->GetY() : m_y;
    control->SetPosition(AddPosition(baseX, offsetX), AddPosition(baseY, offsetY));
    control->SetVersion(cv);
    control->SetId(id);
    control->SetSize(width, height);
    control->SetOffset(offsetX, offsetY);
    control->SetPieceSize(pieceWidth, pieceHeight);
    // From here the parent or the window's list owns the control. This comes before the children
    // are read, so a fault in a child still leaves the parent laid out.
    CUIControlBase* placed = control.release();
    if (parent) parent->AddChild(placed);
    else if (toImageList) m_images.push_back(placed);
    else m_controls.push_back(placed);

    const int children = in.Int();
    // A parent takes precedence over the list choice, so children of images also go to their
    // parent. The first failing child ends the loop, because the file position can no longer be
    // relied on.
    for (int i = 0; in.ok && i < children; ++i)
        if (!ReadControl(file, placed, false, depth + 1)) return false;
    return in.ok;
}
