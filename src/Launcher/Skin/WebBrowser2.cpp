#include "Launcher/Skin/WebBrowser2.h"

bool CWebBrowser2::Create(CSkinDialog* parent, int id, const SkinRect& rect, const std::string& text, bool visible) {
    (void)parent, (void)id, (void)rect, (void)text, (void)visible;
    return false;
}

bool CWebBrowser2::Navigate(const std::string& url) {
    (void)url;
    return IsCreated() && IsAvailable();
}

void CWebBrowser2::OnNavigateComplete() {
    // The body's scroll attribute would be set to "no"; any missing piece ends this silently.
    if (!GetDocument()) return;
}
