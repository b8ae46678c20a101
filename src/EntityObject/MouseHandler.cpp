/*
 * Holds one carried thing at a time for the cursor: a setter that takes something new first runs
 * Drop, then stores its pointer or number and the kind by which the typed getters decide whether
 * to answer. Only a window icon is owned, and Drop deletes it through the deleter stored with it;
 * other pointers are borrowed and just forgotten.
 */
#include "EntityObject/MouseHandler.h"

CMouseHandler::~CMouseHandler() { Drop(); }

void CMouseHandler::Drop() {
    if (m_kind == kWindowIcon && m_iconDeleter) m_iconDeleter(m_icon);
    m_iconDeleter = nullptr;
    m_kind = kNothing;
    m_object = nullptr;
    m_skill = nullptr;
    m_icon = nullptr;
    m_quickSlotEntry = nullptr;
    m_quickSlotValue = 0;
    m_index = -1;
}

void CMouseHandler::Clear() { Drop(); }

void CMouseHandler::ClearToToolMode(bool toolMode) {
    Clear();
    if (toolMode) m_kind = kToolMode;
}

void CMouseHandler::SetPickedItem(NuvorItem* item) {
    Drop();
    m_object = item;
    m_kind = item ? kItem : kNothing;
}

void CMouseHandler::SetPickedShopItem(NuvorItem* item) {
    Drop();
    m_object = item;
    m_kind = item ? kShopItem : kNothing;
}

void CMouseHandler::TakeIcon(CUIControlBase* icon, void (*deleter)(CUIControlBase*)) {
    if (icon == m_icon && m_kind == kWindowIcon) return;  // the same icon again is kept, not deleted
    Drop();
    m_icon = icon;
    m_kind = icon ? kWindowIcon : kNothing;
    if (icon) m_iconDeleter = deleter;
}

void CMouseHandler::SetPickedSkill(SkillSlotEntry* skill) {
    Drop();
    m_skill = skill;
    m_kind = skill ? kSkill : kNothing;
}

void CMouseHandler::SetPickedScreenIcon(CUIControlBase* icon) {
    Drop();
    m_icon = icon;
    m_kind = icon ? kScreenIcon : kNothing;
}

void CMouseHandler::SetPickedAction(int32_t index) {
    Drop();
    // Index 0 is a real action; a negative one leaves the cursor empty, since Drop has already
    // run.
    if (index < 0) return;
    m_index = index;
    m_kind = kAction;
}

void CMouseHandler::SetPickedQuickSlot(void* entry, int32_t slot) {
    Drop();
    m_quickSlotEntry = entry;
    m_quickSlotValue = slot;
    m_kind = kQuickSlot;
}

void CMouseHandler::SetPickedAutoEntry(int32_t value) {
    Drop();
    m_quickSlotValue = value;
    m_kind = kAutoEntry;
}

void CMouseHandler::SetPickedObject(void* object, int32_t kind) {
    // Unlike a null given to the setters above, this returns before Clear, so what was carried
    // stays.
    if (!object) return;
    Clear();
    m_object = object;
    m_kind = kind;
}
