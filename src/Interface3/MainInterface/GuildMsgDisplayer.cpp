/*
 * Keeps a list of timed announcements, oldest first. Adding one stamps it with the performance
 * clock and starts its sound; updating drops expired lines and showing derives place and opacity
 * from age. Adding, updating and showing must read the same clock, since ages are differences
 * between their readings.
 */
#include "Interface3/MainInterface/GuildMsgDisplayer.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface3/MainInterface/SetFileManager.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"

#include <algorithm>

const char* CGuildMsgDisplayer::SoundOf(unsigned type) {
    switch (type) {
        case 0:
        case 1: return "guildwar_01.mp3";
        case 2: return "guildwar_02.mp3";
        case 3: return "guildwar_03.mp3";
        case 4: return "guildwar_04.mp3";
        default: return nullptr;
    }
}

void CGuildMsgDisplayer::AddMessage(const char* text, unsigned type) {
    auto message = std::make_unique<Message>();
    message->text = text ? text : "";
    message->created = float(GetPerformanceTime());
    m_messages.push_back(std::move(message));
    if (const char* sound = SoundOf(type))
        if (NuvorSoundSystem* sounds = NuvorSoundSystem::GetInstance()) {
            std::string name = sound;
            sounds->PlayStream(name, false, 0.0f);
        }
}

// The elapsed time passed in is ignored; age comes from the clock alone.
void CGuildMsgDisplayer::Update(float) {
    const float now = float(GetPerformanceTime());
    std::erase_if(m_messages, [&](const std::unique_ptr<Message>& m) { return now - m->created > lifetime; });
}

// With a lifetime of 8, age 0 gives 100, age 0.5 gives 227, and age 7.5 gives 127 without shadow.
// The clamp keeps a line that outlived its time, but is not yet removed, at 0.
int CGuildMsgDisplayer::AlphaAt(float age, float lifetime, int& shadow) {
    if (age < lifetime - 1.0f) {
        shadow = 2;
        return std::min(255, 100 + int(age * 255.0f));
    }
    shadow = 0;
    return std::clamp(int((lifetime - age) * 255.0f), 0, 255);
}

void CGuildMsgDisplayer::Show() {
    FontClass* fonts = FontClass::GetInstance();
    // Switching enabled off stops the drawing only; messages still arrive, sound and expire.
    if (!enabled || !fonts) return;
    const float now = float(GetPerformanceTime());
    const int W = SetFileScreenWidth();
    int y = SetFileScreenHeight() / 5;
    for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it) {
        const Message& message = **it;
        const gfx::TextSize size = fonts->MeasureText(message.text.c_str(), kFont);
        const int left = (W - size.cx) / 2;
        const float age = now - message.created;
        int shadow = 0;
        const int alpha = AlphaAt(age, lifetime, shadow);
        const uint32_t colour = (message.colour & 0x00FFFFFFu) | uint32_t(alpha) << 24;
        fonts->DrawText(kFont, gfx::Rect{left, y, left + size.cx, y + size.cy}, 3, colour, 3, shadow,
                        message.text.c_str());
        // Each older line goes up by its newer neighbour's height less 3, so 27 pixels after a
        // 30-pixel line. Drawing ends once the next top would be above the screen.
        y = y + 3 - size.cy;
        if (y < 0) break;
    }
}
