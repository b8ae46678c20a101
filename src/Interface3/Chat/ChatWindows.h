#pragma once
// The system-message sink: prints a text with a message type in every chat window.
#include "app/base/Singleton.h"

#include <string>
#include <vector>

class CChatWindows : public Singleton<CChatWindows> {
public:
    struct Message {
        std::string text;
        int type;
    };
    // A chat window that receives the sink's messages.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void OnChatMessage(const std::string& text, int type) = 0;
    };

    CChatWindows();
    virtual ~CChatWindows();

    void AddReceiver(Receiver* window);
    void RemoveReceiver(Receiver* window);
    // Prints the text in every chat window and speaks it when a voice belongs to it.
    virtual void AddMessage(const char* text, int type);

    // The most recent messages, oldest first (at most kHistory).
    const std::vector<Message>& History() const { return m_history; }
    static constexpr size_t kHistory = 200;

    // The voice of a displayed text; set by the application once its voices exist.
    using VoiceHook = int (*)(const std::string& text);
    static void SetVoiceHook(VoiceHook hook);

private:
    std::vector<Receiver*> m_receivers;
    std::vector<Message> m_history;
};

