/*
 * Holds a fusion answer back while a reel and a gauge run, then applies it to the bags and
 * announces the outcome. The fusion window calls StartEffect and KeepAnswer and then opens this
 * one; Update advances both effects and calls ApplyKeptAnswer when both are done. That step reads
 * the consumed items out of the fusion window, so they must still be held there. The pet shown
 * meanwhile is a temporary item owned by m_shownPet, while newPetItem is only a pointer to it or
 * to an item owned elsewhere.
 */
#include "Interface3/PetParty/UIPetCombinationResult.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Interface3/PetParty/UIPetCombinationItem.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads a little-endian word: bytes 78 56 34 12 give 0x12345678. Going byte by byte allows odd
// offsets such as 5 and 9, and widening before the shift keeps a top byte of 0x80 or more out of
// the sign bit.
uint32_t FusionAnswerWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// An empty slot gives a default identity, so the result can still be passed on when the fusion
// window or an item is gone.
NuvorID2 FusionItemId(const NuvorItem* item) { return item ? item->GetId() : NuvorID2(); }

}  // namespace

CUIPetCombinationResult::CUIPetCombinationResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("pet_fusion_result.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
    } else {
        ApplyAnchor(m_anchorKind);
        UpdateChildPositions();
    }
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // The reel is looked up once, here; if its window cannot be found at this point, progress
    // stays null and StartEffect runs the gauge alone.
    progress = ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
    gauge = new CUIGauge(m_manager);
}

// Only the gauge is owned. The reel belongs to the window manager and must not be deleted here.
CUIPetCombinationResult::~CUIPetCombinationResult() { delete gauge; }

void CUIPetCombinationResult::StartEffect(bool succeeded) {
    if (progress) {
        progress->Activate();
        progress->Start(succeeded);
    }
    success = succeeded;
    if (gauge) {
        // Total and elapsed are set again on each start, so a second fusion waits the full 4.0 s
        // instead of finding the gauge already full.
        gauge->total = kMinimumWait;
        gauge->elapsed = 0.0f;
        gauge->Activate();
        hud::PlayUiSound("ing.wav");
    }
}

// Of the body, byte 0 is the result, bytes 5 to 8 and 9 to 12 are the two words of the new pet's
// identity, and bytes 13 and 14 are its place. The bytes are copied, so the caller's buffer need
// not outlive the call.
void CUIPetCombinationResult::KeepAnswer(const uint8_t body[kAnswerSize]) {
    std::memcpy(answer, body, kAnswerSize);
    m_answerPending = true;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    m_shownPet.reset(items ? items->CreateItemFromID2(NuvorID2(FusionAnswerWord(answer + 5), FusionAnswerWord(answer + 9)))
                           : nullptr);
    newPetItem = m_shownPet.get();
}

void CUIPetCombinationResult::ShowItem(NuvorItem* item) {
    // The temporary pet is freed only when another item is shown; freeing it when it is passed in
    // itself would leave newPetItem dangling.
    if (item != m_shownPet.get()) m_shownPet.reset();
    newPetItem = item;
}

void CUIPetCombinationResult::ApplyKeptAnswer() {
    // Cleared first, so a later Update cannot apply the same answer twice.
    m_answerPending = false;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* fusion = ui ? dynamic_cast<CUIPetCombinationItem*>(ui->FindWindowById(CUIPetCombinationItem::kWindowId)) : nullptr;
    // Low byte first: bytes 03 02 make 0x0203, which is passed on below as 3 and 2.
    const uint16_t place = uint16_t(answer[13] | answer[14] << 8);
    // The identities are copied while the fusion window still holds the items, because
    // ReleaseItems empties its slots.
    const NuvorID2 fusionItem = FusionItemId(fusion ? fusion->fusionItem : nullptr),
                   pet1 = FusionItemId(fusion ? fusion->pets[0] : nullptr),
                   pet2 = FusionItemId(fusion ? fusion->pets[1] : nullptr);
    // The result consumes the window's items: it lets go of them first.
    if (fusion) fusion->ReleaseItems();
    if (g_pPlayerEntity)
        if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager())
            slots->PetCombinationResult(answer[0], fusionItem, pet1, pet2,
                                        NuvorID2(FusionAnswerWord(answer + 5), FusionAnswerWord(answer + 9)), place & 0xFF,
                                        place >> 8, success);
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
        petsvc::Post(success ? 602 : 601);
    } else {
        hud::ChatLine("", 6);
    }
    if (ui) ui->CloseWindowLater(CUIPetCombinationItem::kWindowId);
    // Once the reel is inactive, Show draws this window's own controls again, which is how the new
    // pet comes into view after a success.
    if (progress) progress->Deactivate();
    if (gauge) gauge->Deactivate();
    if (!success && ui) ui->CloseWindowLater(kWindowId);
}

void CUIPetCombinationResult::Update(float seconds) {
    if (!hud::ContentOn(224)) return;
    // The gauge advances before the reel's early return, so the two run side by side. A reel that
    // ends at 2.5 s waits until 4.0 s; one that ends at 6.0 s is applied at 6.0 s.
    if (gauge && gauge->IsActive()) gauge->Update(seconds);
    if (!progress || !progress->IsActive()) return;
    if (!progress->IsFinished()) {
        progress->Update(seconds);
        return;
    }
    // Never before the gauge's 4.0 s, however fast the reel ran out.
    if (gauge && gauge->elapsed < gauge->total) return;
    // An effect started without a kept answer just ends here, with nothing applied.
    if (m_answerPending) ApplyKeptAnswer();
    else {
        progress->Deactivate();
        if (gauge) gauge->Deactivate();
    }
}

// Called from Activate only, so newPetItem must be set before the window opens; without it the box
// keeps its earlier text. Text beyond 511 characters is cut off.
void CUIPetCombinationResult::ShowResultText() {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kResultText));
    if (!box || !newPetItem) return;
    char text[512];
    std::snprintf(text, sizeof text, "%s %s %s %s", hud::GameText(600250), newPetItem->GetName(), hud::GameText(904),
                  hud::GameText(5830));
    box->SetText(text);
}

void CUIPetCombinationResult::Activate() {
    m_active = true;
    CentrePetServiceWindow(*this);
    ShowResultText();
}

// The pointer is cleared along with the temporary pet it may refer to. A pending answer is not
// dropped here.
void CUIPetCombinationResult::Deactivate() {
    m_active = false;
    newPetItem = nullptr;
    m_shownPet.reset();
}

// While the reel runs it replaces the window's images and controls; the gauge is drawn last, on
// top of either.
void CUIPetCombinationResult::Show() {
    const bool reeling = progress && progress->IsActive();
    if (!reeling && m_active) {
        ShowImagesAndControls();
        CUIControlBase* slot = GetControl(kPetSlot);
        petsvc::DrawSlotItem(newPetItem, slot, slot && slot->IsMouseOver());
    }
    if (reeling) progress->Show();
    if (gauge && gauge->IsActive()) gauge->Show();
}

bool CUIPetCombinationResult::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (int(i) == kClose || int(i) == kClose2) {
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
            petsvc::Click();
        }
        // The first control that takes the click ends the search, even if it is not a close
        // button.
        return true;
    }
    return false;
}
