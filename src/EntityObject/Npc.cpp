/*
 * Drives what an NPC shows and sells: its shop goods, the effects on it, the animation of each
 * state, its label and the name of the tax guild. The type word in the entity key finds the script
 * template and the quest data, and the key's kind picks between standing and fighting behaviour.
 * Drawing goes through the base class first, and the label follows only once the figure was drawn.
 * The values of the appear message are shared: the first serves as shop number and as tax guild
 * id, and a new tax answer overwrites the other two.
 */
#include "EntityObject/Npc.h"

#include "EntityObject/EntityClasses.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityManager/EntityScriptManager.h"
#include "Guild/GuildDataManager.h"
#include "Network/EntityRequests.h"
#include "app/state/ContentsManager.h"
#include "platform/Clock.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "utility/OptionConfig.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/CommandEffects.h"
#include "Network/NetCommand.h"
#include "quest/QuestSystemManager.h"
#include "tables/TradeShopData.h"
#include "utility/ScreenPort.h"

#include <cmath>

namespace {

constexpr int kTaxContent = 98;

// Null when the manager is absent, no script is found or the script is of another class, so
// callers test one pointer for all three.
const CNpcScript* NpcTemplate(uint32_t typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(typeWord)) : nullptr;
}

const char* QuestMarkEffect(int mark) {
    switch (mark) {
        case 0: return "Quest_Open";
        case 1: return "Quest_Success";
        case 3: return "Quest_Ing";
        default: return nullptr;
    }
}

}  // namespace

CNpc::CNpc() = default;
CNpc::~CNpc() = default;

CNpcShopInventory* CNpc::EnsureShopGoods() {
    if (shopGoods) return shopGoods.get();
    const CNpcScript* script = NpcTemplate(key.type);
    const CNpcTradeShopSlot* slots = CNpcTradeShopSlot::GetInstance();
    // A failed attempt stores nothing, so the next call tries again.
    if (!script || !slots) return nullptr;
    // The goods make their pages only for a template whose job carries the shop bit.
    shopGoods = std::make_unique<CNpcShopInventory>(NpcShopInfo{int32_t(key.type), script->Job}, &slots->Data());
    shopGoods->Refresh(npcValues[0]);
    return shopGoods.get();
}

void CNpc::SetQuestMark(int mark) {
    CEntityEffectList* effects = GetEffectList();
    // Clearing drops every effect on the list, not just the old mark, which is why the job and
    // type effects are started again below.
    if (effects) effects->Clear();
    if (EntityScriptManager::GetInstance()) {
        const CNpcScript* script = NpcTemplate(key.type);
        if (script && effects) StartCatalogEffect(script->Job, 56);
        if (key.Kind() == kStandingKind) StartCatalogEffect(int(key.type & 0xFFFF), 55);
    }
    // The mark is stored even without an effect list, so ShowsQuestMark follows the last mark set
    // and not what is drawn.
    questMark = mark;
    if (const char* name = QuestMarkEffect(mark))
        if (effects) CreateEffectByTemplateName(this, 0, name, effects);
}

void CNpc::RefreshQuestMark() {
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->RefreshNpcQuestMark(int(key.type), *this);
}

void CNpc::SelectQuestMenuEntry(int index) {
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->SelectNpcQuest(int(key.type), index);
}

int CNpc::SkillAnimationOfCommand(int stage) const {
    const NetCommand* command = GetCurrentNetCommand();
    if (!command) return 0;
    // A negative stage takes the cast type of the command itself; a negative result becomes 0, the
    // number that unlisted states play too.
    const int n = GetMonsterSkillAnimation(command->skillId, stage < 0 ? command->cast.castType : stage, this);
    return n < 0 ? 0 : n;
}

void CNpc::ChooseNpcAnimation(int state, int* number, bool* loop) const {
    int n = 0;
    bool l = true;
    switch (state) {
        // The pick between 11 and 12 is random on each call, so two calls for one state may
        // disagree.
        case 0x20001: case 0x20003: n = RandomIntRange(1, 2) == 1 ? 12 : 11; l = false; break;
        case 0x20004: n = 11; break;
        case 0x20005: n = 12; break;
        case 0x30001: case 0x30002: case 0x30003: n = 0; l = false; break;
        case 0x50002: n = HasAnimation(3) ? 3 : 0; break;
        case 0x50003: n = 9; break;
        case 0x60001: case 0x60008: n = 2; break;
        case 0x60002: case 0x60003: case 0x60004: case 0x60005: n = 1; break;
        case 0x80001: n = 19; l = false; break;
        case 0x80002: n = 20; break;
        case 0x80004: case 0xA0001: case 0xB0005: n = 14; l = false; break;
        case 0x80005: n = 0; break;
        case 0xE0001: n = SkillAnimationOfCommand(-1); break;
        case 0xE0002: case 0xE0003: case 0xE0004: case 0xE0007: n = SkillAnimationOfCommand(4); l = false; break;
        default: break;
    }
    *number = n;
    *loop = l;
}

void CNpc::ChangeAnimation(int state, int arg) {
    int number = 0;
    bool loop = true;
    ChooseNpcAnimation(state, &number, &loop);
    if (actor) actor->SetAnimation(number, loop, arg);
}

bool CNpc::WantsLabel(bool drawInfo, bool nameDisplay) const {
    // With the name display on, the caller's flag decides; with it off, only the hovered NPC
    // qualifies.
    const bool wanted = nameDisplay ? drawInfo : screens::IsHovered(key);
    if (!wanted) return false;
    const NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!camera) return false;
    const gfx::Vector3& eye = camera->GetPosition();
    const float dx = position.x - eye.x, dz = position.z - eye.z;
    // Height is left out, and the limit itself still counts: dx 5400 and dz 7200 give exactly 9000
    // and a label.
    return std::sqrt(dx * dx + dz * dz) <= kLabelDistance;
}

void CNpc::Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) {
    if (!actor || !actor->AllPartsArrived()) return;
    // The base class is always passed false for the label, because this class decides on it below;
    // a suppressed NPC gets none at all.
    if (suppressionWord != 0) {
        NetEntityClass2::Render(false, drawCollisionBox, pass, mountInPass19);
        return;
    }
    NetEntityClass2::Render(false, drawCollisionBox, pass, mountInPass19);
    // Without the game options' name-display switch only the frame's entity is labelled; the label
    // follows the placed model, over a figure that was drawn.
    const COptionConfig* options = COptionConfig::GetInstance();
    if (pass == 0 && DrawnThisFrame() && WantsLabel(drawInfo, options && options->nameDisplay)) screens::DrawEntityInfo(this);
}

void CNpc::RefreshTaxGuildName() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    // A name already known ends the work here, so no further request goes out once it is set.
    if (!contents || !contents->IsContentEnabled(kTaxContent) || TaxGuildId() <= 0 || !taxGuildName.empty()) return;
    const GuildDataManager* guilds = g_pGuildDataMgr;
    const char* name = guilds ? guilds->FindGuildName(uint32_t(TaxGuildId())) : nullptr;
    if (name && *name) {
        SetOwnerGuildName(name);
        return;
    }
    // Every draw would ask again: once a second is enough for the answer to come.
    const uint32_t now = plat::TickCount();
    // The flag lets the first request through whatever the tick is. The unsigned difference
    // survives a wrap of the counter: asked at 0xFFFFFF00 and now 200 gives 456, still too early.
    if (taxNameAsked && now - taxNameAskedTick < 1000u) return;
    taxNameAsked = true;
    taxNameAskedTick = now;
    SendGuildSummaryRequest(uint32_t(TaxGuildId()));
}

void CNpc::SetTaxRates(int32_t first, int32_t second, double now) {
    // Equal rates must not touch the stored state, or the former rates and the time of the last
    // real change would be lost.
    if (first == npcValues[1] && second == npcValues[2]) return;
    previousTax[0] = npcValues[1];
    previousTax[1] = npcValues[2];
    npcValues[1] = first;
    npcValues[2] = second;
    taxChangeTime = now;
}

float CNpc::GetMoveSpeed() {
    if (key.Kind() != kFightingKind) return NetEntityClass2::GetMoveSpeed();
    const uint32_t state = GetState();
    // Applies to kind 51 only: a move value of 30 with a catch-up factor of 1 gives 150 in state
    // 0x60001 and 300 in 0x60008. Without an actor the speed is 0.
    const float boost = state == 0x60001 ? 5.0f : state == 0x60008 ? 10.0f : 1.0f;
    const float configured = actor ? float(actor->GetMoveValue()) : 0.0f;
    return configured * GetCatchUpFactor() * boost;
}
