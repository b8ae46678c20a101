/*
 * Shows the player's name, money, kills, life, mana, experience and portrait in the status window.
 * Show takes the values anew from the player at each draw, writes them into the text controls and
 * then draws the controls one by one, with gauges cut to a computed width. Update runs the two
 * blinks and follows the player's aura grade, which moves the window through ApplyStage.
 * OnMouseMove only records what the cursor is over, and Show opens the tips from those flags. Two
 * other windows hang on the lower edge and are moved along by PlaceAttachedWindows.
 */
#include "Interface3/MainInterface/CharacterMiniStatus.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Text/FontClass.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/ServerTime.h"
#include "tables/ConquerorLevelTable.h"
#include "tables/RegionMgr.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The position in this array is the control's index and must match the enum below; a name put in
// the middle would shift the ones after it.
const char* const kControlNames[] = {
    "CO_HUMAN", "CO_ELF", "CO_HALFELF", "CO_DAN", "CO_PVPUI", "CO_TITLEBAR", "CO_MONEY", "CO_EXPIMAGE",
    "CO_MONSTERKILLTEXT", "CO_MONEYTEXT", "CO_HPIMAGE", "CO_MPIMAGE", "CO_NAMETEXT", "CO_EXPTEXT",
    "CO_FACEIMAGERGN", "CO_EXP10", "CO_EXP20", "CO_EXP30", "CO_EXP40", "CO_EXP50", "CO_EXP60", "CO_EXP70",
    "CO_EXP80", "CO_EXP90", "CO_EXP100", "CO_IMAGE", "CO_LEVELTEXT", "CO_HPTEXT", "CO_MPTEXT", "CO_BLINK_IMAGE",
    "CO_TIME_BLINK_IMAGE", "CO_EXPUP_TXT_BTN", "CO_CONQUEROR_LEVEL", "CO_IMAGE_TP_BACKGROUND",
    "CO_IMAGE_TP_GAUGE", "CO_TEXT_TP_VALUE", "CO_TRANSCENDENCE_BG1_IMAGE", "CO_TRANSCENDENCE_BG2_IMAGE",
    "CO_TRANSCENDENCE_BG3_IMAGE"};

// Index 34, the gauge between the background and the value, has no name here; Show reaches it as
// the remaining index of the range 33 to 35.
enum Control {
    kPvpButton = 4, kTitleBar = 5, kExpPartial = 7, kKillText = 8, kMoneyText = 9, kLifeBar = 10, kManaBar = 11,
    kNameText = 12, kExpText = 13, kFaceRegion = 14, kFirstSegment = 15, kLastSegment = 24, kLevelText = 26,
    kLifeText = 27, kManaText = 28, kLevelBlink = 29, kBellBlink = 30, kExpUpButton = 31, kConqueror = 32,
    kTpBackground = 33, kTpValue = 35, kFirstStageArt = 36,
};

constexpr float kBlinkSeconds = 5.0f, kBlinkToggleSeconds = 0.5f;

// The kill counter's colour alternation is one flag for the whole program.
bool g_killColourFlag = false;

void SetText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

int PlayerLevel(CPlayer& player) {
    const CharacterStatusRecord* status = player.GetStatus();
    return status ? status->level : 0;
}

}  // namespace

CCharacterMiniStatus::CCharacterMiniStatus(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager), m_moneyExplain(std::make_unique<CMoneyExplain>()) {
    LoadLayout("CharacterMiniStatus.ui");
    RegisterControlNames();
    UpdateChildPositions();
    if (auto* kills = dynamic_cast<CUIControlTextBox*>(GetControl(kKillText))) {
        kills->SetBold(false);
        kills->UpdateFont();
    }
    // The window owns the conqueror levels: it makes them here and deletes them with itself.
    if (!g_pConquerorLevelTable && g_pNuvor3D) {
        auto* table = new CConquerorLevelTable();
        table->Load((std::string(g_pNuvor3D->GetRootPath()) + "\\data\\conquerorlevel.bin").c_str());
        char line[64];
        std::snprintf(line, sizeof line, "conqueror levels: %d", table->GetCount());
        DeveloperTrace(line);
    }
    for (int i = kFirstStageArt; i < kFirstStageArt + 3; ++i)
        if (CUIControlBase* art = GetControl(i)) art->SetVisible(false);
    m_baseX = x;
    m_baseY = y;
}

CCharacterMiniStatus::~CCharacterMiniStatus() { DestroyConquerorLevelTable(); }

void CCharacterMiniStatus::RegisterControlNames() {
    m_controlNames.clear();
    for (size_t i = 0; i < std::size(kControlNames); ++i) m_controlNames[kControlNames[i]] = int(i);
}

// An unknown name gives 0, which is also the index of CO_HUMAN.
int CCharacterMiniStatus::GetControlIndexByName(std::string name) {
    auto at = m_controlNames.find(name);
    return at == m_controlNames.end() ? 0 : at->second;
}

// ApplyStage measures its offsets from the base position, so a placement from outside must renew
// it.
void CCharacterMiniStatus::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    m_baseX = x;
    m_baseY = y;
    PlaceAttachedWindows();
}

// The width is raised to its minimum first, because the other windows are aligned to the right
// edge. With x 10, width 200 and an attached width of 150, the attached window starts at x 60.
void CCharacterMiniStatus::PlaceAttachedWindows() {
    m_width = std::max(m_width, m_minWidth);
    UpdateChildPositions();
    if (!m_manager) return;
    if (CUIBase* honor = m_manager->FindWindowById(kHonorWindowId))
        honor->SetRect(m_x + m_width - honor->GetWidth(), m_y + m_height, 100, 100);
    if (CUIBase* attached = m_manager->FindWindowById(kAttachedWindowId))
        attached->SetPosition(m_x + m_width - attached->GetWidth(), m_y + m_height);
}

void CCharacterMiniStatus::Deactivate() {
    m_active = false;
    if (m_manager) m_manager->CloseWindow(kHonorWindowId);
}

void CCharacterMiniStatus::StartBlink() {
    m_blinkActive = true;
    m_blinkVisible = false;
    m_blinkTotal = m_blinkToggle = 0.0f;
}

// Counts from 0 to 99 fall into steps of 20; other values give an empty text. For 39 kills the
// step is 1 and the limit 40, so the text is "M.KILL x10 : 39 /40", and lastOfStep is true because
// 39 is one short of the limit.
std::string CCharacterMiniStatus::KillText(int kills, bool& lastOfStep) {
    lastOfStep = false;
    if (kills < 0 || kills >= 100) return {};
    const int step = kills / 20;
    const int limit = 20 * (step + 1);
    lastOfStep = kills % limit == limit - 1;
    char text[64];
    std::snprintf(text, sizeof text, "M.KILL x%d : %d /%d", 7 + 3 * step, kills, limit);
    return text;
}

// Called once per draw, so m_killFrames counts frames: while the count is the last of its step,
// the colour changes at every fifth one. The sound plays at the first change only and is armed
// again by a count that is not the last of a step.
void CCharacterMiniStatus::UpdateKillCounter(int kills) {
    bool last = false;
    SetText(*this, kKillText, KillText(kills, last));
    if (last) {
        if (++m_killFrames >= 5) {
            m_killFrames = 0;
            g_killColourFlag = !g_killColourFlag;
            m_killColour = g_killColourFlag ? kKillColourOn : kKillColourOff;
            if (m_killSoundAllowed) {
                hud::PlayUiSound("killcount.wav");
                m_killSoundAllowed = false;
            }
        }
    } else {
        m_killFrames = 0;
        m_killSoundAllowed = true;
        m_killColour = kKillColourOff;
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kKillText)))
        box->SetColours(m_killColour, m_killColour, m_killColour);
}

// The product is taken in 64 bits so that large values do not overflow. A width of 150 with 300 of
// 1000 gives 45. The value is not limited here, so callers cap it at the maximum first.
int CCharacterMiniStatus::BarWidth(int controlWidth, int64_t value, int64_t maximum) {
    if (maximum <= 0) return 0;
    return int(int64_t(controlWidth) * value / maximum);
}

// An upper half of 8 in the state empties the bar. Otherwise life of 0 or less counts as 1, and
// life above the maximum as the maximum: 1200 of 1000 gives 1000.
int CCharacterMiniStatus::ShownLife(int life, int maxLife, uint32_t state) {
    if ((state >> 16) == 8) return 0;
    if (life <= 0) return 1;
    return std::min(life, maxLife);
}

// Gives the part of the bar within the current ten percent. At 37.5 percent and a width of 100, s
// is 30 and the remaining 7.5 of 10 give 75 pixels; at exactly 40 this bar is empty again and
// ExpSegments has grown to 4.
int CCharacterMiniStatus::ExpPartialWidth(float percent, int controlWidth) {
    const float e = percent < 0.0f ? 0.0f : percent;
    const int s = int(e) / 10 * 10;
    const int width = int((e - float(s)) * float(controlWidth) * 0.1f);
    return std::clamp(width, 0, controlWidth);
}

int CCharacterMiniStatus::ExpSegments(float percent) { return percent < 0.0f ? 0 : int(percent * 0.1f); }

// The lower two bits move up to bits 5 and 6, bits 7 to 15 stay, and the rest is replaced or
// dropped. The result matches only when bits 7 to 15 read 0x4000 and the lower two bits are 2 or
// 3: 0x4002 becomes 0x174040 and 0x4003 becomes 0x174060.
bool CCharacterMiniStatus::HasTpGauge(uint32_t typeWord) {
    const uint32_t shaped = 0x170000u | (typeWord & 0xFF80u) | ((typeWord & 3u) * 32u);
    return shaped == 0x174040u || shaped == 0x174060u;
}

// The time is moved back a minute, so the test holds one minute past the hour and past the half
// hour: 14:31:00 becomes 14:30:00, and 30 * 60 is a multiple of 1800. It is true for a whole
// second, hence the m_bellRung guard in Update.
bool CCharacterMiniStatus::IsBellTime(int64_t serverTime) {
    const int64_t shifted = serverTime - 60;
    int hour = 0, minute = 0;
    CServerTime::GetDateTimeParts(shifted, nullptr, nullptr, nullptr, &hour, &minute);
    const int64_t second = ((shifted % 60) + 60) % 60;
    return (minute * 60 + second) % 1800 == 0;
}

// The parts are drawn over one another at the place of control 0, so the order of the draws is the
// order of the layers: frame, face, style, head gear, hair, then mask or cap.
void CCharacterMiniStatus::DrawPortrait(CPlayer& player) {
    CUIControlBase* anchor = GetControl(0);
    if (!anchor) return;
    const int x = anchor->GetX(), y = anchor->GetY();
    auto draw = [&](CUIControlBase* image) {
        if (!image) return false;
        image->SetPosition(x, y);
        DrawControl(image);
        return true;
    };
    const uint32_t type = player.GetTypeWord();
    const int male = (type & 0x80) ? 1 : 0;
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    NuvorItem* headGear = slots ? slots->GetItem(0, 7) : nullptr;
    NuvorItem* costume = slots ? slots->GetItem(0, 28) : nullptr;
    CItemScript* costumeScript = costume ? costume->GetScript() : nullptr;
    const bool costumeShown = player.HasCharacterOption(0x10);
    // A worn mask decides two things: with the costume shown it hides the hair, and shown or not
    // it keeps the race picture from replacing the portrait. Without the second rule the hair left
    // out under a mask would count as a missing part.
    const bool maskWorn = costumeScript && costumeScript->GetAttribute(79) == 9 && costumeScript->faceImage >= 22 &&
                          costumeScript->faceImage <= 24;

    const bool frame = draw(m_faces.GetControl(0));
    const bool face = draw(m_faces.GetFaceControl(type, player.appearanceCode, false));
    if (hud::ContentOn(46)) draw(m_faces.GetStyleControl(type, player.stylePart, player.stylePartVariant, false));
    if (player.HasCharacterOption(0x40)) draw(m_faces.GetHeadGearControl(headGear, false, male));
    const bool hidesHair = maskWorn && costumeShown;
    const bool hair = !hidesHair && draw(m_faces.GetHairControl(type, player.styleVariant, false));
    if ((!frame || !face || !hair) && !maskWorn) {
        // The race picture stands in for a portrait that cannot be composed.
        const uint32_t race = (type >> 8) & 0xFF;
        const uint32_t bits[4] = {0x01, 0x02, 0x04, 0x08};
        // The lowest set bit of the race byte picks the control: 0x04 gives control 2. Type words
        // whose upper half is not 3 get no picture.
        for (int i = 0; (type >> 16) == 3 && i < 4; ++i)
            if (race & bits[i]) {
                if (CUIControlBase* picture = GetControl(i)) {
                    picture->SetPosition(x, y);
                    DrawControl(picture);
                }
                break;
            }
    }
    if (costumeScript && costumeShown) {
        if (CFaceMgr::WearsMaskCostume(player))
            draw(m_faces.GetHalloweenControl(costumeScript->faceImage, false, male));
        if (m_faces.AreCapsLoaded() && CFaceMgr::HasNormalCap(player))
            draw(m_faces.GetCapControl(type, costumeScript->faceImage, false, male));
    }
}

// Drawn straight through the font because number and colour depend on the bonus: level 50 with a
// bonus of 2 shows 52 in the other colour. Stages 1 to 3 show no level.
void CCharacterMiniStatus::DrawLevelText(CPlayer& player) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kLevelText));
    FontClass* font = FontClass::GetInstance();
    if (!box || !font || (m_stage != 0 && m_stage != 4)) return;
    const int bonus = player.GetLevelBonus();
    const std::string text = std::to_string(PlayerLevel(player) + bonus);
    const uint32_t colour = bonus != 0 ? 0xFFBAC9FFu : box->GetNormalColour();
    font->DrawText(box->GetFontIndex(),
                   gfx::Rect{box->GetX(), box->GetY(), box->GetX() + box->GetWidth(), box->GetY() + box->GetHeight()},
                   box->GetAlignment(), colour, 2, box->GetShadow(), text.c_str());
}

// The sign is put in by hand, since the number is formatted from its absolute value. A span of 0
// or less leaves only the current amount.
void CCharacterMiniStatus::ShowExperienceTip(CPlayer& player) {
    const CharacterStatusRecord* status = player.GetStatus();
    CUIMgr* ui = m_manager;
    auto* box = ui ? dynamic_cast<CUIInfoBox*>(ui->FindWindowById(CUIInfoBox::kWindowId)) : nullptr;
    if (!status || !box || CUIMgr::IsCursorCovered()) return;
    ui->OpenWindow(CUIInfoBox::kWindowId, 0);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    box->SetPosition(x, y);
    std::string line, number;
    const int64_t current = status->experienceWithin;
    FontClass::FormatNumber(number, current < 0 ? -current : current);
    line = (current < 0 ? "-" : "") + number;
    if (status->experienceSpan > 0) {
        FontClass::FormatNumber(number, status->experienceSpan);
        line += " / " + number;
    }
    box->AddString(line, 13, false);
}

// The texts are set before the loop that draws them. Without a player nothing is drawn; without a
// status record, money, percent and conqueror level count as 0.
void CCharacterMiniStatus::Show() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    const CharacterStatusRecord* status = player->GetStatus();
    SetText(*this, kNameText, player->GetName());
    std::string money;
    FontClass::FormatNumber(money, status ? status->money : 0);
    SetText(*this, kMoneyText, money);
    UpdateKillCounter(player->monsterKills);
    char text[96];
    std::snprintf(text, sizeof text, "%d / %d", player->GetLife(), player->GetMaxLife());
    SetText(*this, kLifeText, text);
    std::snprintf(text, sizeof text, "%d / %d", player->GetMana(), player->GetMaxMana());
    SetText(*this, kManaText, text);
    const float percent = status ? status->experiencePercent : 0.0f;
    std::snprintf(text, sizeof text, "%.05f%%", double(percent));
    SetText(*this, kExpText, text);
    DrawPortrait(*player);
    for (CUIControlBase* image : m_images) DrawControl(image);
    const bool stageShown = m_stage != 0 && m_stage != 4;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        CUIControlBase* control = m_controls[i];
        auto* image = dynamic_cast<CUIControlImage*>(control);
        // Controls 0 to 3 are the race pictures, which DrawPortrait draws when it needs one.
        if (index <= 3) continue;
        if (index == kLevelText) {
            DrawLevelText(*player);
        } else if (index == kExpText && stageShown) {
            continue;
        } else if (index >= kTpBackground && index <= kTpValue) {
            if (!HasTpGauge(player->GetTypeWord())) continue;
            if (index == kTpBackground) {
                DrawControl(control);
            } else if (index == kTpValue) {
                std::snprintf(text, sizeof text, "%d / %d", player->tp, player->maxTp);
                SetText(*this, kTpValue, text);
                DrawControl(control);
            } else if (image && player->maxTp != 0) {
                // Limited before BarWidth, which does not do so; 0 or less counts as 1.
                const int tp = player->tp > 0 ? std::min(player->tp, player->maxTp) : 1;
                DrawImageGauge(*image, BarWidth(image->GetWidth(), tp, player->maxTp));
            }
        } else if (index == kExpPartial) {
            if (image) DrawImageGauge(*image, ExpPartialWidth(percent, image->GetWidth()));
        } else if (index == kLifeBar) {
            if (image && player->GetMaxLife() != 0)
                DrawImageGauge(*image, BarWidth(image->GetWidth(),
                                                ShownLife(player->GetLife(), player->GetMaxLife(), player->GetState()),
                                                player->GetMaxLife()));
        } else if (index == kManaBar) {
            if (image && player->GetMaxMana() != 0) {
                const int mana = player->GetMana() <= 0 ? 1 : std::min(player->GetMana(), player->GetMaxMana());
                DrawImageGauge(*image, BarWidth(image->GetWidth(), mana, player->GetMaxMana()));
            }
        } else if (index >= kFirstSegment && index <= kLastSegment) {
            // At 37.5 percent three segments are drawn, controls 15 to 17.
            if (index - kFirstSegment < ExpSegments(percent)) DrawControl(control);
        } else {
            DrawControl(control);
        }
    }
    if (CUIControlBase* conqueror = GetControl(kConqueror)) {
        const int level = status ? status->conquerorLevel : 0;
        conqueror->SetVisible(level != 0 && !stageShown);
        std::snprintf(text, sizeof text, "( +%d )", level);
        SetText(*this, kConqueror, level != 0 && !stageShown ? text : "");
    }
    if (m_moneyHover == kMoneyText && m_manager && m_manager->GetWindowUnderCursor() == this && m_moneyExplain) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_moneyExplain->ShowAmountTip(x, y, uint64_t(status ? status->money : 0), hud::GameText(texts::kMoneyUnit));
    }
    if (m_expHover) ShowExperienceTip(*player);
}

// When the five seconds are over only active is cleared and visible keeps its last state, so
// callers must test both. A long step toggles once, as the time above half a second is dropped.
void CCharacterMiniStatus::StepBlink(float seconds, bool& active, bool& visible, float& total, float& toggle) {
    if (!active) return;
    total += seconds;
    if (total >= kBlinkSeconds) {
        active = false;
        return;
    }
    toggle += seconds;
    if (toggle >= kBlinkToggleSeconds) {
        toggle = 0.0f;
        visible = !visible;
    }
}

void CCharacterMiniStatus::Update(float seconds) {
    StepBlink(seconds, m_blinkActive, m_blinkVisible, m_blinkTotal, m_blinkToggle);
    if (CUIControlBase* blink = GetControl(kLevelBlink)) blink->SetVisible(m_blinkActive && m_blinkVisible);
    // m_bellRung stops the bell from ringing at each frame of the matching second. It is cleared
    // when the five-second blink ends, by which time that second has passed.
    if (!m_bellRung && IsBellTime(g_ServerTime.Now())) {
        hud::PlayUiSound("honor\\pvp_bell.wav");
        m_bellRung = m_bellActive = true;
        m_bellVisible = false;
        m_bellTotal = m_bellToggle = 0.0f;
    }
    if (m_bellActive) {
        StepBlink(seconds, m_bellActive, m_bellVisible, m_bellTotal, m_bellToggle);
        if (!m_bellActive) m_bellRung = false;
    }
    if (CUIControlBase* bell = GetControl(kBellBlink)) bell->SetVisible(m_bellActive && m_bellVisible);
    // The transcendence stage is the aura grade the transcendence confirmation gives the player.
    if (CPlayer* player = g_pPlayerEntity; player && player->auraGrade != m_stage) ApplyStage(player->auraGrade);
}

// The stage is stored before the early returns, so Update does not call again each frame for a
// stage outside the table. The offset is added to m_baseY and not to m_y, so repeated changes do
// not add up: with a base of 100, stage 0 gives 57 and stage 3 gives 100. Stage 1 shows the first
// picture, stage 0 none.
void CCharacterMiniStatus::ApplyStage(int stage) {
    m_stage = stage;
    CUIControlBase* art[3] = {GetControl(kFirstStageArt), GetControl(kFirstStageArt + 1), GetControl(kFirstStageArt + 2)};
    if (!art[0] || !art[1] || !art[2]) return;
    static constexpr int kOffsets[4] = {-43, -23, -3, 0};
    if (stage < 0 || stage > 3) return;
    m_y = m_baseY + kOffsets[stage];
    for (int i = 0; i < 3; ++i) art[i]->SetVisible(stage == i + 1);
    PlaceAttachedWindows();
}

bool CCharacterMiniStatus::OnLButtonDown() {
    return IsMouseInRect() && hud::PressAndStartDrag(*this, kTitleBar, m_dragX, m_dragY);
}

bool CCharacterMiniStatus::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int index = int(i);
        CPlayer* player = g_pPlayerEntity;
        if (index == kPvpButton) {
            CRegionMgr* regions = CRegionMgr::GetInstance();
            if (player && regions && regions->IsInRoom124(player->position)) {
                hud::ChatLine(hud::GameText(1900077), 12);
            } else if (m_manager) {
                hud::PlayUiSound("click.wav");
                m_manager->ToggleWindow(kHonorWindowId);
                if (CUIBase* honor = m_manager->FindWindowById(kHonorWindowId)) {
                    hud::PlayUiSound("koong01.wav");
                    honor->SetRect(m_x + m_width - honor->GetWidth(), m_y + m_height, honor->GetWidth(),
                                   honor->GetHeight());
                }
            }
        } else if (index == kTitleBar) {
            // A click on the title bar also makes the player their own target.
            if (player)
                if (TargetSelectClass* select = player->GetTargetSelect()) select->SetTargetId(player->key);
            if (m_manager) m_manager->OpenWindow(20, 0);
        } else if (index == kExpUpButton && m_manager) {
            m_manager->ToggleWindow(kExpUpTokenWindowId);
            if (CUIBase* token = m_manager->FindWindowById(kExpUpTokenWindowId)) {
                hud::PlayUiSound("koong01.wav");
                token->SetPosition(m_x + m_width - token->GetWidth(), m_y + m_height);
            }
        }
        return true;
    }
    return false;
}

bool CCharacterMiniStatus::OnMouseMove() {
    if (int x = 0, y = 0; hud::HeldDragPosition(*this, kTitleBar, m_dragX, m_dragY, x, y)) {
        m_x = x;
        m_y = y;
        PlaceAttachedWindows();
    }
    // Cleared at each move and set again only by a control that answers, so the tips in Show end
    // when the cursor leaves. The experience tip covers controls 14 to 24, the face region and the
    // ten segments.
    m_moneyHover = 0;
    m_expHover = 0;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const bool answered = m_controls[i]->OnMouseMove();
        const int index = int(i);
        if (answered && index == kMoneyText) m_moneyHover = kMoneyText;
        if (answered && index >= kFaceRegion && index <= kLastSegment) m_expHover = 1;
    }
    return false;
}
