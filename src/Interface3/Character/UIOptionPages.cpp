/*
 * Runs the game and sound pages of the option window, where a click changes the option record at
 * once and a snapshot lets a cancel write the old values back. A mouse release goes through
 * DispatchReleasedButton to the page's OnButton, which first offers the control to
 * TakeCommonButton and then handles the page's own controls. OK and cancel go up to the owner
 * window, which commits or reverts before it closes. Record fields, snapshot places and control
 * indexes are matched by position, so a change to one list has to be made in the others too.
 */
#include "Interface3/Character/UIOptionPages.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/EntityObject.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "utility/OptionConfig.h"

using namespace option_ui;

// The revert goes through the owner rather than this page's own Revert, because edits made on
// another page before a tab change have to be undone as well. It runs before Close, while the
// window is still open.
void COptionPage::RevertAndClose() {
    if (!m_owner) return;
    m_owner->RevertOptions();
    m_owner->Close();
}

void COptionPage::CommitAndClose() {
    if (!m_owner) return;
    m_owner->CommitOptions();
    m_owner->Close();
}

// Offers the release to the controls in index order and stops at the first that takes it, so one
// release triggers at most one button step. The index in m_controls is the number the Control
// enums use. The click sounds and true is returned even when the record or the owner is missing;
// just the button step is skipped then.
bool COptionPage::DispatchReleasedButton() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        COptionConfig* o = COptionConfig::GetInstance();
        PlayClick();
        if (o && m_owner) OnButton(int(i), o);
        return true;
    }
    return false;
}

// The tabs are (control, page) pairs, so each page passes its own tab controls; {3, 0} on the game
// page means that control 3 opens the video page. After true the caller must return at once, since
// the window may already be closed.
bool COptionPage::TakeCommonButton(int control, int cancel, std::initializer_list<std::pair<int, int>> tabs) {
    if (control == 1 || control == cancel) {
        RevertAndClose();
        return true;
    }
    for (const auto& [tab, page] : tabs) {
        if (control != tab) continue;
        m_owner->SelectPage(page);
        return true;
    }
    return false;
}

// ---- game page ----

CUIGameOption::CUIGameOption(CUIOptionMgr* owner) : COptionPage(owner) {
    LoadLayout("Option_Name_com.ui");
    UpdateChildPositions();
    // These controls are in the layout but have no use on this page; they are disabled as well as
    // hidden. An index the layout lacks is skipped.
    for (int index : kHiddenControls)
        if (CUIControlBase* control = GetControl(index)) {
            control->SetEnabled(false);
            control->SetVisible(false);
        }
}

// Fills the places in a fixed order that Revert and RefreshFromConfig rely on: 0 to 6 the
// displays, 7 and 8 the screenshot formats, 9 the name display, 10 to 12 the tab switches. Without
// a record the values stay as they were.
void CUIGameOption::ReadRecord(bool (&values)[kSnapshotSize]) const {
    const COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    const bool record[kSnapshotSize] = {o->showOwnName,    o->showNpcNames,   o->showPlayerNames, o->showMonsterNames,
                                        o->showPartyNames, o->showGuildNames, o->showChatBubbles, o->screenshotBmp,
                                        o->screenshotJpg,  o->nameDisplay,    o->gameTabSwitch1,  o->gameTabSwitch2,
                                        o->gameTabSwitch3};
    for (int i = 0; i < kSnapshotSize; ++i) values[i] = record[i];
}

// Loads the boxes and takes the snapshot in one step, so whatever the record holds at this moment
// becomes what a later Revert restores. Calling it in the middle of an edit would make the unsaved
// values the new fallback.
void CUIGameOption::RefreshFromConfig() {
    const COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    ReadRecord(m_snapshot);
    // Boxes and snapshot run in step: box 5 shows place 0, box 11 shows place 6.
    for (int i = 0; i < 7; ++i) Check(*this, kFirstDisplayBox + i, m_snapshot[i]);
    Check(*this, kBitmapBox, o->screenshotBmp);
    Check(*this, kJpegBox, o->screenshotJpg);
    Check(*this, kNameBox, o->nameDisplay);
}

// Needs an earlier RefreshFromConfig: until then the snapshot is all false, and that is what would
// be written to the record.
void CUIGameOption::Revert() {
    COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    // The pointers follow the first seven places of ReadRecord; swapping two of them here would
    // restore one display with another's value.
    bool* displays[7] = {&o->showOwnName,    &o->showNpcNames,   &o->showPlayerNames, &o->showMonsterNames,
                         &o->showPartyNames, &o->showGuildNames, &o->showChatBubbles};
    for (int i = 0; i < 7; ++i) *displays[i] = m_snapshot[i];
    o->SetScreenshotBmp(m_snapshot[7]);
    o->SetScreenshotJpg(m_snapshot[8]);
    o->nameDisplay = m_snapshot[9];
    o->gameTabSwitch1 = m_snapshot[10];
    o->gameTabSwitch2 = m_snapshot[11];
    o->gameTabSwitch3 = m_snapshot[12];
    for (int i = 0; i < 7; ++i) Check(*this, kFirstDisplayBox + i, m_snapshot[i]);
}

// Opening the page reloads it from the record, so the snapshot dates from this opening.
void CUIGameOption::Activate() {
    RefreshFromConfig();
    m_active = true;
}

bool CUIGameOption::OnLButtonDown() { return PressControls(*this, m_dragX, m_dragY); }

bool CUIGameOption::OnMouseMove() {
    DragAndMove(*this, m_owner, m_dragX, m_dragY);
    return false;
}

bool CUIGameOption::OnLButtonUp() {
    return DispatchReleasedButton();
}

void CUIGameOption::OnButton(int control, COptionConfig* o) {
    // The shared buttons are tried first; 1, 13 and the two tabs do not reach the switch below.
    if (TakeCommonButton(control, kCancelButton,
                         {{kVideoTab, CUIOptionMgr::kVideoPage}, {kSoundTab, CUIOptionMgr::kSoundPage}}))
        return;
    switch (control) {
        case kOkButton: CommitAndClose(); return;
        case kBitmapBox:
        case kJpegBox: {
            // Exactly one format is on: the clicked one flips and the other takes the opposite.
            const bool bitmap = control == kBitmapBox ? !o->screenshotBmp : o->screenshotJpg;
            o->SetScreenshotBmp(bitmap);
            o->SetScreenshotJpg(!bitmap);
            Check(*this, kBitmapBox, bitmap);
            Check(*this, kJpegBox, !bitmap);
            return;
        }
        case kNameBox:
            o->nameDisplay = !o->nameDisplay;
            Check(*this, kNameBox, o->nameDisplay);
            return;
        default: break;
    }
    // The control number picks the field: box 8 is place 3, showMonsterNames. The pointer order
    // has to match the one in ReadRecord and Revert.
    if (control >= kFirstDisplayBox && control <= kLastDisplayBox) {
        bool* displays[7] = {&o->showOwnName,    &o->showNpcNames,   &o->showPlayerNames, &o->showMonsterNames,
                             &o->showPartyNames, &o->showGuildNames, &o->showChatBubbles};
        bool& value = *displays[control - kFirstDisplayBox];
        value = !value;
    }
}

void CUIGameOption::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// ---- sound page ----

CUISoundOption::CUISoundOption(CUIOptionMgr* owner) : COptionPage(owner) {
    LoadLayout("Option_Odio.ui");
    // The Control enum is valid for a layout of exactly 18 controls. With another count the page
    // is marked as not openable and its children are not placed.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

void CUISoundOption::TakeSnapshot() {
    const COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    // Filled by position, so the values must stand in the order in which Snapshot declares its
    // members. Several neighbours share a type, and the compiler would accept a swapped pair.
    m_snapshot = Snapshot{o->masterOn,          o->musicOn,   o->effectsOn, o->masterVolume, o->musicVolume,
                          o->effectsVolume,     o->listenAtCharacter, o->systemVoice, o->voiceSet1, o->voiceSet2};
}

void CUISoundOption::SetVoiceBoxes() {
    const COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    Check(*this, kVoiceBox, o->systemVoice);
    Check(*this, kMaleBox, o->voiceSet1);
    Check(*this, kFemaleBox, o->voiceSet2);
}

// Writes through the record's setters and then sets every box and slider from the snapshot, so
// page and record agree again. The sliders get a position but no range, which RefreshFromConfig
// has set before.
void CUISoundOption::Revert() {
    COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    const Snapshot& s = m_snapshot;
    o->SetMusicOn(s.music);
    o->SetEffectsOn(s.effects);
    o->SetMasterOn(s.master);
    o->SetMusicVolume(s.musicVolume);
    o->SetEffectsVolume(s.effectVolume);
    o->SetMasterVolume(s.masterVolume);
    o->SetListenAtCharacter(s.output);
    o->SetSystemVoice(s.voice);
    o->SetVoiceSet1(s.male);
    o->SetVoiceSet2(s.female);
    Check(*this, kMasterBox, s.master);
    Check(*this, kMusicBox, s.music);
    Check(*this, kEffectBox, s.effects);
    if (CUIControlSlider* slider = Slider(*this, kMasterSlider)) slider->SetValue(s.masterVolume);
    if (CUIControlSlider* slider = Slider(*this, kMusicSlider)) slider->SetValue(s.musicVolume);
    if (CUIControlSlider* slider = Slider(*this, kEffectSlider)) slider->SetValue(s.effectVolume);
    Check(*this, kOutputOn, s.output);
    // The two output boxes show one flag, so the second gets the opposite of the first.
    Check(*this, kOutputOff, !s.output);
    Check(*this, kVoiceBox, s.voice);
    Check(*this, kMaleBox, s.male);
    Check(*this, kFemaleBox, s.female);
}

// Brings the page in line with the record, with each slider's range running from 0 to the record's
// own maximum. The snapshot is taken here too, so a later Revert returns to the values read now.
void CUISoundOption::RefreshFromConfig() {
    COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return;
    Check(*this, kMasterBox, o->masterOn);
    Check(*this, kMusicBox, o->musicOn);
    Check(*this, kEffectBox, o->effectsOn);
    SetSlider(*this, kMasterSlider, 0, o->masterVolumeMax, o->masterVolume);
    SetSlider(*this, kMusicSlider, 0, o->musicVolumeMax, o->musicVolume);
    SetSlider(*this, kEffectSlider, 0, o->effectsVolumeMax, o->effectsVolume);
    Check(*this, kOutputOn, o->listenAtCharacter);
    Check(*this, kOutputOff, !o->listenAtCharacter);
    SetVoiceBoxes();
    TakeSnapshot();
    o->SetVoiceSet1(o->voiceSet1);
    o->SetVoiceSet2(o->voiceSet2);
    // Each refresh appends the seven names again: every name keeps its share of the random choice.
    for (const char* name : {"SystemVoice\\man\\sysvoc_m_238.wav", "SystemVoice\\man\\sysvoc_m_239.wav",
                             "SystemVoice\\man\\sysvoc_m_241.wav", "SystemVoice\\man\\sysvoc_m_242.wav",
                             "SystemVoice\\man\\sysvoc_m_267.wav", "SystemVoice\\man\\sysvoc_m_216.wav",
                             "SystemVoice\\man\\sysvoc_m_217.wav"})
        m_maleVoices.emplace_back(name);
    // After two refreshes the list holds 14 entries, each name twice, so the chance of a name is 2
    // in 14, the same as 1 in 7.
    for (const char* name : {"SystemVoice\\women\\sysvoc_f_237.wav", "SystemVoice\\women\\sysvoc_f_239.wav",
                             "SystemVoice\\women\\sysvoc_f_241.wav", "SystemVoice\\women\\sysvoc_f_242.wav",
                             "SystemVoice\\women\\sysvoc_f_245.wav", "SystemVoice\\women\\sysvoc_f_216.wav",
                             "SystemVoice\\women\\sysvoc_f_217.wav"})
        m_femaleVoices.emplace_back(name);
}

bool CUISoundOption::OnLButtonDown() { return PressControls(*this, m_dragX, m_dragY); }

bool CUISoundOption::OnMouseMove() {
    // This has to come before the sliders are read, because it passes the move on to the controls
    // and a dragged slider takes its new position there.
    DragAndMove(*this, m_owner, m_dragX, m_dragY);
    COptionConfig* o = COptionConfig::GetInstance();
    if (!o) return false;
    // The sliders act while they are dragged.
    if (const CUIControlSlider* s = Slider(*this, kMasterSlider); s && s->GetValue() != o->masterVolume)
        o->SetMasterVolume(s->GetValue());
    // Comparing with the record first keeps plain mouse moves from calling the setter when the
    // slider has not changed.
    if (const CUIControlSlider* s = Slider(*this, kMusicSlider); s && s->GetValue() != o->musicVolume)
        o->SetMusicVolume(s->GetValue());
    if (const CUIControlSlider* s = Slider(*this, kEffectSlider); s && s->GetValue() != o->effectsVolume)
        o->SetEffectsVolume(s->GetValue());
    return false;
}

bool CUISoundOption::OnLButtonUp() {
    return DispatchReleasedButton();
}

void CUISoundOption::OnButton(int control, COptionConfig* o) {
    if (TakeCommonButton(control, kCancelButton,
                         {{kGameTab, CUIOptionMgr::kGamePage}, {kVideoTab, CUIOptionMgr::kVideoPage}}))
        return;
    switch (control) {
        case kMasterBox: o->SetMasterOn(!o->masterOn); return;
        case kMusicBox: o->SetMusicOn(!o->musicOn); return;
        case kEffectBox: o->SetEffectsOn(!o->effectsOn); return;
        // The release applies the slider's value as well, which covers a change made by a click
        // without a mouse move.
        case kMasterSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetMasterVolume(s->GetValue());
            return;
        case kMusicSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetMusicVolume(s->GetValue());
            return;
        case kEffectSlider:
            if (const CUIControlSlider* s = Slider(*this, control)) o->SetEffectsVolume(s->GetValue());
            return;
        case kOkButton: CommitAndClose(); return;
        // Both boxes turn the same flag over, so pressing the one that is already checked also
        // switches to the other. Both are then set again to stay opposite.
        case kOutputOn:
        case kOutputOff:
            o->SetListenAtCharacter(!o->listenAtCharacter);
            Check(*this, kOutputOn, o->listenAtCharacter);
            Check(*this, kOutputOff, !o->listenAtCharacter);
            return;
        // The two voice sets depend on the system voice. Turning it off clears both sets in the
        // record and locks their boxes, so turning it on again finds both unchecked until one is
        // chosen or the page is reverted.
        case kVoiceBox: {
            o->SetSystemVoice(!o->systemVoice);
            CUIControlCheckBox* male = Box(*this, kMaleBox);
            CUIControlCheckBox* female = Box(*this, kFemaleBox);
            if (o->systemVoice) {
                if (male) male->SetEnabled(true), male->SetCheck(o->voiceSet1);
                if (female) female->SetEnabled(true), female->SetCheck(o->voiceSet2);
            } else {
                if (male) male->SetCheck(false), male->SetEnabled(false);
                if (female) female->SetCheck(false), female->SetEnabled(false);
                o->SetVoiceSet1(false);
                o->SetVoiceSet2(false);
            }
            return;
        }
        case kMaleBox: OnMaleBox(); return;
        case kFemaleBox: OnFemaleBox(); return;
        default: return;
    }
}

// The empty test must come before the random pick, whose range would otherwise be 0 to -1. The
// channel of the last test line is kept so that the next one stops it first, and two test lines
// from this page do not overlap; 0 means that none has been started.
void CUISoundOption::PlayTestVoice(const std::vector<std::string>& names) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (!sound || names.empty()) return;
    if (m_voiceChannel) sound->StopSound(m_voiceChannel, 0.0f);
    const std::string& name = names[size_t(RandomIntRange(0, int(names.size()) - 1))];
    m_voiceChannel = sound->PlaySound(name.c_str(), false, 0.0f);
}

// Reached from OnButton, which runs with a record, so the record is used here without a test.
void CUISoundOption::OnMaleBox() {
    COptionConfig* o = COptionConfig::GetInstance();
    if (!hud::ContentOn(kMaleNeedsContent)) {
        // The male voice does not exist in this service: the box says so and the switch stays off.
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            if (CUIMsgBox* box = boxes->ShowMsgBox(kInnerWindowId, kVoiceBoxKind, 0, 0, 0, 0, 0, 0,
                                                   hud::GameText(kVoiceRefusedText), true, false))
                box->MoveTo(o->screenWidth / 2 - box->GetWidth() / 2, o->screenHeight / 2 - box->GetHeight() / 2, 'c');
        Check(*this, kMaleBox, false);
        o->SetVoiceSet1(false);
        return;
    }
    ToggleVoiceSet(true);
}

void CUISoundOption::OnFemaleBox() { ToggleVoiceSet(false); }

// Turns one set over and keeps the rule that at most one set is on. With the first set off and the
// second on, pressing the first box turns the first on, plays one of its lines and clears the
// second. Pressing it again leaves both off, which is allowed.
void CUISoundOption::ToggleVoiceSet(bool first) {
    COptionConfig* o = COptionConfig::GetInstance();
    const int box = first ? kMaleBox : kFemaleBox, other = first ? kFemaleBox : kMaleBox;
    auto set = [o](bool which, bool value) { which ? o->SetVoiceSet1(value) : o->SetVoiceSet2(value); };
    auto on = [o](bool which) { return which ? o->voiceSet1 : o->voiceSet2; };
    // With the system voice off the press must not change the record, so the box is put back to
    // the recorded value.
    if (!o->systemVoice) {
        Check(*this, box, on(first));
        return;
    }
    set(first, !on(first));
    if (on(first)) {
        PlayTestVoice(first ? m_maleVoices : m_femaleVoices);
        Check(*this, box, true);
        Check(*this, other, false);
        set(!first, false);
    } else {
        Check(*this, box, false);
        set(first, false);
    }
}

void CUISoundOption::ShowSliderValues() {
    for (int index : {int(kMasterSlider), int(kMusicSlider), int(kEffectSlider)}) ShowSliderValue(*this, index);
}

// The slider values come after the controls, so that a control drawn later does not cover them.
void CUISoundOption::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    ShowSliderValues();
}
