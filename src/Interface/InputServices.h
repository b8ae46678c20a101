#pragma once
// Input and control services the application object creates at start-up: the player's command
// handler, the keyboard, the input-method manager, the mouse handler and the user-control manager.
#include "app/base/Singleton.h"

class PlayerCommandHandlerClass : public Singleton<PlayerCommandHandlerClass> {
public:
    PlayerCommandHandlerClass();
    virtual ~PlayerCommandHandlerClass();
    // Input is read through the window messages; nothing to prepare.
    virtual void InitInput() {}
};
extern PlayerCommandHandlerClass* gPlayerCommandHandler;

class KeyboardManagerClass : public Singleton<KeyboardManagerClass> {
public:
    KeyboardManagerClass() = default;
    virtual ~KeyboardManagerClass() = default;
    // Key state by virtual-key code, kept from the window messages.
    void SetKeyDown(int key, bool down);
    bool IsKeyDown(int key) const;
    void ClearKeys();

private:
    bool m_down[256] = {};
};

class CUIIMEManager : public Singleton<CUIIMEManager> {
public:
    CUIIMEManager() = default;
    virtual ~CUIIMEManager() = default;
    bool IsComposing() const { return m_composing; }
    void SetComposing(bool on) { m_composing = on; }

private:
    bool m_composing = false;
};

class CMouseHandler : public Singleton<CMouseHandler> {
public:
    CMouseHandler() = default;
    virtual ~CMouseHandler() = default;
};

class CUserCtrlManager : public Singleton<CUserCtrlManager> {
public:
    CUserCtrlManager() = default;
    virtual ~CUserCtrlManager() = default;
};
