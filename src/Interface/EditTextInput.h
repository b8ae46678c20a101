#pragma once
// The game's text boxes: each input belongs to a window; the pool knows the current one (the box
// typing goes to) and which box has the keyboard focus.
#include "app/base/Singleton.h"

class CUIBase;
class EditTextInputPoolClass;

class EditTextInputClass {
public:
    explicit EditTextInputClass(CUIBase* owner) : m_owner(owner) {}
    virtual ~EditTextInputClass();
    EditTextInputClass(const EditTextInputClass&) = delete;
    EditTextInputClass& operator=(const EditTextInputClass&) = delete;

    CUIBase* GetOwner() const { return m_owner; }
    // Takes the keyboard focus and becomes the pool's current input.
    virtual void BeginInput();
    virtual void EndInput();
    bool HasFocus() const;

private:
    CUIBase* m_owner;
};

class EditTextInputPoolClass : public Singleton<EditTextInputPoolClass> {
public:
    EditTextInputPoolClass() = default;
    virtual ~EditTextInputPoolClass() = default;

    EditTextInputClass* GetCurrentInput() const { return m_current; }
    void SetCurrentInput(EditTextInputClass* input) { m_current = input; }
    EditTextInputClass* GetFocus() const { return m_focus; }
    void SetFocus(EditTextInputClass* input) { m_focus = input; }
    // An input going away leaves neither slot pointing at it.
    void Forget(EditTextInputClass* input);

    // Hands a key to the window owning the current input when that window takes such keys
    // (windows 241 and 337, and the child windows 277 of the chat window manager, window 2).
    // True when it was handed over.
    bool HandKeyToOwner(int key);

private:
    EditTextInputClass* m_current = nullptr;
    EditTextInputClass* m_focus = nullptr;
};
