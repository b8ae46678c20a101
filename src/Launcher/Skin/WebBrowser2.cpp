/*
 * Keeps a web view lying over a control's rectangle. Create opens the view and hooks its load
 * event, and from then on every Paint goes through Place, which touches the view only when the
 * rectangle or visibility differs from what was last applied.
 */
#include "Launcher/Skin/WebBrowser2.h"

CWebBrowser2::~CWebBrowser2() { m_view.Close(); }

bool CWebBrowser2::Create(CSkinDialog* parent, int id, const SkinRect& rect, const std::string& text, bool visible) {
    if (!CSkinControl::Create(parent, id, rect, text, visible)) return false;
    void* window = parent->NativeWindow();
    // Failing to get a window or a view is not an error: the control still counts as created.
    if (window && m_view.Create(window, rect.x, rect.y, rect.w, rect.h)) {
        m_view.SetOnLoaded([this] { OnNavigateComplete(); });
        // The view was just opened at this rectangle, so Place skips the move and only settles
        // visibility.
        m_placed = rect;
        Place();
    }
    return true;
}

bool CWebBrowser2::Navigate(const std::string& url) { return IsCreated() && m_view.Navigate(url); }

void CWebBrowser2::OnNavigateComplete() {
    ++m_completed;
    // The body's scroll attribute set to "no" (and the same said to this engine in a style).
    m_view.RunScript(
        "if (document.body) { document.body.setAttribute('scroll', 'no'); "
        "document.body.style.overflow = 'hidden'; }");
}

void CWebBrowser2::Paint(CSkinCanvas&) { Place(); }

void CWebBrowser2::Place() {
    if (!m_view.IsOpen()) return;
    const SkinRect rect = GetRect();
    if (rect.x != m_placed.x || rect.y != m_placed.y || rect.w != m_placed.w || rect.h != m_placed.h) {
        m_view.Move(rect.x, rect.y, rect.w, rect.h);
        m_placed = rect;
    }
    // An empty rectangle counts as hidden.
    const bool visible = IsWindowVisible() && rect.w > 0 && rect.h > 0;
    if (visible != m_placedVisible) {
        m_view.SetVisible(visible);
        m_placedVisible = visible;
    }
}
