#include "WindowLooks.h"

#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

// Named: the tool builds as one unit with main.cpp, whose helpers share these names.
namespace window_looks {

// Layouts with no background picture of their own, and why a person still reads them.
const struct {
    const char* layout;
    const char* why;
} kNoBackground[] = {
    // Holders: they draw nothing of their own but their current page, which has its ground.
    {"Guild_Mgr_Z.ui", "the guild window's holder: it draws its current page"},
    {"Guild_Guild_Tab1_Z.ui", "a tab of the guild page, drawn on the guild page's ground (Guild_Guild_Z.ui)"},
    {"Guild_Guild_Tab2_Z.ui", "a tab of the guild page, drawn on the guild page's ground (Guild_Guild_Z.ui)"},
    {"Guild_Guild_Tab3_Z.ui", "a tab of the guild page, drawn on the guild page's ground (Guild_Guild_Z.ui)"},
    {"Guild_Guild_Tab4_Z.ui", "a tab of the guild page, drawn on the guild page's ground (Guild_Guild_Z.ui)"},
    {"iteminventory_mgr_extend.ui", "the bag's holder: it draws its current body, which has its ground"},
    {"Option_Mgr.ui", "the options' holder: it draws its current page"},
    {"NpcTrade_Mgr.ui", "the shop's holder: it draws its current page"},
    {"chatting_common_r.ui", "the chat window: it draws its own resizable nine-part frame"},
    {"Bakara_Card.ui", "a baccarat card, drawn on the table's ground"},
    {"Bakara_Etc.ui", "the baccarat table's chips and marks, drawn on the table's ground"},
    {"Guild_3_a.ui", "a guild skill's icon, drawn on the guild skill page"},
    // The screen's own displays, drawn over the world by design.
    {"CharacterMiniStatus.ui", "the character's status over the world: its portrait and gauges"},
    {"TargetWindow.ui", "the target's status over the world: its name and gauge"},
    {"TargetWindow_3.ui", "the target's status over the world: its name and gauge"},
    {"Mini_Party_new.ui", "the party members' gauges over the world"},
    {"Party_Count_New.ui", "the party's kill count line over the world"},
    {"MiniMap.ui", "the mini map: its round map picture is its face"},
    {"MiniMap_Sub.ui", "the mini map's button row"},
    {"MiniMap_Sub2.ui", "the mini map's button column"},
    {"minimap_sub_btn.ui", "the mini map's feature buttons"},
    {"Mode.ui", "the state pictures' grid beside the mini map"},
    {"SizeWindow.ui", "the chat window's size buttons at its edge"},
    {"07_UP.ui", "the level-up button over the main menu bar"},
    {"LevelUp.ui", "the level-up display across the middle of the screen"},
    {"levelup_c.ui", "the level-up display across the middle of the screen"},
    {"Textbg_effect.ui", "a notice line across the screen, on its own bands"},
    {"battletime.ui", "the battle-time effect: flames in the screen's corners"},
};

// Interface pictures one flat colour by what they are.
const struct {
    const char* picture;
    const char* why;
} kPlainPictures[] = {
    {"bitmaps/interface4/skin/ninepart_4_8x8.qtx", "the tiled middle of a nine-part frame: the other eight pieces are its edges"},
    {"bitmaps/interface4/skin/ninepart_4_16x16.qtx", "the tiled middle of a nine-part frame: the other eight pieces are its edges"},
    {"bitmaps/interface4/ui/cardgame_chat_4.qtx", "the tiled middle of the chat tab's nine-part frame: the other eight pieces are its edges"},
    {"bitmaps/interface4/skin/panel_224x1.qtx", "a rule one pixel thin under a tool tip's title"},
    {"bitmaps/interface4/ui/notice_rule.qtx", "a rule one pixel thin between a notice's parts"},
    {"bitmaps/interface4/ui/achieve_row.qtx", "a rule three pixels thin between the achievement rows"},
    {"bitmaps/interface4/ui/guild_box_selected.qtx", "a rule three pixels thin under the selected member's box"},
    {"bitmaps/interface4/ui/guild_line_h.qtx", "a line of the guild chart, stretched between its boxes"},
    {"bitmaps/interface4/ui/guild_line_v.qtx", "a line of the guild chart, stretched between its boxes"},
    {"bitmaps/interface4/ui/guild_line_stub.qtx", "a line of the guild chart, stretched between its boxes"},
    {"bitmaps/interface4/ui/cursor_normal.qtx", "the pointer's picture, which the system cursor shows in its own shape"},
    {"bitmaps/interface4/ui/cursor_attack.qtx", "the pointer's picture, which the system cursor shows in its own shape"},
    {"bitmaps/interface4/skin/clear_232x68.qtx", "see-through: the party row's hit area over the row the window draws"},
    {"bitmaps/interface4/skin/clear_180x44.qtx", "see-through: the pet status's hit area over the gauges the window draws"},
    {"bitmaps/interface4/skin/clear_128x128.qtx", "see-through: the mini map's hit area over the map the window draws"},
    {"bitmaps/interface4/skin/clear_103x100.qtx", "see-through: a world map area's hit area over the map picture"},
};

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

struct Box {
    int x, y, w, h;
    int64_t Area() const { return w > 0 && h > 0 ? int64_t(w) * h : 0; }
    int64_t Overlap(const Box& o) const {
        const int left = std::max(x, o.x), top = std::max(y, o.y);
        const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
        return right > left && bottom > top ? int64_t(right - left) * (bottom - top) : 0;
    }
    // Encloses o, give or take a pixel at each side.
    bool Encloses(const Box& o) const { return x <= o.x + 1 && y <= o.y + 1 && x + w >= o.x + o.w - 1 && y + h >= o.y + o.h - 1; }
};

Box BoxOf(const CUIControlBase& c) { return {c.GetX(), c.GetY(), c.GetWidth(), c.GetHeight()}; }

// A picture the layout shows: a visible image control naming a registered picture.
bool Shows(const CUIControlBase* c, const WindowLooksReport& report) {
    if (!c || c->GetType() != CUIControlBase::kImage || !c->IsVisible()) return false;
    const int id = static_cast<const CUIControlImage*>(c)->GetImageId();
    return id != 0 && report.knownImage(id);
}

// The pictures drawn as the window's own ground: the image list and the top-level image controls,
// and the images inside top-level boxes (a box only groups its children).
void CollectPictures(const std::vector<CUIControlBase*>& list, const WindowLooksReport& report,
                     std::vector<const CUIControlBase*>& out) {
    for (const CUIControlBase* c : list) {
        if (Shows(c, report)) out.push_back(c);
        if (c && c->GetType() == CUIControlBase::kBox && c->IsVisible())
            for (size_t i = 0; i < c->GetChildCount(); ++i)
                if (Shows(c->GetChild(i), report)) out.push_back(c->GetChild(i));
    }
}

template <typename Row>
const Row* Listed(const Row* begin, const Row* end, const std::string& layout) {
    for (const Row* row = begin; row != end; ++row)
        if (Lower(row->layout) == layout) return row;
    return nullptr;
}

void EditBoxes(const std::vector<CUIControlBase*>& list, std::vector<const CUIControlBase*>& out) {
    for (const CUIControlBase* c : list) {
        if (!c) continue;
        if (c->GetType() == CUIControlBase::kEditBox) out.push_back(c);
        std::vector<CUIControlBase*> children;
        for (size_t i = 0; i < c->GetChildCount(); ++i) children.push_back(c->GetChild(i));
        EditBoxes(children, out);
    }
}

// Why a picture drawn by an image control of its own size (w x h) is not whole: a rim of the picture
// (its last column or row unlike the one where the control cuts it) is lost, or the control reaches
// past the picture; empty when it is whole.
std::string CutFault(const LooksPicture& picture, int w, int h, bool ground) {
    // A point or a rule two pixels thin shows nothing of a face to lose.
    if (w <= 2 || h <= 2 || picture.width <= 0 || picture.height <= 0) return {};
    const auto column = [&](int x) {
        for (int y = 0; y < std::min(h, picture.height); ++y)
            if (picture.At(x, y) != picture.At(picture.width - 1, y)) return true;
        return false;
    };
    const auto row = [&](int y) {
        for (int x = 0; x < std::min(w, picture.width); ++x)
            if (picture.At(x, y) != picture.At(x, picture.height - 1)) return true;
        return false;
    };
    const std::string drawn = std::to_string(w) + " x " + std::to_string(h) + " of its picture's " +
                              std::to_string(picture.width) + " x " + std::to_string(picture.height);
    if (w < picture.width && column(w - 1)) return "is cut, its picture's right rim lost (" + drawn + ")";
    if (h < picture.height && row(h - 1)) return "is cut, its picture's bottom rim lost (" + drawn + ")";
    if (ground && (w > picture.width || h > picture.height)) return "reaches past its picture (" + drawn + ")";
    return {};
}

void CutFaces(const CUIControlBase* control, const WindowLooksReport& report) {
    if (!control) return;
    const auto type = control->GetType();
    // A scroll bar's pieces are tiled along it: their pictures are pieces, not faces.
    if (type == CUIControlBase::kScrollBar) return;
    if (type == CUIControlBase::kButton || type == CUIControlBase::kCheckBox)
        for (size_t i = 0; i < control->GetChildCount(); ++i) {
            const CUIControlBase* face = control->GetChild(i);
            if (!Shows(face, report)) continue;
            const LooksPicture* picture = report.picture(static_cast<const CUIControlImage*>(face)->GetImageId());
            report.checked();
            if (!picture) continue;
            const std::string fault = CutFault(*picture, face->GetWidth(), face->GetHeight(), false);
            if (!fault.empty())
                report.broken("button " + std::to_string(control->GetId()) + "'s face " + std::to_string(face->GetId()) + " " + fault,
                              "a picture of the face's own size");
        }
    for (size_t i = 0; i < control->GetChildCount(); ++i) CutFaces(control->GetChild(i), report);
}

// Nine consecutive pictures at the window's corner, of one height along the top row and one width
// down the left column: a nine-part frame, which the window lays out around its content. Its top and
// bottom edges are drawn as whole pictures one tile (the centre's width) apart, its side edges a tile
// (the centre's height) long: an edge picture of another size leaves the scene showing between its
// tiles, or stretches its last row over the gap.
void NinePartFrames(const std::vector<CUIControlBase*>& list, const WindowLooksReport& report) {
    for (size_t first = 0; first + 9 <= list.size(); ++first) {
        bool frame = true;
        for (size_t k = 0; frame && k < 9; ++k)
            frame = Shows(list[first + k], report) && list[first + k]->GetOffsetX() == 0 && list[first + k]->GetOffsetY() == 0;
        if (!frame) continue;
        const auto piece = [&](size_t k) { return list[first + k]; };
        if (piece(1)->GetHeight() != piece(0)->GetHeight() || piece(2)->GetHeight() != piece(0)->GetHeight() ||
            piece(3)->GetWidth() != piece(0)->GetWidth() || piece(6)->GetWidth() != piece(0)->GetWidth())
            continue;
        const int tileW = piece(4)->GetWidth(), tileH = piece(4)->GetHeight();
        for (size_t k : {size_t(1), size_t(7), size_t(3), size_t(5)}) {
            const LooksPicture* picture = report.picture(static_cast<const CUIControlImage*>(piece(k))->GetImageId());
            report.checked();
            if (!picture) continue;
            const bool across = k == 1 || k == 7;
            const int size = across ? picture->width : picture->height, tile = across ? tileW : tileH;
            if (size != tile)
                report.broken("frame piece " + std::to_string(piece(k)->GetId()) + " is " + std::to_string(size) + " px " +
                                  (across ? "wide" : "tall") + " where its frame's tile is " + std::to_string(tile),
                              "edge pictures as long as the centre's tile");
        }
        first += 8;
    }
}

const char* kScrollBarParts =
    "its seven parts: two arrow buttons, a track holding its picture, a thumb button and the thumb's three pieces";

void ScrollBars(const CUIControlBase* control, const WindowLooksReport& report) {
    if (!control) return;
    if (control->GetType() == CUIControlBase::kScrollBar) {
        report.checked();
        const auto* bar = static_cast<const CUIControlScrollBar*>(control);
        const std::string name = "scroll bar " + std::to_string(control->GetId());
        const auto child = [&](size_t i) { return i < control->GetChildCount() ? control->GetChild(i) : nullptr; };
        const auto isButton = [](const CUIControlBase* c) { return c && c->GetType() == CUIControlBase::kButton; };
        std::string fault;
        if (control->GetChildCount() < 7) fault = "has " + std::to_string(control->GetChildCount()) + " of its seven parts";
        else if (!isButton(child(0)) || !isButton(child(1)) || !isButton(child(3))) fault = "has no arrow or thumb button";
        else if (child(2)->GetChildCount() == 0 || !Shows(child(2)->GetChild(0), report))
            fault = "has no track picture (the track's first child)";
        else if (!Shows(child(4), report) || !Shows(child(5), report) || !Shows(child(6), report))
            fault = "has no thumb pieces";
        else {
            const bool down = bar->IsVertical();
            const auto length = [&](const CUIControlBase* c) { return down ? c->GetHeight() : c->GetWidth(); };
            const auto piece = [&](const CUIControlBase* c) { return down ? c->GetPieceHeight() : c->GetPieceWidth(); };
            const int track = length(control) - length(child(0)) - length(child(1));
            if (piece(child(2)->GetChild(0)) < 1 || piece(child(4)) < 1 || piece(child(5)) < 1 || piece(child(6)) < 1)
                fault = "has a track or thumb piece of no piece length (nothing is tiled)";
            else if (length(child(4)) + length(child(6)) >= track)
                fault = "has a thumb longer than its track (the bar is disabled)";
        }
        if (!fault.empty()) report.broken(name + " " + fault, kScrollBarParts);
        return;
    }
    for (size_t i = 0; i < control->GetChildCount(); ++i) ScrollBars(control->GetChild(i), report);
}

}  // namespace window_looks

void CheckWindowLooks(const std::string& layoutFile, const CUIBase& window, const std::vector<CUIControlBase*>& images,
                      const std::vector<CUIControlBase*>& controls, const WindowLooksReport& report) {
    using namespace window_looks;
    const std::string layout = Lower(layoutFile);
    const Box whole{window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight()};
    std::vector<const CUIControlBase*> pictures;
    CollectPictures(images, report, pictures);
    CollectPictures(controls, report, pictures);

    // A ground: one picture under most of the window, or the nine pieces of a frame drawn around it.
    report.checked();
    int pieces = 0;
    for (const CUIControlBase* c : images) pieces += Shows(c, report) ? 1 : 0;
    const bool ground = pieces >= 9 || std::any_of(pictures.begin(), pictures.end(), [&](const CUIControlBase* c) {
                            return BoxOf(*c).Overlap(whole) * 5 >= whole.Area() * 4;
                        });
    if (!ground && !Listed(std::begin(kNoBackground), std::end(kNoBackground), layout))
        report.broken("window has no background picture", "its layout's images");
    // The ground drawn whole: each picture under most of the window at its own size.
    for (const CUIControlBase* c : pictures) {
        if (BoxOf(*c).Overlap(whole) * 5 < whole.Area() * 4) continue;
        const LooksPicture* picture = report.picture(static_cast<const CUIControlImage*>(c)->GetImageId());
        report.checked();
        if (!picture) continue;
        const std::string fault = CutFault(*picture, c->GetWidth(), c->GetHeight(), true);
        if (!fault.empty())
            report.broken("window's ground " + std::to_string(c->GetId()) + " " + fault, "a picture of the window's own size");
    }
    for (const auto* list : {&images, &controls}) {
        NinePartFrames(*list, report);
        for (const CUIControlBase* c : *list) {
            CutFaces(c, report);
            ScrollBars(c, report);
        }
    }

    std::vector<const CUIControlBase*> edits;
    EditBoxes(controls, edits);
    for (const CUIControlBase* edit : edits) {
        report.checked();
        // Its own three frame pieces, or a field's picture under it that is not the window's ground.
        bool framed = edit->GetChildCount() == 3;
        for (size_t i = 0; framed && i < 3; ++i) framed = Shows(edit->GetChild(i), report);
        const Box field = BoxOf(*edit);
        framed = framed || std::any_of(pictures.begin(), pictures.end(), [&](const CUIControlBase* c) {
                     const Box under = BoxOf(*c);
                     return under.Encloses(field) && under.Overlap(whole) * 5 < whole.Area() * 4;
                 });
        if (!framed)
            report.broken("edit box " + std::to_string(edit->GetId()) + " has no frame picture",
                          "its three frame images or a field's picture under it");
    }
}

std::string BareLineFeedFault(const std::string& text, const std::string& reader) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r') && i + 1 < text.size())
            return "line " + std::to_string(std::count(text.begin(), text.begin() + std::ptrdiff_t(i), '\n') + 1) +
                   " ends in a bare line feed: " + reader + " draws the next line over it";
    return {};
}

const char* PlainPictureWhy(const std::string& picture) {
    using namespace window_looks;
    for (const auto& row : kPlainPictures)
        if (*row.picture && picture == row.picture) return row.why;
    return nullptr;
}
