#include "Interface3/MainInterface/NotificationSentence.h"

#include "Interface/UIControlTextBox.h"

void CNotificationSentence::SetCaption(int caption, const std::string& text) {
    const int index = caption ? 1 : 0;
    if (m_captions[index] == text) return;
    m_captions[index] = text;
    m_captionTime[index] = 0.0f;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index ? 2 : 0))) box->SetText(text);
}

void CNotificationSentence::Update(float seconds) {
    for (float& time : m_captionTime) time += seconds;
}
