#pragma once
// Windows of the interface and the window manager that finds them by id.
#include "app/base/Singleton.h"

#include <map>

class CUIBase {
public:
    explicit CUIBase(int id, CUIBase* parent = nullptr) : m_id(id), m_parent(parent) {}
    virtual ~CUIBase() = default;
    CUIBase(const CUIBase&) = delete;
    CUIBase& operator=(const CUIBase&) = delete;

    int GetId() const { return m_id; }
    CUIBase* GetParent() const { return m_parent; }
    // A key the edit-control pool hands to the window owning the focused edit control.
    virtual void OnEditControlKey(int key) {}
    // Opens the window with a parameter its kind gives a meaning to.
    virtual void Open(int param) {
        (void)param;
        m_open = true;
    }
    bool IsOpen() const { return m_open; }

protected:
    bool m_open = false;

private:
    int m_id;
    CUIBase* m_parent;
};

class CUIMgr : public Singleton<CUIMgr> {
public:
    CUIMgr() = default;
    virtual ~CUIMgr() = default;

    // A second window with the same id replaces the first in the lookup.
    void AddWindow(CUIBase* window);
    void RemoveWindow(CUIBase* window);
    CUIBase* FindWindowById(int id) const;
    // False when no window has the id.
    bool OpenWindow(int id, int param);

    // The layout's reference resolution.
    int m_RefWidth = 1024;
    int m_RefHeight = 768;

private:
    std::map<int, CUIBase*> m_windows;
};
