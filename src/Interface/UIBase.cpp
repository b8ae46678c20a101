#include "Interface/UIBase.h"

void CUIMgr::AddWindow(CUIBase* window) {
    if (window) m_windows[window->GetId()] = window;
}

void CUIMgr::RemoveWindow(CUIBase* window) {
    if (!window) return;
    auto it = m_windows.find(window->GetId());
    if (it != m_windows.end() && it->second == window) m_windows.erase(it);
}

CUIBase* CUIMgr::FindWindowById(int id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second;
}

bool CUIMgr::OpenWindow(int id, int param) {
    CUIBase* window = FindWindowById(id);
    if (!window) return false;
    window->Open(param);
    return true;
}
