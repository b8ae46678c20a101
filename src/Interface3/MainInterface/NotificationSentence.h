#pragma once
// Window 503, the notification banner, laid out by "Textbg_effect.ui": two captions (controls 0
// and 2), each shown for a while after its text changes.
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CNotificationSentence : public CUIBase {
public:
    static constexpr int kWindowId = 503;
    explicit CNotificationSentence(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Textbg_effect.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // Caption 0 (control 0) or 1 (control 2): changed only when the text differs, which restarts
    // that caption's display time.
    void SetCaption(int caption, const std::string& text);
    const std::string& GetCaption(int caption) const { return m_captions[caption ? 1 : 0]; }
    float GetCaptionTime(int caption) const { return m_captionTime[caption ? 1 : 0]; }
    void Update(float seconds) override;

private:
    CUIMgr* m_manager;
    std::string m_captions[2];
    float m_captionTime[2] = {0.0f, 0.0f};
};
