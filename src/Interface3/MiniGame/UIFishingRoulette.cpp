/*
 * Plays a prize wheel as a small state machine stepped by Update: a fast spin up to stopPlace, a
 * few slow steps around the target, then a pause before HandOver. Start fixes the target and the
 * random choices beforehand, so the animation never decides the prize. The clock t runs three
 * units a second, and spinSum and slowSum record how long the first two phases took.
 * OnModelChanged starts a run, and Show draws whatever place and angle the last step left.
 */
#include "Interface3/MiniGame/UIFishingRoulette.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Random.h"

#include <algorithm>

// Indexed by place, like kAngles and the first eight controls; TargetPlace returns indices into
// this order, so all four must change together.
const std::array<const char*, CUIFishingRoulette::kPlaces> CUIFishingRoulette::kPictures = {
    "\\bitmaps\\item\\Enchant_O_Leaf.qtx", "\\bitmaps\\item\\W_DDG_a.qtx",     "\\bitmaps\\item\\Skill_Stone_32.qtx",
    "\\bitmaps\\item\\leathertunic.qtx",   "\\bitmaps\\item\\jclawa.qtx",      "\\bitmaps\\item\\Etc_lesser_hp.qtx",
    "\\bitmaps\\item\\Quick_Item.qtx",     "\\bitmaps\\item\\W_SLD_le_i.qtx"};
// Radians, close to an eighth of a turn apart; places 5 to 7 go round the other way as negative
// angles.
const std::array<float, CUIFishingRoulette::kPlaces> CUIFishingRoulette::kAngles = {0.0f,  0.75f, 1.5f,  2.25f,
                                                                                     3.1f,  -2.25f, -1.5f, -0.75f};

namespace {
constexpr const char* kStepSound = "FishingGame\\v_rullet02.wav";
}

CUIFishingRoulette::CUIFishingRoulette(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("\\bitmaps\\interface4\\UI\\Fishing_Select.ui");
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    for (int i = 0; i < kPlaces; ++i) {
        std::string path = ClientRoot() + kPictures[size_t(i)];
        m_textures[size_t(i)] = CUITextureMgr::TextureOfHandle(CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind));
    }
}

// Defined here because the header only declares NuvorItem, while the unique_ptr needs the whole
// type to delete it.
CUIFishingRoulette::~CUIFishingRoulette() = default;

int CUIFishingRoulette::TargetPlace(int kind) {
    if (kind >= 1 && kind <= 12) return 1;
    if (kind >= 13 && kind <= 17) return 3;
    if (kind == 18 || kind == 253) return 7;
    if ((kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84)) return 5;
    if (kind == 32) return 4;
    if (kind == 46) return 0;
    if (kind == 52) return 2;
    return 6;
}

// Clamps instead of wrapping: target 0 in mode 1 and target 7 in mode 2 stop on the target itself.
int CUIFishingRoulette::StopPlace(int target, int mode) {
    if (mode == 1) return std::max(0, target - 1);
    if (mode == 2) return std::min(kPlaces - 1, target + 1);
    return target;
}

int CUIFishingRoulette::NextPlace(int place, int mode, int direction) {
    // Direction 1 leads from stopPlace towards the target, so it means up in mode 1 and down in
    // mode 2.
    const bool up = mode == 1 ? direction == 1 : direction != 1;
    if (!up) return place == 0 ? kPlaces - 1 : place - 1;
    // Mode 2 skips place 7 on its way up.
    if (mode == 2 && place == 6) return 0;
    return (place + 1) % kPlaces;
}

bool CUIFishingRoulette::Start(const QR_ITEM& record) {
    const int r1 = plat::Rand(), r2 = plat::Rand();
    turnsAtStart = extraTurns = 2 + (r1 & 1);
    stopMode = r2 % 3 + 1;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    prizeItem.reset(items ? items->CreateItem(record) : nullptr);
    // A record that makes no item leaves running as it was and opens no window.
    if (!prizeItem) return false;
    target = TargetPlace(prizeItem->GetAttribute(0));
    stopPlace = StopPlace(target, stopMode);
    prize = record;
    place = 0;
    angle = kAngles[0];
    spinning = 1;
    stopped = 0;
    direction = 1;
    t = lastStep = spinSum = slowSum = 0.0f;
    // The whole state is set before the window opens, so the first Update and Show find a complete
    // run.
    running = 1;
    if (m_manager) m_manager->OpenWindow(kWindowId, 0);
    return true;
}

void CUIFishingRoulette::Activate() {
    CUIBase::Activate();
    hud::PlayUiSound("FishingGame\\v_rullet01.wav");
}

void CUIFishingRoulette::Update(float seconds) {
    if (!running) return;
    t += 3.0f * seconds;
    static const float kIntervals[4] = {0.1f, 0.1f, 0.2f, 0.2f};
    // Intervals are in units of t: 0.1 below 2, 0.2 up to 3, then 0.25, which is about 83
    // milliseconds.
    const float interval = t > 3.0f ? 0.25f : kIntervals[std::clamp(int(t), 0, 3)];
    if (spinning) {
        if (t - lastStep > interval) {
            lastStep = t;
            hud::PlayUiSound(kStepSound);
            place = (place + 1) % kPlaces;
            angle = kAngles[size_t(place)];
        }
        // The spin lasts at least one second (t above 3) and then ends when the wheel comes to
        // stopPlace, so the slow steps start from a known place.
        if (t > 3.0f && place == stopPlace)
            spinning = 0;
        else
            spinSum += 3.0f * seconds;
        return;
    }
    if (!stopped) {
        if (t - lastStep > 0.8f) {
            lastStep = t;
            if (stopMode == 3) {
                place = target;
                stopped = 1;
                hud::PlayUiSound("FishingGame\\fish_win.wav");
            } else {
                place = NextPlace(place, stopMode, direction);
                hud::PlayUiSound(kStepSound);
                --extraTurns;
                // The first leg goes towards and perhaps past the target, the second comes back,
                // and the last step is replaced by the target. With turnsAtStart 2, mode 1 and
                // target 3, the wheel stops on 2 and then shows 3, 2, 3.
                if (extraTurns < 2 && direction == 1) {
                    extraTurns = turnsAtStart;
                    direction = 0;
                } else if (direction == 0 && extraTurns < 1) {
                    place = target;
                    stopped = 1;
                    hud::PlayUiSound("FishingGame\\fish_win.wav");
                }
            }
            angle = kAngles[size_t(place)];
        }
        slowSum += 3.0f * seconds;
        return;
    }
    // The longer phase decides the pause: a spin of 4 units and slow steps of 2.4 hand over once t
    // passes 10, about 1.2 seconds after the stop.
    if (t > spinSum + 6.0f && t > slowSum + 6.0f) HandOver();
}

void CUIFishingRoulette::HandOver() {
    if (!running) return;
    // Cleared first, so the prize goes out once whether the timer or a click gets here.
    running = 0;
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->ExchangeFishingItemResult(prize);
    prizeItem.reset();
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

bool CUIFishingRoulette::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index == kPrizePicture && stopped && running) HandOver();
    return index >= 0 || IsMouseInRect();
}

void CUIFishingRoulette::Show() {
    if (!LaidOut()) return ShowImagesAndControls();
    // Hidden during the common drawing, because both must lie over the pictures drawn below.
    GetControl(kFrame)->SetVisible(false);
    GetControl(kPointer)->SetVisible(false);
    ShowImagesAndControls();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render) return;
    for (int i = 0; i < kPlaces; ++i) {
        const CUIControlBase* at = GetControl(i);
        if (gfx::Texture* picture = m_textures[size_t(i)])
            render->DrawTextureRectColor(picture, gfx::Rect{0, 0, 32, 32}, float(at->GetX()), float(at->GetY()), 2,
                                         i == place ? 0xFFFFFFFFu : 0x78FFFFFFu, 0.0f, 1.0f);
    }
    CUIControlBase* frame = GetControl(kFrame);
    const CUIControlBase* current = GetControl(place);
    // Half the size difference centres the frame on the current picture: a frame of 40 over a
    // picture of 32 starts 4 pixels further left.
    frame->SetRect(current->GetX() - (frame->GetWidth() - current->GetWidth()) / 2,
                   current->GetY() - (frame->GetHeight() - current->GetHeight()) / 2, frame->GetWidth(), frame->GetHeight());
    frame->SetVisible(true);
    DrawControl(frame);
    frame->SetVisible(false);
    CUIControlBase* pointer = GetControl(kPointer);
    const auto* image = dynamic_cast<const CUIControlImage*>(pointer);
    if (gfx::Texture* arrow = InterfaceImageTexture(image ? image->GetImageId() : pointer->GetChildImageId(0)))
        render->DrawTextureRectEx(arrow, gfx::Rect{0, 0, pointer->GetWidth(), pointer->GetHeight()}, float(pointer->GetX()),
                                  float(pointer->GetY()), 2, angle, 1.0f);
    if (stopped && prizeItem) petsvc::DrawSlotItem(prizeItem.get(), GetControl(kPrizePicture), GetControl(kPrizePicture)->IsMouseOver());
}

void CUIFishingRoulette::OnModelChanged(int change) {
    // A prize that arrives during a run is not started, so the running one keeps its state.
    if (change != screens::kFishingPrizeArrived || IsRunning()) return;
    const auto kept = screens::KeptAnswer(kWindowId, change);
    QR_ITEM record;
    if (QR_ITEM::Read(kept.data(), kept.size(), record)) Start(record);
}
