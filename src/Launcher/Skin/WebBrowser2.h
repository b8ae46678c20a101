#pragma once
// The launcher's web page control (the main window's MainWebBrowse page): a web view over the
// control's rectangle of the dialog's window, kept on the control's place and visibility as the
// dialog paints. Where no view can be made (no display, no web engine) the control is there but
// shows nothing, and the skin shows through.
#include "Launcher/Skin/SkinDialog.h"
#include "platform/WebView.h"

class CWebBrowser2 : public CSkinControl {
public:
    CWebBrowser2() : CSkinControl("WebBrowser") {}
    ~CWebBrowser2() override;
    // The class id of the control this stands for.
    static constexpr const char* kClassId = "{8856F961-340A-11D0-A96B-00C04FD705A2}";
    // The control, and its page's view when the dialog's window has one to offer.
    bool Create(CSkinDialog* parent, int id, const SkinRect& rect, const std::string& text = {},
                bool visible = true) override;
    static bool IsAvailable() { return plat::WebViewsAvailable(); }
    // Starts loading the page; false (nothing shown) without a view or for an address that is not
    // http or https.
    bool Navigate(const std::string& url);
    bool HasView() const { return m_view.IsOpen(); }
    const plat::WebView& View() const { return m_view; }
    // NavigateComplete2: turns the page's scroll bars off. Without a page nothing happens.
    void OnNavigateComplete();
    int NavigateCompleteCount() const { return m_completed; }
    // Keeps the view on the control's rectangle and visibility.
    void Paint(CSkinCanvas& canvas) override;
    bool TakesMouse() const override { return false; }

private:
    void Place();
    plat::WebView m_view;
    SkinRect m_placed;
    bool m_placedVisible = false;
    int m_completed = 0;
};
