// The elemental dungeon's score board (418) and its elemental change.
#include "Interface3/PvpDungeon/UIIndunScore.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PvpDungeon/UIIndunMission.h"
#include "rules/IndunElement.h"
#include "tables/IndunTables.h"
#include "tables/TextMgr.h"

#include <string>

namespace {

// Shows the stage, time, bonus and elements of the running elemental dungeon, and plays a spin of
// lights while an element change is under way. What it shows is read through Dungeon(), which
// gives nothing once the game frame holds another object. Update refreshes the clock, moves the
// spin one step and reacts to a new stage number. The spin phase can be set through
// OnModelChanged; from the answered phase on, SpinStep leads it through settle and finish back to
// idle.
constexpr int kElementals = 5;
// The sign image of SignType 0..4.
constexpr int kSignControl[kElementals] = {15, 14, 16, 12, 13};
// The elemental sound of SignType 0..4.
constexpr const char* kSignSound[kElementals] = {
    "instantdungeon\\ele_attribute_5.wav", "instantdungeon\\ele_attribute_4.wav", "instantdungeon\\ele_attribute_3.wav",
    "instantdungeon\\ele_attribute_2.wav", "instantdungeon\\ele_attribute_1.wav"};
constexpr int kStageStartText = 11702;

// Null means either no table or no row for this pair, so ShowSign and PlayElementalSound test the
// table separately first. Element B goes before element A in the lookup.
const IndunElementRow* ElementRow(const CIndunElement& dungeon) {
    CIndunElementMgr* elements = CIndunElementMgr::GetInstance();
    return elements ? elements->Get(dungeon.GetDungeonType(), dungeon.GetElementB(), dungeon.GetElementA()) : nullptr;
}

// Takes the pointer by reference and clears it, so hiding twice does no harm.
void Hide(CUIControlBase*& lit) {
    if (lit) lit->SetVisible(false);
    lit = nullptr;
}

// Shows the n-th (1..5) of five controls as the lit one; any other n leaves none lit.
void Light(CUIControlBase* const (&controls)[kElementals], CUIControlBase*& lit, int n) {
    // The old light goes out before n is checked, so at most one is lit and a bad n still clears
    // it.
    Hide(lit);
    if (n < 1 || n > kElementals || !controls[n - 1]) return;
    lit = controls[n - 1];
    lit->SetVisible(true);
}

}  // namespace

CUIIndunScore::CUIIndunScore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_scoreboard1.ui");
    // With another control count m_bound stays false, and the methods that write to the controls
    // return early.
    if (GetControlCount() != size_t(kControlCount)) return;
    UpdateChildPositions();
    for (int i = 0; i < kElementals; ++i) {
        m_partyLights[i] = GetControl(kFirstPartyLight + i);
        m_stageImages[i] = GetControl(kFirstStageImage + i);
        m_signImages[i] = GetControl(kSignControl[i]);
        // All fifteen start hidden, because Light hides only the one it remembers as lit.
        for (CUIControlBase* c : {m_partyLights[i], m_stageImages[i], m_signImages[i]}) c->SetVisible(false);
    }
    m_bound = true;
}

// The pointers are compared before the cast, so an object the game frame has let go is not
// touched. A dungeon of another kind also gives null, and callers must test for that.
CIndunElement* CUIIndunScore::Dungeon() const {
    // The object taken at activation, as long as the game frame still holds it.
    return m_dungeon && m_dungeon == IndunOfGameFrame() ? dynamic_cast<CIndunElement*>(m_dungeon) : nullptr;
}

void CUIIndunScore::Activate() {
    CUIBase::Activate();
    Hide(m_litParty);
    Hide(m_litStage);
    Hide(m_litSign);
    m_spinTimer = 0.0f;
    // -1 makes the first Update see a new stage, which shows the sign and may push the messages.
    m_lastStage = -1;
    m_spinPhase = kIdle;
    m_spinLight = 0;
    m_confirmSent = false;
    m_drag.on = false;
    if (const CUIBase* map = m_manager ? m_manager->FindWindowById(kMiniMapWindow) : nullptr) {
        // Under the mini map, kept whole on the screen when the board is the wider of the two.
        int x = map->GetX(), y = map->GetY() + map->GetHeight();
        SnapToScreenEdges(x, y, GetWidth(), GetHeight());
        SetPosition(x, y);
        UpdateChildPositions();
    }
    // Must come before the three calls below; they read through Dungeon() and would write nothing
    // without it.
    m_dungeon = IndunOfGameFrame();
    ShowStageProgress();
    ShowTime();
    RefreshTexts();
}

void CUIIndunScore::Deactivate() {
    CUIBase::Deactivate();
    m_dungeon = nullptr;
    m_drag.on = false;
}

void CUIIndunScore::SetRect(int x, int y, int width, int height) {
    SnapRect(x, y, width, height);
    UpdateChildPositions();
}

// Stage 3 of 8 shows as "3 / 8".
void CUIIndunScore::ShowStageProgress() {
    const CIndunElement* dungeon = Dungeon();
    CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
    if (!m_bound || !dungeon || !stages) return;
    SetIndunText(*this, kStage, std::to_string(dungeon->GetStageNumber()) + " / " +
                                    std::to_string(stages->GetStageCount(dungeon->GetDungeonType())));
}

void CUIIndunScore::ShowTime() {
    const CIndunElement* dungeon = Dungeon();
    if (m_bound && dungeon) SetIndunText(*this, kTime, IndunClockMs(dungeon->GetRemainingSeconds()));
}

// Brings the lights up to date along with the texts: element B lights the party row, element A the
// stage image.
void CUIIndunScore::RefreshTexts() {
    const CIndunElement* dungeon = Dungeon();
    if (!m_bound || !dungeon) return;
    SetIndunText(*this, kBonus, dungeon->GetElementConditionText());
    SetIndunText(*this, kCount, "x " + std::to_string(dungeon->GetStageValue()));
    LightParty(dungeon->GetElementB());
    LightStage(dungeon->GetElementA());
}

void CUIIndunScore::LightParty(int elemental) { Light(m_partyLights, m_litParty, elemental); }
void CUIIndunScore::LightStage(int elemental) { Light(m_stageImages, m_litStage, elemental); }

void CUIIndunScore::ShowSign() {
    const CIndunElement* dungeon = Dungeon();
    if (!m_bound || !dungeon || !CIndunElementMgr::GetInstance()) return;
    Hide(m_litSign);
    const IndunElementRow* row = ElementRow(*dungeon);
    // Light counts from 1 while SignType counts from 0. SignType 2 becomes n = 3, which lights
    // m_signImages[2], control 16. Without a valid row the sign stays hidden.
    if (row && row->SignType >= 0 && row->SignType < kElementals) Light(m_signImages, m_litSign, row->SignType + 1);
}

void CUIIndunScore::PushStageMessages() {
    const CIndunElement* dungeon = Dungeon();
    if (!dungeon) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* start = texts ? texts->GetText(kStageStartText) : nullptr;
    PushIndunNotification(start ? start : "");
    PushIndunNotification(dungeon->GetElementKindText());
    PushIndunNotification(dungeon->GetElementConditionText());
}

void CUIIndunScore::PlayElementalSound() {
    const CIndunElement* dungeon = Dungeon();
    if (!dungeon || !CIndunElementMgr::GetInstance()) return;
    const IndunElementRow* row = ElementRow(*dungeon);
    // No row for this pair of elements plays the general change sound; a row whose SignType is out
    // of range plays nothing.
    if (!row) {
        PlayIndunSound("instantdungeon\\ele_vox_propertychanges.wav");
        return;
    }
    if (row->SignType >= 0 && row->SignType < kElementals) PlayIndunSound(kSignSound[row->SignType]);
}

// Runs 1 to 5 and round again; 0, the value set at activation, also leads to 1.
void CUIIndunScore::NextSpinLight() {
    m_spinLight = m_spinLight >= kElementals ? 1 : m_spinLight + 1;
    LightParty(m_spinLight);
}

void CUIIndunScore::SpinStep(float dt) {
    CIndunElement* dungeon = Dungeon();
    switch (m_spinPhase) {
        case kRequested:
            m_spinTimer += dt;
            NextSpinLight();
            // The confirmation goes out once per spin. The lights keep turning in this phase until
            // the phase is set from outside.
            if (m_spinTimer > kConfirmAfter && !m_confirmSent) {
                m_confirmSent = true;
                if (dungeon) dungeon->ConfirmElementChange();
            }
            break;
        case kAnswered:
            NextSpinLight();
            // The lights turn on until they reach the party's element: from 4 to element 2 they
            // pass 5 and 1 first. If the dungeon is gone there is nothing to reach, so the wait
            // ends.
            if (!dungeon || m_spinLight == dungeon->GetElementB()) m_spinPhase = kSettle;
            break;
        // Lasts a single update: messages and sound come now, texts and sign on the next one.
        case kSettle:
            PushStageMessages();
            PlayElementalSound();
            m_spinTimer = 0.0f;
            // The next spin starts from the element the party has now.
            if (dungeon) m_spinLight = dungeon->GetElementB();
            m_spinPhase = kFinish;
            break;
        case kFinish:
            RefreshTexts();
            ShowSign();
            m_spinTimer = 0.0f;
            m_spinPhase = kIdle;
            // Without this the next spin would never send its confirmation.
            m_confirmSent = false;
            break;
        default: break;
    }
}

void CUIIndunScore::Update(float dt) {
    if (!m_bound) return;
    ShowTime();
    if (m_spinPhase != kIdle) SpinStep(dt);
    const CIndunElement* dungeon = Dungeon();
    // The rest runs only when the stage number has changed, so the messages are not pushed on each
    // update.
    if (!dungeon || dungeon->GetStageNumber() == m_lastStage) return;
    m_lastStage = dungeon->GetStageNumber();
    RefreshTexts();
    ShowSign();
    CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
    const IndunStageRow* row = stages ? stages->Find(dungeon->GetDungeonType(), m_lastStage) : nullptr;
    // The lobby stage, or a stage without a table row, is entered without messages.
    if (row && row->StageType != CIndunElement::kLobby) PushStageMessages();
}

bool CUIIndunScore::OnMouseMove() {
    const bool inside = m_drag.Move(*this, true);
    // While the board is dragged, an open mission window is moved along under it.
    if (m_drag.on && m_manager && m_manager->IsWindowOpen(kMissionWindow)) CUIIndunMission::PlaceBelowScore();
    return inside;
}

bool CUIIndunScore::OnLButtonUp() {
    m_drag.Release(*this, [&](int control) {
        CIndunElement* dungeon = Dungeon();
        // A change can be requested only while no spin is running.
        if (control == kChange && m_bound && dungeon && m_spinPhase == kIdle) dungeon->RequestElementChange(false);
    });
    return false;
}

void CUIIndunScore::OnModelChanged(int change) {
    if (change == indunelement::kStageProgressShown) ShowStageProgress();
    else if (change == indunelement::kSpinPhaseSet) SetSpinPhase(screens::KeptValue(kWindowId, change));
    else if (change == indunelement::kScoreTextsChanged) RefreshTexts();
}
