/*
 * Fills, sizes and draws the window that explains one item. Activate runs a table of step methods
 * through BuildLines; each step gets the item and its script and adds the coloured lines that
 * apply to them, and a step that returns false ends the build. When all steps have run, FitToLines
 * sizes the list and places the growth button below it. The order of the steps is the order of the
 * lines, and it also carries state: EquipLevelLine stores the effective level that UseLevelLine
 * reads. Show looks the item up again for each drawing, and Deactivate drops the reference to it.
 */
#include "Interface3/Inventory/ItemExplain.h"

#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UITrinityWeaponGrowth.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface3/NpcService/NpcScriptFile.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ExpTable.h"
#include "tables/ItemClassTables.h"
#include "tables/ReinforceMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Colour indices handed to Add along with the text. kMet and kRed mark a requirement as met or not
// met; kChanged marks level values that differ from the script and option ranges.
constexpr int kWhite = 13, kRed = 14, kGreen = 15, kMet = 43, kChanged = 42;
constexpr uint32_t kCategoryRiding = 0x3D;  // mounts
constexpr int kMountKind = 53;

// Never null: the result goes into %s formats and std::string constructors, and neither can take a
// null pointer.
const char* T(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* t = texts ? texts->GetText(number) : nullptr;
    return t ? t : "";
}

using contents::ContentOn;

// Cuts the result at 1023 characters. The arguments go straight to snprintf, so a std::string must
// be passed as c_str() and each number must fit its format.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// The option lines: kind, format, text (and a second text for kind 22, which adds two lines).
enum OptionFormat { kPlus, kPlusPercent, kPercent };
struct OptionRow {
    int kind;
    OptionFormat format;
    int text, secondText;
};
// AppendOptionLines takes the first row of a kind and prints nothing for a kind without one. Kinds
// 41 to 44 and 75 to 77 have no row because PetLines, CodeLine and BoundLine read those options as
// levels, codes or flags; a row here would also print them as bonuses.
const OptionRow kOptionRows[] = {
    {1, kPlus, 200000, 0}, {2, kPlus, 200001, 0}, {3, kPlus, 200003, 0}, {4, kPlus, 200002, 0},
    {5, kPlus, 200004, 0}, {6, kPlus, 200005, 0}, {7, kPlusPercent, 200006, 0}, {8, kPlusPercent, 200007, 0},
    {9, kPlus, 200008, 0}, {10, kPlus, 200009, 0}, {11, kPlusPercent, 200029, 0}, {12, kPlusPercent, 200028, 0},
    {13, kPlusPercent, 200035, 0}, {14, kPlusPercent, 200030, 0}, {15, kPlusPercent, 200031, 0},
    {16, kPercent, 200024, 0}, {17, kPercent, 200025, 0}, {18, kPercent, 200026, 0}, {19, kPercent, 200027, 0},
    {20, kPlus, 200010, 0}, {21, kPlus, 200011, 0}, {22, kPlusPercent, 200012, 200018},
    {23, kPlusPercent, 200013, 0}, {24, kPlusPercent, 200017, 0}, {25, kPlusPercent, 200016, 0},
    {26, kPlusPercent, 200014, 0}, {27, kPlusPercent, 200015, 0}, {28, kPlus, 200012, 0}, {29, kPlus, 200018, 0},
    {30, kPlusPercent, 200043, 0}, {31, kPlusPercent, 200033, 0}, {32, kPlusPercent, 200034, 0},
    {33, kPlusPercent, 200032, 0}, {34, kPlusPercent, 200036, 0}, {35, kPlusPercent, 200037, 0},
    {36, kPlusPercent, 200038, 0}, {37, kPlusPercent, 200039, 0}, {38, kPlusPercent, 200040, 0},
    {39, kPlusPercent, 200041, 0}, {40, kPlusPercent, 200042, 0}, {48, kPlus, 200044, 0}, {49, kPlus, 200045, 0},
    // The "%s +%d%" rows print the value without a percent sign.
    {50, kPlus, 200046, 0}, {51, kPlusPercent, 200047, 0}, {52, kPlusPercent, 200048, 0},
    {53, kPlusPercent, 200049, 0}, {54, kPlus, 200050, 0}, {55, kPlus, 200051, 0}, {59, kPlus, 200052, 0},
    {89, kPlus, 200059, 0}, {90, kPlus, 200060, 0}, {91, kPlusPercent, 200061, 0}, {92, kPlusPercent, 200062, 0},
    {93, kPlus, 200063, 0}, {94, kPlusPercent, 200065, 0}, {95, kPlusPercent, 200066, 0},
    {96, kPlusPercent, 200067, 0}, {97, kPlusPercent, 6461, 0}, {98, kPlusPercent, 6459, 0},
    {99, kPlusPercent, 200070, 0}, {100, kPlusPercent, 6462, 0}, {101, kPlusPercent, 6460, 0},
};
// Rows only the socket windows show.
const OptionRow kSocketOptionRows[] = {
    {70, kPlus, 200055, 0}, {71, kPlusPercent, 200056, 0}, {72, kPlus, 200057, 0},
};

// Class codes in the order the class line names them, with their names.
struct ClassName {
    uint32_t code;
    int text;
};
// BuildClassLine asks the usable-class table about each code in turn, so this order is the order
// of the names on the line.
const ClassName kClassNames[] = {
    {196993, 9000001}, {197257, 9000002}, {197777, 9000003}, {198809, 9000004}, {229561, 9000005},
    {204969, 9000006}, {200865, 9000007}, {213045, 8999999}, {213046, 9000011}, {213047, 9000012},
};
// A class mask of script attribute 35: its name and the bit of the player's type code it asks for
// (0: every class).
struct ClassMask {
    int mask;
    int text;
    uint32_t bit;
};
// The mask must equal a row exactly; combinations of bits are not taken apart. The last row stands
// for all classes, and its bit 0 skips the test of the player.
const ClassMask kClassMasks[] = {
    {0x100, 9000001, 0x100},   {0x200, 9000002, 0x200},   {0x400, 9000003, 0x400}, {0x800, 9000004, 0x800},
    {0x8000, 9000005, 0x8000}, {0x2000, 9000006, 0x2000}, {0x1000, 9000007, 0x1000}, {0x4000, 9000010, 0x4000},
    {0xFF00, 9000009, 0},
};

// The texts of the range kinds 20-27 of category-47 scripts.
int RangeKindText(int kind) {
    // Gives the same texts as rows 20 to 27 of kOptionRows, so the two must be changed together.
    // They do not run in number order: kind 24 gives 200017. Outside the range the result is 0,
    // which the caller takes as no line.
    static const int kTexts[8] = {200010, 200011, 200012, 200013, 200017, 200016, 200014, 200015};
    return kind >= 20 && kind <= 27 ? kTexts[kind - 20] : 0;
}

bool IsWeaponKind(int k) { return (k >= 1 && k <= 12) || (k >= 233 && k <= 235); }
bool IsArmourKind(int k) { return (k >= 13 && k <= 17) || (k >= 228 && k <= 232); }
bool IsShieldKind(int k) { return k == 18 || k == 253; }
// Kinds with attribute lines besides weapons, armour and shields (the first four codes only).
bool HasAttributeLines(int k) {
    if (IsWeaponKind(k) || IsArmourKind(k) || IsShieldKind(k)) return true;
    for (int other : {22, 23, 85, 88, 95, 96, 97, 109, 117, 120, 221, 264})
        if (k == other) return true;
    return k >= 135 && k <= 144;
}

// Drops the low seven bits and, for codes with bit 0x4000, puts the lowest two bits back as bits 5
// and 6. 0x34036 becomes 0x34000, then 0x34040, and with the fixed upper part 0x174040; 0x34037
// becomes 0x174060. BuildClassLine compares with just these two values.
uint32_t NormalisedTypeCode(uint32_t code) {
    uint32_t out = code & ~0x7Fu;
    if (code & 0x4000) out |= (code & 3) * 32;
    return out | 0x170000;
}

const char* FormatOf(OptionFormat format) {
    switch (format) {
        case kPlusPercent: return "%s +%d%%";
        case kPercent: return "%s %d%%";
        default: return "%s +%d";
    }
}

int ScriptAttribute(const CItemScript& script, int number) { return script.GetAttribute(number); }

// Without a player the code is 0, which fits no single-class mask.
uint32_t PlayerTypeCode() { return g_pPlayerEntity ? g_pPlayerEntity->GetTypeWord() : 0; }

}  // namespace

// Adds nothing for a value of 0 or a kind without a row, so callers can run through whole ranges
// of kinds unchecked. Kind 7 with value 5 gives one line ending in "+5%"; kind 22 gives two lines
// with the same value. The socket rows are searched only when asked for and only after the main
// table.
void AppendOptionLines(std::vector<std::pair<std::string, int>>& out, int kind, int value, int colour, bool socketRows) {
    if (value == 0) return;
    auto add = [&](const OptionRow& row) {
        out.emplace_back(Format(FormatOf(row.format), T(row.text), value), colour);
        if (row.secondText) out.emplace_back(Format(FormatOf(row.format), T(row.secondText), value), colour);
    };
    for (const OptionRow& row : kOptionRows)
        if (row.kind == kind) return add(row);
    if (socketRows)
        for (const OptionRow& row : kSocketOptionRows)
            if (row.kind == kind) return add(row);
}

// Each output pointer may be null. On failure the outputs are still written, as level 0, attribute
// -1 and value 0, so a caller may ignore the result and use them directly.
bool GetReinforceBonus(const NuvorItem* item, int* level, int* bonusAttribute, int* value) {
    int l = 0, b = -1, v = 0;
    const bool ok = item && GetItemReinforceStep(item, l, b, v);
    if (!ok) l = 0, b = -1, v = 0;
    if (level) *level = l;
    if (bonusAttribute) *bonusAttribute = b;
    if (value) *value = v;
    return ok;
}

// Returns false, with line and colour untouched, for a kind the table does not know. Otherwise the
// line is built in stages where later ones win: the table's names, the two extra names of trinity
// armour, the text for every class, and last the mask of script attribute 35, which replaces both
// line and colour.
bool BuildClassLine(const NuvorItem& item, const CItemScript& script, std::string& line, int& colour) {
    const CItemUsableClassTable& table = CItemUsableClassTable::Instance();
    const int kind = item.GetAttribute(0);
    if (table.HasKind(kind) != 1) return false;
    const uint32_t player = PlayerTypeCode();
    bool usable = table.IsUsableBy(kind, player);
    line = T(200023);
    bool first = true;
    auto name = [&](int text) {
        if (!first) line += ", ";
        line += std::string(" ") + T(text);
        first = false;
    };
    for (const ClassName& c : kClassNames)
        if (table.IsUsableBy(kind, c.code)) name(c.text);
    const auto* armour = dynamic_cast<const CArmorScript*>(&script);
    // Trinity armour is open to two classes besides those in the table, so their names are added
    // and a player of either counts as able to use it.
    if (IsArmourKind(kind) && armour && armour->trinityEnable) {
        name(9000011);
        name(9000012);
        const uint32_t normal = NormalisedTypeCode(player);
        if (normal == 0x174040 || normal == 0x174060) usable = true;
    }
    if (table.IsUsableByEveryClass(kind)) line = std::string(T(200023)) + " " + T(9000009);
    // A mask overrides the table completely, including the usable result found above. Red stands
    // until a row matches, so an unknown mask leaves a red label without a class name.
    if (const int mask = script.GetAttribute(35); mask != 0) {
        line = T(200023);
        colour = kRed;
        for (const ClassMask& m : kClassMasks)
            if (m.mask == mask) {
                line += std::string(" ") + T(m.text);
                // The player's upper word must be 3 and the class bit must be set: 0x30899 passes
                // mask 0x800 and fails mask 0x400.
                colour = m.bit == 0 || ((player & 0xFFFF0000u) == 0x30000u && (player & m.bit)) ? kWhite : kRed;
            }
        return true;
    }
    colour = usable ? kWhite : kRed;
    return true;
}

// An item given by inventory and slot is looked up on each call, so after a move the result is
// whatever lies in the slot now, or null. A direct item is returned as it was stored, without a
// check.
NuvorItem* ExplainedItem::Find() const {
    if (direct) return directItem;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? slots->GetItem(inventory, slot) : nullptr;
}

// Image control i supplies frame piece i, so the layout must list its first images in the order of
// the pieces. A missing image leaves that piece with an empty handle.
void SetFramePieces(CUIBase& window, CUIFlexibleSizeWindow& frame) {
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    std::array<ResHandle, CUIFlexibleSizeWindow::kPieceCount> pieces;
    for (int i = 0; i < CUIFlexibleSizeWindow::kPieceCount; ++i) {
        const auto* image = dynamic_cast<const CUIControlImage*>(window.GetImageControl(i));
        if (images && image) pieces[size_t(i)] = images->GetImageRef(image->GetImageId());
    }
    frame.SetPieces(pieces);
}

CItemExplain::CItemExplain(CUIMgr* manager)
    : CItemExplain(manager, kWindowId, "Explain_Window.ui", kControlCount, kList, kGrowthButton, kIconPlace, kNameText,
                   kTitleBar, kCloseButton) {}

// Takes the control numbers as arguments so that windows with another layout can share the line
// builder. A negative growthControl means the layout has no growth button; the code tests for that
// before using the number.
CItemExplain::CItemExplain(CUIMgr* manager, int windowId, const char* layout, int controlCount, int listControl,
                           int growthControl, int iconControl, int nameControl, int titleControl, int closeControl)
    : CExplainWindowBase(windowId, manager, layout, controlCount, listControl, titleControl, closeControl),
      m_growthControl(growthControl),
      m_iconControl(iconControl),
      m_nameControl(nameControl) {
    m_money = std::make_unique<CMoneyExplain>();
}

CItemExplain::~CItemExplain() = default;

// ---- the line builder ----

const CItemExplain::Step CItemExplain::kSteps[] = {
    &CItemExplain::GrowthLines,      &CItemExplain::KindLine,        &CItemExplain::RangeLine,
    &CItemExplain::RequiredStats,    &CItemExplain::EquipLevelLine,  &CItemExplain::UseLevelLine,
    &CItemExplain::PetLines,         &CItemExplain::ClassLine,       &CItemExplain::AreaLine,
    &CItemExplain::CollectLines,     &CItemExplain::CollectGradeLine, &CItemExplain::CodeLine,
    &CItemExplain::BoundLine,        &CItemExplain::EmptyLine,       &CItemExplain::RangeOptionLines,
    &CItemExplain::GuildLevelLine,   &CItemExplain::CategoryValueLines, &CItemExplain::AttributeLines,
    &CItemExplain::OptionLines,
    &CItemExplain::EmptyLine,        &CItemExplain::DescriptionLine, &CItemExplain::PriceLine,
    &CItemExplain::CoolingLine,      &CItemExplain::NoticeLine,      &CItemExplain::EmptyLine,
    &CItemExplain::ExplainFileLines,
};

// Returns true only when every step has run; the caller may use item and oldHeight only then.
// Other windows can pass a step table of their own.
bool CItemExplain::BuildLines(const Step* steps, size_t count, NuvorItem*& item, int& oldHeight) {
    CUIBase::Activate();
    item = GetItem();
    CUIControlListBox* list = GetList();
    if (!item || !list) {
        // Without an item there is nothing to explain, so the window asks to be closed again.
        if (m_manager) m_manager->CloseWindowLater(GetId());
        return false;
    }
    // Must be read before the list is emptied: FitToLines needs the height the list had with its
    // former content.
    oldHeight = list->GetHeight();
    list->ResetContent();
    const CItemScript* script = item->GetScript();
    CUIControlBase* growth = m_growthControl >= 0 ? GetControl(m_growthControl) : nullptr;
    // FitToLines, which otherwise sets the growth button, is not reached on this path. The button
    // is hidden here so that one left from the item shown before does not stay.
    if (!script) {
        if (growth) {
            growth->SetEnabled(false);
            growth->SetVisible(false);
        }
        return false;
    }
    // Of the steps in this file only EquipLevelLine can return false. The lines added before it
    // stay in the list, but the later steps and the fitting are skipped.
    for (size_t i = 0; i < count; ++i)
        if (!(this->*steps[i])(*item, *script)) return false;
    return true;
}

// The button test, attribute 1 equal to 21, is the same one GrowthLines uses, so button and growth
// lines appear together.
void CItemExplain::Activate() {
    NuvorItem* item = nullptr;
    int oldHeight = 0;
    if (BuildLines(kSteps, std::size(kSteps), item, oldHeight)) FitToLines(oldHeight, item->GetAttribute(1) == 21);
}

// The test for a negative m_growthControl is needed besides the comparison: with no growth button,
// a control of -1 would otherwise match it. The sound and the closing of this window follow even
// when the item is not handed over.
void CItemExplain::OnControlReleased(int control) {
    if (control != m_growthControl || m_growthControl < 0 || !m_manager) return;
    auto* growth = dynamic_cast<CUITrinityWeaponGrowth*>(m_manager->FindWindowById(CUITrinityWeaponGrowth::kWindowId));
    NuvorItem* item = GetItem();
    // An open growth window keeps the weapon it holds; an item in use is not handed over.
    if (growth && !m_manager->IsWindowOpen(CUITrinityWeaponGrowth::kWindowId) && item && !item->inUse) {
        // The item goes in before the window is shown. The toggle can only open it here, as the
        // condition above has ruled out an open one.
        growth->SetSlotItem(0, item);
        m_manager->ToggleWindow(CUITrinityWeaponGrowth::kWindowId);
    }
    hud::PlayUiSound("click.wav");
    m_manager->CloseWindow(GetId());
}

// The list is fitted first because the button hangs on the resulting height: with the list at
// offset 60 and a new height of 180, the button moves to 240. The child positions are updated
// after the offset has changed.
void CItemExplain::FitToLines(int oldListHeight, bool growthButton) {
    CUIControlListBox* list = GetList();
    const int height = FitListToLines(oldListHeight);
    if (CUIControlBase* growth = m_growthControl >= 0 ? GetControl(m_growthControl) : nullptr) {
        growth->SetEnabled(growthButton);
        growth->SetVisible(growthButton);
        if (growthButton) {
            growth->SetOffset(growth->GetOffsetX(), list->GetOffsetY() + height);
            UpdateChildPositions();
        }
    }
}

bool CItemExplain::GrowthLines(const NuvorItem& item, const CItemScript&) {
    if (item.GetAttribute(1) != 21) return true;
    Add(Format("%s : %d", T(200064), item.GetAttribute(165)), kWhite);
    // The attribute counts hundred-thousandths of a percent: 1234567 is shown as 12.34567%. Five
    // decimals keep every digit.
    Add(Format("%s : %.5f%%", T(1100004), item.GetAttribute(164) * 0.00001), kWhite);
    return true;
}

// Kind and weight share one line. The gap of four spaces is used only when a kind text stands
// before it, and with neither part no line is added.
bool CItemExplain::KindLine(const NuvorItem&, const CItemScript& script) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    std::string line = items ? items->GetItemKindText(ScriptAttribute(script, 0)) : "";
    const int weight = ScriptAttribute(script, 2);
    if (weight > 0) line += Format(line.empty() ? "%s : %d" : "    %s : %d", T(3020), weight);
    if (!line.empty()) Add(line, kWhite);
    return true;
}

bool CItemExplain::RangeLine(const NuvorItem&, const CItemScript& script) {
    const int kind = ScriptAttribute(script, 0);
    const int range = ScriptAttribute(script, 16);
    // In metres with the fraction kept: 1550 is 15.5 m.
    if ((kind == 11 || kind == 12) && range > 0) Add(Format("%s : %.1f m", T(3044), range / 100.0), kWhite);
    return true;
}

// Attributes 6, 7 and 8 pair by position with baseValues 0 to 2 and the three texts. Reaching the
// value exactly is enough: a need of 50 is red at 49 and met at 50. Without a player record each
// requirement is red.
bool CItemExplain::RequiredStats(const NuvorItem& item, const CItemScript&) {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    static const int kTexts[3] = {200020, 200021, 200022};
    for (int i = 0; i < 3; ++i) {
        const int need = item.GetAttribute(6 + i);
        if (need <= 0) continue;
        const bool short_ = !status || status->baseValues[i] < need;
        Add(Format("%s %d", T(kTexts[i]), need), short_ ? kRed : kMet);
    }
    return true;
}

// Ends the whole build when there is no player or no table row for the level, since the effective
// level cannot be worked out.
bool CItemExplain::EquipLevelLine(const NuvorItem& item, const CItemScript& script) {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    const CExpLevelInfo* info =
        status && g_pExpTable ? g_pExpTable->GetLevelInfo(status->level + status->conquerorLevel) : nullptr;
    if (!info) return false;
    // The table row is found by level plus conqueror level, but its equipLevel is added to the
    // plain level. With level 100, conqueror level 5 and an equipLevel of 3 in row 105, the
    // effective level is 103.
    m_effectiveLevel = status->level + info->equipLevel;
    const int level = item.GetAttribute(5), scriptLevel = ScriptAttribute(script, 5);
    const uint32_t category = ItemCategory(item.GetId().type);
    // For these three categories a level that differs from the script is shown with the script's
    // in brackets, such as "60 (65)". The player is measured against the item's own level, here
    // 60.
    if (level != scriptLevel && (category == 40 || category == 41 || category == 56))
        Add(std::string(T(200019)) + Format(" %d (%d)", level, scriptLevel), m_effectiveLevel < level ? kRed : kChanged);
    else if (level > 0)
        Add(std::string(T(200019)) + Format(" %d", level), m_effectiveLevel < level ? kRed : kMet);
    return true;
}

// Reads m_effectiveLevel, so it must run after EquipLevelLine of the same build; otherwise it
// would compare with the level of an earlier one.
bool CItemExplain::UseLevelLine(const NuvorItem& item, const CItemScript& script) {
    const int kind = item.GetAttribute(0);
    // With content 19 on, these kinds have a level range with both ends included: for 40 to 60, an
    // effective level of 60 is met and 61 is red. With it off, they fall through to the single
    // level below. Pets are left out there because PetLines shows their level.
    if (ContentOn(19) && ((kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84))) {
        const int low = item.GetAttribute(27), high = item.GetAttribute(46);
        const bool inRange = low <= m_effectiveLevel && m_effectiveLevel <= high;
        Add(std::string(T(200019)) + Format(" %d ~ %d", low, high), inRange ? kMet : kRed);
    } else if (const int level = ScriptAttribute(script, 27); level > 0 && !NuvorItemSlotManager::IsPetKind(kind)) {
        Add(std::string(T(200019)) + Format(" %d", level), m_effectiveLevel < level ? kRed : kMet);
    }
    return true;
}

bool CItemExplain::CollectGradeLine(const NuvorItem& item, const CItemScript&) {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (const int grade = item.GetAttribute(121); grade != 0 && texts)
        Add(std::string(T(6449)) + texts->GetCollectGradeText(grade), 44);
    return true;
}

bool CItemExplain::CodeLine(const NuvorItem& item, const CItemScript&) {
    CTextMgr* texts = CTextMgr::GetInstance();
    // Option 75 is read as a code only on items whose attribute 1 is 17; on others it is ignored.
    if (const int code = item.GetOption(75); code != 0 && item.GetAttribute(1) == 17 && texts)
        Add(std::string(T(70427)) + texts->GetCodeText70428(code), 34);
    return true;
}

// Bit 1 decides whether there is a line and bit 2 which text it has: flags 3 give 6447, flags 1
// give 6448, and flags 2 alone give nothing.
bool CItemExplain::BoundLine(const NuvorItem& item, const CItemScript&) {
    const int flags = item.GetOption(76);
    if (flags & 1) Add(T((flags & 2) ? 6447 : 6448), 32);
    return true;
}

// Appears several times in the step table as a spacer. It does not look at its neighbours, so the
// gap stays even when the steps around it added nothing.
bool CItemExplain::EmptyLine(const NuvorItem&, const CItemScript&) {
    Add("\n", kWhite);
    return true;
}

bool CItemExplain::GuildLevelLine(const NuvorItem& item, const CItemScript&) {
    const int level = item.GetAttribute(11);
    if (level <= 0) return true;
    const bool short_ = !g_pPlayerEntity || g_pPlayerEntity->guildLevel < level;
    Add(Format("%s %d (%s)", T(1905258), level, GuildDataManager::GetGuildLevelText(level).c_str()),
        short_ ? kRed : kWhite);
    return true;
}

bool CItemExplain::OptionLines(const NuvorItem& item, const CItemScript&) {
    std::vector<std::pair<std::string, int>> lines;
    // Walks the kinds upwards, so the lines follow the kind numbers and not the order of the table
    // rows. Only the socket window also shows kinds 70 to 72.
    for (int kind = 0; kind <= 106; ++kind) AppendOptionLines(lines, kind, item.GetOption(kind), kGreen, m_socketWindow);
    for (const auto& [text, colour] : lines) Add(text, colour);
    return true;
}

// A step for windows with a step table of their own; kSteps does not list it. Controls 7 to 11 are
// taken as the socket buttons, at most five. It only turns buttons on and does not hide those
// above the count.
bool CItemExplain::SocketCountLine(const NuvorItem& item, const CItemScript&) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const int opened = items ? items->GetSocketCount(&item) : 0;
    if (opened == 0) return true;
    Add(Format("%s %d", T(6455), opened), 34);
    if (!m_costumeWindow)
        for (int i = 0; i < opened && i < 5; ++i)
            if (CUIControlBase* button = GetControl(7 + i)) {
                button->SetVisible(true);
                button->SetEnabled(true);
            }
    return true;
}

bool CItemExplain::BoosterLines(const NuvorItem& item, const CItemScript&) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const SocketRecord* record = items ? items->GetSocketInfo(&item) : nullptr;
    CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    if (!record || !scripts) return true;
    // The count is capped at the size of the record, so the loop cannot read past its entries.
    const int opened = std::min(items->GetSocketCount(&item), SocketRecord::kEntries);
    std::vector<std::pair<std::string, int>> lines;
    for (int i = 0; i < opened; ++i) {
        const SocketRecord::Entry& entry = record->entries[i];
        const CItemScript* booster = entry.itemType > 0 ? scripts->Find(entry.itemType) : nullptr;
        if (!booster) continue;
        // Only an entry with a state other than 0 contributes its booster's default options.
        if (entry.state != 0)
            for (int kind = 0; kind <= 106; ++kind) AppendOptionLines(lines, kind, booster->GetDefaultOption(kind), 46, true);
        // A costume booster of kind 225 grants its fixed attribute whether active or not.
        if (!m_costumeWindow || booster->GetAttribute(0) != 225) continue;
        if (const auto* stone = dynamic_cast<const CSocketScript*>(booster); stone && stone->FixedAttribute()) {
            // AddScriptAttributeLine writes straight to the list, while the option lines wait in a
            // buffer. Emptying the buffer first keeps the lines in socket order, and clearing it
            // keeps the final loop from adding them twice.
            for (const auto& [text, colour] : lines) Add(text, colour);
            lines.clear();
            AddScriptAttributeLine(*booster, stone->FixedAttribute());
        }
    }
    for (const auto& [text, colour] : lines) Add(text, colour);
    return true;
}

// Works from the script alone, without the item's own values or its reinforcement. Kinds 253 and
// 264 are excluded here although AttributeLines accepts them.
bool CItemExplain::ScriptAttributeLines(const NuvorItem&, const CItemScript& script) {
    const int kind = ScriptAttribute(script, 0);
    if (!HasAttributeLines(kind) || kind == 253 || kind == 264) return true;
    for (int i = 0; i < 4; ++i) AddScriptAttributeLine(script, script.attributeTypes[i]);
    return true;
}

// An empty text from the formatter means the code has nothing to show, and no line is added. The
// colour is passed by address, so the formatter can replace the green.
void CItemExplain::AddScriptAttributeLine(const CItemScript& script, int code) {
    int colour = kGreen;
    std::string line;
    CChatWindows::FormatSocketAttributeText(line, code, &script, &colour, 0);
    if (!line.empty()) Add(line, colour);
}

bool CItemExplain::PetLines(const NuvorItem& item, const CItemScript& script) {
    const int kind = item.GetAttribute(0);
    if (!NuvorItemSlotManager::IsPetKind(kind)) return true;
    const int useLevel = item.GetAttribute(27);
    if (kind != 150) {
        int level = ScriptAttribute(script, 27);
        // A script level of 1 means the level is kept in the item, counted from 0: option 41 with
        // value 4 shows level 5.
        if (level == 1) level = item.GetOption(41) + 1;
        if (level > 0) Add(std::string(T(5050)) + Format(" : %d", level), kMet);
    }
    const bool young = kind == 150 || useLevel < 2;
    // The number is split over two options, high part first: 3 and 20 give 3 x 256 + 20 = 788.
    const int value = item.GetOption(42) * 256 + item.GetOption(43);
    if (value >= 0 && young) Add(std::string(T(5056)) + Format(" : %d", value), kMet);
    const int option44 = item.GetOption(44);
    if (option44 >= 0 && young) Add(std::string(T(5057)) + Format(" : %d", option44), kMet);
    const int timer = item.GetAttribute(IAT_TIMER_TYPE);
    if (ContentOn(179) && (timer == 0 || timer == kTimerNone) && option44 >= 0) {
        const int a = item.GetAttribute(118), u = item.GetOption(77);
        std::string line = T(5099);
        // An attribute 118 of 0 or 100 has a fixed text. For other values the line shows what is
        // left of the total: 10 with option 77 at 3 gives "7 / 10".
        if (a == 0) line += std::string(" ") + T(5802);
        else if (a == 100) line += std::string(" ") + T(5801);
        else line += Format(" %d / %d", a - u, a);
        Add(line, kMet);
    }
    return true;
}

bool CItemExplain::ClassLine(const NuvorItem& item, const CItemScript& script) {
    std::string line;
    int colour = kWhite;
    if (BuildClassLine(item, script, line, colour)) Add(line, colour);
    return true;
}

bool CItemExplain::AreaLine(const NuvorItem& item, const CItemScript&) {
    if (item.GetAttribute(0) != 108) return true;
    const int area = item.GetAttribute(79);
    // Areas 1 to 3 take the texts 70275 to 70277; other values get the fixed wording.
    Add(area >= 1 && area <= 3 ? T(70274 + area) : "Unknown Area", kWhite);
    return true;
}

bool CItemExplain::CollectLines(const NuvorItem& item, const CItemScript&) {
    if (item.GetAttribute(0) != 147) return true;
    // The player's collecting grade and kind; the player record does not carry them yet.
    const int playerGrade = 0, playerCode = 0;
    const int grade = item.GetAttribute(79), code = item.GetAttribute(88);
    Add(Format("%s %d", T(6466), grade), playerGrade > grade ? kMet : kRed);
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* name = texts ? texts->GetCodeText6405(code) : nullptr;
    Add(Format("%s %s", T(6467), name ? name : ""), playerCode == code ? kMet : kRed);
    return true;
}

// The script holds two triples of kind, low and high. Kind 22 with 3 and 7 gives two lines ending
// in "+3%~7%", just as it gives two option lines. The empty line at the end is added for every
// category-47 item, even when neither triple has a text.
bool CItemExplain::RangeOptionLines(const NuvorItem& item, const CItemScript& script) {
    if (ItemCategory(item.GetId().type) != 47) return true;
    for (int e = 0; e < 2; ++e) {
        const int kind = script.optionRanges[3 * e], low = script.optionRanges[3 * e + 1],
                  high = script.optionRanges[3 * e + 2];
        const int text = RangeKindText(kind);
        if (!text) continue;
        Add(Format("%s +%d%%~%d%%", T(text), low, high), kChanged);
        if (kind == 22) Add(Format("%s +%d%%~%d%%", T(200018), low, high), kChanged);
    }
    Add("\n", kWhite);
    return true;
}

// Shows the values that depend on the player's class, so the same item can read differently for
// two players. Without the rate table all rates are 0.
bool CItemExplain::CategoryValueLines(const NuvorItem& item, const CItemScript& script) {
    const uint32_t category = ItemCategory(item.GetId().type);
    const int kind = ScriptAttribute(script, 0);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const CPlayerClassDamageTable* rates = items ? items->GetClassDamageTable() : nullptr;
    const int cls = int(CItemUsableClassTable::ClassWordOf(PlayerTypeCode()));
    const int physics = rates ? rates->GetPhysicsDefenceRate(cls) : 0;
    const int magic = rates ? rates->GetMagicDefenceRate(cls) : 0;
    // The base is scaled by a percentage and cut to a whole number: 125 at rate 85 is 106.25 and
    // shows 106. With magicAlways the magic line appears whenever the base is not 0, even if the
    // result is; otherwise a 0 hides it.
    auto defence = [&](bool magicAlways) {
        const int base = ScriptAttribute(script, 20);
        const int p = int(base * physics * 0.01), m = int(base * magic * 0.01);
        if (p != 0) Add(Format("%s : %d", T(3041), p), kWhite);
        if (magicAlways ? base != 0 : m != 0) Add(Format("%s : %d", T(3042), m), kWhite);
    };
    if (category == 40) {
        int damage = ScriptAttribute(script, 14);
        int level = 0, bonus = -1, value = 0;
        // A reinforcement raises the damage shown here only when the attribute it improves is 100.
        if (GetReinforceBonus(&item, &level, &bonus, &value) && bonus == 100) damage += value;
        // The player's own speed bonus is not kept by the player record yet.
        const double rate = ScriptAttribute(script, 180);
        // In floating point: a positive bonus makes the weapon faster, not instant.
        const double speed = ScriptAttribute(script, 15) * (100.0 / (100.0 + rate));
        // A smaller number is a faster weapon. A base of 1200 with a rate of 50 gives 1200 x 100 /
        // 150 = 800, which falls in the second step, text 3037. Each limit belongs to the faster
        // step.
        const int word = speed <= 700 ? 3036 : speed <= 1000 ? 3037 : speed <= 1400 ? 3038 : speed <= 2000 ? 3039 : 3040;
        Add(std::string(T(3025)) + Format(" : %d", damage) + Format("   %s : %s", T(3026), T(word)), kWhite);
    } else if (category == 41 && kind != 18) {
        defence(true);
    } else if (category == 56 && (kind == 18 || kind == 253)) {
        const int shield = rates ? rates->GetShieldValue(cls) : 0;
        if (const int block = ScriptAttribute(script, 19); block > 0)
            Add(Format("%s : %d%%", T(3035), int(block * shield * 0.01)), kWhite);
        defence(false);
    } else if (category == kCategoryRiding && kind == kMountKind) {
        // The riding script found again, as the missing one is reported.
        if (const auto* riding = dynamic_cast<const CRidingScript*>(item.GetScript(__LINE__, __FILE__))) {
            Add(Format("%s +%d%%", T(200029), riding->speed), kWhite);
            // Whole seconds, shown with one decimal.
            Add(Format("%s : %.1f", T(8003), double(riding->castingTime / 1000)) + T(8012), kWhite);
        }
    }
    return true;
}

// Formats the codes with the item itself, unlike ScriptAttributeLines. Weapons, armour and shields
// have six codes, the other accepted kinds four.
bool CItemExplain::AttributeLines(const NuvorItem& item, const CItemScript& script) {
    const int kind = ScriptAttribute(script, 0);
    if (!HasAttributeLines(kind)) return true;
    int level = 0, bonus = -1, value = 0;
    GetReinforceBonus(&item, &level, &bonus, &value);
    const int count = IsWeaponKind(kind) || IsArmourKind(kind) || IsShieldKind(kind) ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        const int code = script.attributeTypes[i];
        int colour = kGreen;
        std::string line;
        // The reinforcement value goes only to the code it improves: with bonus attribute 100 and
        // value 12, code 100 is formatted with 12 and the others with 0.
        CChatWindows::FormatItemAttributeText(line, code, &item, &colour, code == bonus ? value : 0);
        if (!line.empty()) Add(line, colour);
    }
    return true;
}

bool CItemExplain::DescriptionLine(const NuvorItem&, const CItemScript& script) {
    if (!script.explain.empty()) Add(script.explain, kWhite);
    return true;
}

// A direct item shows script attribute 3; an item from an inventory slot shows attribute 4 under
// another label, and so does the socket window whatever its item.
bool CItemExplain::PriceLine(const NuvorItem& item, const CItemScript& script) {
    const bool direct = m_item.direct && !m_socketWindow;
    int64_t price = ScriptAttribute(script, direct ? 3 : 4);
    const int stack = item.GetAttribute(IAT_CUR_STACK);
    // The product is taken in 64 bits: 1000 pieces at 3,000,000 make 3,000,000,000, more than a
    // 32-bit int can hold. A stack of 0 leaves the price of one piece.
    if (stack > 0) price *= stack;
    std::string number;
    FontClass::FormatNumber(number, price);
    Add(Format("%s : %s", T(direct ? 3028 : 1107), number.c_str()),
        m_money ? GetAmountColorIndex(uint64_t(price), kWhite) : kWhite);
    return true;
}

// Attribute 23 is in milliseconds and is cut to whole seconds, so 1500 shows as 1. A pet without a
// value shows a fixed 60, except in the costume window.
bool CItemExplain::CoolingLine(const NuvorItem& item, const CItemScript& script) {
    const int cooling = ScriptAttribute(script, 23);
    if (cooling > 0)
        Add(std::string(T(8011)) + Format(" : %d ", cooling / 1000) + T(8012), kWhite);
    else if (!m_costumeWindow && NuvorItemSlotManager::IsPetKind(item.GetAttribute(0)))
        Add(std::string(T(8011)) + Format(" : %d ", 60) + T(8012), kWhite);
    return true;
}

bool CItemExplain::NoticeLine(const NuvorItem& item, const CItemScript&) {
    if (ContentOn(59) && item.GetAttribute(0) == 1) Add(Format("(%s)", T(1900112)), kWhite);
    return true;
}

bool CItemExplain::ExplainFileLines(const NuvorItem&, const CItemScript& script) {
    const std::string& name = script.explainFile;
    // A name of four characters or fewer can hold no more than an extension such as ".txt". An
    // unusable name or a file that does not load adds no line and does not stop the build.
    if (name.size() <= 4 || !IsBareFileName(name) || !g_pNuvor3D) return true;
    std::string text;
    if (!LoadExplainText(std::string(g_pNuvor3D->GetRootPath()) + "\\bitmaps\\interface4\\itemscript\\" + name, text))
        return true;
    Add(text, kWhite);
    Add("\n", kWhite);
    return true;
}

// The name is appended to a fixed folder, so it must not contain a path. "a.txt" passes;
// "sub\a.txt", "c:a.txt" and any name with two dots in a row do not.
bool CItemExplain::IsBareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

bool CItemExplain::LoadExplainText(const std::string& path, std::string& out) {
    return LoadInterfaceText(path, "\\bitmaps\\interface4\\itemscript", out);
}

// ---- window ----

void CItemExplain::Deactivate() {
    CUIBase::Deactivate();
    m_item.Clear();
    if (!m_socketWindow && m_manager && m_manager->IsWindowOpen(47)) m_manager->CloseWindow(47);
}

// Draws nothing once the item can no longer be found, for example after its slot was emptied while
// the window was open. The frame is drawn first and the icon last, so that the icon lies on top of
// the controls.
void CItemExplain::Show() {
    NuvorItem* item = GetItem();
    if (!item) return;
    if (m_frame) m_frame->Draw();
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(m_nameControl))) name->SetText(item->GetName());
    // The layout may hold the name as image control 9 instead of a normal control. The cast gives
    // null when that control is missing or is not a text box, so only a fitting one is filled.
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetImageControl(9))) name->SetText(item->GetName());
    for (int index : {9, 10})
        if (CUIControlBase* image = GetImageControl(index)) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control) DrawControl(control);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    const CUIControlBase* place = GetControl(m_iconControl);
    if (items && render && place)
        if (gfx::Texture* icon = items->GetItemIconTexture(item)) render->DrawTexture(icon, float(place->GetX()), float(place->GetY()), 2);
}
