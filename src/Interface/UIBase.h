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

    // The window operations the windows override (the rest come with the window framework).
    virtual void Update(float dt) {}
    virtual void Show() {}
    virtual void Activate() { m_bActive = true; }
    virtual void Deactivate() { m_bActive = false; }
    virtual void SetRect(int x, int y, int width, int height) {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
    }
    virtual bool OnLButtonDown() { return false; }
    virtual bool OnLButtonUp() { return false; }
    virtual bool OnMouseMove() { return false; }
    virtual bool HitTest(int x, int y) { return IsPointInside(x, y); }
    bool IsPointInside(int x, int y) const { return x >= m_x && x < m_x + m_width && y >= m_y && y < m_y + m_height; }
    bool IsActive() const { return m_bActive; }
    bool IsLoaded() const { return m_bLoaded; }

protected:
    bool m_open = false;
    bool m_bActive = false;
    bool m_bLoaded = false;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;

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
