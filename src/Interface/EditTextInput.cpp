#include "Interface/EditTextInput.h"

#include "Interface/UIBase.h"

EditTextInputClass::~EditTextInputClass() {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->Forget(this);
}

void EditTextInputClass::BeginInput() {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) {
        pool->SetCurrentInput(this);
        pool->SetFocus(this);
    }
}

void EditTextInputClass::EndInput() {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (pool && pool->GetFocus() == this) pool->SetFocus(nullptr);
}

bool EditTextInputClass::HasFocus() const {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    return pool && pool->GetFocus() == this;
}

void EditTextInputPoolClass::Forget(EditTextInputClass* input) {
    if (m_current == input) m_current = nullptr;
    if (m_focus == input) m_focus = nullptr;
}

bool EditTextInputPoolClass::HandKeyToOwner(int key) {
    if (!m_current) return false;
    CUIBase* owner = m_current->GetOwner();
    if (!owner) return false;
    const int id = owner->GetId();
    const bool takes = id == 241 || id == 337 ||
                       (id == 277 && owner->GetParent() && owner->GetParent()->GetId() == 2);
    if (!takes) return false;
    owner->OnEditControlKey(key);
    return true;
}
