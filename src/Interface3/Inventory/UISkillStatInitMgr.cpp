/*
 * Runs a paid reset from the OK button to the applied answer. The manager passes input, updates
 * and drawing to one current page. That page shares the manager's confirm dialog, gauge and
 * pending flag with the other page. OK opens the dialog; the page's Update reads its result,
 * checks the money and sends the request, which starts the gauge and the reel. The answer arrives
 * through OnModelChanged and is kept by StoreResult. Update hands it to ApplyResult once both the
 * reel and the gauge are done, and dropping the gauge there unlocks the window again.
 */
#include "Interface3/Inventory/UISkillStatInitMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Network/NpcServiceRequests.h"
#include "Skill/SkillSlotManager.h"
#include "Text/FontClass.h"
#include "effectengine/CommandEffects.h"
#include "tables/ReservedDef.h"
#include "Network/NpcServiceProtocols.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kInitMoneyText = 205, kInitNoMoneyText = 2817;
constexpr int kInitProgressWindow = 239;

CUIMgr* InitWindows(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

CharacterStatusRecord* InitStatus() { return g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr; }

// Little-endian read: bytes 0x2C 0x01 give 300. An offset whose second byte lies past the end
// gives 0.
uint16_t InitRecordU16(const std::vector<uint8_t>& record, size_t at) {
    return at + 1 < record.size() ? uint16_t(record[at] | (record[at + 1] << 8)) : 0;
}

// The 176-byte character status record of an answer, applied to the local player.
void InitApplyRecordStatus(const std::vector<uint8_t>& record, size_t at) {
    // Both pages lay the record out alike: the status block starts at 3 (skill) or 6 (stat), and
    // the free points follow 176 bytes later, at 179 or 182.
    if (!g_pPlayerEntity) return;
    CharacterStatusMessage message;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) {
        const size_t from = at + 4 * size_t(i);
        // A short record stops the copy here, so no byte past its end is read; the words gathered
        // so far are still applied.
        if (from + 4 > record.size()) break;
        message.words[i] = uint32_t(record[from]) | uint32_t(record[from + 1]) << 8 | uint32_t(record[from + 2]) << 16 |
                           uint32_t(record[from + 3]) << 24;
    }
    g_pPlayerEntity->ApplyCharacterStatus(&message);
}

}  // namespace

// ---------------------------------------------------------------- the pages

CUISkillStatInitPage::CUISkillStatInitPage(CUISkillStatInitMgr* manager, const char* layout, size_t controls,
                                           int priceBox, size_t recordSize)
    : CUIBase(kPageWindowId), m_manager(manager), m_priceBox(priceBox), m_recordSize(recordSize) {
    SetParent(manager);
    LoadLayout(layout);
    // The page code addresses controls by fixed index, so a layout with another count is marked
    // unopenable; the manager's CanOpen then refuses the window.
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

CUISkillStatInitPage::~CUISkillStatInitPage() = default;

// Bands include their upper bound: level 30 takes the first key, level 31 the second, level 116
// none. The table must stay in ascending order, as the first match wins.
const char* CUISkillStatInitPage::LevelBandKey(int level) {
    static constexpr struct {
        int upTo;
        const char* key;
    } kBands[] = {{30, "SKEY_LEVEL_MAX_30"},   {50, "SKEY_LEVEL_MAX_50"},   {70, "SKEY_LEVEL_MAX_70"},
                  {100, "SKEY_LEVEL_MAX_100"}, {110, "SKEY_LEVEL_MAX_110"}, {115, "SKEY_LEVEL_MAX_115"}};
    for (const auto& band : kBands)
        if (level <= band.upTo) return band.key;
    return nullptr;
}

// Three outcomes: 0 is a free reset above the last band, kNoPrice means no factor was found, and
// anything else is level times factor. At level 40, a factor of 500 under SKEY_LEVEL_MAX_50 gives
// 20000.
int64_t CUISkillStatInitPage::PriceFor(int level, const char* group) {
    const char* key = LevelBandKey(level);
    if (!key) return 0;
    CReservedDef* reserved = CReservedDef::GetInstance();
    const int factor =
        reserved ? reserved->GetInt(CReservedDef::GetKeyIndex(group), CReservedDef::GetSubKeyIndex(key)) : -1;
    // Without its factor the price is unknown: no reset is offered rather than a made-up price.
    if (factor < 0) return kNoPrice;
    return int64_t(level) * int64_t(factor);
}

// Runs on each draw and again before the confirm dialog, so the price follows the player's level
// and replaces the 0 left by ClearState. An unknown price is shown as a dash.
void CUISkillStatInitPage::UpdatePrice() {
    const CharacterStatusRecord* status = InitStatus();
    price = status ? PriceFor(status->level, PriceGroup()) : 0;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_priceBox))) {
        std::string text = "-";
        if (price != kNoPrice) FontClass::FormatNumber(text, price);
        box->SetText(text);
    }
    CUIMgr* ui = InitWindows(m_manager->GetManager());
    // The hover flag is set by the page's OnMouseMove and can be stale once another window covers
    // this one, hence the extra test of the window under the cursor. Free and unknown prices get
    // no tip.
    if (price > 0 && m_manager->priceHover && ui && ui->GetWindowUnderCursor() == m_manager) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_manager->MoneyExplain().ShowAmountTip(x, y, uint64_t(price), hud::GameText(kInitMoneyText));
    }
}

bool CUISkillStatInitPage::CheckMoney() {
    const CharacterStatusRecord* status = InitStatus();
    // The test for a negative price matters: kNoPrice is -1, which any balance would cover. A
    // price of 0 passes.
    if (status && price >= 0 && status->money >= price) return true;
    hud::ChatLine(hud::GameText(kInitNoMoneyText), 12);
    return false;
}

void CUISkillStatInitPage::StoreResult(const uint8_t* answer, size_t size) {
    CUIEffect_SF* progress = m_manager->ProgressWindow();
    // The size must match the page's record exactly, because ApplyResult later reads fixed offsets
    // from the copy.
    if (!answer || size != m_recordSize) return;
    if (answer[0] != 0) {
        // The wait still runs out; nothing is applied after it.
        CUISkillStatInitMgr::ShowInitError(answer[0]);
        answered = false;
        record.clear();
        // The reel is started even for an error so that it can finish and let Update reach
        // ApplyResult. With answered false that call shows no outcome, but it drops the gauge,
        // which would otherwise keep the window locked.
        if (progress) progress->Start(false);
        return;
    }
    record.assign(answer, answer + size);
    answered = true;
    if (progress) progress->Start(SuccessOf(record));
}

// Called on both activation and deactivation, so a page starts with its first mode and no answer
// from an earlier visit.
void CUISkillStatInitPage::ClearState() {
    price = 0;
    answered = false;
    record.clear();
    m_manager->DropGauge();
    ResetMode();
}

void CUISkillStatInitPage::ApplyOutcome(bool success, int successText, int failureText) {
    hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
    if (success && g_pPlayerEntity) StartEffectOn(g_pPlayerEntity, FindCatalogEffect(6, 73));
    hud::ChatLine(hud::GameText(success ? successText : failureText), 12);
}

void CUISkillStatInitPage::CloseManager() {
    hud::PlayUiSound("click.wav");
    if (CUIMgr* ui = InitWindows(m_manager->GetManager())) ui->CloseWindow(CUISkillStatInitMgr::kWindowId);
}

// The page is switched between closing and opening because the manager's CanOpen and Activate go
// to whichever page is current.
void CUISkillStatInitPage::GoToPage(int page) {
    CloseManager();
    m_manager->SelectInitPage(page);
    if (CUIMgr* ui = InitWindows(m_manager->GetManager())) ui->OpenWindow(CUISkillStatInitMgr::kWindowId, 0);
}

bool CUISkillStatInitPage::OnLButtonDown() {
    CUIGauge* gauge = m_manager->GetGauge();
    // From sending until the gauge is dropped, presses are ignored. Otherwise an open confirm
    // dialog takes them all, and the page beneath gets none.
    if (m_manager->IsRequestPending() || (gauge && gauge->IsActive())) return false;
    if (CUIChildDlg* confirm = m_manager->GetConfirm()) return confirm->OnLButtonDown();
    return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY);
}

bool CUISkillStatInitPage::OnMouseMove() {
    if (CUIChildDlg* confirm = m_manager->GetConfirm()) confirm->OnMouseMove();
    int x = 0, y = 0;
    // The manager moves both pages together, so the other one appears at the same place after a
    // switch.
    if (hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) m_manager->MoveSubWindows(x, y);
    // Every control gets the move, with no early exit, so that one the cursor has just left can
    // notice it and priceHover falls back to false.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const bool over = GetControl(int(i))->OnMouseMove();
        if (int(i) == m_priceBox) m_manager->priceHover = over;
    }
    return HitTest();
}

void CUISkillStatInitPage::Update(float seconds) {
    if (CUIChildDlg* confirm = m_manager->GetConfirm()) {
        confirm->Update(seconds);
        // The result is copied first because DropConfirm destroys the dialog. 1 goes on to the
        // money check and the request, 2 just closes, and other values leave the dialog open.
        const int result = confirm->result;
        if (result == 1 || result == 2) m_manager->DropConfirm();
        if (result == 1 && CheckMoney()) SendInitRequest();
        return;
    }
    CUIGauge* gauge = m_manager->GetGauge();
    if (!gauge) return;
    gauge->Update(seconds);
    CUIEffect_SF* progress = m_manager->ProgressWindow();
    if (!progress || !progress->IsActive()) return;
    if (!progress->IsFinished()) {
        progress->Update(seconds);
        return;
    }
    // The reel has settled; the answer applies once the four seconds are over too.
    if (gauge->elapsed < gauge->total) return;
    progress->Deactivate();
    // ApplyResult destroys the gauge, so the local gauge pointer must not be used after this call.
    ApplyResult();
}

void CUISkillStatInitPage::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // The price is refreshed before the controls are drawn, so its box shows the current text. The
    // reel and the dialog come last and lie on top.
    UpdatePrice();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (IsModeButton(int(i)))
            if (auto* button = dynamic_cast<CUIControlButton*>(control)) button->SetHighlight(int(i) == ModeButton());
        DrawControl(control);
    }
    if (CUIEffect_SF* progress = m_manager->ProgressWindow(); progress && progress->IsActive()) progress->Show();
    if (CUIChildDlg* confirm = m_manager->GetConfirm()) confirm->Show();
}

void CUISkillStatInitPage::Activate() {
    m_active = true;
    ClearState();
}

void CUISkillStatInitPage::Deactivate() {
    m_active = false;
    if (CUIEffect_SF* progress = m_manager->ProgressWindow()) progress->Deactivate();
    ClearState();
}

// The skill page.

CUISkillInit::CUISkillInit(CUISkillStatInitMgr* manager)
    : CUISkillStatInitPage(manager, kLayout, kControls, 7, kAnswerSize) {}

bool CUISkillInit::OnLButtonUp() {
    if (CUIChildDlg* confirm = m_manager->GetConfirm()) return confirm->OnLButtonUp();
    if (CUIGauge* gauge = m_manager->GetGauge(); gauge && gauge->IsActive()) return false;
    switch (ReleasedControlIndex()) {
        case -1: return false;
        case 1: case 6: CloseManager(); break;
        case 2: mode = false; break;
        case 3: mode = true; break;
        case 4: GoToPage(1); break;
        case 5: m_manager->ShowConfirm(); break;
        default: break;
    }
    return true;
}

void CUISkillInit::SendInitRequest() {
    const EntityKey& npc = m_manager->GetNpc();
    // A non-zero return means nothing was sent, so neither the pending flag nor the gauge is set
    // and the player can try again. Update has run CheckMoney before this, so the price is not
    // negative here.
    if (SendSkillResetInfo(npc, mode ? 1 : 0, uint32_t(uint64_t(price))) != 0) return;
    m_manager->SetRequestPending(true);
    m_manager->StartGauge();
    if (CUIEffect_SF* progress = m_manager->ProgressWindow()) progress->Activate();
}

void CUISkillInit::ApplySkillInitResult() {
    // After an error answered is false and the block is skipped, but the clean-up below it still
    // runs.
    if (g_pPlayerEntity && answered) {
        const bool success = SuccessOf(record);
        if (success) {
            CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
            // Answer bytes: 0 error, 1 the value that picks the kind of skill reset, 2 success, 3
            // to 178 status, 179 skill points.
            skills.ResetAllSkills(record[1] == 1);
            InitApplyRecordStatus(record, 3);
            // Written after the status block so that this value stands whatever the block carried;
            // the slots are refreshed last and see the final points.
            if (CharacterStatusRecord* status = InitStatus()) status->skillPoints = int16_t(InitRecordU16(record, 179));
            skills.RefreshAfterReset();
        }
        ApplyOutcome(success, 2807, 2808);
    }
    price = 0;
    answered = false;
    record.clear();
    m_manager->DropGauge();
}

// The stat page.

CUIStatInit::CUIStatInit(CUISkillStatInitMgr* manager)
    : CUISkillStatInitPage(manager, kLayout, kControls, 11, kAnswerSize) {}

int CUIStatInit::ModeOfButton(int control) {
    // Buttons do not follow mode order: 7 gives mode 3, 8 gives mode 4 and 9 gives mode 2.
    // ModeButton searches this same table backwards, so mode 2 highlights button 9.
    static constexpr int kModes[] = {0, 1, 3, 4, 2, 5};  // buttons 5-10
    return control >= 5 && control <= 10 ? kModes[control - 5] : -1;
}

int CUIStatInit::ModeButton() const {
    for (int control = 5; control <= 10; ++control)
        if (ModeOfButton(control) == mode) return control;
    return -1;
}

bool CUIStatInit::OnLButtonUp() {
    if (CUIChildDlg* confirm = m_manager->GetConfirm()) return confirm->OnLButtonUp();
    if (CUIGauge* gauge = m_manager->GetGauge(); gauge && gauge->IsActive()) return false;
    const int clicked = ReleasedControlIndex();
    switch (clicked) {
        case -1: return false;
        case 1: case 4: CloseManager(); break;
        case 2: GoToPage(0); break;
        case 3: m_manager->ShowConfirm(); break;
        default:
            if (ModeOfButton(clicked) >= 0) mode = ModeOfButton(clicked);
            break;
    }
    return true;
}

void CUIStatInit::SendInitRequest() {
    const EntityKey& npc = m_manager->GetNpc();
    if (SendStatResetInfo(npc, uint32_t(mode), uint32_t(uint64_t(price))) != 0) return;
    m_manager->SetRequestPending(true);
    m_manager->StartGauge();
    if (CUIEffect_SF* progress = m_manager->ProgressWindow()) progress->Activate();
}

void CUIStatInit::ApplyStatInitResult() {
    if (g_pPlayerEntity && answered) {
        const bool success = SuccessOf(record);
        if (success) {
            CharacterStatusRecord* status = InitStatus();
            CUIMgr* ui = InitWindows(m_manager->GetManager());
            auto* character =
                ui ? dynamic_cast<CCharacterWindowManager*>(ui->FindWindowById(CCharacterWindowManager::kWindowId))
                   : nullptr;
            if (character) {
                CCharacterWindowManager::BaseStats stats;
                // The new points are taken from the answer, since the status record is not updated
                // until further down. Skill points and level come from the status as it stood
                // before.
                stats.statPoints = int16_t(InitRecordU16(record, 182));
                stats.skillPoints = status ? status->skillPoints : 0;
                // The offsets are not ascending: index 2 reads 192 and index 4 reads 190. The last
                // value, at 196, ends exactly at the 198-byte record size.
                const size_t bases[6] = {186, 188, 192, 194, 190, 196};
                for (int i = 0; i < 6; ++i) stats.base[i] = int16_t(InitRecordU16(record, bases[i]));
                stats.level = status ? status->level : 0;
                character->SetBaseStats(g_pPlayerEntity->key.type, stats);
            }
            InitApplyRecordStatus(record, 6);
            // The status is fetched again after the block was applied, and the stat points are
            // written last so that they stand.
            if ((status = InitStatus())) status->statPoints = int16_t(InitRecordU16(record, 182));
        }
        ApplyOutcome(success, 2809, 2810);
    }
    price = 0;
    answered = false;
    record.clear();
    m_manager->DropGauge();
}

// ---------------------------------------------------------------- the manager

CUISkillStatInitMgr::CUISkillStatInitMgr(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_money(std::make_unique<CMoneyExplain>()) {
    m_skill = std::make_unique<CUISkillInit>(this);
    m_stat = std::make_unique<CUIStatInit>(this);
    // From here on m_current always points to one of the two owned pages, which is why the
    // forwarding methods use it without a null test.
    m_current = m_skill.get();
}

CUISkillStatInitMgr::~CUISkillStatInitMgr() {
    DropConfirm();
    DropGauge();
}

CUIEffect_SF* CUISkillStatInitMgr::ProgressWindow() const {
    CUIMgr* ui = InitWindows(m_manager);
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(kInitProgressWindow)) : nullptr;
}

bool CUISkillStatInitMgr::OnLButtonDown() {
    if (m_gauge && m_gauge->IsActive()) return false;
    return m_current->OnLButtonDown();
}

bool CUISkillStatInitMgr::OnLButtonUp() {
    if (m_gauge && m_gauge->IsActive()) return false;
    return m_current->OnLButtonUp();
}

bool CUISkillStatInitMgr::OnMouseMove() {
    m_current->OnMouseMove();
    return false;
}

bool CUISkillStatInitMgr::HitTest() {
    // The dialog and the gauge may reach beyond the page, so they count as part of the window too.
    return (m_confirm && m_confirm->IsMouseInRect()) || m_current->HitTest() || (m_gauge && m_gauge->HitTest());
}

void CUISkillStatInitMgr::Update(float seconds) {
    // Walking away from the NPC closes the window, but not while a gauge exists, so a running wait
    // is not cut off. The close is deferred because the current page is still updated below.
    if (!IsRangeOk() && !m_gauge)
        if (CUIMgr* ui = InitWindows(m_manager)) ui->CloseWindowLater(kWindowId);
    m_current->Update(seconds);
}

void CUISkillStatInitMgr::Show() { m_current->Show(); }

void CUISkillStatInitMgr::Activate() {
    CUIBase::Activate();
    m_current->Activate();
}

void CUISkillStatInitMgr::Deactivate() {
    m_current->Deactivate();
    DropConfirm();
    m_active = false;
}

void CUISkillStatInitMgr::SelectInitPage(int page) {
    // The old page is deactivated first, which clears its mode, price and answer and drops the
    // gauge. A number other than 0 or 1 keeps the same page, now inactive.
    m_current->Deactivate();
    if (page == 0) m_current = m_skill.get();
    else if (page == 1) m_current = m_stat.get();
}

void CUISkillStatInitMgr::MoveSubWindows(int x, int y) {
    m_skill->SetPosition(x, y);
    m_stat->SetPosition(x, y);
}

void CUISkillStatInitMgr::ShowConfirm() {
    DropConfirm();
    m_current->UpdatePrice();
    // An unknown price stops here, before any dialog. A lack of money is not noticed until the
    // player has confirmed.
    if (m_current->price == CUISkillStatInitPage::kNoPrice) {
        hud::ChatLine("The reset price is not set; the reset is not offered.", 6);
        return;
    }
    m_confirm = std::make_unique<CUIChildDlg>(kWindowId, 0, 0, 0, 0, hud::GameText(kConfirmText), 0.0f, true, true,
                                              false, false, uint16_t(32), false, 0);
    m_confirm->Activate();
    m_confirm->CenterOnScreen();
}

void CUISkillStatInitMgr::StartGauge() {
    DropGauge();
    // The gauge's mere existence marks the wait: CanClose and the range check test for it, while
    // the mouse handlers ask whether it is active.
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = kGaugeSeconds;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    hud::PlayUiSound("ing.wav");
}

// Does nothing without a gauge, so ClearState, StartGauge, both result methods and the destructor
// can call it freely.
void CUISkillStatInitMgr::DropGauge() {
    if (m_gauge) m_gauge->Deactivate();
    m_gauge.reset();
}

void CUISkillStatInitMgr::DropConfirm() {
    if (m_confirm) m_confirm->Deactivate();
    m_confirm.reset();
}

void CUISkillStatInitMgr::ShowInitError(int code) {
    char line[64];
    std::snprintf(line, sizeof line, "UnDefine error : %d", code);
    hud::ChatLine(line, 6);
}

// The page keeps the answer (an error is shown at once) until the wait has run out.
void CUISkillStatInitMgr::OnModelChanged(int change) {
    if (change != npcservice::kResetWaitEnded && change != npcservice::kSkillResetInfo && change != npcservice::kStatResetInfo)
        return;
    // The pending flag is cleared for all three changes, so a wait that ended without an answer
    // also releases it.
    SetRequestPending(false);
    if (change == npcservice::kResetWaitEnded) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    // The answer goes to the page of its own kind, not to the current one. A longer answer is
    // accepted, but just the first kAnswerSize bytes are kept; a shorter one is ignored.
    if (change == npcservice::kSkillResetInfo && answer.size() >= CUISkillInit::kAnswerSize)
        SkillPage().StoreSkillInitResult(answer.data());
    else if (change == npcservice::kStatResetInfo && answer.size() >= CUIStatInit::kAnswerSize)
        StatPage().StoreStatInitResult(answer.data());
}
