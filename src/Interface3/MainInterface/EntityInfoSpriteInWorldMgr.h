#pragma once
// Window 81, laid out by "ChatBubble.ui".
#include "EntityObject/EntityObject.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

// The speech bubble of one speaker.
class CUIBubbleChat {
public:
    virtual ~CUIBubbleChat() = default;
    void SetBubble(int speakerId, short chatType, short measure, const char* text, bool otherKind) {
        m_speakerId = speakerId;
        m_chatType = chatType;
        m_measure = measure;
        m_text = text ? text : "";
        m_otherKind = otherKind;
        m_age = 0.0f;
    }
    int GetSpeakerId() const { return m_speakerId; }
    short GetChatType() const { return m_chatType; }
    short GetMeasure() const { return m_measure; }
    const std::string& GetText() const { return m_text; }
    bool IsOtherKind() const { return m_otherKind; }
    float GetAge() const { return m_age; }
    void Age(float seconds) { m_age += seconds; }

private:
    int m_speakerId = 0;
    short m_chatType = 0;
    short m_measure = 0;
    std::string m_text;
    float m_age = 0.0f;
    bool m_otherKind = false;
};

class CUIMgr;

class CEntityInfoSpriteInWorldMgr : public CUIBase {
public:
    static constexpr int kWindowId = 81;
    explicit CEntityInfoSpriteInWorldMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("ChatBubble.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Labels and bubbles float over the world: the layer never takes the mouse, so clicks and
    // right drags over its rectangle reach the world.
    bool HitTest() override { return false; }
    // Puts the line in the speaker's bubble (one per speaker; a new line replaces the text). Texts of
    // 1024 bytes or more are refused.
    void ShowChatBubble(short type, int speakerId, const std::string& text, bool otherKind) {
        if (text.size() >= kMaxBubbleText) return;
        CUIBubbleChat* bubble = nullptr;
        for (CUIBubbleChat& b : m_bubbles)
            if (b.GetSpeakerId() == speakerId && b.IsOtherKind() == otherKind) bubble = &b;
        if (!bubble) bubble = &m_bubbles.emplace_back();
        bubble->SetBubble(speakerId, type, short(text.size()), text.c_str(), otherKind);
    }
    const std::vector<CUIBubbleChat>& Bubbles() const { return m_bubbles; }
    // Labels the entity this frame (an NPC's name over its head); one label per entity and frame.
    void ShowEntityLabel(const EntityObjectClass* entity, int arg) {
        (void)arg;
        if (!entity) return;
        for (const EntityKey& k : m_labelled)
            if (k == entity->key) return;
        m_labelled.push_back(entity->key);
    }
    const std::vector<EntityKey>& LabelledThisFrame() const { return m_labelled; }
    // A player of a guild this frame: its guild name in angle brackets with the guild's mark to
    // its left. A guild without a mark entry yet has its mark asked for, once.
    void ShowGuildLine(const EntityObjectClass* player);
    const std::vector<EntityKey>& GuildLinesThisFrame() const { return m_guildLines; }
    // The guild line's colour: the ally, a hostile guild, else my own or a neutral one.
    static uint32_t GuildLineColour(uint32_t guildId);
    // Draws the name of every entity labelled this frame, centred over its head.
    void Show() override;
    // Where a label goes on the screen: NPCs 50 and creatures 100 (the two giants 300) above the
    // head bone, ground items on top of their box; false when the actor is not loaded, an NPC or
    // creature model has no head bone, the point is behind the camera or there is no camera.
    static bool LabelPoint(const EntityObjectClass& entity, int& x, int& y);
    // Labels are asked for while the world draws: a frame's list lives until the next interface step.
    void Update(float seconds) override {
        CUIBase::Update(seconds);
        m_labelled.clear();
        m_guildLines.clear();
    }
    static constexpr size_t kMaxBubbleText = 1024;

private:
    std::vector<CUIBubbleChat> m_bubbles;
    std::vector<EntityKey> m_labelled;
    std::vector<EntityKey> m_guildLines;
    void DrawGuildLine(const EntityObjectClass& entity);
    CUIMgr* m_manager;
};
