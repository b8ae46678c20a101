#pragma once
// Guild-war announcements: large centred lines from a fifth of the screen height upward, newest
// lowest, each with its sound; a line fades in, holds and fades out over its last second, and is
// dropped once older than its lifetime.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGuildMsgDisplayer {
public:
    static constexpr float kLifetime = 8.0f;
    static constexpr uint32_t kColour = 0xFFFFFF00u;
    static constexpr int kFont = 4;
    struct Message {
        std::string text;
        uint32_t colour = kColour;
        float created = 0.0f;  // seconds of the performance clock
    };

    CGuildMsgDisplayer() = default;
    virtual ~CGuildMsgDisplayer() = default;

    // The music stream of a notice type; null for types without a sound.
    static const char* SoundOf(unsigned type);
    void AddMessage(const char* text, unsigned type);
    void Update(float seconds);
    void Show();
    // The opacity and shadow mode of a message of that age.
    static int AlphaAt(float age, float lifetime, int& shadow);

    const std::vector<std::unique_ptr<Message>>& Messages() const { return m_messages; }
    bool enabled = true;
    float lifetime = kLifetime;

private:
    std::vector<std::unique_ptr<Message>> m_messages;
};
