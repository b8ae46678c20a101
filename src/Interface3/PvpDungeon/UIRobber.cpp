/*
 * Runs a picture reel that delays a theft's outcome until the reel stops. OnStealResult stores the
 * answer and picks the target picture; from then on Update and DrawReel depend on each other every
 * frame, as Update moves offset and DrawReel turns a full offset into the next picture. When the
 * reel stops, Finish applies the items and asks for the window to close. A result for the robbed
 * side is applied on arrival instead. Separate applied flags keep a stored result from being
 * applied twice.
 */
#include "Interface3/PvpDungeon/UIRobber.h"

#include "Network/HonorRewardMessages.h"
#include "Network/SkillMessages.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Network/WorldMessageKit.h"
#include "Skill/SkillError.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <cstdio>
#include <cstring>

namespace {

void Sound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

uint32_t RobberU32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }
uint64_t RobberU64(const uint8_t* b) { return uint64_t(RobberU32(b)) | uint64_t(RobberU32(b + 4)) << 32; }

// Joins the 64-bit amount from byte 1 and the signed count from byte 9 with two table texts; a
// longer line is cut at 511 characters.
void PostTheft(const uint8_t* result, int textId) {
    std::string amount;
    FontClass::FormatNumber(amount, int64_t(RobberU64(result + 1)));
    char line[512];
    std::snprintf(line, sizeof(line), "%s %s %d %s", amount.c_str(), worldmsg::Text(3610), int(int32_t(RobberU32(result + 9))),
                  worldmsg::Text(textId));
    worldmsg::Post(line, 12);
}

// Returns null for an unreadable record. Otherwise the caller owns the item until Place takes it
// over.
NuvorItem* Make(const uint8_t* record, QR_ITEM& out) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!items || !QR_ITEM::Read(record, QR_ITEM::kSize, out)) return nullptr;
    return items->CreateItem(out);
}

NuvorItemSlotManager* OwnSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Takes ownership in every case: the slots accept the item or it is deleted. Null is allowed, so
// the result of Make can be passed straight in.
void Place(NuvorItemSlotManager* slots, NuvorItem* item, int inventory, int slot, const char* reason) {
    if (!item) return;
    if (!slots || !slots->SetItem(inventory, slot, item, reason)) delete item;
}

}  // namespace

CUIRobber::CUIRobber(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadUI(LayoutPath("\\bitmaps\\interface4\\UI\\08_UIEffect.ui").c_str());
    // Drawing addresses the controls by fixed number, so a layout with a different count is kept
    // from opening.
    if (GetControlCount() != size_t(kLayoutControls)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    Reset();
}

// Runs on opening and on closing, so no result carries over. A result stored before Activate is
// lost too.
void CUIRobber::Reset() {
    offset = 0.0f;
    speed = 30.0f;
    stage = 1;
    runState = kSpinning;
    shownPicture = targetPicture = 0;
    hasStealResult = hasRobbedResult = 0;
    m_stealApplied = m_robbedApplied = false;
    m_finished = false;
    std::memset(stealResult, 0, sizeof(stealResult));
    std::memset(robbedResult, 0, sizeof(robbedResult));
}

void CUIRobber::Activate() {
    m_active = true;
    Reset();
}

void CUIRobber::Deactivate() {
    m_active = false;
    Reset();
}

void CUIRobber::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIRobber::StartReel(int count) {
    runState = kStopping;
    // Counts 0 to 3 map to pictures 1 to 4, the stage numbers of DrawReel: count 2 stops at
    // picture 3.
    if (count >= 0 && count <= 3) targetPicture = int16_t(count + 1);
}

void CUIRobber::Update(float seconds) {
    if (runState == kStopping) {
        if (speed > 5.0f) {
            // Loses 10 per second, so from 30 the reel needs about 2.5 seconds to reach the crawl.
            speed -= seconds * 10.0f;
        } else if (shownPicture != targetPicture) {
            speed = 3.0f;
        } else if (offset > 0.0f) {
            // The target is showing but the next picture has begun to slide in. Speed drops by 1.5
            // a frame, for example 3, 1.5, 0, -1.5, and once negative it rolls the reel back until
            // the clamp below leaves offset at 0.
            speed -= 1.5f;
        } else {
            offset = 0.0f;
            speed = 0.0f;
            runState = kStopped;
        }
    }
    // Per frame, not per second: the reel's pace follows the frame rate.
    if (runState != kStopped) offset += speed;
    if (offset < 0.0f) offset = 0.0f;
    // Finished once: the window closes on a later frame.
    if (runState == kStopped && !m_finished) {
        m_finished = true;
        Finish(true);
    }
}

// Slides the outgoing picture down while the incoming one follows from above. With height 100 and
// offset 30, the top 70 rows of the old picture are drawn 30 lower, and the new one is read from
// its row 70.
void CUIRobber::DrawReel() {
    // Per stage: the outgoing and incoming picture controls.
    static constexpr int kOut[5] = {0, 5, 2, 3, 4};
    static constexpr int kIn[5] = {0, 2, 3, 4, 5};
    if (stage < 1 || stage > 4) stage = 1;
    auto* out = dynamic_cast<CUIControlImage*>(GetControl(kOut[stage]));
    auto* in = dynamic_cast<CUIControlImage*>(GetControl(kIn[stage]));
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (out) CentreOnScreen(*out);
    if (in) CentreOnScreen(*in);
    gfx::Texture* inTexture = in ? InterfaceImageTexture(in->GetImageId()) : nullptr;
    gfx::Texture* outTexture = out ? InterfaceImageTexture(out->GetImageId()) : nullptr;
    if (out && outTexture && render) {
        const int h = out->GetHeight();
        if (float(h) > offset)
            render->DrawTextureRect(outTexture, gfx::Rect{0, 0, out->GetWidth(), int(float(h) - offset)}, float(out->GetX()),
                                    float(int(float(out->GetY()) + offset)), 2);
    }
    if (!in || !inTexture) return;
    const int w = in->GetWidth(), h = in->GetHeight();
    if (float(h) > offset) {
        const int top = int(float(h) - offset);
        if (render) render->DrawTextureRect(inTexture, gfx::Rect{0, top, w, top + h}, float(in->GetX()), float(in->GetY()), 2);
        return;
    }
    // Any overshoot is dropped so that the new picture sits exactly in place. shownPicture is what
    // Update compares with the target, and stage 4 wraps round to 1.
    offset = 0.0f;
    shownPicture = int16_t(stage);
    stage = int16_t(stage == 4 ? 1 : stage + 1);
    Sound("clickclick.wav");
    if (render) render->DrawTextureRect(inTexture, gfx::Rect{0, 0, w, h}, float(in->GetX()), float(in->GetY()), 2);
}

void CUIRobber::Show() {
    if (auto* back = dynamic_cast<CUIControlImage*>(GetControl(0))) {
        CentreOnScreen(*back);
        DrawControl(back);
    }
    // Drawn between the two images, so that control 1 covers the moving pictures.
    DrawReel();
    if (auto* front = dynamic_cast<CUIControlImage*>(GetControl(1))) {
        CentreOnScreen(*front);
        DrawControl(front);
    }
}

void CUIRobber::Finish(bool success) {
    Sound(success ? "theft_success.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
    // Must come before the window closes, because Deactivate wipes the stored results. It runs
    // after a failure as well, so a result already stored is still applied.
    ApplyResults();
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIRobber::ApplyResults() {
    NuvorItemSlotManager* slots = OwnSlots();
    if (hasStealResult && !m_stealApplied) {
        m_stealApplied = true;
        PostTheft(stealResult, 3612);
        for (int k = 0; k < 3; ++k) {
            QR_ITEM record;
            // Three 61-byte records start at bytes 13, 74 and 135.
            NuvorItem* item = Make(stealResult + 13 + 61 * k, record);
            Place(slots, item, record.inventory, record.slot, "Get Steal Item");
        }
        if (slots) slots->UpdateWeight();
    }
    if (hasRobbedResult && !m_robbedApplied) {
        m_robbedApplied = true;
        PostTheft(robbedResult, 3611);
        for (int k = 0; k < 3; ++k) {
            QR_ITEM taken;
            // The records of the taken items follow the three replacements: 13 + 3 * 61 = 196.
            if (!QR_ITEM::Read(robbedResult + 196 + 61 * k, QR_ITEM::kSize, taken)) continue;
            // An item is deleted only if both its id and its type match the record.
            if (NuvorItem* lost = slots ? slots->FindItemByItemId(taken.id) : nullptr;
                lost && lost->GetId().type == taken.type)
                slots->DeleteSlotItem(lost, 558, "Interface3\\Robber\\UIRobber", "Lost Robbed Item");
            QR_ITEM replacement;
            NuvorItem* item = Make(robbedResult + 13 + 61 * k, replacement);
            // The replacement goes to the place of the taken item, not the one in its own record,
            // so the deletion has to come first.
            Place(slots, item, taken.inventory, taken.slot, "Get Robbed Item");
        }
        if (slots) slots->UpdateWeight();
    }
}

void CUIRobber::OnStealResult(const uint8_t* body) {
    // A non-zero first byte is an error code; nothing is stored then, and the window finishes as a
    // failure.
    if (body[0] != 0) {
        ShowSkillError(body[0]);
        Finish(false);
        return;
    }
    std::memcpy(stealResult, body, sizeof(stealResult));
    hasStealResult = 1;
    m_stealApplied = false;
    const int32_t count = int32_t(RobberU32(body + 9));
    // A count the reel has no picture for would never stop it: finish at once.
    if (count < 0 || count > 3) {
        Finish(true);
        return;
    }
    StartReel(count);
}

void CUIRobber::OnRobbedResult(const uint8_t* body) {
    if (body[0] != 0) {
        ShowSkillError(body[0]);
        Finish(false);
        return;
    }
    std::memcpy(robbedResult, body, sizeof(robbedResult));
    hasRobbedResult = 1;
    m_robbedApplied = false;
    // The reel plays no part on this side, so the items change at once and the window is not asked
    // to close.
    ApplyResults();
}

void CUIRobber::OnModelChanged(int change) {
    if (change == honorreward::kStealResult) OnStealResult(screens::KeptAnswer(kWindowId, change).data());
    if (change == honorreward::kRobbedResult) OnRobbedResult(screens::KeptAnswer(kWindowId, change).data());
    if (change == skillmsg::kRobberyFailed) Finish(false);
}
