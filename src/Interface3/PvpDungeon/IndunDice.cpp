// The dungeon dice (424) and its result (425): reels that spin under a sweeping light and stop on the
// server's symbols, highlights that fade in on the reels' amounts and rising amounts on each hit.
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Interface3/PvpDungeon/UIIndunDiceResult.h"

#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "utility/OptionConfig.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Skill/IndunInven.h"
#include "rules/IndunElement.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/IndunTables.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Formats into 32 bytes, and snprintf truncates anything longer instead of overrunning. The format
// must hold exactly one int conversion, as "x%d" and "X %d" do.
std::string DiceAmountText(const char* format, int amount) {
    char text[32];
    std::snprintf(text, sizeof text, format, amount);
    return text;
}

int DiceDungeonType() {
    CIndunSystem* dungeon = IndunOfGameFrame();
    return dungeon ? dungeon->GetDungeonType() : 0;
}

void DiceControlVisible(CUIBase& window, int control, bool visible) {
    if (CUIControlBase* c = window.GetControl(control)) c->SetVisible(visible);
}

CIndunInven* DiceInventory() { return g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr; }

}  // namespace

// A symbol outside 0 to 3, or a count below the extra, turns symbol, count and extra into 0. The
// bonus survives, so SetResult still takes it as the pending amount of such a reel.
DiceReelRecord SaneDiceSymbolRecord(const DiceReelRecord& record) {
    DiceReelRecord sane = record;
    if (record.value < 0 || record.value > 3 || int(record.count) < int(record.extra)) {
        sane.value = 0;
        sane.count = 0;
        sane.extra = 0;
    }
    return sane;
}

// Moves alpha one step and clamps it to 0..255. Without hold the direction flips at either end,
// giving a steady pulse; with hold alpha stays at the end it reached. A step of 15 takes 17 calls
// from 0 to 255.
void BlinkState::Advance() {
    alpha += rising ? step : -step;
    if (alpha >= 255) {
        alpha = 255;
        if (!hold) rising = false;
    } else if (alpha <= 0) {
        alpha = 0;
        if (!hold) rising = true;
    }
}

// Advances the blink once per draw, so fading speed follows the calls of Show and not the seconds
// given to Update. UpdateHighlight waits for the alpha that is raised here. With no texture or
// control the blink stands still.
void DrawBlinkingControl(const CUIBase& window, int control, BlinkState& blink) {
    gfx::Texture* texture = IndunControlTexture(window, control);
    const CUIControlBase* c = window.GetControl(control);
    if (!texture || !c) return;
    blink.Advance();
    if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
        render->DrawTextureRectColor(texture, gfx::Rect{0, 0, c->GetWidth(), c->GetHeight()}, float(c->GetX()),
                                     float(c->GetY()), 2, uint32_t(blink.alpha) << 24 | 0x00FFFFFFu, 0.0f, 1.0f);
}

// ---- the reel ----

const char* const CIndunDiceReel::kIconFiles[4] = {"roulette_icon_point45.qtx", "roulette_icon_point45_n.qtx",
                                                    "roulette_icon_box45.qtx", "roulette_icon_seven45.qtx"};

// Cell i carries the icon of symbol i, which lets Update compare the stop symbol with a cell
// index. The strip starts with cell 3 as both leaving and middle and cell 0 entering, all at x 0.
// A texture that fails to load becomes null and Draw skips it.
void CIndunDiceReel::Reset() {
    m_leaving = m_middle = 3;
    m_entering = 0;
    for (int i = 0; i < 4; ++i) {
        Cell& cell = m_cells[size_t(i)];
        std::string path = CUIBase::ClientRoot() + "\\bitmaps\\interface4\\Enchant\\" + kIconFiles[i];
        const ResHandle handle = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
        cell = Cell{false, i, handle.IsNull() ? nullptr : CUITextureMgr::TextureOfHandle(handle), 0, 0};
    }
    m_cells[3].visible = m_cells[0].visible = true;
    m_state = kIdle;
}

void CIndunDiceReel::MoveCells(int dx) {
    // The leaving and middle cells are one at the start; each cell moves once.
    m_cells[size_t(m_leaving)].x += dx;
    if (m_middle != m_leaving) m_cells[size_t(m_middle)].x += dx;
    if (m_entering != m_middle && m_entering != m_leaving) m_cells[size_t(m_entering)].x += dx;
}

// Shifts the strip 20 pixels left, and once the entering cell has passed x 0 hands the roles on:
// middle becomes leaving, entering becomes middle, and the next symbol enters. With a control 50
// wide, an entering cell at 30 goes to 10, then -10, and the switch happens there.
void CIndunDiceReel::Scroll() {
    MoveCells(-20);
    if (m_cells[size_t(m_entering)].x >= 0) return;
    m_cells[size_t(m_leaving)].visible = false;
    m_leaving = m_middle;
    m_middle = m_entering;
    m_entering = (m_entering + 1) % 4;
    Cell& next = m_cells[size_t(m_entering)];
    next.visible = true;
    // The new cell is placed from the middle cell and not at the plain control width, so the
    // overshoot carries over and the strip shows no gap: middle at -10 and width 50 put it at 40.
    next.x = m_cells[size_t(m_middle)].x + (m_control ? m_control->GetWidth() : 0);
}

// A damped swing: the strip moves 7 pixels a call until the middle cell passes the amplitude,
// which then changes sign and halves. Integer division rounds toward zero, so 10 runs through -5,
// 2 and -1 to 0, and that 0 ends the swing in Update.
void CIndunDiceReel::Bounce() {
    const int a = m_amplitude;
    if (a > 0) {
        MoveCells(7);
        if (m_cells[size_t(m_middle)].x > a) m_amplitude = -(a / 2);
    } else {
        MoveCells(-7);
        if (m_cells[size_t(m_middle)].x < a) m_amplitude = -(a / 2);
    }
}

void CIndunDiceReel::Update() {
    switch (m_state) {
        case kSpinning: Scroll(); break;
        case kStopping:
            Scroll();
            // Tested after each scroll step, so the reel goes on through the symbols in order
            // until the wanted one is the middle cell. A middle cell at -20 then bounces for 12
            // updates before the amplitude is 0.
            if (m_stopSymbol == m_middle) {
                m_state = kBouncing;
                m_amplitude = 10;
            }
            break;
        case kBouncing:
            Bounce();
            if (m_amplitude == 0) m_state = kStopped;
            break;
        case kStopped:
            // The swing ends a few pixels off, so the middle cell is set to 0 exactly and its
            // neighbours are hidden. The leaving cell may still be the middle one, and hiding it
            // then would blank the reel.
            m_cells[size_t(m_entering)].visible = false;
            if (m_leaving != m_middle) m_cells[size_t(m_leaving)].visible = false;
            m_cells[size_t(m_middle)].x = m_cells[size_t(m_middle)].y = 0;
            break;
        default: break;
    }
}

// Clips each cell to the control by cutting the source rectangle. At x -20 the source starts 20
// columns in and is drawn at the control's left edge; at x 30 in a control 50 wide only the first
// 20 columns are drawn, 30 pixels to the right.
void CIndunDiceReel::Draw() const {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render || !m_control) return;
    const int w = m_control->GetWidth(), h = m_control->GetHeight();
    for (const Cell& cell : m_cells) {
        if (!cell.visible || !cell.texture) continue;
        if (cell.x < 0) {
            render->DrawTextureRect(cell.texture, gfx::Rect{-cell.x, 0, w, h}, float(m_control->GetX()),
                                    float(m_control->GetY()), 2);
        } else if (cell.x < w) {
            render->DrawTextureRect(cell.texture, gfx::Rect{0, 0, w - cell.x, h}, float(m_control->GetX() + cell.x),
                                    float(m_control->GetY() + cell.y), 2);
        }
    }
}

// ---- 424 ----

CUIIndunDice::CUIIndunDice(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_roulette_n.ui");
    // A layout with another number of controls leaves m_ready false and the reels uncreated.
    // Update relies on this: it uses the reel objects without a null test once m_ready is set.
    if (GetControlCount() != size_t(kControlCount)) return;
    m_ready = true;
    UpdateChildPositions();
    for (int i = 0; i < 3; ++i) m_reelObjects[size_t(i)] = std::make_unique<CIndunDiceReel>(GetControl(kReelImage + i));
}

CUIIndunDice::~CUIIndunDice() = default;

// Clears the reels and the whole round, so a result must be set after activation; one set earlier
// is wiped by Reset.
void CUIIndunDice::Activate() {
    CUIBase::Activate();
    for (auto& reel : m_reelObjects)
        if (reel) reel->Reset();
    ResetPosition();
    UpdateChildPositions();
    Reset();
    // The dice's own sounds play over silenced effects; background loops go on.
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->MuteEffects(true);
}

void CUIIndunDice::Deactivate() {
    CUIBase::Deactivate();
    const COptionConfig* options = COptionConfig::GetInstance();
    // Puts the effects back to the player's option instead of simply unmuting them. Without an
    // options object they are unmuted.
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->MuteEffects(options && !options->effectsOn);
}

// Returns the window to the state before a roll. The GO and give up buttons, disabled by
// StartRoll, are enabled again here.
void CUIIndunDice::Reset() {
    m_state = kIdle;
    if (CUIControlBase* go = GetControl(kGo)) go->SetEnabled(true);
    if (CUIControlBase* giveUp = GetControl(kGiveUp)) giveUp->SetEnabled(true);
    for (BlinkState& blink : m_blink) blink.Reset(15);
    for (int i = 0; i < 3; ++i) {
        m_reels[size_t(i)] = DiceReelState{};
        // Each reel gets one check for a hit after it stops; Update clears the flag whether or not
        // the symbol matched.
        m_stopPending[i] = true;
        m_pendingBonus[i] = false;
    }
    m_labelsFilled = false;
    m_rewardItem.reset();
    m_finalBonus = false;
    DiceControlVisible(*this, kHidden, false);
    // The control is hidden but still needed: SpawnFloat takes the texture of the rising amounts
    // from it.
    DiceControlVisible(*this, kFloatImage, false);
    m_floats.Clear();
    m_beamWidth = m_stopBeamWidth = 0;
    // The leader points into m_blink, whose entries were just reset, so the next pulse has to
    // choose a new one.
    m_pulseLeader = nullptr;
}

// Runs once per round, on the first result. The labels then stay in place while the amounts rise,
// and PositionOf finds the highlight among them.
void CUIIndunDice::FillLabels() {
    m_labelsFilled = true;
    CIndunDiceMgr* dice = CIndunDiceMgr::GetInstance();
    const int type = DiceDungeonType();
    for (int i = 0; i < 3 && dice; ++i) {
        DiceReelState& reel = m_reels[size_t(i)];
        const int m = dice->GetMaxItemRate(type, i);
        // Four labels count up from start and the fifth shows the maximum m. With m 10, target 3
        // gives 3, 4, 5, 6, 10, while target 8 would run past the end and is moved back to 6, 7,
        // 8, 9, 10. Target 0 starts at 1.
        int start = reel.target;
        if (m < reel.target + 4) start = m - 4;
        if (start < 1) start = 1;
        for (int k = 0; k < 5; ++k) {
            const IndunDiceEntry* entry = dice->Find(type, i, k < 4 ? start + k : m);
            if (!entry) continue;
            reel.amounts[k] = entry->ItemRate;
            SetIndunText(*this, kAmountText + 5 * i + k, DiceAmountText("x%d", entry->ItemRate));
            // strnlen bounds the read to the size of the info array, so a text that fills it
            // without a terminator is still read correctly.
            SetIndunText(*this, kNameText + 5 * i + k, std::string(entry->info, strnlen(entry->info, sizeof entry->info)));
        }
    }
    CIndunRewardMgr* rewards = CIndunRewardMgr::GetInstance();
    const IndunRewardRow* row = rewards ? rewards->Find(type, 0, 0) : nullptr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Item -1 means no reward to show. The window owns the created item and releases it in Reset
    // or when another one replaces it.
    if (row && row->Item[0] != -1 && items)
        m_rewardItem.reset(items->CreateItemFromID2(NuvorID2(uint32_t(row->Item[0]), 0)));
}

// Splits each record into the amount shown first and the amount still to come. Count 5 with extra
// 1 gives target 4 and pending 1, and Update later moves that unit across. With no extra the
// target is the full count and the bonus is pending, to be released by hits.
void CUIIndunDice::SetResult(const std::array<DiceReelRecord, 3>& records) {
    for (int i = 0; i < 3; ++i) {
        const DiceReelRecord r = SaneDiceSymbolRecord(records[size_t(i)]);
        DiceReelState& reel = m_reels[size_t(i)];
        reel.symbol = r.value;
        reel.target = int(r.count) - r.extra;
        if (r.extra != 0) {
            reel.pending = r.extra;
            m_pendingBonus[i] = true;
        } else {
            reel.pending = r.bonus;
        }
    }
    // The flash and the voice depend on the first reel's extra alone.
    if (m_pendingBonus[0]) {
        Flash(kWinFlash, kBonusFlash);
        PlayIndunSound("instantdungeon\\ele_vox_reward.wav");
    }
    if (!m_labelsFilled) FillLabels();
}

void CUIIndunDice::StartRoll() {
    m_state = kRolling;
    if (CUIControlBase* go = GetControl(kGo)) go->SetEnabled(false);
    if (CUIControlBase* giveUp = GetControl(kGiveUp)) giveUp->SetEnabled(false);
    m_blink[kBeam].active = true;
    m_blink[kBeam].alpha = 255;
    PlayIndunSound("instantdungeon\\elemental_roll.wav");
}

// Starts both controls at full alpha and falling; a step of 5 brings them to 0 in 51 draws.
void CUIIndunDice::Flash(int a, int b) {
    for (int c : {a, b}) {
        BlinkState& blink = m_blink[size_t(c)];
        blink.active = true;
        blink.alpha = 255;
        blink.step = 5;
        blink.rising = false;
    }
}

// Returns the first of the reel's five labels that shows this amount, or -1 when none does;
// callers then go on without a highlight.
int CUIIndunDice::PositionOf(int reel, int amount) const {
    for (int k = 0; k < 5; ++k)
        if (m_reels[size_t(reel)].amounts[k] == amount) return k;
    return -1;
}

// Moves the reel's highlight from the displayed amount to the target, one change at a time. True
// means the two are equal and the highlight, if the amount has a label, is fully lit; Update hands
// out the next unit only then, so two gains never merge into one jump.
bool CUIIndunDice::UpdateHighlight(int i) {
    DiceReelState& reel = m_reels[size_t(i)];
    int h = -1;
    if (reel.displayed != 0) {
        const int position = PositionOf(i, reel.displayed);
        if (position >= 0) {
            h = kHighlight + 5 * i + position;
            BlinkState& blink = m_blink[size_t(h)];
            if (!blink.active) {
                blink.active = true;
                blink.rising = true;
            }
            // The fade-in must finish first, even when the target has already moved on. Otherwise
            // an amount could pass without being seen.
            if (blink.alpha < 255) return false;
        }
    }
    if (reel.displayed == reel.target) return true;
    if (h >= 0) m_blink[size_t(h)].rising = false;
    reel.displayed = reel.target;
    if (reel.target != 0) {
        const int position = PositionOf(i, reel.target);
        if (position >= 0) {
            BlinkState& blink = m_blink[size_t(kHighlight + 5 * i + position)];
            blink.active = true;
            blink.rising = true;
        }
    }
    return false;
}

// Takes one unit from pending to target, so their sum stays the same and nothing is added beyond
// what the result granted. The changed target is what makes UpdateHighlight move on.
void CUIIndunDice::MoveOneUnit(int i) {
    DiceReelState& reel = m_reels[size_t(i)];
    if (reel.pending == 0) return;
    reel.pending -= 1;
    reel.target += 1;
}

void CUIIndunDice::SpawnFloat(int i) {
    const CUIControlBase* start = GetControl(kFloatStart + i);
    if (!start) return;
    m_floats.Add(IndunControlTexture(*this, kFloatImage), float(start->GetX()), float(start->GetY()), 0, -1, 10);
}

// The first blink to join starts at alpha 0 and leads; later ones copy its alpha and direction.
// With equal steps they then pulse together, although the reels stop at different times.
void CUIIndunDice::JoinPulse(BlinkState& blink) {
    if (!m_pulseLeader) {
        blink.alpha = 0;
        m_pulseLeader = &blink;
    } else {
        blink.alpha = m_pulseLeader->alpha;
        blink.rising = m_pulseLeader->rising;
    }
}

void CUIIndunDice::StartPulse(int i) {
    // A hit means that the reel shows the symbol with its own index: symbol 1 on reel 1 is one,
    // symbol 1 on reel 0 is not.
    if (m_reels[size_t(i)].symbol != i) return;
    for (int c : {2 + i, 12 + i}) {
        BlinkState& blink = m_blink[size_t(c)];
        if (blink.active) continue;
        blink.active = true;
        blink.hold = false;
        JoinPulse(blink);
    }
}

// Widens the light leftward from the GO button and lets its edge start the reels. Once the stop
// has come and the light is wider than 100, a second, undrawn edge follows from 0 and stops them
// in the same order.
void CUIIndunDice::BeamStep() {
    m_beamWidth += kBeamStep;
    if (m_beamWidth > kBeamMax) m_beamWidth = kBeamMax;
    if (m_state == kStopping && m_beamWidth > 100) m_stopBeamWidth += kBeamStep;
    const CUIControlBase* go = GetControl(kGo);
    CUIControlBase* beam = GetControl(kBeam);
    if (!go || !beam) return;
    const int x6 = go->GetX(), y6 = go->GetY();
    beam->SetRect(x6 - m_beamWidth + 20, y6, m_beamWidth, go->GetHeight());
    for (int i = 0; i < 3; ++i) {
        CIndunDiceReel* reel = m_reelObjects[size_t(i)].get();
        if (!reel || !reel->GetControl()) continue;
        const int right = reel->GetControl()->GetX() + reel->GetControl()->GetWidth();
        // The light's left edge is x6 - width + 20. With the button at 400 and a width of 200 it
        // lies at 220, so a reel ending at 230 starts. With a stop width of 150 the stop edge is
        // at 270 and that reel spins on. A reel has to be spinning before it can be told to stop.
        if (reel->GetState() == CIndunDiceReel::kIdle && right > x6 - m_beamWidth + 20) reel->Start();
        else if (reel->GetState() == CIndunDiceReel::kSpinning && right > x6 - m_stopBeamWidth + 20)
            reel->StopAt(m_reels[size_t(i)].symbol);
    }
}

// Judges the three symbols once all reels stand. Three equal ones pulse the light and flash, with
// their own flash for symbol 3; any other outcome plays the sound for its number of hits. Symbols
// 0, 1, 3 are two hits and play the third entry of kByHits.
void CUIIndunDice::Evaluate() {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += m_reels[size_t(i)].symbol == i ? 1 : 0;
    const int s0 = m_reels[0].symbol;
    const bool allEqual = s0 == m_reels[1].symbol && s0 == m_reels[2].symbol;
    const bool sevens = allEqual && s0 == 3;
    if (allEqual || sevens) {
        m_blink[kBeam].hold = false;
        JoinPulse(m_blink[kBeam]);
    }
    if (sevens) {
        Flash(kWinFlash, kSevensFlash);
        PlayIndunSound("booster_nomal_reinforce_success.wav");
    } else if (allEqual) {
        Flash(kWinFlash, kEqualFlash);
        PlayIndunSound("booster_nomal_reinforce_success.wav");
    } else {
        static const char* const kByHits[4] = {"instantdungeon\\elemental_roll_lose.wav", "instantdungeon\\elemental_111.wav",
                                               "instantdungeon\\elemental_222.wav", "instantdungeon\\elemental_333.wav"};
        PlayIndunSound(kByHits[n]);
    }
    // Grants one more unit, given in Update to the reel whose index is the common symbol: 1, 1, 1
    // adds it to reel 1.
    m_finalBonus = allEqual;
}

void CUIIndunDice::Update(float seconds) {
    if (!m_ready) return;
    m_openTime += seconds;
    for (int i = 0; i < 3; ++i) {
        CIndunDiceReel* reel = m_reelObjects[size_t(i)].get();
        // At most one gain per reel and pass, and none while its highlight is still moving. The
        // extra waits until m_openTime passes 2 seconds; the final bonus comes before the check
        // for the reel's own hit.
        if (UpdateHighlight(i)) {
            if (m_pendingBonus[i] && m_openTime > 2.0f) {
                MoveOneUnit(i);
                SpawnFloat(i);
                m_pendingBonus[i] = false;
            } else if (m_finalBonus && m_state == kFinished) {
                if (m_reels[size_t(i)].symbol == i) {
                    MoveOneUnit(i);
                    SpawnFloat(i);
                    m_finalBonus = false;
                }
            } else if (m_stopPending[i] && reel->GetState() == CIndunDiceReel::kStopped) {
                if (m_reels[size_t(i)].symbol == i) {
                    MoveOneUnit(i);
                    SpawnFloat(i);
                    StartPulse(i);
                }
                m_stopPending[i] = false;
            }
        }
        reel->Update();
        // Shows the displayed amount and not the target, so the number changes together with the
        // highlight.
        SetIndunText(*this, kReelAmount + i, DiceAmountText("X %d", m_reels[size_t(i)].displayed));
    }
    if (m_state == kStopping) {
        bool allStopped = true;
        for (auto& reel : m_reelObjects) allStopped = allStopped && reel->GetState() == CIndunDiceReel::kStopped;
        // Leaving kStopping here makes Evaluate run once per round.
        if (allStopped) {
            m_state = kFinished;
            Evaluate();
        }
    }
    if (m_state != kIdle) BeamStep();
    m_floats.Step();
}

void CUIIndunDice::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // The index is checked against kControlCount because m_blink has an entry per expected
        // control, while the loop runs over the controls actually loaded.
        if (i < kControlCount && m_blink[size_t(i)].active) DrawBlinkingControl(*this, i, m_blink[size_t(i)]);
        else DrawControl(GetControl(i));
    }
    for (auto& reel : m_reelObjects)
        if (reel) reel->Draw();
    if (CUIControlBase* slot = m_rewardItem ? GetControl(kRewardItem) : nullptr) {
        honor::DrawItemInCell(m_rewardItem.get(), slot);
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        if (slot->HitTest(x, y))
            if (NuvorItemManager* items = NuvorItemManager::GetInstance())
                items->ShowItemInfo(m_rewardItem.get(), false, false, false, false, -1, 0);
    }
    m_floats.Draw(&IndunAnchorPlace);
}

bool CUIIndunDice::OnLButtonUp() {
    m_drag.Release(*this, [&](int i) {
        auto* dungeon = dynamic_cast<CIndunElement*>(IndunOfGameFrame());
        if (i == kGo && dungeon) {
            // Sends the action but does not start the reels. StartRoll runs when the model reports
            // kDiceRolled, so the display follows the answer and not the click.
            dungeon->SendDiceAction(kGoAction);
            PlayIndunSound("instantdungeon\\elemental_click_go.wav");
        } else if (i == kGiveUp && dungeon) {
            CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
            const IndunStageRow* row = stages ? stages->Find(dungeon->GetDungeonType(), dungeon->GetStageNumber()) : nullptr;
            // Giving up is sent only when the stage's row is found and its StageType is not 1;
            // otherwise the click has no effect.
            if (row && row->StageType != 1) {
                dungeon->SendDiceAction(kGiveUpAction);
                PlayIndunSound("instantdungeon\\elemental_click_stop.wav");
            }
        }
    });
    return false;
}

// ---- 425 ----

CUIIndunDiceResult::CUIIndunDiceResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_roulette_n2.ui");
    if (GetControlCount() != size_t(kControlCount)) return;
    m_ready = true;
    UpdateChildPositions();
}

void CUIIndunDiceResult::Activate() {
    CUIBase::Activate();
    ResetPosition();
    UpdateChildPositions();
    Reset();
}

void CUIIndunDiceResult::Reset() {
    for (BlinkState& blink : m_blink) blink.Reset(30);
    m_reels.fill(Reel{});
    m_revealTimer = 0.0f;
    m_revealed = 0;
    m_floats.Clear();
}

void CUIIndunDiceResult::Deactivate() {
    CUIBase::Deactivate();
    CIndunInven* inventory = DiceInventory();
    // Moves the contents on when the window closes without a claim under way. The index 2 is the
    // one that the take button passes to ClaimNext.
    if (inventory && !inventory->claimRunning[2]) inventory->MoveToInventory1(2);
}

void CUIIndunDiceResult::SetResult(const std::array<DiceReelRecord, 3>& records) {
    for (int i = 0; i < 3; ++i) {
        const DiceReelRecord& r = records[size_t(i)];
        // A count below the extra shows 0.
        const bool sane = int(r.count) >= int(r.extra);
        // The extra takes precedence over the bonus. Count 5 with extra 1 gives target 4 and
        // pending 1. Unlike in the dice window, a count below the extra drops the bonus too.
        m_reels[size_t(i)] = Reel{r.value, sane ? int(r.count) - r.extra : 0, sane ? (r.extra ? r.extra : r.bonus) : 0};
    }
    RefreshTexts();
    PlayIndunSound(m_reels[0].pending ? "booster_nomal_reinforce_success.wav" : "instantdungeon\\elemental_fail.wav");
}

// Looks each reel's current target up again, so it must run after every change of a target. An
// amount without an entry shows x0 and an empty name.
void CUIIndunDiceResult::RefreshTexts() {
    CIndunDiceMgr* dice = CIndunDiceMgr::GetInstance();
    const int type = DiceDungeonType();
    for (int i = 0; i < 3; ++i) {
        const IndunDiceEntry* entry = dice ? dice->Find(type, i, m_reels[size_t(i)].target) : nullptr;
        SetIndunText(*this, kAmountText + i, DiceAmountText("x%d", entry ? entry->ItemRate : 0));
        SetIndunText(*this, kNameText + i, entry ? std::string(entry->info, strnlen(entry->info, sizeof entry->info)) : "");
    }
}

void CUIIndunDiceResult::Update(float seconds) {
    if (!m_ready) return;
    m_revealTimer += seconds;
    // Reveals one reel each time the timer passes a second, from left index 0 to 2, then does
    // nothing more. The timer restarts at 0, so a long frame reveals one reel and not several.
    if (m_revealTimer > 1.0f) {
        m_revealTimer = 0.0f;
        if (m_revealed < 3) {
            const int r = m_revealed;
            BlinkState& blink = m_blink[size_t(kHighlight + r)];
            blink.active = true;
            blink.alpha = 0;
            blink.hold = true;
            Reel& reel = m_reels[size_t(r)];
            reel.target += reel.pending;
            // Only changes of exactly -1 or 1 have a floating image. Another pending amount is
            // still added to the target, without a float.
            const int image = reel.pending == -1 ? kMinusFloat : reel.pending == 1 ? kPlusFloat : -1;
            if (const CUIControlBase* at = GetControl(kHighlight + r); at && image >= 0)
                m_floats.Add(IndunControlTexture(*this, image), float(at->GetX()), float(at->GetY()), 0, -1, 10);
            RefreshTexts();
            ++m_revealed;
            if (m_revealed == 3) PlayIndunSound("instantdungeon\\ele_vox_compensate.wav");
        }
    }
    m_floats.Step();
}

void CUIIndunDiceResult::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (i < kControlCount && m_blink[size_t(i)].active) DrawBlinkingControl(*this, i, m_blink[size_t(i)]);
        else DrawControl(GetControl(i));
    }
    m_floats.Draw(&IndunAnchorPlace);
}

bool CUIIndunDiceResult::OnLButtonUp() {
    m_drag.Release(*this, [&](int i) {
        if (i != kTake) return;
        PlayIndunSound("click.wav");
        // The claim comes before the close because Deactivate reads claimRunning[2] to decide
        // whether to move the contents itself.
        if (CIndunInven* inventory = DiceInventory()) inventory->ClaimNext(2);
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    });
    return false;
}

void CUIIndunDice::OnModelChanged(int change) {
    const auto& records = indunelement::GetBoard().dice;
    if (change == indunelement::kDiceSet) {
        SetResult(records);
    } else if (change == indunelement::kDiceRolled) {
        StartRoll();
    } else if (change == indunelement::kDiceStopping) {
        // Both calls belong before the next Update: BeamStep reads the symbols from m_reels when
        // it stops a reel, so the final ones must already be there.
        SetStopping();
        SetResult(records);
    }
}

void CUIIndunDiceResult::OnModelChanged(int change) {
    if (change == indunelement::kDiceResultSet) SetResult(indunelement::GetBoard().dice);
}
