/*
 * Lets the player drop a pet item on a window, shows a preview pet built from it, tries styles on
 * that pet and sends the chosen one as a purchase or a coupon use. The shared base does the
 * dropping, stepping, drawing and checking, while the two windows at the end differ in control
 * roles, price display and request. The item is remembered by id and looked up again at each use,
 * and its inUse flag stays set while the window holds it. A drop comes first: without an item,
 * stepping finds no style and a confirm sends nothing.
 */
#include "Interface3/Character/UIStyleShopPet.h"
#include "tables/TextIds.h"

#include "Network/AppearanceNoticeMessages.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "Actor/SceneServices.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/ItemPetErrors.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/UIStyleShop.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AppearanceRequests.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "item/EquipManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/StyleShopMgr.h"
#include "utility/LittleEndian.h"

#include <cmath>

namespace {

lowering::ItemPlace PetStylePlace(const NuvorItem& item) {
    lowering::ItemPlace place;
    place.type = item.GetId().type;
    place.id = item.GetId().id;
    place.inven = uint8_t(item.GetInven());
    place.slot = uint8_t(item.GetSlot());
    return place;
}

// Option 41 holds the pet's stage counted from zero. Option 60 packs a style as group * 256 +
// position, so 517 means group 2, position 5.
constexpr int kPetStageOption = 41, kPetStyleOption = 60;
constexpr int kSameStyleText = 5604, kRefusedPetText = 5829;

// Null while there is no player entity, so a lookup through it has to allow for that.
NuvorItemSlotManager* PetStyleSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

void PetStyleText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

// Null until the pet's actor has loaded. Callers take this as "not ready yet" and skip their work
// on the model.
NuvorActorInstance* PetStyleInstance(ItemPetEntity* pet) {
    NuvorActorClass* actor = pet ? pet->GetActor() : nullptr;
    return actor && actor->IsLoaded() ? actor->GetActorInstance() : nullptr;
}

}  // namespace

CPetStyleWindowBase::CPetStyleWindowBase(int windowId, CUIMgr* manager, const char* layout, const Controls& controls)
    : StylePreviewWindow(windowId, manager, layout, controls.count, kSnapshotTarget), m_roles(controls) {}

// Covers a window destroyed while a preview pet still stands in the scene.
CPetStyleWindowBase::~CPetStyleWindowBase() { RemovePreviewPet(); }

bool CPetStyleWindowBase::IsPetItemKind(int kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) || (kind >= 148 && kind <= 152) ||
           (kind >= 188 && kind <= 193) || (kind >= 245 && kind <= 249) || (kind >= 257 && kind <= 261) || kind == 274;
}

// Looking the item up by id avoids a stale pointer: an item the slot manager no longer finds gives
// null.
NuvorItem* CPetStyleWindowBase::GetPetItem() const {
    NuvorItemSlotManager* slots = PetStyleSlots();
    return m_hasPetItem && slots ? slots->FindItem(m_petItem) : nullptr;
}

// Also drops the style selection and price, since both a new pet and the reset button come through
// here. The shown group and position are left alone, because they name the part the model wears,
// which ApplyStyle needs as the old part.
void CPetStyleWindowBase::ResetCamera() {
    m_styleSelection = -1;
    m_eye[0] = 0, m_eye[1] = 32, m_eye[2] = 100;
    for (int i = 0; i < 3; ++i) m_look[i] = m_rotation[i] = 0.0f;
    m_price = 0;
    m_turnPlus = m_turnMinus = false;
    m_priceHovered = false;
}

void CPetStyleWindowBase::RemovePreviewPet() {
    if (!m_pet) return;
    // The entity leaves the scene graph before it is released, so the graph keeps no pointer to
    // freed memory.
    if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(m_pet);
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(m_pet);
    else
        delete m_pet;
    m_pet = nullptr;
}

void CPetStyleWindowBase::Activate() {
    RecreatePicture();
    ResetCamera();
    m_active = true;
}

void CPetStyleWindowBase::Deactivate() {
    if (g_pSceneGraph) {
        // The flag must be cleared while m_hasPetItem is still true, because GetPetItem returns
        // null afterwards and the item would stay marked as in use.
        if (NuvorItem* item = GetPetItem()) item->inUse = false;
        RemovePreviewPet();
        m_hasPetItem = false;
    }
    ReleasePicture();
    m_active = false;
}

// Builds a scene entity that looks like the item's pet. With id -1 it takes the first free id from
// 0 to 99 for that pet type; if all hundred are taken, or a script or template is missing, it
// returns null and nothing has been inserted.
ItemPetEntity* CPetStyleWindowBase::CreatePreviewPet(NuvorItem* item, int id) {
    if (!item || !g_pSceneGraph || !g_pEntityTemplateDb) return nullptr;
    // A stored stage of 0 becomes stage 1 on the entity.
    const int stage = item->GetOption(kPetStageOption) + 1;
    const int number = GetItemPetIndex(item->GetAttribute(0));
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CPetAsItemScript* pet = scripts && number ? scripts->FindPetScriptByAbility(number) : nullptr;
    if (!pet) return nullptr;
    if (id == -1)
        for (int candidate = 0; candidate < 100 && id == -1; ++candidate)
            if (!g_pSceneGraph->FindEntity(EntityKey(pet->TypeWord, uint32_t(candidate)))) id = candidate;
    if (id < 0) return nullptr;
    const EntityKey key(pet->TypeWord, uint32_t(id));
    auto* entity = dynamic_cast<ItemPetEntity*>(g_pEntityTemplateDb->AllocEntity(&key));
    if (!entity) return nullptr;
    entity->ResetPetFields();
    // The pet takes the player's facing; Update later places the camera from these same angles.
    const Vector3 angles = g_pPlayerEntity ? g_pPlayerEntity->angles : Vector3(0, 0, 0);
    entity->Init(&key, "", pet->Name, Vector3(0, 0, 0), angles, Vector3(1.0f, 1.0f, 1.0f), false, 0x60017);
    // Marked before insertion, so the scene graph never receives the entity without the flag.
    entity->previewOnly = 1;
    g_pSceneGraph->InsertEntity(entity);
    entity->petNumber = number;
    entity->SetStage(stage);
    entity->petItemType = item->GetId().type;
    const int style = item->GetOption(kPetStyleOption);
    // Unpacks the item's own style: 517 gives type 2 and value 5. ApplyStyle falls back on this
    // pair as the old part on the first try.
    entity->styleType = style / 256;
    entity->styleValue = style % 256;
    return entity;
}

// Takes over the pet item carried by the mouse. A refused item leaves the pet already in the
// window untouched, but if the new preview can't be created the old one is gone by then and the
// window stays empty. The mouse lets go of the item on success only.
bool CPetStyleWindowBase::DropPetItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    // The inUse test also stops an item that a window already holds from being dropped again.
    if (!item || item->inUse || !IsPetItemKind(item->GetAttribute(0))) return false;
    const int kind = item->GetAttribute(0);
    // With content 213 on, these six kinds are refused with a chat line although IsPetItemKind
    // accepts them.
    if (hud::ContentOn(213) && (kind == 151 || kind == 152 || kind == 246 || kind == 188 || kind == 189 || kind == 190)) {
        hud::ChatLine(hud::GameText(kRefusedPetText), 6);
        return false;
    }
    // The previous item is freed before m_hasPetItem and m_petItem change, as it can't be found
    // through GetPetItem after that.
    if (NuvorItem* previous = GetPetItem()) previous->inUse = false;
    RemovePreviewPet();
    m_hasPetItem = false;
    m_pet = CreatePreviewPet(item, -1);
    if (!m_pet) return false;
    ResetCamera();
    m_petItem = item->GetId();
    m_hasPetItem = true;
    // Forgets the part tried on the former pet, so the first ApplyStyle replaces the new pet's own
    // style instead.
    m_shownGroup = m_shownPosition = -1;
    item->inUse = true;
    mouse->Clear();
    return true;
}

// Turns by 0.2 radians per Update call, whatever time has passed, and wraps at a full turn so the
// angle doesn't grow without limit.
void CPetStyleWindowBase::Turn() {
    if (m_turnPlus) {
        m_rotation[1] += 0.2f;
        if (m_rotation[1] >= kTwoPi) m_rotation[1] -= kTwoPi;
    }
    if (m_turnMinus) {
        m_rotation[1] -= 0.2f;
        if (m_rotation[1] <= -kTwoPi) m_rotation[1] += kTwoPi;
    }
}

// Searches from the current selection for the next style this pet kind allows, wrapping at both
// ends. With 5 styles and selection 4, forward tries 0, 1, 2, 3 and finally 4 again, so a sole
// allowed style is simply chosen once more. From -1, forward starts at 0 and backward at the last
// entry. If nothing fits, or there is no item, the selection becomes -1 and error 33 is shown.
void CPetStyleWindowBase::StepStyle(bool forward) {
    NuvorItem* item = GetPetItem();
    CStyleShopMgr* table = CStyleShopMgr::GetInstance();
    const int count = table ? table->GetTypedStyleCount() : 0;
    if (!item || count <= 0) {
        m_styleSelection = -1;
    } else {
        const int kind = item->GetAttribute(0);
        int candidate = m_styleSelection, accepted = -1;
        for (int tries = 0; tries < count && accepted < 0; ++tries) {
            candidate = forward ? (candidate + 1 >= count ? 0 : candidate + 1) : (candidate <= 0 ? count - 1 : candidate - 1);
            if (table->GetPetValue(kind, CUIStyleShop::GroupOfIndex(candidate), CUIStyleShop::PosOfIndex(candidate)) != 0)
                accepted = candidate;
        }
        m_styleSelection = accepted;
    }
    if (m_styleSelection == -1)
        ShowItemPetError(33);
    else
        ApplyStyle();
}

// Swaps the part on the preview model only; the item itself is not changed. Nothing happens while
// the model is still loading or when the style has no value or record for this kind.
void CPetStyleWindowBase::ApplyStyle() {
    NuvorItem* item = GetPetItem();
    CStyleShopMgr* table = CStyleShopMgr::GetInstance();
    CEquipManager* equip = CEquipManager::GetInstance();
    NuvorActorInstance* instance = PetStyleInstance(m_pet);
    if (!item || !table || !equip || !instance) return;
    const int kind = item->GetAttribute(0);
    const int group = CUIStyleShop::GroupOfIndex(m_styleSelection), position = CUIStyleShop::PosOfIndex(m_styleSelection);
    StyleRecord record;
    if (table->GetPetValue(kind, group, position) == 0 || !table->GetStyleRecord(group, position, record)) return;
    // The old part is the one last tried here, or else the pet's own style, or else -1 for both.
    // For an item with style 517 the first try replaces group 2, position 5, and the second try
    // replaces the first.
    int oldGroup = -1, oldPosition = -1;
    if (m_shownGroup > 0 && m_shownPosition >= 0) {
        oldGroup = m_shownGroup;
        oldPosition = m_shownPosition;
    } else if (m_pet->styleType > 0 && m_pet->styleValue >= 0) {
        oldGroup = m_pet->styleType;
        oldPosition = m_pet->styleValue;
    }
    equip->ChangePetStylePart5(CStyleShopMgr::GetPetStyleIndex(kind), instance, oldPosition,
                               CStyleShopMgr::GetTypeIndex(oldGroup), position, CStyleShopMgr::GetTypeIndex(record.itemType));
    // Remembered as the record's item type, the form in which the next call passes it to
    // GetTypeIndex as the old part.
    m_shownGroup = record.itemType;
    m_shownPosition = position;
}

void CPetStyleWindowBase::Update(float seconds) {
    (void)seconds;
    if (!m_pet) return;
    NuvorActorClass* actor = m_pet->GetActor();
    // Brings the pet back to animation 0 whenever another one is playing.
    if (actor && actor->GetAnimation() != 0) actor->SetAnimation(0, true, 1);
    Turn();
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device && device->IsDeviceLost()) return;
    NuvorActorInstance* instance = PetStyleInstance(m_pet);
    if (!instance) return;
    gfx::Vector3 head;
    // Places the eye 80 units in front of the head, along the pet's facing: a head at (0, 10, 0)
    // facing (0, 0, 1) gives an eye at (0, 10, 80). Without that bone the previous eye and look
    // point stay in force.
    if (instance->GetBonePosition("Bip01 Head", head)) {
        m_look[0] = head.x, m_look[1] = head.y, m_look[2] = head.z;
        gfx::Matrix4 rotation;
        gfx::Vector3 forward, up, right;
        rotation.SetRotationAxes(0.0f, m_pet->angles.y, 0.0f, forward, up, right);
        const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
        // The length test avoids a division by zero.
        if (length > 0.0f) forward = gfx::Vector3(forward.x / length, forward.y / length, forward.z / length);
        m_eye[0] = m_look[0] + 80.0f * forward.x;
        m_eye[1] = m_look[1] + 80.0f * forward.y;
        m_eye[2] = m_look[2] + 80.0f * forward.z;
    }
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kSnapshotTarget, m_pet, m_eye[0], m_eye[1], m_eye[2], m_look[0], m_look[1], m_look[2],
                               m_rotation[0], m_rotation[1], m_rotation[2]);
}

void CPetStyleWindowBase::Show() {
    if (DeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    DrawPicture(PetStyleInstance(m_pet) != nullptr);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    NuvorItem* item = GetPetItem();
    CUIControlBase* icon = GetControl(m_roles.icon);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (item && icon && items && batcher)
        if (gfx::Texture* texture = items->GetItemIconTexture(item))
            batcher->DrawTexture(texture, float(icon->GetX() + 1), float(icon->GetY() + 1), 2);
    CStyleShopMgr* table = CStyleShopMgr::GetInstance();
    // Index -1 has no group or position, so it is caught here and shown as "Empty".
    const std::string name = m_styleSelection >= 0 && table
                                 ? table->GetStyleName(CUIStyleShop::GroupOfIndex(m_styleSelection),
                                                       CUIStyleShop::PosOfIndex(m_styleSelection))
                                 : std::string("Empty");
    PetStyleText(*this, kStyleName, name);
    PetStyleText(*this, m_roles.secondName, name);
    ShowPrice();
}

bool CPetStyleWindowBase::OnMouseMove() {
    // The price tip stands only while a hover sets it again.
    m_priceHovered = false;
    return StylePreviewWindow::OnMouseMove();
}

// Only starts a turn; Update carries it on until OnLButtonUp clears the flags.
void CPetStyleWindowBase::OnPress(int c) {
    if (c == m_roles.turnPlus) m_turnPlus = true;
    else if (c == m_roles.turnMinus) m_turnMinus = true;
}

bool CPetStyleWindowBase::OnLButtonUp() {
    // Cleared before the rectangle test, so a release outside the window ends the turn too.
    m_turnPlus = m_turnMinus = false;
    if (!IsMouseInRect()) return false;
    // A carried pet item let go anywhere past the title bar and the close button is a drop.
    const bool overTop = GetControl(0) && GetControl(0)->IsMouseOver();
    const bool overClose = GetControl(1) && GetControl(1)->IsMouseOver();
    // A failed drop falls through, and the release is then offered to the controls as an ordinary
    // click.
    if (!overTop && !overClose && DropPetItem()) return true;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int c = int(i);
        if (c == m_roles.firstClose || c == m_roles.secondClose) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(GetId());
        } else if (c == kStylePrev || c == kStyleNext) {
            StepStyle(c == kStyleNext);
        } else if (c == m_roles.confirm) {
            OnConfirm();
        } else if (c == m_roles.reset) {
            ResetCamera();
        }
        return true;
    }
    return false;
}

// Gives the style a confirm may send. The outputs can already be filled when it returns false, so
// callers must test the result first. Choosing what the item already has, such as group 2,
// position 5 for 517, posts the same-style text and fails.
bool CPetStyleWindowBase::ChosenStyle(int& group, int& position) const {
    NuvorItem* item = GetPetItem();
    if (m_styleSelection < 0) return false;
    group = CUIStyleShop::GroupOfIndex(m_styleSelection);
    position = CUIStyleShop::PosOfIndex(m_styleSelection);
    if (item) {
        const int style = item->GetOption(kPetStyleOption);
        if (group == style / 256 && position == style % 256) {
            hud::ChatLine(hud::GameText(kSameStyleText), 12);
            return false;
        }
    }
    CStyleShopMgr* table = CStyleShopMgr::GetInstance();
    StyleRecord record;
    return item && table && table->GetPetValue(item->GetAttribute(0), group, position) != 0 &&
           table->GetStyleRecord(group, position, record);
}

// ---- the shop ----

CUIStyleShopPet::CUIStyleShopPet(CUIMgr* manager)
    : CPetStyleWindowBase(kWindowId, manager, "Pet_Style.ui", Controls{14, 1, 8, 7, 9, 10, 11, 12, 13}),
      m_money(std::make_unique<CMoneyExplain>()) {}

// Defined here, where CMoneyExplain is a complete type, as unique_ptr needs to delete it.
CUIStyleShopPet::~CUIStyleShopPet() = default;

// Runs on every Show past the device check and refreshes m_price, which OnConfirm compares with
// the player's money. The price is 0 with no selection or when the selection is the item's present
// style.
void CUIStyleShopPet::ShowPrice() {
    NuvorItem* item = GetPetItem();
    if (!item) return;
    m_price = 0;
    const int style = item->GetOption(kPetStyleOption);
    const int group = CUIStyleShop::GroupOfIndex(m_styleSelection), position = CUIStyleShop::PosOfIndex(m_styleSelection);
    CStyleShopMgr* table = CStyleShopMgr::GetInstance();
    if (m_styleSelection >= 0 && !(group == style / 256 && position == style % 256) && table)
        m_price = table->GetPetStylePrice(item->GetAttribute(0), group, position);
    std::string text;
    FontClass::FormatNumber(text, m_price);
    PetStyleText(*this, kPriceText, text);
    if (m_money && m_priceHovered && m_manager && m_manager->GetWindowUnderCursor() == this) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_money->ShowAmountTip(x, y, uint64_t(m_price), hud::GameText(texts::kMoneyUnit));
    }
}

void CUIStyleShopPet::OnHover(int control) {
    if (control == kPriceText) m_priceHovered = true;
}

// A missing status record counts as no money, so any price above 0 is refused with error 29 before
// the style is checked.
void CUIStyleShopPet::OnConfirm() {
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    const int64_t money = status ? status->money : 0;
    if (money < m_price) {
        ShowItemPetError(29);
        return;
    }
    int group = 0, position = 0;
    NuvorItem* item = GetPetItem();
    if (!ChosenStyle(group, position) || !item) return;
    SendPetStyleBuy(npcKey.id, PetStylePlace(*item), uint8_t(position), uint8_t(group));
}

// ---- the coupon window ----

CUIStyleShopPetItem::CUIStyleShopPetItem(CUIMgr* manager)
    : CPetStyleWindowBase(kWindowId, manager, "07_Pet_Style.ui", Controls{13, 1, 7, 6, 8, 9, 10, 11, 12}) {}

void CUIStyleShopPetItem::Deactivate() {
    CPetStyleWindowBase::Deactivate();
    m_coupon.Release();
}

void CUIStyleShopPetItem::OnConfirm() {
    NuvorItemSlotManager* slots = PetStyleSlots();
    NuvorItem* coupon = m_coupon.Item();
    NuvorItem* item = GetPetItem();
    int group = 0, position = 0;
    // ChosenStyle runs first, so the same-style text appears even when no coupon is held. A
    // non-null item also means slots is non-null, since GetPetItem searches the same manager.
    if (!ChosenStyle(group, position) || !item || !coupon) return;
    // The request is marked pending only if sending returned 0.
    if (SendPetStyleCoupon(PetStylePlace(*coupon), PetStylePlace(*item), uint8_t(position), uint8_t(group)) == 0)
        slots->request.requestPending = 1;
}

// Any code but 0 leaves the window open and the coupon in place.
void CUIStyleShopPetItem::OnCouponResult(int code) {
    if (code != 0 || !g_pPlayerEntity) return;
    // Deactivate releases m_coupon, so the id is taken out before CloseWindow and consumed
    // afterwards.
    const NuvorID2 coupon = m_coupon.Take();
    if (m_manager) m_manager->CloseWindow(kWindowId);
    StyleCoupon::Consume(coupon);
}

void CUIStyleShopPetItem::OnModelChanged(int change) {
    if (change == appearance::kCouponUsed) OnCouponResult(screens::KeptValue(kWindowId, change));
}
