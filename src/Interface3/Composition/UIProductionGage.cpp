#include "Interface3/Composition/UIProductionGage.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/UIProductionItem.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CraftSystemMgr.h"
#include "tables/CraftTables.h"
#include "tables/ExpTable.h"
#include "tables/RuleTableSchemas.h"
#include "Network/CraftMessages.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {


// Process-wide, advanced once per drawn frame, never reset.
CUIProductionGage::Blink g_gradeBlink{true, 0, 13};
CUIProductionGage::Blink g_resultBlink{true, 0, 6};
CUIProductionGage::Blink g_alarmBlink{true, 0, 25};

bool QuietCraftType(int type) { return type == 7 || type == 8; }

const TableRecord* GaugeRecipe(int32_t id) {
    CCraftSystemMgr* tables = CCraftSystemMgr::GetInstance();
    const CItemRecipeInfoTable* infos = tables ? tables->GetItemRecipeInfoTable() : nullptr;
    return infos ? infos->Find(id) : nullptr;
}

const TableRecord* GaugeAction(int32_t key) {
    CCraftSystemMgr* tables = CCraftSystemMgr::GetInstance();
    const CCraftActionTable* actions = tables ? tables->GetCraftActionTable() : nullptr;
    return actions && key >= 0 ? actions->Find(key / 256, key % 256) : nullptr;
}

CUIProductionAction* PromptWindow(CUIMgr* ui) {
    return ui ? dynamic_cast<CUIProductionAction*>(ui->FindWindowById(CUIProductionAction::kWindowId)) : nullptr;
}

void StopGaugeSound(int& channel, float fade) {
    if (channel < 0) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopSound(channel, fade);
    channel = -1;
}

}  // namespace

int CUIProductionGage::Blink::Advance() {
    alpha += rising ? step : -step;
    if (alpha <= 0) {
        alpha = 0;
        rising = true;
    } else if (alpha >= 255) {
        alpha = 255;
        rising = false;
    }
    return alpha;
}

CUIProductionGage::CUIProductionGage(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_2.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 + 20);
}

bool CUIProductionGage::HasRecipe() const { return maxPoint > 0 && GaugeRecipe(recipeId) != nullptr; }

void CUIProductionGage::LoadRecipe(int32_t id) {
    int equipBonus = 0;
    if (NuvorItemSlotManager* slots = craft::LocalSlots())
        for (int slot = 23; slot <= 27; ++slot)
            if (const NuvorItem* item = slots->GetItem(0, slot)) equipBonus += item->GetAttribute(122);
    const TableRecord* record = GaugeRecipe(id);
    if (record) {
        actionConsumption = int32_t(record->Int("ActionConsumption"));
        maxPoint = int32_t(record->Int("CraftMaxPoint"));
        recipeId = id;
        lowRate = int32_t(record->Int("CraftLowRate"));
        midRate = int32_t(record->Int("CraftMidRate"));
        craft::SetBoxText(*this, kMaxPoints, craft::Format("%s : %d", hud::GameText(70435), maxPoint), 0xFF000000u);
        CItemScriptManager* scripts = GetItemScriptManager();
        if (const CItemScript* script = scripts ? scripts->Find(id) : nullptr) {
            const int actionClass = script->GetAttribute(88);
            size_t next = 0;
            for (int number = 1; number <= 4 && next < actionSlots.size(); ++number) {
                const TableRecord* action = GaugeAction(actionClass * 256 + number);
                if (!action) continue;
                ActionSlot& slot = actionSlots[next++];
                slot.filled = true;
                slot.actionKey = actionClass * 256 + number;
                slot.itemType = int32_t(action->Int("ItemType"));
            }
        }
        int levelPoints = 0;
        {
            // A fresh table each time, gone again at once.
            const auto levels = std::make_unique<CExpTable>((ClientRoot() + "\\data").c_str());
            if (const CExpLevelInfo* info = levels->GetLevelInfo(craft::CraftLevel())) levelPoints = info->craftPoint;
        }
        const int32_t limit = int32_t(record->Int("LimtCraftPoint"));
        stepGain = std::min(limit, levelPoints + equipBonus);
        craft::SetBoxText(*this, kLevelPoints, craft::Format("%d", levelPoints + equipBonus));
        craft::SetBoxText(*this, kLimit, craft::Format("%d", limit));
        reportLimit = limit;
        reportEquipBonus = equipBonus;
        reportLevelPoint = levelPoints;
    }
    PlaceGradeMarks();
}

void CUIProductionGage::Activate() {
    CUIBase::Activate();
    stepStart = craft::NowMs();
    deduction = 0;
    alarmStep = -1;
    alarmBase = 0;
    flash = 0;
    finalValue = 0;
    if (!craft::LocalPlayer()) return;
    std::string level;
    FontClass::FormatNumber(level, craft::CraftLevel());
    craft::SetBoxText(*this, kLevel, level);
    const int type = craft::ProductionType();
    const char* sound = type == 7 ? "product_accessory.wav" : type == 8 ? "product_magic.wav"
                      : type == 5 ? "product_weapon.wav" : "product_piece.wav";
    StopGaugeSound(productSound, 0.0f);
    if (NuvorSoundSystem* sounds = NuvorSoundSystem::GetInstance()) productSound = sounds->PlaySound(sound, true, 0.0f);
    finished = false;
    reportLimit = reportEquipBonus = reportLevelPoint = alarmCount = 0;
    LoadRecipe(recipeId);
    actionRequested = false;
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) slots->SetInteractionState(16);
}

void CUIProductionGage::Deactivate() {
    StopGaugeSound(productSound, 2.0f);
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) slots->SetInteractionState(0);
    CUIBase::Deactivate();
}

void CUIProductionGage::SetPosition(int x, int y) { MoveAndPlace(x, y); }

void CUIProductionGage::ResetPosition() {
    ResetToLayout();
    MoveAndPlace(m_x, GetScreenHeight() / 2 + 20);
}

void CUIProductionGage::SetStepResults(const uint8_t* body, size_t size) {
    stepResults.fill(0);
    cumulativeValue.fill(0);
    // The count is read within the body and the 100 places it has.
    const int count = size >= 2 ? std::min<int>(body[1], kMaxSteps) : 0;
    stepCount = std::min<int>(count, int(size) - 2 > 0 ? int(size) - 2 : 0);
    for (int i = 0; i < stepCount; ++i) stepResults[size_t(i)] = body[2 + i] == 1 ? 1 : 2;
    stepStart = craft::NowMs();
    const int32_t loss = int32_t(double(stepGain) * 0.5);
    int32_t sum = 0;
    for (int i = 0; i < stepCount; ++i) {
        if (stepResults[size_t(i)] == 1) sum += stepGain;
        else sum = sum < loss ? 0 : sum - loss;
        cumulativeValue[size_t(i)] = sum;
    }
}

void CUIProductionGage::StartAction(int action, int step) {
    const uint32_t now = craft::NowMs();
    // A start time of 0 means "no event": a clock reading 0 is taken as 1.
    actionStart = now ? now : 1;
    actionKey = craft::ProductionType() * 256 + action;
    alarmBase = step;
    resultMarkTime = actionStart;
    StopGaugeSound(alarmSound, 0.0f);
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) alarmSound = sound->PlaySound("redbox_item.wav", true, 0.0f);
}

void CUIProductionGage::ShowActionResult(int value) {
    resultMark = value == -1 ? 1 : 2;
    hud::PlayUiSound(value == -1 ? "success_item.wav" : "fail_item.wav");
    ++alarmCount;
}

void CUIProductionGage::SetActionPenalty(int value) {
    penalty = value;
    alarmStep = alarmBase + 3;
    penaltyApplied = false;
}

void CUIProductionGage::ApplyPenalty() {
    if (penalty > 0) {
        deduction += penalty;
        if (alarmStep > 0 && alarmStep <= stepCount) flash = cumulativeValue[size_t(alarmStep - 1)] - deduction + penalty;
    }
    penaltyApplied = true;
}

void CUIProductionGage::CheckTimeouts() {
    CUIProductionAction* prompt = PromptWindow(m_manager);
    if (!prompt) return;
    const uint32_t now = craft::NowMs();
    if (actionStart == 0 || now - actionStart >= kPromptEndMs) {
        actionStart = 0;
        actionKey = 0;
        // Stopped once: a channel kept after its stop may already play another sound.
        StopGaugeSound(alarmSound, 0.0f);
        if (m_manager && m_manager->IsWindowOpen(CUIProductionAction::kWindowId)) {
            m_manager->CloseWindow(CUIProductionAction::kWindowId);
            actionRequested = false;
        }
    }
    if (resultMarkTime != 0 && now - resultMarkTime > kMarkMs) {
        resultMark = 0;
        resultMarkTime = 0;
    }
}

void CUIProductionGage::PlacePrompt() {
    CUIProductionAction* prompt = PromptWindow(m_manager);
    if (prompt) prompt->SetPosition(m_x + (m_width - prompt->GetWidth()) / 2, m_y - prompt->GetHeight());
}

void CUIProductionGage::UpdateActionPrompt(uint32_t now) {
    if (!PromptWindow(m_manager) || actionStart == 0) return;
    const uint32_t e = now - actionStart;
    if (e > kPromptEndMs) return;
    BlinkImage(kAlarm, g_alarmBlink);
    if (e < kPromptAfterMs || finished || !m_manager || m_manager->IsWindowOpen(CUIProductionAction::kWindowId)) return;
    const TableRecord* action = GaugeAction(actionKey);
    if (!action) return;
    m_manager->OpenWindow(CUIProductionAction::kWindowId, 0);
    if (CUIProductionAction* prompt = PromptWindow(m_manager))
        prompt->SetAction(uint32_t(action->Int("ItemType")), std::string(action->Text("CraftActionExplain")));
    PlacePrompt();
}

int CUIProductionGage::GradeOf(int value) const {
    if (!HasRecipe()) return 0;
    const int t1 = maxPoint * (lowRate / 10000) / 100;
    const int t2 = maxPoint * ((lowRate + midRate) / 10000) / 100;
    if (value < t1) return 1;
    if (value < t2) return 2;
    if (value < maxPoint) return 3;
    return 4;
}

void CUIProductionGage::PlaceGradeMarks() {
    const CUIControlBase* bar = GetControl(kBar);
    if (!HasRecipe() || !bar) return;
    const int x = bar->GetX(), y = bar->GetY(), w = bar->GetWidth();
    for (int i = 0; i < 4; ++i) {
        CUIControlBase* mark = GetControl(kFirstMark + i);
        if (!mark) continue;
        const int half = mark->GetWidth() / 2;
        int markX = x - half;
        if (i == 1) markX = int(double(lowRate) * 0.000001 * w + x - half);
        if (i == 2) markX = int(double(lowRate + midRate) * 0.000001 * w + x - half);
        if (i == 3) markX = x + w - half;
        mark->SetPosition(markX, y - mark->GetHeight());
    }
}

void CUIProductionGage::BlinkImage(int control, Blink& blink) {
    const int alpha = blink.Advance();
    const CUIControlBase* image = GetControl(control);
    if (image) craft::DrawImagePart(image, image->GetWidth(), uint32_t(alpha) << 24 | 0x00FFFFFFu);
}

void CUIProductionGage::DrawGradeMarks(int value) {
    if (QuietCraftType(craft::ProductionType()) || !HasRecipe()) return;
    const int zone = GradeOf(value);
    for (int i = 0; i < 4; ++i) {
        if (i + 1 == zone) {
            BlinkImage(kFirstMark + i, g_gradeBlink);
        } else if (const CUIControlBase* mark = GetControl(kFirstMark + i)) {
            craft::DrawImagePart(mark, mark->GetWidth());
        }
    }
}

void CUIProductionGage::ShowStepDelta(int kind, int value) {
    if (!GetControl(kStepDelta) || QuietCraftType(craft::ProductionType())) return;
    if (kind == 1) craft::SetBoxText(*this, kStepDelta, craft::Format("%s(%d)", hud::GameText(70433), value), 0xFF0000FFu);
    else craft::SetBoxText(*this, kStepDelta, craft::Format("%s(%d)", hud::GameText(70434), value), 0xFFFF0000u);
}

CUIProductionGage::BarState CUIProductionGage::AdvanceBar(uint32_t now, int W) {
    BarState out;
    const uint32_t e = now - stepStart;
    int k = int(std::min<uint32_t>(e / kStepMs, uint32_t(kMaxSteps + 4)));
    const uint32_t r = e % kStepMs;
    k = std::min(k, stepCount);
    // A recipe without a maximum has no scale: the bar stays empty.
    const float q = maxPoint > 0 ? float(W) / float(maxPoint) : 0.0f;
    int v = 0;
    if (k > 0) {
        const int c = cumulativeValue[size_t(k - 1)];
        if (deduction > c) deduction = c;
        v = c - deduction;
    }
    int B = std::clamp(int(float(v) * q), 0, W);
    int S = v, L = 0;
    const int loss = int32_t(double(stepGain) * 0.5);
    if (finished) {
        v = S = finalValue;
        B = std::clamp(int(float(finalValue) * q), 0, W);
        flash = 0;
    } else if (k < stepCount) {
        if (stepResults[size_t(k)] == 1) {
            const float G = float(stepGain) * float(r) / 3000.0f;
            L = int(G * q);
            S = int(float(v) + G);
            if (L > W - B) {
                L = W - B;
                finished = true;
                finalValue = S;
            }
            out.segmentImage = kSuccessSegment;
            out.segmentX = B;
            out.deltaKind = 1;
            out.deltaValue = S;
        } else {
            const float G = float(loss) * float(r) / 3000.0f;
            L = int(G * q);
            out.deltaKind = 2;
            if (B >= L) {
                out.segmentImage = kFailureSegment;
                out.segmentX = B - L;
                B -= L;
                S = int(float(v) - G);
                out.deltaValue = S;
            } else {
                L = 0;
                B = 0;
                out.deltaValue = v;
            }
        }
    } else {
        if (!QuietCraftType(craft::ProductionType())) craft::SetBoxText(*this, kStepDelta, "");
        finished = true;
        finalValue = v;
    }
    out.shown = S;
    out.bar = B;
    out.segment = L;
    return out;
}

void CUIProductionGage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t j = 0; j < actionSlots.size(); ++j) {
        const CUIControlBase* button = GetControl(kFirstAction + int(j));
        NuvorMultiRender* render = NuvorMultiRender::GetInstance();
        gfx::Texture* icon = actionSlots[j].filled ? craft::IconOfType(uint32_t(actionSlots[j].itemType)) : nullptr;
        if (icon && button && render)
            render->DrawTextureRect(icon, gfx::Rect{0, 0, std::max(button->GetWidth(), 0), button->GetHeight()},
                                    float(button->GetX()), float(button->GetY()), 2);
    }
    if (hoveredItemType > 0)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemTypeInfo(uint32_t(hoveredItemType), true, 0, 0, nullptr, nullptr, 0, 0);
    NuvorItemSlotManager* slots = craft::LocalSlots();
    for (size_t j = 0; j < actionSlots.size(); ++j) {
        // A cell no action of the recipe fills asks for nothing: no count under it.
        if (!actionSlots[j].filled) {
            craft::SetBoxText(*this, kFirstCount + int(j), std::string());
            continue;
        }
        const int owned = slots ? slots->CountItemsByType(uint32_t(actionSlots[j].itemType)) : 0;
        craft::SetBoxText(*this, kFirstCount + int(j), craft::Format("%d/%d", owned, actionConsumption),
                          owned < actionConsumption ? 0xFFFF0000u : 0xFF00FF00u);
    }
    const uint32_t now = craft::NowMs();
    UpdateActionPrompt(now);
    const uint32_t e = now - stepStart;
    const int k = int(std::min<uint32_t>(e / kStepMs, 0x7FFFFFFFu));
    if (!finished)
        craft::SetBoxText(*this, kSeconds, craft::Format("%d%s(%d%s)", int(std::min<uint32_t>(e / 1000, uint32_t(3 * stepCount))),
                                                         hud::GameText(70441), 3 * stepCount, hud::GameText(70441)));
    if (alarmStep != -1) {
        if (k == alarmStep && !penaltyApplied) ApplyPenalty();
        else if (k == alarmStep + 1) flash = 0;
    }
    if (const CUIControlBase* bar = GetControl(kBar)) {
        const int W = bar->GetWidth();
        const BarState state = AdvanceBar(now, W);
        if (state.deltaKind) ShowStepDelta(state.deltaKind, state.deltaValue);
        const float q = maxPoint > 0 ? float(W) / float(maxPoint) : 0.0f;
        craft::DrawImagePart(GetControl(kFlash), std::max(int(float(flash) * q), 0));
        craft::DrawImagePart(bar, state.bar);
        if (state.segmentImage >= 0 && state.segment > 0)
            craft::DrawImagePartAt(GetControl(state.segmentImage), bar->GetX() + state.segmentX,
                                   GetControl(state.segmentImage)->GetY(), state.segment);
        DrawGradeMarks(state.shown);
    }
    for (size_t i = 0; i < m_controls.size(); ++i) {
        switch (int(i)) {
            case 9: case 10: case 11: case 12: case 14: case 15: case 16: case 17: case 22: case 23: case 24: continue;
            default: DrawControl(m_controls[i]);
        }
    }
    if (resultMark == 1) BlinkImage(kSuccessMark, g_resultBlink);
    else if (resultMark == 2) BlinkImage(kFailureMark, g_resultBlink);
}

void CUIProductionGage::Update(float seconds) {
    (void)seconds;
    if (finished) {
        StopGaugeSound(productSound, 2.0f);
        auto* result = m_manager ? dynamic_cast<CUIProductionItem*>(m_manager->FindWindowById(CUIProductionItem::kWindowId)) : nullptr;
        if (result && !m_manager->IsWindowOpen(CUIProductionItem::kWindowId)) {
            actionStart = 0;
            m_manager->OpenWindow(CUIProductionItem::kWindowId, 0);
            result->SetPosition(m_x + (m_width - result->GetWidth()) / 2, m_y + (m_height - result->GetHeight()) / 2);
            ReportGradeMismatch();
        }
    }
    CheckTimeouts();
}

void CUIProductionGage::ReportGradeMismatch() {
    if (QuietCraftType(craft::ProductionType())) return;
    std::string steps;
    for (int i = 0; i < stepCount; ++i) steps += craft::Format("%d,", stepResults[size_t(i)]);
    auto* result = m_manager ? dynamic_cast<CUIProductionItem*>(m_manager->FindWindowById(CUIProductionItem::kWindowId)) : nullptr;
    const NuvorItem* item = result ? result->producedItem : nullptr;
    if (!item) return;
    const int serverGrade = item->GetOption(75);
    const int productType = int(item->GetId().type);
    if (GaugeRecipe(recipeId) && GradeOf(finalValue) != serverGrade) {
        const std::string text = craft::Format(
            "최상급poin:%d, LimitPoint:%d, 장비추가:%d, 순제작point:%d , 최종제작point:%d/n, 성실:%s/n, 클라게이지:%d, "
            "서버등급:%d, 알람 누적:%d, 알람횟수:%d itemtype:%d",
            maxPoint, reportLimit, reportEquipBonus, reportLevelPoint, stepGain, steps.c_str(), finalValue, serverGrade,
            deduction, alarmCount, productType);
        NuvorException report(10, text, "no function info", __FILE__, __LINE__);
        (void)report;
    }
    reportLimit = reportEquipBonus = reportLevelPoint = alarmCount = 0;
}

bool CUIProductionGage::ActionItems(int slotIndex, std::vector<CraftActionItem>& items) const {
    items.clear();
    const ActionSlot& slot = actionSlots[size_t(slotIndex)];
    NuvorItemSlotManager* slots = craft::LocalSlots();
    const int need = actionConsumption;
    int taken = 0, n = 0;
    while (taken < need) {
        NuvorItem* item = slots && n < kMaxEntries ? slots->FindNthItemByType(uint32_t(slot.itemType), n) : nullptr;
        if (!item) {
            // Missing, or more stacks than the message holds: refused before sending.
            const std::string name = craft::NameOfType(uint32_t(slot.itemType));
            CItemScriptManager* scripts = GetItemScriptManager();
            if (scripts && scripts->Find(slot.itemType)) hud::ChatLine(name + hud::GameText(70418), 12);
            return false;
        }
        const int count = std::min(item->GetAttribute(9), need - taken);
        items.push_back({item->GetId(), uint8_t(item->GetInven()), uint8_t(item->GetSlot()), uint8_t(std::clamp(count, 0, 255))});
        // A stack of 0 would never end the loop.
        taken += std::max(count, 1);
        ++n;
    }
    return true;
}

bool CUIProductionGage::OnLButtonDown() {
    return hud::PressAndStartDrag(*this, kTitleBar, dragX, dragY);
}

bool CUIProductionGage::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index >= kFirstAction && index < kFirstAction + 4) {
        hud::PlayUiSound("click_item.wav");
        if (m_manager && m_manager->IsWindowOpen(CUIProductionAction::kWindowId) && !actionRequested) {
            std::vector<CraftActionItem> items;
            if (ActionItems(index - kFirstAction, items) && SendCraftActionItems(items) == 0) actionRequested = true;
        }
    }
    return true;
}

bool CUIProductionGage::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitleBar, dragX, dragY, x, y)) {
        MoveAndPlace(x, y);
        PlacePrompt();
        PlaceGradeMarks();
    }
    hoveredItemType = 0;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnMouseMove()) continue;
        const int index = int(i);
        if (index >= kFirstAction && index < kFirstAction + 4) {
            hoveredItemType = actionSlots[size_t(index - kFirstAction)].itemType;
            if (index != hoverIndex) hud::PlayUiSound("over_item.wav");
        }
        hoverIndex = index;
        return true;
    }
    hoverIndex = -1;
    return HitTest();
}

// ---------------------------------------------------------------- the action prompt

CUIProductionAction::CUIProductionAction(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_3.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

void CUIProductionAction::SetAction(uint32_t itemType, const std::string& text) {
    iconType = itemType;
    craft::SetBoxText(*this, 0, text);
}

bool CUIProductionAction::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

void CUIProductionAction::Activate() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        if (actionSound >= 0) sound->StopSound(actionSound, 0.0f);
        actionSound = sound->PlaySound("productaction.wav", false, 0.0f);
    }
    startTime = craft::NowMs();
    iconType = 0;
    CUIBase::Activate();
}

void CUIProductionAction::Deactivate() {
    CUIBase::Deactivate();
    StopGaugeSound(actionSound, 1.0f);
}

void CUIProductionAction::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    const uint32_t e = craft::NowMs() - startTime;
    if (const CUIControlBase* countdown = GetControl(2))
        craft::DrawImagePart(countdown, e <= 3000 ? int(double(countdown->GetWidth()) * e * 0.00033333333) : countdown->GetWidth());
    std::string seconds;
    FontClass::FormatNumber(seconds, e > 3000 ? 3 : e / 1000);
    craft::SetBoxText(*this, 3, seconds);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != 2) DrawControl(m_controls[i]);
    const CUIControlBase* button = GetControl(1);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (gfx::Texture* icon = craft::IconOfType(iconType); icon && button && render)
        render->DrawTextureRect(icon, gfx::Rect{0, 0, button->GetWidth(), button->GetHeight()}, float(button->GetX()),
                                float(button->GetY()), 2);
}

void CUIProductionGage::OnModelChanged(int change) {
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    if (change == craft::kGaugeSteps) {
        SetStepResults(answer.data(), answer.size());
    } else if (change == craft::kGaugeAction && answer.size() >= 2) {
        StartAction(answer[0], answer[1]);
    } else if (change == craft::kGaugeActionResult) {
        const int value = screens::KeptValue(kWindowId, change);
        ShowActionResult(value);
        SetActionPenalty(value);
    }
}
