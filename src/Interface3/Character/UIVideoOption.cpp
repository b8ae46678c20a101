/*
 * Fills the display-mode list from the device's modes, edits the option record in place while
 * controls are used, and can put back the values held in a snapshot. A list row is an index into
 * m_rows, which holds an index into m_modes, so both vectors must be rebuilt together. Activate
 * takes the snapshot, OnButton and OnMouseMove write straight to the options, and Revert writes
 * the snapshot back. A mode change, whether picked or reverted, goes through SwitchToRow, which
 * moves m_currentRow after the screen has changed.
 */
#include "Interface3/Character/UIVideoOption.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "utility/OptionConfig.h"
#include "app/DxDiagInfo.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"

#include <cstdio>

using namespace option_ui;

namespace {

// Widens the full-screen rows on a modern system; it has no effect while switch 71 is on, because
// ListModes returns from its aspect branch first.
constexpr int kContentAllWideModes = 70;
// Chooses the aspect list, where window entries are rows of their own with a size, instead of the
// plain list with at most one window row.
constexpr int kContentModesByAspect = 71;

// Null until the engine object exists, so callers test the result.
NuvorDevice* VideoPageDevice() { return g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr; }

// Leaves the windowed flag out, so the full-screen and window entries of one mode count as the
// same; callers that care compare the flag themselves.
bool SameMode(const VideoModeEntry& a, const VideoModeEntry& b) {
    return a.width == b.width && a.height == b.height && a.bits == b.bits;
}

// The sizes a modern system offers without content switch 70.
bool InFixedModeTable(int width, int height) {
    static constexpr int kTable[7][2] = {{800, 600},   {1024, 768},  {1280, 1024}, {1280, 800},
                                         {1600, 1200}, {1680, 1050}, {1920, 1200}};
    for (const auto& size : kTable)
        if (size[0] == width && size[1] == height) return true;
    return false;
}

// Without diagnostic info the system counts as modern, which selects the newer rules in ListModes.
int OsMajorVersion() { return g_pDxDiagInfo ? g_pDxDiagInfo->OSMajorVersion : CUIVideoOption::kModernSystemMajor; }

}  // namespace

CUIVideoOption::CUIVideoOption(CUIOptionMgr* owner) : COptionPage(owner) {
    LoadLayout("Option_Video.ui");
    UpdateChildPositions();
    // The list is handed its own rectangle again, read after UpdateChildPositions has moved it;
    // SetRect repeats this, so keep that order in both places.
    if (CUIControlComboBox* list = ModeList()) list->SetRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    BuildModeList();
    // Too little memory for another mode: the list stays where it is.
    NuvorDevice* device = VideoPageDevice();
    // The limit is 256 MB and inclusive. Missing diagnostic info or a missing device does not
    // count as low memory, so the list then stays enabled.
    const bool lowMemory = (g_pDxDiagInfo && g_pDxDiagInfo->PhysicalMemoryBytes <= kLowPhysicalMemory) ||
                           (device && !device->HasLargeTextureMemory());
    if (lowMemory)
        if (CUIControlComboBox* list = ModeList()) list->SetEnabled(false);
}

CUIControlComboBox* CUIVideoOption::ModeList() const { return dynamic_cast<CUIControlComboBox*>(GetControl(kModeList)); }

bool CUIVideoOption::PassesAspectFilter(int width, int height) {
    if (width <= 800 && height <= 600) return false;
    if (width == 1152 && height == 648) return false;
    const float w = float(width), h = float(height);
    return h == w * 0.75f || h == w * 0.5625f || h == w * 0.625f;
}

// Works only on its arguments and returns indexes into modes, in device order apart from the
// window row that may lead the plain list.
std::vector<int> CUIVideoOption::ListModes(const std::vector<VideoModeEntry>& modes, bool allWide, bool byAspect,
                                           int osMajor) {
    std::vector<int> rows;
    if (byAspect) {
        for (size_t i = 0; i < modes.size(); ++i) {
            const VideoModeEntry& m = modes[i];
            // Full-screen and window entries alternate, so the previous entry of the same kind is
            // two back. If entries 0 and 2 are both full-screen 1024x768 at 32 bits, entry 2 is
            // skipped.
            if (i >= 2 && SameMode(m, modes[i - 2]) && m.windowed == modes[i - 2].windowed) continue;
            if (PassesAspectFilter(m.width, m.height)) rows.push_back(int(i));
        }
        return rows;
    }
    // The plain list offers one window row, the first windowed 1024x768 of whatever depth, and
    // puts it at the top. Without such an entry the list has full-screen rows only.
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i].windowed && modes[i].width == 1024 && modes[i].height == 768) {
            rows.push_back(int(i));
            break;
        }
    for (size_t i = 0; i < modes.size(); ++i) {
        const VideoModeEntry& m = modes[i];
        // Drops an entry equal to the one just before it. This relies on the full-screen entry
        // coming first in each pair, since the later one is lost.
        if (i >= 1 && SameMode(m, modes[i - 1])) continue;
        if (m.windowed) continue;
        bool keep;
        // On a modern system 1920x1080 is kept with switch 70 on but is not in the fixed table
        // otherwise, while 800x600 is the reverse: in the table, yet not wider than 800. On older
        // systems width and height are tested separately, so 1024x600 passes too.
        if (osMajor >= kModernSystemMajor) keep = allWide ? m.width > 800 : InFixedModeTable(m.width, m.height);
        else keep = (m.width == 800 || m.width == 1024) && (m.height == 600 || m.height == 768);
        if (keep) rows.push_back(int(i));
    }
    return rows;
}

// The plain list has a single window row, so it needs no size. By aspect the size must show, for
// example "1280*720  32bit  Win".
std::string CUIVideoOption::RowText(const VideoModeEntry& mode, bool byAspect) {
    char text[64];
    if (mode.windowed && !byAspect) return "Window Mode";
    if (mode.windowed) std::snprintf(text, sizeof text, "%d*%d  %dbit  Win", mode.width, mode.height, mode.bits);
    else std::snprintf(text, sizeof text, "%d*%d  %dbit", mode.width, mode.height, mode.bits);
    return text;
}

// Copies the modes, so row indexes refer to this copy and not to the device's list. Without a
// device the copy is left empty and no rows follow.
void CUIVideoOption::ReadDeviceModes() {
    m_modes.clear();
    NuvorDevice* device = VideoPageDevice();
    if (!device) return;
    // The device lists each mode twice: its full-screen entry, then its window entry.
    for (const auto& mode : device->GetDisplayModes())
        m_modes.push_back(VideoModeEntry{mode->variant == 1, mode->width, mode->height, mode->bitsPerPixel});
}

// The list entry and the m_rows entry are added together, which keeps a list selection usable as
// an index into m_rows. Without the list control neither is added.
void CUIVideoOption::AddModeRow(int modeIndex, bool byAspect) {
    CUIControlComboBox* list = ModeList();
    if (!list) return;
    list->AddString(RowText(m_modes[size_t(modeIndex)], byAspect).c_str(), kRowColour);
    list->SetItemData(list->GetCount() - 1, intptr_t(modeIndex));
    m_rows.push_back(modeIndex);
}

// Expects BuildModeList to have read the modes and cleared m_rows just before; called alone it
// would append to the old rows.
void CUIVideoOption::BuildModeListByAspect() {
    for (int index : ListModes(m_modes, hud::ContentOn(kContentAllWideModes), true, OsMajorVersion())) AddModeRow(index, true);
    m_currentRow = FindCurrentModeRow();
    if (CUIControlComboBox* list = ModeList()) list->SetCurSel(m_currentRow);
}

void CUIVideoOption::BuildModeList() {
    ReadDeviceModes();
    m_rows.clear();
    if (hud::ContentOn(kContentModesByAspect)) {
        BuildModeListByAspect();
        return;
    }
    for (int index : ListModes(m_modes, hud::ContentOn(kContentAllWideModes), false, OsMajorVersion()))
        AddModeRow(index, false);
    m_currentRow = FindCurrentModeRow();
    if (CUIControlComboBox* list = ModeList()) list->SetCurSel(m_currentRow);
}

// Finds the row from the device's back buffer rather than from m_currentRow, and gives -1 when
// there is no device or no row fits.
int CUIVideoOption::FindCurrentModeRow() const {
    NuvorDevice* device = VideoPageDevice();
    if (!device) return -1;
    const int width = device->GetBackBufferWidth(), height = device->GetBackBufferHeight();
    const uint32_t format = device->GetBackBufferFormat();
    // Anything but the two 8-bit-per-channel formats is taken as 16 bits.
    const int bits = format == gfx::fmt::X8R8G8B8 || format == gfx::fmt::A8R8G8B8 ? 32 : 16;
    const bool deviceWindowed = device->GetPresentParameters().windowed;
    const bool byAspect = hud::ContentOn(kContentModesByAspect);
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    const bool windowMode = vars && vars->GetValue("WINDOWMODE") == 1.0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const VideoModeEntry& m = m_modes[size_t(m_rows[row])];
        if (byAspect) {
            if (m.windowed == deviceWindowed) continue;
        } else if (m.windowed) {
            // The plain window row is matched by the WINDOWMODE variable alone, without comparing
            // sizes, so it is current even when the back buffer is not 1024x768.
            if (windowMode) return int(row);
            continue;
        }
        if (m.width == width && m.height == height && m.bits == bits) return int(row);
    }
    return -1;
}

// Searches all device modes, not the rows shown, and ignores the windowed flag. The first two
// entries pass without the aspect test: 800x600 is accepted at index 0 but not at index 2.
bool CUIVideoOption::IsModeListed(int width, int height, int bits) const {
    for (size_t i = 0; i < m_modes.size(); ++i) {
        const VideoModeEntry& m = m_modes[i];
        if (m.width != width || m.height != height || m.bits != bits) continue;
        if (i < 2 || PassesAspectFilter(width, height)) return true;
    }
    return false;
}

void CUIVideoOption::TakeSnapshot() {
    const COptionConfig* o = COptionConfig::GetInstance();
    const int row = FindCurrentModeRow();
    m_currentRow = row;
    // The rows are stored before the options are tested, so they are up to date even when there is
    // no option record.
    m_snapshot.currentRow = m_snapshot.startRow = row;
    if (!o) return;
    Snapshot& s = m_snapshot;
    s.renderer = o->shadows;
    s.detail = o->textureLevel;
    s.device = o->waterReflection;
    s.postEffect = o->postEffects;
    s.lowSpec = o->lowSpecMode;
    s.view = o->viewRange;
    s.object = o->actorRange;
    s.gamma = o->gamma;
    s.extra = o->farObjectRange;
    s.visible = o->visibleCharacters;
    s.autoLimit = o->visibleCharactersAuto;
    s.strength = o->bloomLevel;
    s.level = o->frameRateLevel;
    s.brightness = o->brightness;
    s.contrast = o->contrast;
    s.plain = o->playerDisplaySwitch;
}

// Must run after SetControlsFrom, which puts the stored count into the slider. With the automatic
// limit on, the slider is locked and shows the tier's count instead; the stored visibleCharacters
// is not touched.
void CUIVideoOption::ApplyEnablingRules(const COptionConfig& options) {
    if (CUIControlSlider* limit = Slider(*this, kVisibleSlider)) {
        limit->SetEnabled(!options.visibleCharactersAuto);
        if (options.visibleCharactersAuto) limit->SetValue(options.GetTierCharacterCount());
    }
    if (CUIControlSlider* strength = Slider(*this, kStrengthSlider)) strength->SetEnabled(options.postEffects);
}

// Changes controls only; the options are read for the slider ranges. With lowSpecFromRecord the
// low-spec box follows the live option instead of the given values.
void CUIVideoOption::SetControlsFrom(const Snapshot& v, const COptionConfig& o, bool lowSpecFromRecord) {
    Check(*this, kRendererBox, v.renderer);
    // The three detail boxes act as one choice, of which at most one is checked; OnButton repeats
    // this after a click.
    Check(*this, kDetailHigh, v.detail == 2);
    Check(*this, kDetailMiddle, v.detail == 1);
    Check(*this, kDetailLow, v.detail == 0);
    Check(*this, kDeviceBox, v.device);
    Check(*this, kPostEffectBox, v.postEffect);
    Check(*this, kLowSpecBox, lowSpecFromRecord ? o.lowSpecMode : v.lowSpec);
    SetSlider(*this, kVisibleSlider, o.visibleCharactersMin, o.visibleCharactersMax, v.visible);
    SetSlider(*this, kViewSlider, 0, o.viewRangeMax, v.view);
    SetSlider(*this, kObjectSlider, 0, o.actorRangeMax, v.object);
    SetSlider(*this, kExtraSlider, 0, o.farObjectRangeMax, v.extra);
    Check(*this, kAutoLimitBox, v.autoLimit);
    SetSlider(*this, kStrengthSlider, o.bloomLevelMin, o.bloomLevelMax, v.strength);
    Check(*this, kPlainBox, v.plain);
}

void CUIVideoOption::RefreshFromConfig() {
    const COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    // Gamma, frame rate level, brightness and contrast are left out because SetControlsFrom has no
    // control for them; TakeSnapshot below does record them.
    Snapshot now;
    now.renderer = o->shadows;
    now.detail = o->textureLevel;
    now.device = o->waterReflection;
    now.postEffect = o->postEffects;
    now.lowSpec = o->lowSpecMode;
    now.view = o->viewRange;
    now.object = o->actorRange;
    now.extra = o->farObjectRange;
    now.visible = o->visibleCharacters;
    now.autoLimit = o->visibleCharactersAuto;
    now.strength = o->bloomLevel;
    now.plain = o->playerDisplaySwitch;
    SetControlsFrom(now, *o, false);
    ApplyEnablingRules(*o);
    TakeSnapshot();
    if (CUIControlComboBox* list = ModeList()) list->SetCurSel(m_currentRow);
}

// Puts both the controls and the options back to the snapshot, then the screen mode if it differs.
// A start row of -1 means no listed mode was in use, so the screen is left alone.
void CUIVideoOption::Revert(bool fromLowSpec) {
    COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    const Snapshot& s = m_snapshot;
    SetControlsFrom(s, *o, fromLowSpec);
    o->SetShadows(s.renderer);
    o->SetTextureLevel(s.detail);
    o->SetWaterReflection(s.device);
    o->SetPostEffects(s.postEffect);
    // When called from the low-spec box, the flag the player has just changed is kept while the
    // other values go back.
    o->SetLowSpecMode(fromLowSpec ? o->lowSpecMode : s.lowSpec);
    o->SetViewRange(s.view);
    o->SetActorRange(s.object);
    o->SetGamma(s.gamma);
    o->SetFarObjectRange(s.extra);
    o->SetVisibleCharacters(s.visible);
    o->SetVisibleCharactersAuto(s.autoLimit);
    o->SetBloomLevel(s.strength);
    o->SetFrameRateLevel(s.level);
    o->SetBrightness(s.brightness);
    o->SetContrast(s.contrast);
    o->playerDisplaySwitch = s.plain;
    ApplyEnablingRules(*o);
    // A mode picked since the snapshot is switched back.
    if (m_currentRow != s.startRow && s.startRow >= 0) SwitchToRow(s.startRow);
}

// The row must be in range, and the list control may be missing. Callers rely on m_currentRow and
// the selection still naming the old mode after a refusal.
bool CUIVideoOption::SwitchToRow(int row) {
    CUIControlComboBox* list = ModeList();
    if (row < 0 || size_t(row) >= m_rows.size()) return false;
    const VideoModeEntry mode = m_modes[size_t(m_rows[size_t(row)])];
    GameClientManagerClass* app = GameClientManagerClass::GetInstance();
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    const double windowMode = vars ? vars->GetValue("WINDOWMODE") : 0.0;
    // The arrangement of the old mode is what the windows are re-placed from after the switch.
    if (MainInterfaceClass* main = GetMainInterface()) main->CaptureWindowPositions();
    // A mode the window system refuses leaves the screen, the stored option, the window-mode
    // variable and the row as they were.
    if (!app || !app->ChangeDisplayMode(mode.windowed, mode.width, mode.height, mode.bits, true)) {
        if (vars) vars->SetFloat("WINDOWMODE", windowMode);
        std::fprintf(stderr, "display mode %dx%d %d bits refused; the screen stays as it is\n", mode.width, mode.height,
                     mode.bits);
        // The dropped list may already show the picked row, so the selection is moved back.
        if (list) list->SetCurSel(m_currentRow);
        return false;
    }
    m_currentRow = row;
    m_spare = false;
    if (list) list->SetCurSel(row);
    // Comes last, once the new mode is in force and m_currentRow agrees with it.
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OnResolutionChanged();
    return true;
}

// A selection of -1 is turned down here as well, and the list returns to the current row.
bool CUIVideoOption::PickRow(int row) {
    if (row < 0 || size_t(row) >= m_rows.size() || row == m_currentRow) {
        if (CUIControlComboBox* list = ModeList()) list->SetCurSel(m_currentRow);
        return false;
    }
    return SwitchToRow(row);
}

bool CUIVideoOption::OnLButtonDown() {
    CUIControlComboBox* list = ModeList();
    // An open list gets the press alone; otherwise a control lying under its dropped rows would be
    // pressed.
    if (list && list->IsOpen()) return list->OnLButtonDown();
    return PressControls(*this, m_dragX, m_dragY);
}

bool CUIVideoOption::OnLButtonUp() {
    CUIControlComboBox* list = ModeList();
    if (list && list->IsOpen()) {
        // The dropped list takes the click; a row other than the current one switches the screen.
        list->OnLButtonUp();
        // A list still open after the release has not finished a choice, so nothing is switched.
        // The click sounds only when the mode really changed.
        if (!list->IsOpen() && PickRow(list->GetCurSel())) PlayClick();
        return true;
    }
    return DispatchReleasedButton();
}

// The option record must not be null: the cases below use it without a test.
void CUIVideoOption::OnButton(int control, COptionConfig* o) {
    if (TakeCommonButton(control, kCancelButton,
                         {{kSoundTab, CUIOptionMgr::kSoundPage}, {kGameTab, CUIOptionMgr::kGamePage}}))
        return;
    switch (control) {
        case kRendererBox: o->SetShadows(!o->shadows); return;
        case kDetailHigh:
        case kDetailMiddle:
        case kDetailLow: {
            const int level = control == kDetailHigh ? 2 : control == kDetailMiddle ? 1 : 0;
            o->SetTextureLevel(level);
            Check(*this, kDetailHigh, level == 2);
            Check(*this, kDetailMiddle, level == 1);
            Check(*this, kDetailLow, level == 0);
            return;
        }
        case kDeviceBox:
            o->SetWaterReflection(!o->waterReflection);
            Check(*this, kDeviceBox, o->waterReflection);
            return;
        case kPostEffectBox:
            o->SetPostEffects(!o->postEffects);
            Check(*this, kPostEffectBox, o->postEffects);
            // The strength slider is enabled only while post effects are on, so the rules are
            // applied again after the toggle.
            ApplyEnablingRules(*o);
            return;
        case kLowSpecBox:
            o->SetLowSpecMode(!o->lowSpecMode);
            // The flag is read after the switch. Turning it on reloads the controls from the
            // options; turning it off brings back the snapshot but keeps the flag off.
            if (o->lowSpecMode) RefreshFromConfig();
            else Revert(true);
            return;
        case kVisibleSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetVisibleCharacters(s->GetValue());
            return;
        case kViewSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetViewRange(s->GetValue());
            return;
        case kObjectSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetActorRange(s->GetValue());
            return;
        case kExtraSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetFarObjectRange(s->GetValue());
            return;
        case kOkButton:
            // Written whole or not at all; the values stay in force either way.
            o->Save();
            CommitAndClose();
            return;
        case kAutoLimitBox:
            o->SetVisibleCharactersAuto(!o->visibleCharactersAuto);
            Check(*this, kAutoLimitBox, o->visibleCharactersAuto);
            ApplyEnablingRules(*o);
            return;
        case kStrengthSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetBloomLevel(s->GetValue());
            return;
        case kPlainBox: o->playerDisplaySwitch = !o->playerDisplaySwitch; return;
        default: return;
    }
}

bool CUIVideoOption::OnMouseMove() {
    DragAndMove(*this, m_owner, m_dragX, m_dragY);
    COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return false;
    // The sliders act while they are dragged.
    auto moved = [&](int index, int current) {
        // Comparing with the stored value avoids calling a setter on every mouse move. The enabled
        // test matters for the visible-characters slider: while locked it shows the tier's count,
        // which would otherwise overwrite the player's own number.
        const CUIControlSlider* s = Slider(*this, index);
        return s && s->IsEnabled() && s->GetValue() != current ? s : nullptr;
    };
    if (const CUIControlSlider* s = moved(kVisibleSlider, o->visibleCharacters)) o->SetVisibleCharacters(s->GetValue());
    if (const CUIControlSlider* s = moved(kViewSlider, o->viewRange)) o->SetViewRange(s->GetValue());
    if (const CUIControlSlider* s = moved(kObjectSlider, o->actorRange)) o->SetActorRange(s->GetValue());
    if (const CUIControlSlider* s = moved(kExtraSlider, o->farObjectRange)) o->SetFarObjectRange(s->GetValue());
    if (const CUIControlSlider* s = moved(kStrengthSlider, o->bloomLevel)) o->SetBloomLevel(s->GetValue());
    return false;
}

bool CUIVideoOption::OnMouseWheel(int delta) {
    CUIControlComboBox* list = ModeList();
    return list && list->OnMouseWheel(delta);
}

void CUIVideoOption::Activate() {
    CUIBase::Activate();
    // Taken on each activation, so Revert goes back to the values at this opening. It also
    // refreshes m_currentRow, which the next line selects.
    TakeSnapshot();
    if (CUIControlComboBox* list = ModeList()) list->SetCurSel(m_currentRow);
}

// Only the position is taken; the given size is ignored in favour of the layout's.
void CUIVideoOption::SetRect(int x, int y, int, int) {
    m_x = x;
    m_y = y;
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    UpdateChildPositions();
    if (CUIControlComboBox* list = ModeList()) list->SetRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
}

void CUIVideoOption::ShowSliderValues() {
    for (int index : {int(kVisibleSlider), int(kStrengthSlider), int(kViewSlider), int(kObjectSlider), int(kExtraSlider)})
        ShowSliderValue(*this, index);
}

void CUIVideoOption::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    CUIControlComboBox* list = ModeList();
    for (CUIControlBase* control : m_controls)
        if (control != list) DrawControl(control);
    // Drawn after the other controls so that its dropped rows are not covered by them.
    if (list) DrawControl(list);
    ShowSliderValues();
}
