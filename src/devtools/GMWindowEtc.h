#pragma once
// Window 390, laid out by "08_GMWindowEtc.ui": diagnostics, cheat toggles and the games opened through
// the GM web window (31). Control 11 is a hidden button offered only after "/gmwin zib".
#include "devtools/GMWindowFrame.h"

#include <string>

class CGMWindowEtc : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 390;
    static constexpr int kHiddenControl = 11;
    // The host of the game pages (port 8080 unless it names one: "host:port"), a setting of the
    // deployment.
    static constexpr const char* kGameHostVariable = "GMGameHost";
    explicit CGMWindowEtc(CUIMgr* manager);
    void Activate() override;
    // The game page of a path on the configured host; empty without a host.
    static std::string GameAddress(const char* path);
    // Set by "/gmwin zib": the page's hidden button is offered at its next activation.
    bool showHiddenButtons = false;

private:
    void ShowHiddenControl(bool on);
    void OpenGame(const char* path);
    bool m_composite = false;
    bool m_targetInfo = false;
};
