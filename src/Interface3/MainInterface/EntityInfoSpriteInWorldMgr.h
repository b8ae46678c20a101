#pragma once
// Window 81, laid out by "ChatBubble.ui" (13 image controls: 0-3 one-line bubbles, 4 two-line,
// 5 four-line, 6 five-line, 7 gauge frame, 8 life bar, 9 mana bar, 10 text background, 11 and 12
// the stall signs). Its own Show draws nothing: every entity's render step calls DrawEntityInfo,
// which queues the entity's label block into the engine's world text and sprite lists with the
// entity's world position, so the labels sort with the scene. It also keeps the speech bubbles.
#include "EntityObject/EntityObject.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"

namespace gfx { class Texture; }
class CPlayer;
class CNpc;

// The speech bubble of one entity.
class CUIBubbleChat {
public:
    virtual ~CUIBubbleChat() = default;
    void SetBubble(int entityId, short chatType, short sizeClass, const char* text, bool netEntity) {
        m_entityId = entityId;
        m_chatType = chatType;
        m_sizeClass = sizeClass;
        m_text = text ? text : "";
        m_netEntity = netEntity;
        m_age = 0.0f;
    }
    int GetEntityId() const { return m_entityId; }
    short GetChatType() const { return m_chatType; }
    short GetSizeClass() const { return m_sizeClass; }
    const std::string& GetText() const { return m_text; }
    bool IsNetEntity() const { return m_netEntity; }
    float GetAge() const { return m_age; }
    void Age(float seconds) { m_age += seconds; }

private:
    int m_entityId = 0;
    short m_chatType = 0;
    short m_sizeClass = 0;
    std::string m_text;
    float m_age = 0.0f;
    bool m_netEntity = false;
};

class CUIMgr;

class CEntityInfoSpriteInWorldMgr : public CUIBase {
public:
    static constexpr int kWindowId = 81;
    static constexpr int kControlCount = 13;
    static constexpr size_t kMaxBubbleText = 1024;
    static constexpr float kBubbleSeconds = 8.0f;
    static constexpr int kNameFont = 7, kCreatureFont = 7, kLineGap = 2, kMarkSide = 16, kDungeonNoticeFont = 4;

    explicit CEntityInfoSpriteInWorldMgr(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLayoutValid() const { return m_layoutValid; }
    // Labels and bubbles float over the world: the layer never takes the mouse.
    bool HitTest() override { return false; }
    void Show() override {}
    // Ages the bubbles and drops those 8 s old or whose entity has left.
    void Update(float seconds) override;

    // The label block of an entity, queued with its world position. force shows a player's guild
    // and name lines whatever the display switches say.
    void DrawEntityInfo(EntityObjectClass* entity, bool force);
    // Creates or replaces the bubble of an entity; texts of 1024 bytes or more are reported and
    // dropped, and so is a line of an entity the scene does not hold.
    void AddChatBubble(int chatType, int entityId, const char* text, bool netEntity);
    // The size class of a bubble text (0..6) from the widths of controls 0-5.
    short ChooseBubbleSize(const char* text) const;
    // Fits text into maxWidth pixels of font, ending a cut text with dots; the length written.
    static int FitTextToWidth(int font, int maxWidth, const char* text, std::string& out);
    // Fits text into lines of width pixels as the bubble draws it (broken at spaces), ending a cut
    // text with dots as FitTextToWidth does; the length written, 0 when nothing fits.
    static int FitTextToLines(int font, int width, int lines, const char* text, std::string& out);
    // A player's name colour.
    static uint32_t GetNameColour(const CPlayer& player);
    // The guild line's colour outside the occupation-war area: the ally, a hostile guild, else
    // green.
    static uint32_t GuildLineColour(uint32_t guildId);
    // The screen point above the entity's head where its block starts; false when the actor is
    // not loaded, a head is needed and not found, or the point cannot be projected.
    static bool LabelPoint(const EntityObjectClass& entity, int& x, int& y);

    const std::vector<CUIBubbleChat>& Bubbles() const { return m_bubbles; }
    // The entities whose render steps asked for their blocks since the last interface update.
    const std::vector<EntityKey>& LabelledThisFrame() const { return m_labelled; }
    // A block as drawn: its entity and the screen rectangle its lines and pictures cover.
    struct DrawnLabel {
        EntityKey entity;
        gfx::Rect rect;
    };
    // The blocks of the last frame drawn before the last interface update: what the person sees,
    // where a click on a name picks its own figure.
    const std::vector<DrawnLabel>& DrawnLabels() const { return m_drawnLabels; }

private:
    struct Anchor {
        EntityKey entity{};     // whose block it is
        int x = 0, y = 0;       // the running bottom of the block
        int font = kNameFont;
        int lineH = 0;
        float world[3] = {};
        // What the block covers so far (right < left while nothing is queued).
        mutable gfx::Rect covered{0, 0, -1, -1};
        void Cover(const gfx::Rect& r) const;
    };
    void DrawPlayerInfo(CPlayer& player, bool force, Anchor& a);
    void DrawNpcInfo(CNpc& npc, Anchor& a);
    void DrawKind51NpcInfo(EntityObjectClass& npc, Anchor& a);
    void DrawCreatureInfo(EntityObjectClass& creature, Anchor& a);
    void DrawGroundItemInfo(EntityObjectClass& item, Anchor& a);
    void DrawGauges(EntityObjectClass& entity, Anchor& a);
    void DrawChatBubble(const EntityObjectClass& entity, const Anchor& a);
    void DrawDungeonNotice(const CPlayer& player, const Anchor& a);
    void DrawGuildMark(uint32_t guildId, int x, int y, const Anchor& a);
    // One text line above the running bottom; returns the text's width.
    int TextLine(Anchor& a, const std::string& text, uint32_t colour, int font = -1);
    // Raises a block of width x height above the anchor over every label already drawn this frame
    // that it would lie on: the names of figures standing side by side stack, readable, in place of
    // printing over each other. False, and the block is not drawn, where it would have to pass more
    // than most labels (kMostRaises for an NPC's or a creature's).
    static constexpr int kMostRaises = 1;
    bool RaiseClearOfLabels(Anchor& a, int width, int height, int most = kMostRaises) const;
    // above: drawn after the frame's other labels (a speech bubble stays readable over the names of
    // the figures before its speaker).
    void QueueText(const Anchor& a, int font, const gfx::Rect& rect, int layout, uint32_t colour, const std::string& text,
                   gfx::Texture* background, bool above = false);
    void QueueImage(const Anchor& a, gfx::Texture* texture, int width, int height, int x, int y);
    gfx::Texture* ControlTexture(int control) const;
    int ControlWidth(int control) const;
    int ControlHeight(int control) const;
    CUIBubbleChat* FindBubble(int entityId, bool netEntity);

    CUIMgr* m_manager;
    bool m_layoutValid = true;
    std::vector<CUIBubbleChat> m_bubbles;
    std::vector<EntityKey> m_labelled;
    std::vector<DrawnLabel> m_drawingLabels, m_drawnLabels;
    int m_dungeonNoticeCount = 0;  // shared by every player's notice
    std::vector<gfx::Rect> m_tracedNames;  // where the NPC names last traced stood
    int m_dungeonNoticeDots = 0;
};
