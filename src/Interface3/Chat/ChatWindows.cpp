#include "Interface3/Chat/ChatWindows.h"

#include "Interface/ChattingLinkInfo.h"

#include <algorithm>

namespace {
CChatWindows::VoiceHook g_voiceHook = nullptr;
}

CChatWindows::CChatWindows() = default;
// The chat lines' link records go with the chat windows.
CChatWindows::~CChatWindows() { DeleteAllLinkInfos(); }

void CChatWindows::SetVoiceHook(VoiceHook hook) { g_voiceHook = hook; }


void CChatWindows::AddReceiver(Receiver* window) {
    if (window && std::find(m_receivers.begin(), m_receivers.end(), window) == m_receivers.end())
        m_receivers.push_back(window);
}

void CChatWindows::RemoveReceiver(Receiver* window) {
    m_receivers.erase(std::remove(m_receivers.begin(), m_receivers.end(), window), m_receivers.end());
}

void CChatWindows::AddMessage(const char* text, int type) {
    if (!text) return;
    std::string line = text;
    if (m_history.size() >= kHistory) m_history.erase(m_history.begin());
    m_history.push_back({line, type});
    for (Receiver* window : m_receivers) window->OnChatMessage(line, type);
    if (g_voiceHook) g_voiceHook(line);
}
