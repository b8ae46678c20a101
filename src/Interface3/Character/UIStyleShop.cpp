/*
 * Runs the two windows in which a player tries on a look and gets it, one paid with money and one
 * with a coupon. Both share a base that dresses a copy of the player, renders it into a picture
 * each update and keeps the choice as two numbers, a variant and a combined style index. The
 * arrows change the choice and the copy, while the player's own look is left alone. Confirming
 * sends a request, and the result comes back later through OnModelChanged. The selection says what
 * is chosen, while the shown values and m_copyVariant say what the copy wears; the two may differ,
 * and each change of look needs the latter as its old state.
 */
#include "Interface3/Character/UIStyleShop.h"
#include "tables/TextIds.h"

#include "Network/AppearanceNoticeMessages.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneServices.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Character/CharacterCostumePreview.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AppearanceRequests.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "item/EquipManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ReservedDef.h"
#include "tables/StyleShopMgr.h"

namespace {

constexpr const char* kEmptyName = "Empty";

CStyleShopMgr* StyleTable() { return CStyleShopMgr::GetInstance(); }

// Null until the copy's actor has loaded, so callers read null as "nothing to dress or draw yet"
// and try again later.
NuvorActorInstance* StyleCopyInstance(CPlayer* copy) {
    NuvorActorClass* actor = copy ? copy->GetActor() : nullptr;
    return actor && actor->IsLoaded() ? actor->GetActorInstance() : nullptr;
}

void StyleWindowText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

std::string StyleNumber(int64_t value) {
    std::string out;
    FontClass::FormatNumber(out, value);
    return out;
}

void StyleLines(const std::vector<int>& texts) {
    for (int text : texts) hud::ChatLine(hud::GameText(text), 12);
}

}  // namespace

// Turns a result code into the chat lines to show, one line per text id. Codes 13 and 14 have
// lines of their own for the coupon alone; in the shop they give the general pair, as unknown
// codes do. The shop also uses code 3 itself, before anything is sent, when the money is short.
std::vector<int> StyleShopResultTexts(int code, bool coupon) {
    switch (code) {
        case 0: return {5600};
        case 3: return {5602};
        case 7: return {5605};
        case 8: return {5607};
        case 13: return coupon ? std::vector<int>{1101} : std::vector<int>{5601, 5603};
        case 14: return coupon ? std::vector<int>{3305} : std::vector<int>{5601, 5603};
        default: return {5601, 5603};
    }
}

// ---- the combined style index ----

int CUIStyleShop::GroupOfIndex(int index) {
    CStyleShopMgr* table = StyleTable();
    if (!table) return 0;
    int before = 0;
    for (const auto& [group, count] : table->GetTypeSizes()) {
        if (count <= 0) continue;
        if (index == -1 || (index >= before && index < before + count)) return group;
        before += count;
    }
    return 0;
}

// The place within the group: with sizes 3 and 2, index 4 gives 4 - 3 = 1. A negative index gives
// -1. An index past the end is not refused but gives the distance from the end, so the range has
// to be checked by the caller.
int CUIStyleShop::PosOfIndex(int index) {
    CStyleShopMgr* table = StyleTable();
    if (index < 0 || !table) return -1;
    int before = 0;
    for (const auto& [group, count] : table->GetTypeSizes()) {
        (void)group;
        if (index < before + count) return index - before;
        before += count;
    }
    return index - before;
}

// The way back from group and position: group 2, position 1 with sizes 3 and 2 gives 3 + 1 = 4. It
// adds up the groups with a smaller key, so it undoes the two functions above as long as the table
// lists its groups in ascending order. A group of 0 or less means no style and gives -1.
int CUIStyleShop::CombinedIndex(int group, int position) {
    CStyleShopMgr* table = StyleTable();
    if (group <= 0 || !table) return -1;
    int before = 0;
    for (const auto& [key, count] : table->GetTypeSizes())
        if (key < group) before += count;
    return position + before;
}

// The price of choosing no style part. It gives -1 when the definitions are not there, which
// Prices treats as not for sale.
int64_t CUIStyleShop::NoneStyleCost() {
    CReservedDef* reserved = CReservedDef::GetInstance();
    if (!reserved) return -1;
    return reserved->GetInt(CReservedDef::GetKeyIndex("KEY_STYLESHOP"),
                            CReservedDef::GetSubKeyIndex("SKEY_STYLESHOP_NONESTYLE_COST"));
}

// ---- the shared window ----

CStyleWindowBase::CStyleWindowBase(int windowId, CUIMgr* manager, const char* layout, const Controls& controls,
                                   PreviewTable table)
    : StylePreviewWindow(windowId, manager, layout, controls.count, kSnapshotTarget), m_roles(controls), m_table(table) {}

CStyleWindowBase::~CStyleWindowBase() = default;

// Takes the selection and shown values as the look to be replaced and the player's values as the
// new one. It must therefore run before those members are overwritten. Nothing is changed on the
// copy until its actor is loaded, but the camera is reset all the same.
void CStyleWindowBase::ResetView() {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !m_copy) return;
    NuvorActorInstance* instance = StyleCopyInstance(m_copy);
    CEquipManager* equip = CEquipManager::GetInstance();
    m_copyVariant = player->styleVariant;
    if (instance && equip && m_variantSelection >= 0)
        equip->ChangeStyleVariant(m_copy, instance, m_variantSelection, m_copyVariant);
    m_camera.Reset(GetPreviewView(m_table, PreviewRaceSexIndex(m_copy)));
    if (instance && equip && m_styleSelection >= 0)
        equip->ChangeStylePart5(m_copy, instance, m_shownPosition, CStyleShopMgr::GetTypeIndex(m_shownGroup),
                                player->stylePartVariant, CStyleShopMgr::GetTypeIndex(player->stylePart));
}

void CStyleWindowBase::BackToCurrentLook() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // First, because it still needs the old selection to know what to take off; the lines below
    // overwrite it.
    ResetView();
    m_shownGroup = player->stylePart;
    m_shownPosition = player->stylePartVariant;
    m_styleSelection = CUIStyleShop::CombinedIndex(m_shownGroup, m_shownPosition);
    m_variantSelection = player->styleVariant;
    m_camera.ReleaseButtons();
    m_camera.zoomSteps = 0;
    m_camera.lastStepTime = 0.0f;
}

// Opens with the player's own look as the choice, so ChoiceIsCurrentLook holds until an arrow
// changes something. A player without a style part gets the combined index -1.
void CStyleWindowBase::Activate() {
    RecreatePicture();
    m_copy = CreatePlayerCopy(true);
    if (m_copy) {
        m_camera.male = PreviewIsMale(PreviewRaceSexIndex(m_copy), m_camera.male);
        ResetView();
        m_variantSelection = m_styleSelection = -1;
        m_shownGroup = m_shownPosition = -1;
    }
    if (CPlayer* player = g_pPlayerEntity) {
        m_shownGroup = player->stylePart;
        m_shownPosition = player->stylePartVariant;
        m_styleSelection = CUIStyleShop::CombinedIndex(m_shownGroup, m_shownPosition);
        m_variantSelection = player->styleVariant;
    }
    m_active = true;
}

void CStyleWindowBase::Deactivate() {
    RemovePlayerCopy();
    // Cleared along with the copy, so that a later update or draw finds null rather than a removed
    // actor.
    m_copy = nullptr;
    ReleasePicture();
    m_active = false;
}

void CStyleWindowBase::Update(float seconds) {
    (void)seconds;
    KeepPreviewIdle(m_copy, CCharacterCostumePreview::kIdleAnimation);
    m_camera.StepZoom(float(GetPerformanceTime()));
    m_camera.Turn();
    // The camera keeps moving while the copy loads; rendering waits until there is an instance.
    if (!StyleCopyInstance(m_copy)) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kSnapshotTarget, m_copy, m_camera.eye[0], m_camera.eye[1], m_camera.eye[2], m_camera.look[0],
                               m_camera.look[1], m_camera.look[2], m_camera.rotation[0], m_camera.rotation[1],
                               m_camera.rotation[2]);
}

void CStyleWindowBase::Show() {
    // Reset before the early return, so a lost device does not leave the flag from the last frame.
    m_snapshotDrawn = false;
    if (DeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The texts go into text box controls, so they are set before the controls are drawn;
    // otherwise the names and prices would lag one frame behind.
    ShowTexts();
    for (CUIControlBase* control : m_controls) DrawControl(control);
    m_snapshotDrawn = DrawPicture(StyleCopyInstance(m_copy) != nullptr);
}

// A selection outside the table, -1 included, shows kEmptyName. Without a table both counts are 0,
// so the table pointer is not used.
void CStyleWindowBase::ShowNames() {
    CStyleShopMgr* table = StyleTable();
    const int variants = table ? table->GetUntypedStyleCount() : 0, styles = table ? table->GetTypedStyleCount() : 0;
    StyleWindowText(*this, kVariantName,
                    m_variantSelection >= 0 && m_variantSelection < variants ? table->GetUntypedStyleName(m_variantSelection)
                                                                             : kEmptyName);
    StyleWindowText(*this, kStyleName,
                    m_styleSelection >= 0 && m_styleSelection < styles
                        ? table->GetStyleName(CUIStyleShop::GroupOfIndex(m_styleSelection), CUIStyleShop::PosOfIndex(m_styleSelection))
                        : kEmptyName);
}

// Steps through the variants in a ring: with 5 of them, forward from 4 goes to 0 and back from 0
// goes to 4. There is no "none" place here, unlike in StepStyle.
void CStyleWindowBase::StepVariant(bool forward) {
    CStyleShopMgr* table = StyleTable();
    const int count = table ? table->GetUntypedStyleCount() : 0;
    if (count <= 0) return;
    m_variantSelection = forward ? m_variantSelection + 1 : m_variantSelection - 1;
    if (m_variantSelection < 0) m_variantSelection = count - 1;
    if (m_variantSelection >= count) m_variantSelection = 0;
    NuvorActorInstance* instance = StyleCopyInstance(m_copy);
    CEquipManager* equip = CEquipManager::GetInstance();
    // A race value of 0 means this variant is not put on the copy. The selection has moved all the
    // same, while m_copyVariant still names what the copy wears, so the next change starts from
    // the right old variant.
    if (!m_copy || !instance || !equip || table->GetUntypedRaceValue(m_copy->GetTypeWord(), m_variantSelection) == 0) return;
    equip->ChangeStyleVariant(m_copy, instance, m_copyVariant, m_variantSelection);
    m_copyVariant = m_variantSelection;
}

// Moves to the next style the character's race can wear, with -1 for "no style part" as a place in
// the ring. With 4 styles, forward from 3 gives -1 and back from -1 gives 3. If no place fits
// within the allowed tries, the selection stays as it was.
void CStyleWindowBase::StepStyle(bool forward) {
    CStyleShopMgr* table = StyleTable();
    const int count = table ? table->GetTypedStyleCount() : 0;
    const uint32_t type = m_copy ? m_copy->GetTypeWord() : (g_pPlayerEntity ? g_pPlayerEntity->GetTypeWord() : 0);
    int candidate = m_styleSelection;
    for (int tries = 0; tries < count - 1; ++tries) {
        if (forward) {
            ++candidate;
            if (candidate >= count) candidate = -1;
        } else {
            --candidate;
            if (candidate < -1) candidate = count - 1;
        }
        // The test for -1 must come first, as GroupOfIndex would turn -1 into a real group.
        if (candidate == -1 ||
            table->GetRaceValue(type, CUIStyleShop::GroupOfIndex(candidate), CUIStyleShop::PosOfIndex(candidate)) != 0) {
            m_styleSelection = candidate;
            break;
        }
    }
    ApplyStyle();
}

// Brings the copy from the part it wears to the selected one. If the record, the instance or the
// equip manager is missing, it returns without touching the shown values, so they still describe
// what the copy wears.
void CStyleWindowBase::ApplyStyle() {
    CStyleShopMgr* table = StyleTable();
    NuvorActorInstance* instance = StyleCopyInstance(m_copy);
    CEquipManager* equip = CEquipManager::GetInstance();
    if (m_styleSelection == -1) {
        // A new position and type of -1 take the old part off without putting on another.
        if (instance && equip && m_shownGroup > 0 && m_shownPosition >= 0)
            equip->ChangeStylePart5(m_copy, instance, m_shownPosition, CStyleShopMgr::GetTypeIndex(m_shownGroup), -1, -1);
        m_shownGroup = m_shownPosition = -1;
        return;
    }
    const int group = CUIStyleShop::GroupOfIndex(m_styleSelection), position = CUIStyleShop::PosOfIndex(m_styleSelection);
    StyleRecord record;
    if (!table || !table->GetStyleRecord(group, position, record) || !instance || !equip) return;
    // What has to come off is the part last shown, or the part the copy was created with if none
    // has been shown. If neither exists, both values stay -1.
    int oldGroup = -1, oldPosition = -1;
    if (m_shownGroup > 0 && m_shownPosition >= 0) {
        oldGroup = m_shownGroup;
        oldPosition = m_shownPosition;
    } else if (m_copy->stylePart > 0 && m_copy->stylePartVariant >= 0) {
        oldGroup = m_copy->stylePart;
        oldPosition = m_copy->stylePartVariant;
    }
    equip->ChangeStylePart5(m_copy, instance, oldPosition, CStyleShopMgr::GetTypeIndex(oldGroup), position,
                            CStyleShopMgr::GetTypeIndex(record.itemType));
    // Kept as the old part for the next change.
    m_shownGroup = record.itemType;
    m_shownPosition = position;
}

// Both sides are first brought to -1 for "no style part". A player with stylePart 0 and
// stylePartVariant 0 then equals a selection of -1; compared raw, 0 and -1 would count as a
// change. The variant has to match as well.
bool CStyleWindowBase::ChoiceIsCurrentLook() const {
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    const int group = m_styleSelection < 0 ? -1 : CUIStyleShop::GroupOfIndex(m_styleSelection);
    const int position = CUIStyleShop::PosOfIndex(m_styleSelection);
    const int ownGroup = player->stylePart > 0 ? player->stylePart : -1;
    const int ownPosition = ownGroup > 0 ? player->stylePartVariant : -1;
    return group == ownGroup && position == ownPosition && m_variantSelection == player->styleVariant;
}

// Gives the style in the form the requests carry. Group 0 stands for no style part, since position
// 0 alone is also the first style of a group. A style the race cannot wear, or one without a
// record, is sent as no part too. Both values are cut to one byte.
void CStyleWindowBase::ChosenPart(uint8_t& group, uint8_t& position) const {
    group = position = 0;
    CStyleShopMgr* table = StyleTable();
    if (m_styleSelection == -1 || !table) return;
    const int g = CUIStyleShop::GroupOfIndex(m_styleSelection), p = CUIStyleShop::PosOfIndex(m_styleSelection);
    const uint32_t type = m_copy ? m_copy->GetTypeWord() : (g_pPlayerEntity ? g_pPlayerEntity->GetTypeWord() : 0);
    StyleRecord record;
    if (table->GetRaceValue(type, g, p) == 0 || !table->GetStyleRecord(g, p, record)) return;
    group = uint8_t(record.itemType);
    position = uint8_t(p);
}

// Without a selected variant the player's present one is sent, so the variant stays unchanged.
uint16_t CStyleWindowBase::ChosenVariant() const {
    if (m_variantSelection >= 0) return uint16_t(m_variantSelection);
    return g_pPlayerEntity ? g_pPlayerEntity->styleVariant : 0;
}

// A press just sets a flag, and Update moves the camera while the flag stands. Turning from 15
// zoom steps or more first moves the camera three steps out.
void CStyleWindowBase::OnPress(int c) {
    if (c == m_roles.turnPlus || c == m_roles.turnMinus) {
        if (m_camera.zoomSteps >= 15) m_camera.ThreeStepsOut();
        (c == m_roles.turnPlus ? m_camera.turnPlus : m_camera.turnMinus) = true;
    } else if (c == m_roles.zoomIn) {
        m_camera.zoomIn = true;
    } else if (c == m_roles.zoomOut) {
        m_camera.zoomOut = true;
    }
}

// The first control that takes the release ends the search, and the result is true even if that
// control has no role here. Control numbers that differ between the two layouts come from m_roles;
// the arrows have the same numbers in both.
bool CStyleWindowBase::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int c = int(i);
        if (c == m_roles.firstClose || c == m_roles.secondClose) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(GetId());
        } else if (c == kVariantPrev || c == kVariantNext) {
            StepVariant(c == kVariantNext);
        } else if (c == kStylePrev || c == kStyleNext) {
            StepStyle(c == kStyleNext);
        } else if (c == m_roles.confirm) {
            OnConfirm();
        } else if (c == m_roles.turnPlus) {
            if (m_camera.zoomSteps < 15) m_camera.turnPlus = false;
        } else if (c == m_roles.turnMinus) {
            if (m_camera.zoomSteps < 15) m_camera.turnMinus = false;
        } else if (c == m_roles.zoomIn) {
            m_camera.zoomIn = false;
        } else if (c == m_roles.zoomOut) {
            m_camera.zoomOut = false;
        } else if (c == m_roles.back) {
            BackToCurrentLook();
        }
        return true;
    }
    return false;
}

// ---- the shop ----

CUIStyleShop::CUIStyleShop(CUIMgr* manager)
    : CStyleWindowBase(kWindowId, manager, "Style_Shop.ui", Controls{19, 1, 13, 12, 14, 15, 16, 17, 18},
                       PreviewTable::kStyleShop),
      m_money(std::make_unique<CMoneyExplain>()) {}

// The unique_ptr member needs the complete CMoneyExplain to delete it, which the include above
// provides.
CUIStyleShop::~CUIStyleShop() = default;

// Prices just what would change: a variant or style the player already has costs 0. With a new
// variant at 1000 and a new style at 2500 the total is 3500; with the player's own variant it is
// 2500. False means that the choice has no valid price and must not be bought.
bool CUIStyleShop::Prices(int64_t& variant, int64_t& style) const {
    CStyleShopMgr* table = StyleTable();
    const CPlayer* player = g_pPlayerEntity;
    variant = style = 0;
    if (!table) return true;
    if (m_variantSelection >= 0 && !(player && m_variantSelection == player->styleVariant))
        variant = table->GetUntypedStylePrice(m_variantSelection);
    if (m_styleSelection >= 0) {
        const int group = GroupOfIndex(m_styleSelection), position = PosOfIndex(m_styleSelection);
        if (!(player && group == player->stylePart && position == player->stylePartVariant))
            style = table->GetStylePrice(group, position);
        return true;
    }
    style = NoneStyleCost();
    // Without the reserved cost "no style part" cannot be priced, so it cannot be bought.
    if (style < 0) {
        style = 0;
        return false;
    }
    return true;
}

void CUIStyleShop::ShowTexts() {
    ShowNames();
    int64_t variant = 0, style = 0;
    Prices(variant, style);
    // Worked out again on each draw, so the total follows the arrows without a separate update.
    m_totalPrice = variant + style;
    StyleWindowText(*this, kVariantPrice, StyleNumber(variant));
    StyleWindowText(*this, kStylePrice, StyleNumber(style));
    StyleWindowText(*this, kTotalPrice, StyleNumber(m_totalPrice));
    // The tip is shown only while this window is the one under the cursor, so it does not appear
    // over a window lying on top.
    if (!m_money || !m_manager || m_manager->GetWindowUnderCursor() != this) return;
    const int64_t amount = m_hoveredPrice == kVariantPrice ? variant : m_hoveredPrice == kStylePrice ? style : m_totalPrice;
    if (m_hoveredPrice >= kVariantPrice && m_hoveredPrice <= kTotalPrice) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_money->ShowAmountTip(x, y, uint64_t(amount), hud::GameText(texts::kMoneyUnit));
    }
}

void CUIStyleShop::OnHover(int control) {
    if (control >= kVariantPrice && control <= kTotalPrice) m_hoveredPrice = control;
}

// The checks run from money to look to price, and the first that fails gives its chat line and
// ends the attempt. Nothing is sent unless all three pass.
void CUIStyleShop::OnConfirm() {
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (!player) return;
    int64_t variant = 0, style = 0;
    const bool priced = Prices(variant, style);
    m_totalPrice = variant + style;
    // Without a status record the player counts as having no money. An amount equal to the total
    // is enough: 3500 buys at 3500, while 3499 is refused.
    const int64_t money = status ? status->money : 0;
    if (money < m_totalPrice) {
        StyleLines(StyleShopResultTexts(3, false));
        return;
    }
    if (ChoiceIsCurrentLook()) {
        hud::ChatLine(hud::GameText(kSameLookText), 12);
        return;
    }
    if (!priced) {
        StyleLines({5601, 5603});
        return;
    }
    uint8_t group = 0, position = 0;
    ChosenPart(group, position);
    const uint16_t chosen = ChosenVariant();
    SendStyleBuy(npcKey.id, group, position, chosen);
}

void CUIStyleShop::OnBuyResult(int code) {
    lastResult = code;
    StyleLines(StyleShopResultTexts(code, false));
}

// ---- the coupon window ----

CUIStyleShopItem::CUIStyleShopItem(CUIMgr* manager)
    : CStyleWindowBase(kWindowId, manager, "07_Style.ui", Controls{16, 1, 10, 9, 11, 12, 13, 14, 15},
                       PreviewTable::kStyleCoupon) {}

// Closing by any route that runs this also lets go of the coupon, so the next opening does not
// start with an old one.
void CUIStyleShopItem::Deactivate() {
    CStyleWindowBase::Deactivate();
    m_coupon.Release();
}

void CUIStyleShopItem::OnConfirm() {
    CPlayer* player = g_pPlayerEntity;
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    NuvorItem* coupon = GetCouponItem();
    if (!player || !slots || !coupon) return;
    if (ChoiceIsCurrentLook()) {
        hud::ChatLine(hud::GameText(kSameLookText), 12);
        return;
    }
    uint8_t group = 0, position = 0;
    ChosenPart(group, position);
    const uint16_t chosen = ChosenVariant();
    // The request names the coupon by id and by place, read at the moment of confirming, so a
    // coupon moved since the window opened is sent with its present slot.
    const NuvorID2 id = coupon->GetId();
    lowering::ItemPlace place;
    place.type = id.type;
    place.id = id.id;
    place.inven = uint8_t(coupon->GetInven());
    place.slot = uint8_t(coupon->GetSlot());
    // The pending mark is set only when the send returned 0. After a failed send no answer would
    // come to clear it again in OnCouponResult.
    if (SendStyleCoupon(place, group, position, chosen) == 0) slots->request.requestPending = 1;
}

void CUIStyleShopItem::OnCouponResult(int code) {
    StyleLines(StyleShopResultTexts(code, true));
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // Cleared for every result code, before the early return, so a refused coupon does not leave
    // the item slots marked as waiting.
    if (slots) slots->request.requestPending = 0;
    if (code != 0) return;
    // Taken before the window closes, because Deactivate releases m_coupon and the id would be
    // gone by the time Consume needs it.
    const NuvorID2 coupon = m_coupon.Take();
    if (m_manager) m_manager->CloseWindow(kWindowId);
    StyleCoupon::Consume(coupon);
}

// Results arrive as a change number, and the code itself is fetched from the value kept for this
// window. Other changes are ignored.
void CUIStyleShop::OnModelChanged(int change) {
    if (change == appearance::kStyleBought) OnBuyResult(screens::KeptValue(kWindowId, change));
}

void CUIStyleShopItem::OnModelChanged(int change) {
    if (change == appearance::kCouponUsed) OnCouponResult(screens::KeptValue(kWindowId, change));
}
