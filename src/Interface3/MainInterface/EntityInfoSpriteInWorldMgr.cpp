/*
 * Queues the labels that stand over players, NPCs, creatures and ground items: names, guild lines,
 * gauges, marks, notices and chat bubbles. DrawEntityInfo finds a screen point above the entity's
 * head, puts it in an Anchor and passes that to the drawer for the entity's kind. The drawers
 * build upward, reducing the anchor's y as lines are added. The area a label covered is then
 * stored in a list for the frame, and later labels are moved clear of it. Update has to run
 * between frames, because it turns that list over and ages the chat bubbles.
 */
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"

#include "Actor/CollisionBase.h"
#include "Actor/CollisionGeometry.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Frame/GameDocFrame.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIAssassinKillPoint.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "quest/QuestSystemManager.h"
#include "tables/IndunTables.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kStandingState = 0x60006, kStallState = 0xD0006;
constexpr uint32_t kWhite = 0xFFFFFFFF, kNpcColour = 0xFFEEF87F;
constexpr int kTaxSwitch = 98, kKillGradeSwitch = 198, kSecondNameAffect = 36923;
constexpr int kSignFont = 4;

// The kinds that share the creature font, the creature head raise and DrawCreatureInfo.
bool IsCreatureKind(int kind) {
    return kind == EntityKinds::kMonster || kind == EntityKinds::kTrap || kind == EntityKinds::kStatue;
}

// These two subtypes get a raise of 300 instead of 100, and their head is measured from the bone
// each time instead of being taken from the cache.
bool IsGiantCreature(const EntityObjectClass& entity) {
    const int sub = entity.key.SubType();
    return sub == 40009 || sub == 40010;
}

// Tries the second bone name only when the first is not found. False means no actor instance or no
// such bone, and the callers then draw no label.
bool HeadBone(NuvorActorClass& actor, const char* first, const char* second, gfx::Vector3& head) {
    NuvorActorInstance* instance = actor.GetActorInstance();
    if (!instance) return false;
    return instance->GetBonePosition(first, head) || (second && instance->GetBonePosition(second, head));
}

// The head height above a player: the cached one scaled, or the head bone's (cached while
// standing).
bool PlayerHeadHeight(const CPlayer& player, NuvorActorClass& actor, float& h) {
    // The upper 16 bits of a state are its class: the stall state 0xD0006, for example, has class
    // 13.
    const uint32_t state = player.GetState(), stateClass = state >> 16;
    const bool tall = const_cast<CPlayer&>(player).GetSkillSlots().IsAffectedBy16406Or16425();
    // Zero means that nothing is cached yet. State classes 13 and 8 and the three single states
    // bypass the cache, so the label follows the head bone as it is posed at that moment.
    if (actor.cachedHeadHeight != 0.0f && stateClass != 13 && stateClass != 8 && state != 0x60014 &&
        state != 0x60015 && state != 0x5000A) {
        h = (actor.cachedHeadHeight + (tall ? 50.0f : 0.0f)) * player.scale.y;
        return true;
    }
    gfx::Vector3 head;
    if (!HeadBone(actor, "Bip01 Head", nullptr, head)) return false;
    h = head.y - player.position.y;
    if (state == kStandingState && !((player.key.type & 0x8000) && tall)) actor.cachedHeadHeight = h;
    return true;
}

// The head height above an NPC or a creature: the cached one in an ordinary pose, else the bone's.
bool OtherHeadHeight(const EntityObjectClass& entity, NuvorActorClass& actor, float& h) {
    const uint32_t state = entity.GetState(), stateClass = state >> 16;
    const bool giant = IsCreatureKind(entity.GetKind()) && IsGiantCreature(entity);
    // A giant's cached height is never used, even though the standing state below may store one.
    if (actor.cachedHeadHeight != 0.0f && stateClass != 13 && stateClass != 8 && !giant) {
        h = actor.cachedHeadHeight;
        return true;
    }
    gfx::Vector3 head;
    if (!HeadBone(actor, "Bip01 Head01", "Bip01 Head", head)) return false;
    h = head.y - entity.position.y;
    // Only the standing state fills the cache; a height taken in another pose would otherwise be
    // reused for later labels.
    if (state == kStandingState) actor.cachedHeadHeight = h;
    return true;
}

const COptionConfig* Options() { return COptionConfig::GetInstance(); }

bool IsHovered(const EntityObjectClass& entity) {
    return g_pGameDocFrame && g_pGameDocFrame->GetHovered() == entity.key;
}

// True for the entity the local player is attacking, not for one that attacks the local player.
// Without a local player there is no target.
bool IsAttackTarget(const EntityObjectClass& entity) {
    TargetSelectClass* targets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    return targets && targets->GetAttackTargetId() == entity.key;
}

bool InOccupationWarArea(const EntityObjectClass& entity) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && regions->IsInOccupationWarArea(entity.position.x, entity.position.z);
}

// The zone timer counts only where the region gives it a limit.
bool ZoneTimerOver(const CPlayer& player) {
    const float limit = CPlayer::GetRegionTimeLimit(&player);
    return limit > 0.0f && player.zoneTimerElapsed > limit;
}

constexpr uint32_t kZoneTimerColour = 0xFFFF8000;

bool IsPartyMember(const CPlayer& player) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    return party && party->IsMember(player.GetCharacterId());
}

}  // namespace

CEntityInfoSpriteInWorldMgr::CEntityInfoSpriteInWorldMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("ChatBubble.ui");
    // With an unexpected control count the layout is marked invalid, and DrawEntityInfo then
    // returns before it touches a control.
    if (GetControlCount() != size_t(kControlCount)) {
        m_layoutValid = false;
        return;
    }
    UpdateChildPositions();
}

// Null when the control is not an image or has no image id. QueueImage skips a null texture, while
// QueueText hands it on as a text without a background.
gfx::Texture* CEntityInfoSpriteInWorldMgr::ControlTexture(int control) const {
    auto* image = dynamic_cast<CUIControlImage*>(GetControl(control));
    return image && image->GetImageId() != 0 ? InterfaceImageTexture(image->GetImageId()) : nullptr;
}
int CEntityInfoSpriteInWorldMgr::ControlWidth(int control) const {
    CUIControlBase* c = GetControl(control);
    // A missing control measures 0, so the gauge and bubble arithmetic needs no null checks.
    return c ? c->GetWidth() : 0;
}
int CEntityInfoSpriteInWorldMgr::ControlHeight(int control) const {
    CUIControlBase* c = GetControl(control);
    return c ? c->GetHeight() : 0;
}

// Ally is tested before hostile. Green is the fallback, so it covers the own guild, a neutral one
// and the case where no guild data exists.
uint32_t CEntityInfoSpriteInWorldMgr::GuildLineColour(uint32_t guildId) {
    const GuildDataManager* guilds = g_pGuildDataMgr;
    if (guilds && guilds->IsAllyGuild(guildId)) return 0xFFF0FF00;
    if (guilds && guilds->IsHostileGuild(guildId)) return 0xFFF8A269;
    return 0xFF00FF00;
}

// Finds the screen point where the label's lowest line ends. The kind decides how the head height
// is found and how far above it the label is raised. False means that nothing is to be drawn, for
// instance while the actor is still loading or its head is off the screen.
bool CEntityInfoSpriteInWorldMgr::LabelPoint(const EntityObjectClass& entity, int& x, int& y) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    NuvorActorClass* actor = entity.GetActor();
    if (!camera || !actor || !actor->IsLoaded()) return false;
    const int kind = entity.GetKind();
    // Both stay 0 for an item without a box shape, which puts its label at the entity's own
    // position.
    float h = 0.0f, raise = 0.0f;
    if (kind == EntityKinds::kPlayer) {
        if (!PlayerHeadHeight(static_cast<const CPlayer&>(entity), *actor, h)) return false;
        raise = 50.0f;
    } else if (kind == EntityKinds::kNpc || kind == EntityKinds::kNpc2 || IsCreatureKind(kind)) {
        if (!OtherHeadHeight(entity, *actor, h)) return false;
        // NPCs are raised by 50, creatures by 100 and giants by 300. A creature whose head is 160
        // above its position is therefore labelled at 260.
        raise = !IsCreatureKind(kind) ? 50.0f : IsGiantCreature(entity) ? 300.0f : 100.0f;
    } else if (auto* box = dynamic_cast<CBoxCollisionBase*>(entity.collisionBase.get())) {
        // Ground items: on top of their box.
        if (const OrientedBox* shape = box->GetBox()) h = std::fabs(shape->Max().y - shape->Min().y);
    }
    // A quest mark stands over the head where the name would: the name goes over the mark, whose
    // letters it hid.
    float bottom = h + raise;
    if (kind == EntityKinds::kNpc)
        if (const auto* npc = dynamic_cast<const CNpc*>(&entity); npc && npc->ShowsQuestMark())
            bottom = std::max(bottom, CNpc::kQuestMarkTop + 10.0f);
    // The anchor is a world point: the projection must not take the last drawn model's placement.
    if (NuvorDevice* device = g_pNuvor3D->GetDevice())
        if (gfx::RenderDevice* d3d = device->GetD3DDevice()) d3d->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
    const gfx::Vector3 point(entity.position.x, entity.position.y + bottom, entity.position.z);
    // A point behind the eye projects mirrored onto the screen: no label stands there.
    const auto beforeTheEye = [&](const gfx::Vector3& p) {
        // The dot product is the point's distance along the view direction. With a near distance
        // of 10, a point 4 units ahead is refused, and so is one behind the eye, whose distance is
        // negative.
        return gfx::Dot(p - camera->GetPosition(), camera->GetDirection()) >= camera->GetNear();
    };
    if (!beforeTheEye(point)) return false;
    // Nor over a head out of the picture: a wolf just under the camera has a sliver drawn below the
    // window's edge, and its label stood over the bare ground far above it.
    const gfx::Vector3 head(entity.position.x, entity.position.y + h, entity.position.z);
    int hx = 0, hy = 0;
    // The head is tested separately from the label point, since the raise can bring the label into
    // view while the head is outside. A coordinate equal to the viewport's width or height is
    // already outside.
    if (!beforeTheEye(head) || !camera->ProjectToScreen(head, hx, hy) || hx < 0 || hy < 0 ||
        float(hx) >= camera->GetViewportWidth() || float(hy) >= camera->GetViewportHeight())
        return false;
    return camera->ProjectToScreen(point, x, y);
}

void CEntityInfoSpriteInWorldMgr::Anchor::Cover(const gfx::Rect& r) const {
    // An inverted rectangle has no area and must not stretch the covered one.
    if (r.right < r.left || r.bottom < r.top) return;
    // While right is less than left nothing has been covered, so the first rectangle is taken
    // whole. Later ones are merged: {10, 20, 50, 30} and {40, 10, 90, 25} give {10, 10, 90, 30}.
    if (covered.right < covered.left) {
        covered = r;
        return;
    }
    covered = gfx::Rect{std::min(covered.left, r.left), std::min(covered.top, r.top), std::max(covered.right, r.right),
                        std::max(covered.bottom, r.bottom)};
}

void CEntityInfoSpriteInWorldMgr::QueueText(const Anchor& a, int font, const gfx::Rect& rect, int layout,
                                            uint32_t colour, const std::string& text, gfx::Texture* background,
                                            bool above) {
    FontClass* fonts = FontClass::GetInstance();
    // An empty text returns before Cover, so a line without letters does not claim room that would
    // push other labels away.
    if (!fonts || text.empty()) return;
    a.Cover(rect);
    static const float kNoOffset[3] = {0.0f, 0.0f, 0.0f};
    fonts->DrawWorldText(font, rect, layout, colour, kNoOffset, a.world, text.c_str(), background, above);
}

void CEntityInfoSpriteInWorldMgr::QueueImage(const Anchor& a, gfx::Texture* texture, int width, int height, int x, int y) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!texture || !render) return;
    // Only an image that is really queued counts as covered, which is why this follows the null
    // checks.
    a.Cover(gfx::Rect{x, y, x + width, y + height});
    render->DrawTextureWorld(texture, {0, 0, width, height}, kWhite, x, y, gfx::Vector3(0.0f, 0.0f, 0.0f),
                             gfx::Vector3(a.world[0], a.world[1], a.world[2]), 0.0f, 1.0f);
}

// Queues one line that ends at the anchor's y and then moves the anchor up by the line height and
// gap. It returns the text's width, which the caller can use to place a mark beside the line. The
// anchor moves even for an empty text, so a blank line keeps its height.
int CEntityInfoSpriteInWorldMgr::TextLine(Anchor& a, const std::string& text, uint32_t colour, int font) {
    FontClass* fonts = FontClass::GetInstance();
    if (font < 0) font = a.font;
    const int tw = fonts ? fonts->GetTextWidth(text.c_str(), a.font) : 0;
    // The text is centred on the anchor: with x 200 and a width of 60 the box ends at 230 and
    // starts at 170 less the gap.
    const gfx::Rect rect{a.x - tw / 2 - kLineGap, a.y - kLineGap - a.lineH, a.x - tw / 2 + tw, a.y};
    QueueText(a, font, rect, 3, colour, text, ControlTexture(10));
    a.y -= kLineGap + a.lineH;
    return tw;
}

// Moves the anchor up until a block of the given size overlaps no label drawn earlier in this
// frame. It returns false, with the anchor unchanged, when that would take more raises than
// allowed. Earlier labels never move, so the order in which entities are drawn decides who keeps
// the place at the head.
bool CEntityInfoSpriteInWorldMgr::RaiseClearOfLabels(Anchor& a, int width, int height, int most) const {
    gfx::Rect r{a.x - width / 2 - kLineGap, a.y - height, a.x - width / 2 + width, a.y};
    const auto over = [&r](const gfx::Rect& o) {
        // The comparisons are strict: blocks that merely share an edge do not overlap. The loop
        // relies on this, because a raise leaves the two edges equal.
        return r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom;
    };
    // Each raise clears one label. A block that would have to pass more than a few stands too far from
    // its head to say whose it is (a crowd far off stacked its names high into the sky): it waits until
    // the crowd opens up.
    for (int raises = 0;; ++raises) {
        // The search starts again from the first label after each raise, because the new place may
        // hit one that was clear before. The entity's own label is skipped.
        const auto below = std::find_if(m_drawingLabels.begin(), m_drawingLabels.end(),
                                        [&](const DrawnLabel& l) { return !(l.entity == a.entity) && over(l.rect); });
        if (below == m_drawingLabels.end()) break;
        if (raises >= most) return false;
        // Sets the block's bottom on the other label's top: a block from 80 to 100 over a label
        // from 90 to 110 moves up by 10, to 70 to 90. An overlap makes this amount positive, so
        // the block moves upward on each pass.
        const int up = r.bottom - below->rect.top;
        r.top -= up;
        r.bottom -= up;
    }
    a.y = r.bottom;
    return true;
}

// Draws the whole label of one entity. Kinds other than the ones tested here are ignored, and
// force makes a player's name show whatever the name options say.
void CEntityInfoSpriteInWorldMgr::DrawEntityInfo(EntityObjectClass* entity, bool force) {
    if (!m_layoutValid || !entity) return;
    const int kind = entity->GetKind();
    const bool player = kind == EntityKinds::kPlayer, npc = kind == EntityKinds::kNpc, npc51 = kind == EntityKinds::kNpc2;
    const bool creature = IsCreatureKind(kind), item = kind == EntityKinds::kNetItem;
    if (!player && !npc && !npc51 && !creature && !item) return;
    // Recorded before the label point is looked for, so the list also holds entities whose label
    // turned out not to be visible.
    m_labelled.push_back(entity->key);
    Anchor a;
    a.entity = entity->key;
    if (!LabelPoint(*entity, a.x, a.y)) return;
    FontClass* fonts = FontClass::GetInstance();
    a.font = creature ? kCreatureFont : kNameFont;
    // Three pixels are added to the font's height; without a font object the line height is 12 + 3
    // = 15.
    a.lineH = (fonts ? fonts->GetFontHeight(a.font) : 12) + 3;
    // The world anchor is the entity's own position, not the raised point: the raise is already
    // contained in the screen coordinates.
    a.world[0] = entity->position.x;
    a.world[1] = entity->position.y;
    a.world[2] = entity->position.z;
    if (player) {
        if (auto* p = dynamic_cast<CPlayer*>(entity)) DrawPlayerInfo(*p, force, a);
    } else if (npc) {
        if (auto* n = dynamic_cast<CNpc*>(entity)) DrawNpcInfo(*n, a);
    } else if (npc51) {
        DrawKind51NpcInfo(*entity, a);
    } else if (creature) {
        DrawCreatureInfo(*entity, a);
    } else {
        DrawGroundItemInfo(*entity, a);
    }
    // A label that queued nothing leaves its rectangle inverted and is not stored, so it does not
    // push later labels up.
    if (a.covered.right >= a.covered.left) m_drawingLabels.push_back(DrawnLabel{entity->key, a.covered});
}

// Draws the gauge frame with the life and mana bars on it, then leaves the anchor on top of the
// frame so that the lines that follow stand above. An entity that is not a CBiotic has no gauges
// and its anchor stays put.
void CEntityInfoSpriteInWorldMgr::DrawGauges(EntityObjectClass& entity, Anchor& a) {
    auto* biotic = dynamic_cast<CBiotic*>(&entity);
    if (!biotic) return;
    const int w7 = ControlWidth(7), h7 = ControlHeight(7);
    const int left = a.x - w7 / 2, top = a.y - h7;
    QueueImage(a, ControlTexture(7), w7, h7, left, top);
    // The bars below still use the top computed before this step; they lie on the frame, not above
    // it.
    a.y -= h7;
    const int w8 = ControlWidth(8), w9 = ControlWidth(9);
    // The width is cut to whole pixels: 50 of 200 life on a 100 pixel bar gives 25, and 1 of 200
    // gives 0, which draws no bar. A maximum of 0 also gives 0 and avoids the division.
    const int life = biotic->GetMaxLife() > 0 ? int(float(biotic->GetLife()) * (float(w8) / float(biotic->GetMaxLife()))) : 0;
    const int mana = biotic->GetMaxMana() > 0 ? int(float(biotic->GetMana()) * (float(w9) / float(biotic->GetMaxMana()))) : 0;
    if (life > 0) QueueImage(a, ControlTexture(8), life, ControlHeight(8), left, top);
    if (mana > 0) QueueImage(a, ControlTexture(9), mana, ControlHeight(9), left, top);
}

void CEntityInfoSpriteInWorldMgr::DrawGuildMark(uint32_t guildId, int x, int y, const Anchor& a) {
    GuildDataManager* guilds = g_pGuildDataMgr;
    if (!guilds) return;
    // Asked for once: the throttled sender adds an empty entry with the request.
    const GuildMarkEntry* mark = guilds->guildMarks.Find(int32_t(guildId));
    if (!mark) {
        guilds->RequestMark(int32_t(guildId));
        return;
    }
    // An entry whose texture has not arrived draws nothing and, because the entry exists, causes
    // no further request.
    if (mark->texture) QueueImage(a, mark->texture->GetTexture(), kMarkSide, kMarkSide, x, y);
}

// Picks one colour by precedence, the first rule that matches winning. The occupation war area has
// its own order and ends there; outside it the zone timer comes first, then battlefield enemies,
// the PvP state, the party and last the assassin mode. Moving a test changes which relation a
// player sees when several hold at once.
uint32_t CEntityInfoSpriteInWorldMgr::GetNameColour(const CPlayer& player) {
    const CPlayer* local = g_pPlayerEntity;
    const GuildDataManager* guilds = g_pGuildDataMgr;
    const bool isLocal = local == &player;
    const bool party = IsPartyMember(player);
    const uint32_t guild = player.GetGuildId();
    // A guild id of 0 means no guild and must not match as the own or an allied one.
    const bool mine = guilds && guild != 0 && guilds->IsMyGuild(guild);
    const bool ally = guilds && guild != 0 && guilds->IsAllyGuild(guild);
    const bool overTime = ZoneTimerOver(player);
    // Inside the area the guild outranks the party: a party member from the own guild is green,
    // not yellow.
    if (InOccupationWarArea(player)) {
        if (mine) return 0xFF00FF00;
        if (ally) return 0xFF4080FF;
        if (party) return 0xFFFFFF00;
        if (player.IsActionRestricted()) return 0xFF909090;
        if (overTime) return kZoneTimerColour;
        return kWhite;
    }
    // A player over the zone's time limit never reaches the PvP colours below. Party members keep
    // their colour and the local player stays white.
    if (overTime) return party ? 0xFFA3DCF4 : isLocal ? kWhite : kZoneTimerColour;
    if (PvPBattlefieldState::IsEnemyPlayer(player.GetCharacterId(), false)) return 0xFFFF0000;
    if (CClientPvPSystem* pvp = player.GetPvP()) {
        const uint8_t state = pvp->GetState();
        if (state == PvPStateTimer::kLasting) return 0xFFFF0000;
        if (state == PvPStateTimer::kEngaged) return 0xFFFF00FF;
    }
    if (party) return 0xFFA3DCF4;
    if (isLocal || !player.IsAssassinMode()) return kWhite;
    // From here on the player is another one in assassin mode: red, unless the local player has a
    // guild and this one belongs to it or to an ally.
    if (!guilds || !guilds->HasGuild()) return 0xFFFF0000;
    if (ally || mine) return kWhite;
    return 0xFFFF0000;
}

// Queues a player's label from the bottom up. Each step starts where the one before left the
// anchor, so the order of the steps is the order of the lines on the screen. Gauges and the guild
// effect can change here too, not just texts.
void CEntityInfoSpriteInWorldMgr::DrawPlayerInfo(CPlayer& player, bool force, Anchor& a) {
    const CPlayer* local = g_pPlayerEntity;
    const bool isLocal = local == &player;
    const COptionConfig* options = Options();
    const GuildDataManager* guilds = g_pGuildDataMgr;
    FontClass* fonts = FontClass::GetInstance();
    if (IsHovered(player)) force = true;
    // 2. Gauges of the local player and of its attack target.
    if (isLocal || IsAttackTarget(player)) DrawGauges(player, a);
    // 3. Guild visibility.
    const uint32_t guild = player.GetGuildId();
    bool showGuild = guild != 0;
    const bool friendly = guilds && (guilds->IsMyGuild(guild) || guilds->IsAllyGuild(guild));
    // In phase 4 of the occupation war the guild of a player who is neither of the own nor of an
    // allied guild stays hidden inside the war area.
    if (showGuild && !friendly && local && local->occupationWarPhase == 4 && InOccupationWarArea(player)) showGuild = false;
    if (showGuild && local && !isLocal) {
        // Either side's mode counts. Assassin mode on one side hides even a friendly guild, while
        // an open fight hides only a guild that is neither friendly nor hostile.
        const bool assassin = player.IsAssassinMode() || local->IsAssassinMode();
        const bool openFight = player.HasOpenFightBit() || local->HasOpenFightBit();
        if (assassin || (openFight && !friendly && !(guilds && guilds->IsHostileGuild(guild)))) showGuild = false;
    }
    if (PvPBattlefieldState::IsInBattlefield()) showGuild = false;
    // 4. The name rule.
    bool named = force;
    // Without options only a forced or hovered name is shown. The local player's name appears if
    // either the own-name or the player-names option is set.
    if (options) {
        if (isLocal) named = named || options->showOwnName || options->showPlayerNames;
        else
            named = named || options->showPlayerNames || (options->showPartyNames && IsPartyMember(player)) ||
                    (options->showGuildNames && local && guild != 0 && local->GetGuildId() == guild);
    }
    // Another player's name and guild lines stack over a label already drawn as an NPC's do (a
    // resident's name was printed under the supplier's); in a crowd, where they would pass more, they
    // stand at the head as before.
    const bool guildLine = (showGuild || isLocal) && named && guild != 0 && !player.GetGuildName().empty();
    if (!isLocal && named && fonts) {
        // Width and height must match what the guild and name steps draw below; if those lines
        // change, this measure has to change with them. The second name, the kill grade and the
        // stall sign are not counted.
        int width = fonts->GetTextWidth(player.GetName().c_str(), a.font), height = kLineGap + a.lineH;
        if (guildLine) {
            const std::string text = "<" + player.GetGuildName().substr(0, 63) + ">";
            // The guild line is wider than its text by the mark and the 3 pixels between them.
            width = std::max(width, fonts->GetTextWidth(text.c_str(), a.font) + kMarkSide + 3);
            height += kMarkSide + kLineGap;
        }
        // Works on a copy and takes over only the new y. When no room is found the player's lines
        // stay at the head, whereas an NPC's label is dropped.
        if (Anchor raised = a; RaiseClearOfLabels(raised, width + kLineGap, height)) a.y = raised.y;
    }
    // 5. Guild line with its mark.
    if (guildLine) {
        uint32_t colour = GuildLineColour(guild);
        if (InOccupationWarArea(player))
            colour = guilds && guilds->IsMyGuild(guild)     ? 0xFF00FF00
                     : guilds && guilds->IsAllyGuild(guild) ? 0xFF4080FF
                     : ZoneTimerOver(player)                ? kZoneTimerColour
                                                            : kWhite;
        // The hostile guild's mark over the head follows the guild's standing.
        const bool hostile = guilds && guilds->IsHostileGuild(guild);
        // The running effect is compared with the guild's standing, so it is started or stopped
        // only on a change. This is reached only when the guild line is drawn.
        if (hostile && !player.HasHostileGuildEffect()) player.StartHostileGuildEffect();
        else if (!hostile && player.HasHostileGuildEffect()) player.StopHostileGuildEffect();
        const std::string text = "<" + player.GetGuildName().substr(0, 63) + ">";
        const int tw = fonts ? fonts->GetTextWidth(text.c_str(), a.font) : 0;
        // The line is as tall as the mark, and the text box hangs from the mark's top, not from
        // the anchor.
        const gfx::Rect rect{a.x - tw / 2 - kLineGap, a.y - kLineGap - kMarkSide, a.x - tw / 2 + tw,
                             a.y - kMarkSide + a.lineH};
        QueueText(a, a.font, rect, 3, colour, text, ControlTexture(10));
        // The mark stands 3 pixels left of the text. With no text width it is centred on the
        // anchor instead, apart from the same 3 pixels.
        DrawGuildMark(guild, (tw > 0 ? a.x - tw / 2 - kMarkSide : a.x - kMarkSide / 2) - 3, a.y - kMarkSide, a);
        a.y -= kMarkSide + kLineGap;
    }
    // 6. Name line.
    int nameWidth = 0;
    if (named) {
        // The shown name can differ from the real one; a null or empty answer falls back to the
        // player's own name.
        const char* shown = local ? const_cast<CPlayer*>(local)->GetShownName(&player, false) : nullptr;
        std::string name = shown && *shown ? shown : player.GetName();
        if (player.IsActionRestricted()) name = "[OB] " + name;
        nameWidth = TextLine(a, name, GetNameColour(player));
    }
    // A restricted local player sees no one else's marks.
    const bool marksShown = isLocal || !(local && local->IsActionRestricted());
    // 7. Title mark, left of the name line; the lines above do not move for it.
    if (options && options->showTitleIcons && marksShown)
        if (const AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
            if (const CAchieveMark* mark = achievements->FindTitleMarkOf(player.GetTitleRecord()))
                if (gfx::Texture* texture = CUITextureMgr::TextureOfHandle(mark->GetTexture()))
                    QueueImage(a, texture, kMarkSide, kMarkSide,
                               (nameWidth > 0 ? a.x - nameWidth / 2 - kMarkSide : a.x - kMarkSide / 2) - 3,
                               a.y);
    // 8. Second name.
    if ((showGuild || isLocal) && !player.netState.secondTitle.empty() &&
        player.GetSkillSlots().HasAffect(kSecondNameAffect))
        TextLine(a, player.netState.secondTitle, 0xFF4080FF);
    // 9. Kill grade.
    if (hud::ContentOn(kKillGradeSwitch) && player.IsAssassinMode() && marksShown) {
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        // The kill grades are kept by another window, so without that window no grade line
        // appears.
        if (auto* kills = ui ? dynamic_cast<CUIAssassinKillPoint*>(ui->FindWindowById(CUIAssassinKillPoint::kWindowId)) : nullptr)
            if (const int grade = kills->GetKillGrade(int32_t(player.GetCharacterId())); grade != 0) {
                // Grade 2, for example, takes index 1: text 2918 in orange.
                static constexpr uint32_t kColours[] = {0xFFFF0000, 0xFFFF8000, 0xFFFFFF00};
                static constexpr int kTexts[] = {2917, 2918, 2919};
                const bool known = grade >= 1 && grade <= 3;
                // A grade beyond 3 keeps its line's height with an empty text.
                TextLine(a, known ? hud::GameText(kTexts[grade - 1]) : "", known ? kColours[grade - 1] : kWhite);
            }
    }
    // 10. Street-stall sign.
    const std::string& sign = player.netState.stallText;
    if (!sign.empty() && player.GetState() == kStallState) {
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        // A seller marked by the trade search gets control 12 and a green text, any other stall
        // control 11 and an orange one.
        auto* search = ui ? dynamic_cast<CUITradeSearch*>(ui->FindWindowById(48)) : nullptr;
        const bool found = search && search->IsMarkedSeller(player.GetName());
        const int control = found ? 12 : 11;
        const uint32_t colour = found ? 0xFF03FF00 : 0xFFF68744;
        // The sign fills the control's image when there is one, else a box three lines high around
        // the text.
        if (gfx::Texture* image = ControlTexture(control)) {
            const int wI = ControlWidth(control), hI = ControlHeight(control);
            QueueText(a, kSignFont, {a.x - wI / 2, a.y - hI, a.x - wI / 2 + wI, a.y}, 3, colour, sign, image);
        } else {
            const int tw = fonts ? fonts->GetTextWidth(sign.c_str(), kSignFont) : 0;
            QueueText(a, kSignFont, {a.x - tw / 2 - kLineGap, a.y - 3 * a.lineH - kLineGap, a.x - tw / 2 + tw, a.y}, 3,
                      colour, sign, nullptr);
        }
        // The same step is taken for both forms of the sign, so what follows does not depend on
        // the image's height.
        a.y -= 3 * a.lineH + kLineGap;
    }
    // 11. Dungeon notice.
    DrawDungeonNotice(player, a);
    // 12. Speech bubble.
    if (options && options->showChatBubbles) DrawChatBubble(player, a);
}

// The dots grow with the notices drawn (every sixth draw of any player's notice), not with time.
void CEntityInfoSpriteInWorldMgr::DrawDungeonNotice(const CPlayer& player, const Anchor& a) {
    if (player.dungeonNoticeType == kNoDungeonNotice) return;
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(int(player.dungeonNoticeType)) : nullptr;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!info || !texts) return;
    char text[128] = {};
    texts->FormatText(11816, text, sizeof text, "%s", info->Name);
    FontClass* fonts = FontClass::GetInstance();
    // Measured without the dots and widened by 20, so the box keeps its size and place while the
    // dots come and go.
    const int w = (fonts ? fonts->GetTextWidth(text, kDungeonNoticeFont) : 0) + 20;
    // The count runs from 1 to 6 and then restarts, and the dots go 0, 1, 2, 3 and back to 0: a
    // full round takes 24 draws.
    if (++m_dungeonNoticeCount > 5) {
        m_dungeonNoticeDots = m_dungeonNoticeDots >= 3 ? 0 : m_dungeonNoticeDots + 1;
        m_dungeonNoticeCount = 0;
    }
    const std::string shown = std::string(text) + std::string(size_t(m_dungeonNoticeDots), '.');
    const int top = a.y - kLineGap - a.lineH - 50;
    QueueText(a, kDungeonNoticeFont, {a.x - w / 2 - kLineGap, top, a.x - w / 2 + w, a.y - 50}, 6, 0xFFFF8000, shown,
              nullptr);
}

// Stacks the title, the name, the chat bubble and the tax line of an NPC. The first two are
// reserved as one block.
void CEntityInfoSpriteInWorldMgr::DrawNpcInfo(CNpc& npc, Anchor& a) {
    FontClass* fonts = FontClass::GetInstance();
    {
        const int nameWidth = fonts ? fonts->GetTextWidth(npc.GetName().c_str(), a.font) : 0;
        const int titleWidth = fonts && !npc.title.empty() ? fonts->GetTextWidth(npc.title.c_str(), a.font) : 0;
        // The block is two lines high with a title and one without. If it finds no room the whole
        // label is left out, including the bubble and the tax lines.
        if (!RaiseClearOfLabels(a, std::max(nameWidth, titleWidth) + kLineGap, (npc.title.empty() ? 1 : 2) * (kLineGap + a.lineH)))
            return;
    }
    if (!npc.title.empty()) {
        const int tw = fonts ? fonts->GetTextWidth(npc.title.c_str(), a.font) : 0;
        QueueText(a, 8, {a.x - tw / 2 - kLineGap, a.y - kLineGap - a.lineH, a.x - tw / 2 + tw, a.y}, 3, 0xC8EEF87F,
                  npc.title, ControlTexture(10));
        a.y -= kLineGap + a.lineH;
    }
    TextLine(a, npc.GetName(), kNpcColour);
    const COptionConfig* options = Options();
    if (options && options->showChatBubbles) DrawChatBubble(npc, a);
    // The tax lines depend on a content switch; with it off the label ends here.
    if (!hud::ContentOn(kTaxSwitch)) return;
    // The owner guild's name: copied from the guild data once known, else asked for (throttled).
    if (npc.TaxGuildId() > 0 && npc.GetOwnerGuildName().empty()) npc.RefreshTaxGuildName();
    const std::string owner = npc.GetOwnerGuildName();
    if (!owner.empty()) {
        // The buffer holds 49 bytes and the end mark; snprintf cuts a longer line instead of
        // overrunning it.
        char line[50];
        std::snprintf(line, sizeof line, "%s(%s%d%%)/(%s%d%%)", owner.c_str(), hud::GameText(2290), npc.npcValues[2],
                      hud::GameText(2291), npc.TaxRate());
        const int tw = fonts ? fonts->GetTextWidth(line, a.font) : 0;
        // The line is moved 8 pixels to the right, which offsets it against the guild mark on its
        // left.
        const int left = a.x - tw / 2 - kLineGap + 8;
        QueueText(a, a.font, {left, a.y - kLineGap - a.lineH, left + kLineGap + tw, a.y}, 3, kNpcColour, line,
                  ControlTexture(10));
        DrawGuildMark(uint32_t(npc.TaxGuildId()), (tw > 0 ? a.x - (tw + kMarkSide) / 2 - kLineGap : a.x - 8) - 3,
                      a.y - kMarkSide, a);
        a.y -= kLineGap + a.lineH;
    }
    // The tax change: shown for six seconds, the last time after the mark is cleared.
    if (npc.taxChangeTime == 0.0) return;
    if (FrameClockNow() > npc.taxChangeTime + 6.0) npc.taxChangeTime = 0.0;
    char notice[512];
    std::snprintf(notice, sizeof notice, "%s%s (%s%d%%)/(%s%d%%)%s (%s%d%%)/(%s%d%%)%s", npc.GetName().c_str(),
                  hud::GameText(2292), hud::GameText(2290), npc.previousTax[1], hud::GameText(2291), npc.previousTax[0],
                  hud::GameText(2293), hud::GameText(2290), npc.npcValues[2], hud::GameText(2291), npc.TaxRate(),
                  hud::GameText(2294));
    // TextLine moves the anchor, so its height is put back afterwards. The notice still counts in
    // the covered area.
    const int y = a.y;
    TextLine(a, notice, kNpcColour);
    a.y = y;
}

void CEntityInfoSpriteInWorldMgr::DrawKind51NpcInfo(EntityObjectClass& npc, Anchor& a) {
    FontClass* fonts = FontClass::GetInstance();
    // This kind has a name line only; when the crowd leaves no place for it, nothing is drawn.
    if (!RaiseClearOfLabels(a, (fonts ? fonts->GetTextWidth(npc.GetName().c_str(), a.font) : 0) + kLineGap, kLineGap + a.lineH))
        return;
    TextLine(a, npc.GetName(), kNpcColour);
}

void CEntityInfoSpriteInWorldMgr::DrawCreatureInfo(EntityObjectClass& creature, Anchor& a) {
    const bool statue = creature.GetKind() == EntityKinds::kStatue;
    // Statues show their gauges at all times, other creatures only while the local player attacks
    // them.
    if (statue || IsAttackTarget(creature)) DrawGauges(creature, a);
    if (statue)
        if (auto* s = dynamic_cast<CNuvorStatue*>(&creature); s && !s->GetOwnerGuildName().empty())
            TextLine(a, "<" + s->GetOwnerGuildName() + ">", kNpcColour);
    if (creature.GetName().empty()) return;
    // A plain name stacks with the others as an NPC's does (a wolf's was printed over the supplier's).
    if (!statue && !IsAttackTarget(creature)) {
        FontClass* fonts = FontClass::GetInstance();
        if (!RaiseClearOfLabels(a, (fonts ? fonts->GetTextWidth(creature.GetName().c_str(), a.font) : 0) + kLineGap,
                                kLineGap + a.lineH))
            return;
    }
    TextLine(a, creature.GetName(), kNpcColour);
}

void CEntityInfoSpriteInWorldMgr::DrawGroundItemInfo(EntityObjectClass& item, Anchor& a) {
    // Item names are not moved clear of other labels, but their area is recorded and later labels
    // avoid it.
    if (!item.GetName().empty()) TextLine(a, item.GetName(), 0xFFCEFFFF);
}

// ---------------------------------------------------------------- bubbles

CUIBubbleChat* CEntityInfoSpriteInWorldMgr::FindBubble(int entityId, bool netEntity) {
    // The id alone is not enough, since players and net entities are looked up separately; both
    // parts must match. Update can erase the bubble, so the pointer should not be kept.
    for (CUIBubbleChat& bubble : m_bubbles)
        if (bubble.GetEntityId() == entityId && bubble.IsNetEntity() == netEntity) return &bubble;
    return nullptr;
}

namespace {
const EntityObjectClass* FindSpeaker(int entityId, bool netEntity) {
    if (!g_pSceneGraph) return nullptr;
    // The flag selects the lookup. A null result means that the speaker is gone, which prevents a
    // new bubble and ends an existing one.
    return netEntity ? g_pSceneGraph->FindNetEntityById(uint32_t(entityId)) : g_pSceneGraph->FindPlayerById(uint32_t(entityId));
}
}  // namespace

// Stores a speaker's words. Nothing is drawn here: the label drawers look the bubble up by speaker
// when they run.
void CEntityInfoSpriteInWorldMgr::AddChatBubble(int chatType, int entityId, const char* text, bool netEntity) {
    if (!text) return;
    // A text of exactly the limit is refused too, matching the test in FitTextToWidth.
    if (std::strlen(text) >= kMaxBubbleText) {
        NuvorException report(10, "it's too long char", "no function info", "Interface3/EntityInfoSpriteInWorldMgr", 2012);
        return;
    }
    if (!FindSpeaker(entityId, netEntity)) return;
    CUIBubbleChat* bubble = FindBubble(entityId, netEntity);
    // A speaker has one bubble; new words replace the old ones in it.
    if (!bubble) bubble = &m_bubbles.emplace_back();
    bubble->SetBubble(entityId, short(chatType), ChooseBubbleSize(text), text, netEntity);
}

short CEntityInfoSpriteInWorldMgr::ChooseBubbleSize(const char* text) const {
    FontClass* fonts = FontClass::GetInstance();
    if (!text || !*text || !m_layoutValid || !fonts) return 0;
    const int w = fonts->GetTextWidth(text, kNameFont);
    // Goes from control 5 down to the first one narrower than the text and returns the index after
    // it. With widths 60, 80, 100, 120, 140 and 160 a text of 110 passes control 2 and gives 3;
    // one of 50 gives 0.
    for (int c = 5; c >= 0; --c)
        if (w > ControlWidth(c)) return short(c + 1);
    return 0;
}

// Closes one frame of labels and opens the next, then ages the bubbles. If it did not run, labels
// of past frames would stay in the list and push the new ones up.
void CEntityInfoSpriteInWorldMgr::Update(float seconds) {
    m_labelled.clear();
    // The finished frame's labels are kept for reading, and the list swapped in is cleared before
    // it is filled again.
    m_drawnLabels.swap(m_drawingLabels);
    m_drawingLabels.clear();
    // For the tests: the last frame's NPC names, how many pairs of them lay over each other and where
    // each stood, when that changes by more than a swaying head.
    if (GetCVarValue(kDeveloperTraceVariable) != 0.0) {
        const auto npc = [](const DrawnLabel& l) {
            return l.entity.Kind() == EntityKinds::kNpc || l.entity.Kind() == EntityKinds::kNpc2;
        };
        std::vector<gfx::Rect> names;
        for (const DrawnLabel& l : m_drawnLabels)
            if (npc(l)) names.push_back(l.rect);
        int overlaps = 0;
        // The second index starts after the first, so an overlapping pair is counted once.
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                overlaps += names[i].left < names[j].right && names[j].left < names[i].right &&
                            names[i].top < names[j].bottom && names[j].top < names[i].bottom;
        const auto near = [](const gfx::Rect& p, const gfx::Rect& q) {
            return std::abs(p.left - q.left) <= 2 && std::abs(p.top - q.top) <= 2 && std::abs(p.right - q.right) <= 2 &&
                   std::abs(p.bottom - q.bottom) <= 2;
        };
        // The counts are compared first; the loop then indexes both lists only when they are
        // equally long.
        bool moved = names.size() != m_tracedNames.size();
        for (size_t i = 0; i < names.size() && !moved; ++i) moved = !near(names[i], m_tracedNames[i]);
        if (moved) {
            // Replaced only when a line is written, so a slow drift adds up against the last
            // reported places and is reported in the end.
            m_tracedNames = names;
            std::string line = "npc names: " + std::to_string(names.size()) + " drawn, " + std::to_string(overlaps) +
                               " over each other:";
            for (const gfx::Rect& r : names)
                line += " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                        std::to_string(r.bottom);
            DeveloperTrace(line.c_str());
        }
    }
    for (CUIBubbleChat& bubble : m_bubbles) bubble.Age(seconds);
    // Runs after ageing, so a bubble that passes its time in this step goes at once. One whose
    // speaker has left goes regardless of its age.
    std::erase_if(m_bubbles, [](const CUIBubbleChat& b) {
        return b.GetAge() > kBubbleSeconds || !FindSpeaker(b.GetEntityId(), b.IsNetEntity());
    });
}

// Copies the text if it fits the width, else a cut version ending in dots. It returns the number
// of bytes kept, or 0 on failure. Callers should test the result and not the output, which the
// early returns leave as it was.
int CEntityInfoSpriteInWorldMgr::FitTextToWidth(int font, int maxWidth, const char* text, std::string& out) {
    FontClass* fonts = FontClass::GetInstance();
    if (maxWidth < 1 || !text || !fonts) return 0;
    const size_t length = std::strlen(text);
    if (length >= kMaxBubbleText) return 0;
    size_t i = 0;
    while (i < length) {
        // A byte from 0x80 up starts a two-byte character, so both bytes are measured together. At
        // the very end of the text a lone one counts as a single byte.
        const size_t step = (uint8_t(text[i]) >= 0x80 && i + 1 < length) ? 2 : 1;
        const std::string prefix(text, i + step);
        if (fonts->GetTextWidth(prefix.c_str(), font) > maxWidth) {
            // Takes the cut back from the byte that overflowed. If "ABCDEFGH" becomes too wide at
            // F, e is 5 and keep is 4; "ABCD" is copied, its last two bytes become dots, and the
            // result is "AB..".
            int e = int(i + step - 1);
            if (e > 0 && uint8_t(text[e - 1]) >= 0x80) --e;
            const int keep = e - 1;
            // Not even one byte is left for the text or a dot, so the result is empty and counts
            // as a failure.
            if (keep < 1) {
                out.clear();
                return 0;
            }
            out.assign(text, size_t(keep));
            for (int k = keep - 2; k < keep; ++k)
                if (k >= 0) out[size_t(k)] = '.';
            if (keep - 3 >= 0 && uint8_t(out[size_t(keep - 3)]) >= 0x80) out[size_t(keep - 3)] = '.';
            return keep;
        }
        i += step;
    }
    out.assign(text, length);
    return int(length);
}

// Cuts a text so that, wrapped at the given width, it fits the given number of lines. A cut by
// total width is tried first; if its wrapped form is too tall, the cut width is searched by
// halving.
int CEntityInfoSpriteInWorldMgr::FitTextToLines(int font, int width, int lines, const char* text, std::string& out) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || width < 1 || lines < 1) return 0;
    const int lineHeight = fonts->MeasureText("qQ", font).cy;
    // Checks the wrapped size in both directions: a single word wider than the line fails on width
    // even when the height would do.
    auto fits = [&](const std::string& t) {
        const gfx::TextSize laid = fonts->MeasureWrapped(t.c_str(), font, width);
        return laid.cx <= width && laid.cy <= lines * lineHeight;
    };
    // Treats the lines as one long line: four lines of 100 pixels allow 400.
    int length = FitTextToWidth(font, width * lines, text, out);
    if (length == 0 || fits(out)) return length;
    // Broken at its spaces the text takes more lines than its width in lines (a word that does not
    // fit a line's end starts the next; a word wider than a line stays whole): the longest cut whose
    // lines fit, else the lines past the bubble's lost their letters unseen.
    int low = 0, high = width * lines;
    std::string best, tried;
    // Low is the widest cut found to fit, or 0, and high is taken as too wide. From 0 and 400 the
    // first try is 200; if it fits the next is 300, else 100. The search ends when the two are
    // neighbours.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        const int n = FitTextToWidth(font, middle, text, tried);
        // A cut that leaves nothing counts as not fitting, so it never becomes the best result.
        if (n > 0 && fits(tried)) {
            low = middle;
            best = tried;
            length = n;
        } else {
            high = middle;
        }
    }
    // No width gave a fitting text; the output is emptied so that the first, too tall cut is not
    // left in it.
    if (best.empty()) {
        out.clear();
        return 0;
    }
    out = best;
    return length;
}

void CEntityInfoSpriteInWorldMgr::DrawChatBubble(const EntityObjectClass& entity, const Anchor& a) {
    // The flag has to agree with the one given to AddChatBubble, or the speaker's bubble is not
    // found.
    const bool netEntity = entity.GetKind() != EntityKinds::kPlayer;
    const CUIBubbleChat* bubble = FindBubble(int(entity.key.id), netEntity);
    FontClass* fonts = FontClass::GetInstance();
    if (!bubble || !fonts) return;
    const char* text = bubble->GetText().c_str();
    // The control is chosen from the text's width measured now; the size stored with the bubble is
    // not used here.
    const int w = fonts->GetTextWidth(text, kNameFont), w5 = ControlWidth(5);
    int control = -1, lines = 1;
    // The widest cases come first. With control 5 at 200 pixels, a text of 850 takes control 6
    // with five lines and one of 650 takes control 5 with four.
    if (w > 4 * w5) control = 6, lines = 5;
    else if (w > 3 * w5) control = 5, lines = 4;
    else if (w > ControlWidth(4)) control = 4, lines = 2;
    else
        for (int c = 0; c <= 3; ++c)
            if (ControlWidth(c) > w) {
                // The first of controls 0 to 3 that is strictly wider than the text wins, so their
                // order in the layout matters.
                control = c;
                break;
            }
    if (control < 0) return;
    std::string shown = bubble->GetText();
    const int wc = ControlWidth(control), hc = ControlHeight(control);
    // The words keep clear of the bubble's rounded rim: they ran into it at its edge.
    constexpr int kRimMargin = 6;
    // Only bubbles of several lines are cut; if not even a short cut fits, the bubble is left out.
    if (lines > 1 && FitTextToLines(kNameFont, wc - 2 * kRimMargin, lines, text, shown) == 0) return;
    const gfx::Rect rect{a.x - wc / 2 + 1, a.y - hc, a.x - wc / 2 + 1 + wc, a.y};
    // Queued through the anchor like the other texts, so the bubble's area also keeps later labels
    // away.
    QueueText(a, kNameFont, rect, 3, kWhite, shown, ControlTexture(control), true);
}
