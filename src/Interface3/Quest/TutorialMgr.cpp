/*
 * Carries out the screen side of the tutorial script: it turns target names into screen positions,
 * places and draws marker pictures there, and glides an animated cursor to them. Update drives it
 * all, running the script on every eighth call and moving the cursor while a glide is active.
 * FindTarget gives a code that indexes kTargetTable, and GetTargetPosition resolves that code
 * against the windows as they stand at that moment. Windows are looked up by id on each use and
 * never kept, so a missing window makes an action do nothing.
 */
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Inventory/Inven.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Inventory/AbilityDown.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/UISkill/UISkillBase.h"
#include "Interface3/UISkill/UISkillCommon.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Interface3/Quest/TutorialScript.h"
#include "Interface3/Quest/UITutorialMacroMouse.h"
#include "Interface3/Quest/UITutorialMouse.h"
#include "Interface3/Quest/UITutorialScreenDlg1.h"
#include "Interface3/Quest/UITutorialScreenDlg2.h"
#include "Interface3/Quest/UITutorialScreenDlg3.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "tables/TextMgr.h"

#include <cstdlib>
#include <vector>

CTutorialMgr* g_pTutorialMgr = nullptr;

namespace {

// The array index is the slot number. Repeated file names are intended to stay separate rows,
// since each slot has its own position and visibility.
const char* const kPictureFiles[CTutorialMgr::kPictureSlots] = {
    "Font_Mark.qtx",         "tuto_sbox_a01.qtx", "tuto_sbox_a01.qtx", "tuto_sbox_a01.qtx",
    "tuto_sbox_a01.qtx",     "tuto_sbox_a01.qtx", "tuto_sbox_a01.qtx", "tuto_sbox_b01.qtx",
    "tuto_sbox_b01.qtx",     "tuto_sbox_b01.qtx", "tuto_sbox_c01.qtx", "tuto_sbox_c02.qtx",
    "tuto_sbox_c03.qtx",     "tuto_sbox_d01.qtx", "tuto_sbox_e01.qtx", "tuto_sbox_e02.qtx",
};

// Targets by code: the window and, for a named control, its name; a control number otherwise
// (-1 the window itself, -2 a control of the window's inner page, -3 the ability position).
// The inner control of the skill window's base tree that is its skill point text, not a learn button.
constexpr int kSkillPointText = 100;

// When control is set it decides the lookup and controlIndex is not read; otherwise controlIndex
// selects one of the special cases or a control number.
struct Target {
    const char* name;
    int window;
    const char* control;
    int controlIndex;
    // -2 entries: the control's number on the window's inner page.
    int innerControl = -1;
};

// The row number is the code that FindTarget returns, so moving rows changes the codes. The row
// count must match kTargets, because a row left out would have a null name for FindTarget to
// compare with. LEVELICON has neither window nor control, so it resolves to no position.
const Target kTargetTable[CTutorialMgr::kTargets] = {
    {"KILLBOOK", 8, "CO_PVPUI", -1},        {"STATUS", 0, "CO_CHARINFO", -1},
    {"INVENTORY", 0, "CO_INVENTORY", -1},   {"CSKILL", 0, "CO_SKILL", -1},
    {"QUEST", 0, "CO_QUEST", -1},           {"CPARTY", 0, "CO_PARTY", -1},
    {"QUESTALARM", 21, "CO_QUEST_ICON", -1}, {"FULLMAP", 12, "CO_WORLDMAP_BTN", -1},
    {"VIEWCHAR", 12, "CO_PLAYERSHOW1", -1}, {"LEVELICON", -1, nullptr, -1},
    {"MODE", 26, nullptr, -1},              {"CHARACTER", 8, nullptr, -1},
    {"CMINIMAP", 12, "CO_TITLEBAR", -1},    {"CWEAPON", 7, "CO_WEAPON", -1},
    {"CARROW", 7, "CO_ARROW", -1},          {"CSTRUP", 339, nullptr, -2, 2},
    {"CHPUP", 339, nullptr, -2, 3},         {"CINTUP", 339, nullptr, -2, 4},
    {"CDEXUP", 339, nullptr, -2, 5},        {"CMENUP", 339, nullptr, -2, 6},
    {"CQUKUP", 339, nullptr, -2, 7},        {"CFIELD1", 79, nullptr, 18},
    {"CFIELD2", 79, nullptr, 19},           {"CSKIUP1", 14, nullptr, -2, 0},
    {"CSKIUP2", 14, nullptr, -2, 1},        {"CSKIUP2_1", 14, nullptr, -2, 2},
    {"CSKIUP2_2", 14, nullptr, -2, 2},      {"CSKIUP3", 14, nullptr, -2, 1},
    {"CSKILV", 14, nullptr, -2, kSkillPointText}, {"CINCWEAPON1", 38, nullptr, -2, 15},
    {"CINCWEAPON2", 38, nullptr, -2, 16},   {"CINCOPT1", 38, nullptr, -2, 17},
    {"CINCOPT2", 38, nullptr, -2, 18},      {"CINCOPT3", 38, nullptr, -2, 39},
    {"CDOWNINC1", 39, nullptr, 4},          {"CDOWNINC2", 39, nullptr, 5},
    {"CDOWNINC3", 39, nullptr, 6},          {"CSTRINC", 40, nullptr, -2, 4},
    {"CDEXINC", 40, nullptr, -2, 7},        {"CINTINC", 40, nullptr, -2, 10},
    {"CALLINC1", 40, nullptr, -2, 23},      {"CALLINC2", 40, nullptr, -2, 24},
    {"CALLINC3", 40, nullptr, -2, 25},          {"CRANKINC", -1, nullptr, -3},
    {"CINVEN1", 1, nullptr, -2, 6},         {"CINVEN2", 1, nullptr, -2, 7},
};

// Null when there is no window manager, when the id is not found, or when the window under that id
// is of another class, so callers need just one check.
template <class Window>
Window* FindTutorialWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<Window*>(ui->FindWindowById(Window::kWindowId)) : nullptr;
}

// A control on the page a window shows inside itself: the inventory's 30-cell bag page, the
// character window's status page, the skill window's base class tree (its learn buttons by number
// and its skill point text), the composition window's rare-weapon page (tab 1) and the lowering
// window's ability page.
const CUIControlBase* InnerPageControl(int window, int control) {
    // Also catches rows that keep the default innerControl of -1.
    if (control < 0) return nullptr;
    if (window == CItemInventory::kWindowId) {
        auto* inventory = FindTutorialWindow<CItemInventory>();
        // The bag page is recognised by its class and not by its index among the bodies; the first
        // match answers, even if its control is null.
        for (int i = 0; inventory && i < CItemInventory::kBodyCount; ++i)
            if (auto* page = dynamic_cast<CInven30Cell*>(inventory->GetBody(i))) return page->GetControl(control);
    } else if (window == CCharacterWindowManager::kWindowId) {
        if (auto* character = FindTutorialWindow<CCharacterWindowManager>()) return character->GetStatusPage().GetControl(control);
    } else if (window == CUISkillBase::kWindowId) {
        auto* skills = FindTutorialWindow<CUISkillBase>();
        const CUISkillCommon* tree = skills ? skills->GetTree(0) : nullptr;
        if (!tree) return nullptr;
        // Tested before the button range, so the value 100 means the text however many learn
        // buttons the tree has.
        if (control == kSkillPointText) return tree->GetPointText();
        if (size_t(control) < tree->LearnButtons().size()) return tree->LearnButtons()[size_t(control)];
    } else if (window == CCompositionWindowMgr::kWindowId) {
        auto* composition = FindTutorialWindow<CCompositionWindowMgr>();
        if (CUIBase* rare = composition ? composition->GetTab(1) : nullptr) return rare->GetControl(control);
    } else if (window == CDownEnchantMgr::kWindowId) {
        auto* lowering = FindTutorialWindow<CDownEnchantMgr>();
        if (CAbilityDown* ability = lowering ? lowering->GetStatPanel() : nullptr) return ability->GetControl(control);
    }
    return nullptr;
}

}  // namespace

CTutorialMgr::CTutorialMgr(const std::string& dataRoot) : m_dataRoot(dataRoot) {
    // The script is built before g_pTutorialMgr is set, so during its construction it can reach
    // the manager only through the pointer passed here, and GetScript still returns null.
    m_script = std::make_unique<CTutorialScript>(this, dataRoot);
    g_pTutorialMgr = this;
    m_navigation = false;
    StopTargetGuideEffect();
    LoadPictures();
}

bool CTutorialMgr::IsBareFileName(const std::string& file) {
    if (file.empty() || file == "." || file.find("..") != std::string::npos) return false;
    // The zero character is refused too: LoadScreenPicture passes the path on through c_str(),
    // which would end at it and name a different file.
    for (char c : file)
        if (c == '\\' || c == '/' || c == ':' || c == '\0') return false;
    return true;
}

bool CTutorialMgr::LoadScreenPicture(NuvorTexture2& texture, const std::string& file) const {
    if (!g_pNuvor3D || !IsBareFileName(file)) return false;
    const std::string path = std::string(kScreenPictureFolder) + file;
    // Owner and dimensions are set before either source is tried, so the pack and the disk path
    // decode under the same settings. They stay set when loading fails.
    texture.SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
    texture.SetDimensions(256, 342);
    if (CTamFileSystem* tam = CTamFileSystem::GetInstance())
        if (TamFileHandle* handle = tam->Open((m_dataRoot + path).c_str())) {
            // A picture larger than the buffer is refused whole: a cut file would decode as garbage.
            const int32_t size = tam->GetSize(handle);
            std::vector<uint8_t> bytes(static_cast<size_t>(kPackedPictureMax));
            // The size is tested before Read is reached, so Read never writes past the buffer; an
            // empty file is refused as well.
            const bool read = size > 0 && size <= kPackedPictureMax && tam->Read(handle, bytes.data(), size);
            tam->Close(handle);
            // Once the pack has opened the file, its result is final: a refused or unreadable
            // packed picture does not fall through to the disk copy.
            return read && texture.LoadFromMemory(bytes.data(), uint32_t(size), path);
        }
    const std::string diskPath = m_dataRoot + path;
    const int64_t size = plat::FileSize(diskPath);
    // Refused by size before any memory is taken for the file.
    if (size <= 0 || size > kDiskPictureMax) return false;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(diskPath, bytes, kDiskPictureMax)) return false;
    return texture.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), diskPath);
}

void CTutorialMgr::LoadPictures() {
    for (int slot = 0; slot < kPictureSlots; ++slot)
        m_pictures[size_t(slot)] = CUITextureMgr::GetTextureHandleIfFileExists(kPictureFiles[slot], kPictureFolder);
}

// The comparison is exact, including case. CSKIUP2_1 and CSKIUP2_2 are different codes although
// both rows lead to the same control.
int CTutorialMgr::FindTarget(const std::string& name) {
    for (int code = 0; code < kTargets; ++code)
        if (name == kTargetTable[code].name) return code;
    return -1;
}

// Starts from (0, 0) and leaves it there when the code, the window or the control cannot be found.
// The centre flag reaches only the lookups by control name and by whole window; numbered and inner
// controls give their GetX and GetY either way. Without centre the result moves three pixels up
// and left: a control at (200, 150) gives (197, 147), and a target not found gives (-3, -3).
void CTutorialMgr::GetTargetPosition(int code, bool centre, int& x, int& y) const {
    x = y = 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (code >= 0 && code < kTargets && ui) {
        const Target& target = kTargetTable[code];
        if (target.control) {
            ui->GetControlPosition(target.window, target.control, centre, x, y);
        } else if (target.controlIndex == -1 && target.window >= 0) {
            ui->GetWindowPosition(target.window, centre, x, y);
        } else if (target.controlIndex == -3) {
            // Offset from the position that the ability page reported through SetAbilityPosition:
            // a page at (300, 40) gives (316, 569), before the three pixels are taken off.
            x = m_abilityX + 16;
            y = m_abilityY + 529;
        } else if (target.controlIndex == -2) {
            if (const CUIControlBase* control = InnerPageControl(target.window, target.innerControl)) {
                x = control->GetX();
                y = control->GetY();
            }
        } else if (target.controlIndex >= 0) {
            CUIBase* window = ui->FindWindowById(target.window);
            if (const CUIControlBase* control = window ? window->GetControl(target.controlIndex) : nullptr) {
                x = control->GetX();
                y = control->GetY();
            }
        }
    }
    if (!centre) {
        x -= 3;
        y -= 3;
    }
}

// Any show value other than 1 hides the slot. The position is worked out here once, so a box does
// not follow a window that moves later; an unknown target name keeps the slot's previous position.
void CTutorialMgr::SetBox(int slot, int show, const std::string& target) {
    if (slot < 0 || slot >= kPictureSlots) return;
    PictureSlot& picture = m_slots[size_t(slot)];
    picture.visible = show == 1;
    const int code = FindTarget(target);
    if (code >= 0) GetTargetPosition(code, slot == 0, picture.x, picture.y);
}

void CTutorialMgr::DrawPictures() const {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher) return;
    // Slots are drawn in ascending order, so where pictures overlap the higher slot lies on top. A
    // slot whose texture is missing is skipped even when visible.
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        const PictureSlot& picture = m_slots[size_t(slot)];
        gfx::Texture* texture = CUITextureMgr::TextureOfHandle(m_pictures[size_t(slot)]);
        if (picture.visible && texture)
            batcher->DrawTextureRectColor(texture, gfx::Rect{0, 0, int(texture->Width()), int(texture->Height())},
                                          float(picture.x), float(picture.y), 2, 0xFFFFFFFFu, 0.0f, 1.0f);
    }
}

int CTutorialMgr::StartMacro(const std::string& target) {
    // Stored even when it is -1. If a glide is running, the next Update then passes -1 to
    // UpdateMacroMouse, which ends the glide.
    m_macroTarget = FindTarget(target);
    if (m_macroTarget >= 0) {
        m_startPending = true;
        if (auto* cursor = FindTutorialWindow<CUITutorialMacroMouse>())
            cursor->SetPosition(CUIBase::GetScreenWidth() / 2, CUIBase::GetScreenHeight() / 2);
        // Called directly because Update calls UpdateMacroMouse only while m_idle is false, and it
        // is this first call that clears m_idle.
        UpdateMacroMouse(m_macroTarget);
    }
    return m_macroTarget;
}

// Has three cases: a negative code stops everything, a pending start while idle opens the cursor
// window and prepares the line, and otherwise the cursor advances along the line. The starting
// call itself does not move the cursor.
void CTutorialMgr::UpdateMacroMouse(int code) {
    if (code < 0) {
        m_startPending = false;
        m_idle = true;
        return;
    }
    if (m_startPending && m_idle) {
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(CUITutorialMacroMouse::kWindowId, 0);
        // Speed grows with the screen width, so a glide takes a similar number of frames at any
        // resolution: 1024 gives 10 pixels per frame, 1920 gives 19.
        m_stepsPerFrame = CUIBase::GetScreenWidth() / 100;
        BeginMacroMove(code);
        m_startPending = false;
        m_idle = false;
        return;
    }
    for (int i = 0; i < m_stepsPerFrame; ++i) {
        StepLine();
        // Compared after every single step and not once per frame; otherwise the point could run
        // past the target in the middle of a frame and the glide would not end.
        if (m_lineX == m_targetX && m_lineY == m_targetY) {
            m_startPending = false;
            m_idle = true;
            if (auto* cursor = FindTutorialWindow<CUITutorialMacroMouse>()) {
                cursor->ApplyAnchor(4);
                cursor->StartCloseCountdown();
            }
            break;
        }
    }
}

void CTutorialMgr::BeginMacroMove(int code) {
    GetTargetPosition(code, true, m_targetX, m_targetY);
    // (0, 0) is what GetTargetPosition leaves when it finds nothing, so it counts as no position
    // and the line state stays as it was.
    if (m_targetX == 0 && m_targetY == 0) return;
    auto* cursor = FindTutorialWindow<CUITutorialMacroMouse>();
    InitLine(cursor ? cursor->GetX() : 0, cursor ? cursor->GetY() : 0, m_targetX, m_targetY);
}

// Stores the distances as absolute values and the directions as signs, so StepLine handles all
// directions with the same arithmetic. The error must start at 0 for the line to end exactly on
// the target.
void CTutorialMgr::InitLine(int x0, int y0, int x1, int y1) {
    m_lineDx = std::abs(x1 - x0);
    m_stepX = x1 < x0 ? -1 : 1;
    m_lineDy = std::abs(y1 - y0);
    m_stepY = y1 < y0 ? -1 : 1;
    m_lineX = x0;
    m_lineY = y0;
    m_lineError = 0;
}

// One step of an integer line: the longer axis moves by one each time, and the shorter one when
// the collected error reaches half the longer distance. From (0, 0) to (4, 2) the points are (1,
// 1), (2, 1), (3, 2), (4, 2). Equal distances take the second branch and move both axes each time;
// two zero distances move nothing. The cursor is placed before the point advances, so it shows the
// point of the previous step.
void CTutorialMgr::StepLine() {
    if (auto* cursor = FindTutorialWindow<CUITutorialMacroMouse>()) cursor->SetPosition(m_lineX, m_lineY);
    if (m_lineDx > m_lineDy) {
        if (m_lineDx != 0) {
            m_lineError += m_lineDy;
            if (2 * m_lineError >= m_lineDx) {
                m_lineY += m_stepY;
                m_lineError -= m_lineDx;
            }
            m_lineX += m_stepX;
        }
    } else if (m_lineDy != 0) {
        m_lineError += m_lineDx;
        if (2 * m_lineError >= m_lineDy) {
            m_lineX += m_stepX;
            m_lineError -= m_lineDy;
        }
        m_lineY += m_stepY;
    }
}

void CTutorialMgr::ShowPauseMessage(bool on) {
    MainInterfaceClass* main = GetMainInterface();
    CQuestItemDisplayer* displayer = main ? main->GetNoticeDisplayer() : nullptr;
    if (!displayer) return;
    // The colour belongs to the displayer and is set before ShowMessage, so that this message
    // appears in it.
    displayer->red = 186;
    displayer->green = 255;
    displayer->blue = 97;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(on ? 1486 : 1487) : nullptr;
    // A missing text becomes an empty string, so ShowMessage is never handed a null pointer.
    displayer->ShowMessage(text ? text : "", 3.0f, 6);
}

void CTutorialMgr::SetMouseAction(const std::string& name) {
    // Both windows are told, each only if it exists, since either may be the one showing the
    // mouse.
    if (auto* screen = FindTutorialWindow<CUITutorialScreenDlg3>()) screen->SetMouseAction(name);
    if (auto* mouse = FindTutorialWindow<CUITutorialMouse>()) mouse->SetMouseAction(name);
}

void CTutorialMgr::SetScreenTitle(const std::string& text) {
    auto* screen = FindTutorialWindow<CUITutorialScreenDlg3>();
    // The cast gives null for a missing control as well as for one of another class, so the title
    // is set only on a real text box.
    if (auto* title = screen ? dynamic_cast<CUIControlTextBox*>(screen->GetControl(7)) : nullptr)
        title->SetText(text.c_str());
}

void CTutorialMgr::ShowScreenPicture(int dialog, const std::string& file, int mode) {
    if (dialog == 1) {
        if (auto* screen = FindTutorialWindow<CUITutorialScreenDlg1>()) screen->SetPicture(file, mode);
    } else if (dialog == 2) {
        if (auto* screen = FindTutorialWindow<CUITutorialScreenDlg2>()) screen->SetPicture(file, mode);
    } else if (auto* screen = FindTutorialWindow<CUITutorialScreenDlg3>()) {
        screen->SetPicture(file, mode);
    }
}

CTutorialMgr::~CTutorialMgr() {
    // Cleared only if it still points here, so destroying an older manager does not unregister a
    // newer one.
    if (g_pTutorialMgr == this) g_pTutorialMgr = nullptr;
    m_paused = false;
    m_begun = false;
    m_navigation = false;
    StopTargetGuideEffect();
    // Released explicitly after the global pointer and the flags are reset, while the manager's
    // other members still exist for the script's destructor.
    m_script.reset();
}

void CTutorialMgr::Begin() {
    if (m_begun) return;
    m_begun = true;
    // The target table names controls of these windows; a window the service lacks is skipped.
    if (CUIMgr* ui = CUIMgr::GetInstance())
        for (int id : {0, 21, 12, 8, 7})
            if (CUIBase* window = ui->FindWindowById(id)) window->RegisterControlNames();
}

void CTutorialMgr::Update(float dt) {
    // Counts 1 to 7 and then 0, so the first script step comes on the eighth call, not the first.
    m_frame = (m_frame + 1) % 8;
    if (m_frame == 0 && m_script) m_script->Run(dt);
    // Runs after the script, so a glide that the script has just started already moves in the same
    // frame.
    if (!m_idle) UpdateMacroMouse(m_macroTarget);
}

Vector3 CTutorialMgr::GetNavigationTarget() const {
    return m_script ? m_script->GetNavigationTarget() : Vector3();
}

void CTutorialMgr::SetNavigation(bool on) {
    // Stored before the arrow is checked, so IsNavigationOn reports the requested state even when
    // no arrow exists yet.
    m_navigation = on;
    if (!g_pGuideArrow) return;
    if (on) g_pGuideArrow->Show();
    else g_pGuideArrow->Hide();
}
