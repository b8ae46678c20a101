#include "Interface3/Inventory/ItemExplain.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Text/FontClass.h"
#include "app/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ExpTable.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

constexpr int kWhite = 13, kRed = 14, kGreen = 15, kMet = 43, kChanged = 42;

const char* T(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* t = texts ? texts->GetText(number) : nullptr;
    return t ? t : "";
}

bool ContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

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

const char* FormatOf(OptionFormat format) {
    switch (format) {
        case kPlusPercent: return "%s +%d%%";
        case kPercent: return "%s %d%%";
        default: return "%s +%d";
    }
}

int ScriptAttribute(const CItemScript& script, int number) { return script.GetAttribute(number); }

}  // namespace

NuvorItem* ExplainedItem::Find() const {
    if (direct) return directItem;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? slots->GetItem(inventory, slot) : nullptr;
}

void SetFramePieces(CUIBase& window, CUIFlexibleSizeWindow& frame) {
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    std::array<ResHandle, CUIFlexibleSizeWindow::kPieceCount> pieces;
    for (int i = 0; i < CUIFlexibleSizeWindow::kPieceCount; ++i) {
        const auto* image = dynamic_cast<const CUIControlImage*>(window.GetImageControl(i));
        if (images && image) pieces[size_t(i)] = images->GetImageRef(image->GetImageId());
    }
    frame.SetPieces(pieces);
}

CItemExplain::CItemExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_money = std::make_unique<CMoneyExplain>();
    LoadLayout("Explain_Window.ui");
    if (!IsLaidOut() || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_x = GetScreenWidth() / 2 - m_width / 2;
    m_y = GetScreenHeight() / 2 - m_height / 2;
    UpdateChildPositions();
    m_frame = std::make_unique<CUIFlexibleSizeWindow>();
    auto size = [this](int index, bool width) {
        const CUIControlBase* image = GetImageControl(index);
        return image ? (width ? image->GetWidth() : image->GetHeight()) : 0;
    };
    m_frame->SetFrame(m_x, m_y, m_width, m_height, size(0, true), size(4, true), size(8, true), size(0, false),
                      size(4, false), size(8, false));
    SetFramePieces(*this, *m_frame);
}

CItemExplain::~CItemExplain() = default;

CUIControlListBox* CItemExplain::GetList() const { return dynamic_cast<CUIControlListBox*>(GetControl(kList)); }

void CItemExplain::Add(const std::string& text, int colour) {
    if (CUIControlListBox* list = GetList()) list->AddString(text.c_str(), colour, false, 0, 15, 0, 2);
}

// ---- the line builder ----

const CItemExplain::Step CItemExplain::kSteps[] = {
    &CItemExplain::GrowthLines,      &CItemExplain::KindLine,        &CItemExplain::RangeLine,
    &CItemExplain::RequiredStats,    &CItemExplain::EquipLevelLine,  &CItemExplain::UseLevelLine,
    &CItemExplain::CollectGradeLine, &CItemExplain::CodeLine,        &CItemExplain::BoundLine,
    &CItemExplain::EmptyLine,        &CItemExplain::GuildLevelLine,  &CItemExplain::OptionLines,
    &CItemExplain::EmptyLine,        &CItemExplain::DescriptionLine, &CItemExplain::PriceLine,
    &CItemExplain::CoolingLine,      &CItemExplain::NoticeLine,      &CItemExplain::EmptyLine,
    &CItemExplain::ExplainFileLines,
};

void CItemExplain::Activate() {
    CUIBase::Activate();
    NuvorItem* item = GetItem();
    CUIControlListBox* list = GetList();
    if (!item || !list) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    const int oldHeight = list->GetHeight();
    list->ResetContent();
    const CItemScript* script = item->GetScript();
    CUIControlBase* growth = GetControl(kGrowthButton);
    if (!script) {
        if (growth) {
            growth->SetEnabled(false);
            growth->SetVisible(false);
        }
        return;
    }
    for (Step step : kSteps)
        if (!(this->*step)(*item, *script)) return;
    FitToLines(oldHeight, item->GetAttribute(1) == 21);
}

void CItemExplain::FitToLines(int oldListHeight, bool growthButton) {
    CUIControlListBox* list = GetList();
    const int height = int(list->GetCount()) * (list->GetFontHeight() + list->GetLineSpacing());
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), height);
    if (CUIControlBase* growth = GetControl(kGrowthButton)) {
        growth->SetEnabled(growthButton);
        growth->SetVisible(growthButton);
        if (growthButton) growth->SetOffset(growth->GetOffsetX(), list->GetOffsetY() + height);
    }
    m_height += height - oldListHeight;
    m_x = GetScreenWidth() / 2 - m_width / 2;
    m_y = GetScreenHeight() / 2 - m_height / 2;
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
    SetRect(m_x, m_y, m_width, m_height);
}

bool CItemExplain::GrowthLines(const NuvorItem& item, const CItemScript&) {
    if (item.GetAttribute(1) != 21) return true;
    Add(Format("%s : %d", T(200064), item.GetAttribute(165)), kWhite);
    Add(Format("%s : %.5f%%", T(1100004), item.GetAttribute(164) * 0.00001), kWhite);
    return true;
}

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

bool CItemExplain::EquipLevelLine(const NuvorItem& item, const CItemScript& script) {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    const CExpLevelInfo* info =
        status && g_pExpTable ? g_pExpTable->GetLevelInfo(status->level + status->secondLevel) : nullptr;
    if (!info) return false;
    m_effectiveLevel = status->level + info->equipLevel;
    const int level = item.GetAttribute(5), scriptLevel = ScriptAttribute(script, 5);
    const uint32_t category = ItemCategory(item.GetId().type);
    if (level != scriptLevel && (category == 40 || category == 41 || category == 56))
        Add(std::string(T(200019)) + Format(" %d (%d)", level, scriptLevel), m_effectiveLevel < level ? kRed : kChanged);
    else if (level > 0)
        Add(std::string(T(200019)) + Format(" %d", level), m_effectiveLevel < level ? kRed : kMet);
    return true;
}

bool CItemExplain::UseLevelLine(const NuvorItem& item, const CItemScript& script) {
    const int kind = item.GetAttribute(0);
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
    if (const int code = item.GetOption(75); code != 0 && item.GetAttribute(1) == 17 && texts)
        Add(std::string(T(70427)) + texts->GetCodeText70428(code), 34);
    return true;
}

bool CItemExplain::BoundLine(const NuvorItem& item, const CItemScript&) {
    const int flags = item.GetOption(76);
    if (flags & 1) Add(T((flags & 2) ? 6447 : 6448), 32);
    return true;
}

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
    for (const OptionRow& row : kOptionRows) {
        const int value = item.GetOption(row.kind);
        if (value == 0) continue;
        Add(Format(FormatOf(row.format), T(row.text), value), kGreen);
        if (row.secondText) Add(Format(FormatOf(row.format), T(row.secondText), value), kGreen);
    }
    return true;
}

bool CItemExplain::DescriptionLine(const NuvorItem&, const CItemScript& script) {
    if (!script.explain.empty()) Add(script.explain, kWhite);
    return true;
}

bool CItemExplain::PriceLine(const NuvorItem& item, const CItemScript& script) {
    const bool direct = m_item.direct;
    int64_t price = ScriptAttribute(script, direct ? 3 : 4);
    const int stack = item.GetAttribute(IAT_CUR_STACK);
    if (stack > 0) price *= stack;
    std::string number;
    FontClass::FormatNumber(number, price);
    Add(Format("%s : %s", T(direct ? 3028 : 1107), number.c_str()),
        m_money ? GetAmountColorIndex(uint64_t(price), kWhite) : kWhite);
    return true;
}

bool CItemExplain::CoolingLine(const NuvorItem& item, const CItemScript& script) {
    const int cooling = ScriptAttribute(script, 23);
    if (cooling > 0)
        Add(std::string(T(8011)) + Format(" : %d ", cooling / 1000) + T(8012), kWhite);
    else if (NuvorItemSlotManager::IsPetKind(item.GetAttribute(0)))
        Add(std::string(T(8011)) + Format(" : %d ", 60) + T(8012), kWhite);
    return true;
}

bool CItemExplain::NoticeLine(const NuvorItem& item, const CItemScript&) {
    if (ContentOn(59) && item.GetAttribute(0) == 1) Add(Format("(%s)", T(1900112)), kWhite);
    return true;
}

bool CItemExplain::ExplainFileLines(const NuvorItem&, const CItemScript& script) {
    const std::string& name = script.explainFile;
    if (name.size() <= 4 || !IsBareFileName(name) || !g_pNuvor3D) return true;
    std::string text;
    if (!LoadExplainText(std::string(g_pNuvor3D->GetRootPath()) + "\\bitmaps\\interface4\\itemscript\\" + name, text))
        return true;
    Add(text, kWhite);
    Add("\n", kWhite);
    return true;
}

bool CItemExplain::IsBareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

bool CItemExplain::LoadExplainText(const std::string& path, std::string& out) {
    EngineMemoryFile file;
    if (!file.Open(path.c_str())) return false;
    std::string text;
    uint8_t byte = 0;
    while (text.size() <= size_t(kMaxExplainBytes) && file.ReadByte(&byte)) text.push_back(char(byte));
    out = text.size() <= size_t(kMaxExplainBytes) ? text : std::string();
    return true;
}

// ---- window ----

void CItemExplain::Deactivate() {
    CUIBase::Deactivate();
    m_item.Clear();
    if (m_manager && m_manager->IsWindowOpen(47)) m_manager->CloseWindow(47);
}

void CItemExplain::OnKillFocus() {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

bool CItemExplain::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitleBar) {
            int cx = 0, cy = 0;
            CUIControlBase::CursorPos(cx, cy);
            m_grabX = cx - m_x;
            m_grabY = cy - m_y;
        }
        return true;
    }
    return false;
}

bool CItemExplain::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitleBar));
    if (title && title->IsPressed()) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        int x = cx - m_grabX, y = cy - m_grabY;
        SnapToScreenEdges(x, y, m_width, m_height);
        m_x = x;
        m_y = y;
        if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls)
        if (control) control->OnMouseMove();
    return HitTest();
}

bool CItemExplain::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kCloseButton) {
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
            if (m_manager) m_manager->CloseWindow(kWindowId);
        }
        return true;
    }
    return false;
}

void CItemExplain::Show() {
    NuvorItem* item = GetItem();
    if (!item) return;
    if (m_frame) m_frame->Draw();
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kNameText))) name->SetText(item->GetName());
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetImageControl(9))) name->SetText(item->GetName());
    for (int index : {9, 10})
        if (CUIControlBase* image = GetImageControl(index)) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control) DrawControl(control);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    const CUIControlBase* place = GetControl(kIconPlace);
    if (items && render && place)
        if (gfx::Texture* icon = items->GetItemIconTexture(item)) render->DrawTexture(icon, float(place->GetX()), float(place->GetY()), 2);
}
