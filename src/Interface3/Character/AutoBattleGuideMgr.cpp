#include "Interface3/Character/AutoBattleGuideMgr.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuidePages.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Text/FontClass.h"
#include "action/BasicAction.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/FileSystem.h"
#include "tables/BinFileStream.h"
#include "Network/EntityStateMessages.h"
#include "Network/ItemMessages.h"
#include "Network/WindowFeedMessages.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kIconSize = 32;
constexpr int kTargetWindow = 20;
constexpr const char* kErrorSound = "MiniCardGame\\d_error.wav";
constexpr const char* kLoadedText = "설정값을 불러왔습니다.";
constexpr int kMessageTexts[9] = {0, 2600, 2601, 2602, 2603, 2604, 2605, 2610, 2611};
constexpr uint32_t kRunningColour = 0xFF00FF00u, kStoppedColour = 0xFFFF8000u, kMessageColour = 0xFFFFFF99u;
constexpr uint32_t kWalkingState = 0x60001;

// One status line for every page.
struct StatusLine {
    std::string message;
    int counter = CAutoBattleGuideMgr::kStatusDraws;
};
StatusLine& Status() {
    static StatusLine line;
    return line;
}

bool IsGuildSkillKind(uint32_t kind) { return (kind >= 36865 && kind <= 36939) || (kind >= 41093 && kind <= 41155); }

bool GuildSkillReady(uint32_t kind) {
    return !IsGuildSkillKind(kind) || (g_pGuildDataMgr && g_pGuildDataMgr->GetGuildSkillLevel(int(kind)) >= 2);
}

int SkillClassOf(uint16_t kind) {
    const SkillData* data = FindSkillData(kind);
    return data ? data->Type : -1;
}

NuvorItemSlotManager* PlayerSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

float Ratio(int value, int maximum) { return float(value) / float(maximum); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CAutoBattleGuideMgr::CAutoBattleGuideMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_settings.Reset();
    m_pages[0] = new CAutoBattleGuide_WarningMsg(this);
    m_pages[1] = new CAutoBattleGuide_Pattern(this);
    m_pages[2] = new CAutoBattleGuide_Skill(this);
    m_pages[3] = new CAutoBattleGuide_Buff(this);
    m_pages[4] = new CAutoBattleGuide_ETC(this);
    if (m_pages[0]->IsOpenable()) CUIBase::SetRect(m_pages[0]->GetX(), m_pages[0]->GetY(), m_pages[0]->GetWidth(), m_pages[0]->GetHeight());
    SetRunning(0);
    SelectPage(0);
    ResetSettings();
}

CAutoBattleGuideMgr::~CAutoBattleGuideMgr() {
    for (CUIBase*& page : m_pages) {
        delete page;
        page = nullptr;
    }
    ReleaseIcons();
}

float CAutoBattleGuideMgr::Now() const { return float(GetPerformanceTime()); }

int& CAutoBattleGuideMgr::CandidateIndex() {
    static int index = 0;
    return index;
}

// ---------------------------------------------------------------------------------------------
// Icons and registered items (the settings and their file: AutoBattleSettings.cpp)

void CAutoBattleGuideMgr::ReleaseIcons() {
    for (CIconBase*& icon : m_icons) {
        delete icon;
        icon = nullptr;
    }
}

bool CAutoBattleGuideMgr::IsRegisteredItemId(uint32_t itemId) const {
    if (itemId == 0) return false;
    const AutoBattleSettings& s = m_settings;
    if (itemId == s.HpPotionItem || itemId == s.MpPotionItem || itemId == s.PetFoodItem) return true;
    for (uint32_t v : s.BuffItem)
        if (v == itemId) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Messages and status line

void CAutoBattleGuideMgr::ShowMessage(int number) {
    if (number < 1 || number > 8) return;
    m_lastMessage = number;
    const std::string text = hud::GameText(kMessageTexts[number]);
    SetStatusText(nullptr, text.empty() ? std::to_string(kMessageTexts[number]) : text);
    hud::ChatLine(text, 6);
}

const std::string& CAutoBattleGuideMgr::GetStatusMessage() const { return Status().message; }
int CAutoBattleGuideMgr::GetStatusCounter() const { return Status().counter; }

void CAutoBattleGuideMgr::SetStatusText(CUIControlBase* box, const std::string& text) {
    StatusLine& line = Status();
    if (!text.empty()) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(kErrorSound, false, 0.0f);
        line.message = text;
        line.counter = kStatusDraws;
        return;
    }
    auto* textBox = dynamic_cast<CUIControlTextBox*>(box);
    std::string shown;
    uint32_t colour = kMessageColour;
    if (!line.message.empty()) {
        shown = line.message;
        if (line.counter > 0) {
            --line.counter;
        } else {
            line.counter = kStatusDraws;
            line.message.clear();
        }
    } else if (m_running) {
        shown = hud::GameText(2608);
        colour = kRunningColour;
    } else {
        shown = hud::GameText(2609);
        colour = kStoppedColour;
    }
    if (textBox) {
        textBox->SetColours(colour, colour, colour);
        textBox->SetText(shown);
    }
}

// ---------------------------------------------------------------------------------------------
// Pages and window slots

void CAutoBattleGuideMgr::SelectPage(int page) {
    if (page < 0 || page >= kPageCount) return;
    if (CUIBase* current = m_pages[size_t(m_currentPage)]) current->Deactivate();
    m_currentPage = page;
}

void CAutoBattleGuideMgr::Activate() {
    CUIBase::Activate();
    if (m_assistantItem) m_assistantItem->inUse = true;
    if (CUIBase* page = m_pages[size_t(m_currentPage)]) page->Activate();
}

void CAutoBattleGuideMgr::Deactivate() {
    CUIBase::Deactivate();
    if (m_assistantItem) m_assistantItem->inUse = false;
    if (CUIBase* page = m_pages[size_t(m_currentPage)]) page->Deactivate();
}

bool CAutoBattleGuideMgr::OnLButtonDown() { return m_pages[size_t(m_currentPage)]->OnLButtonDown(); }
bool CAutoBattleGuideMgr::OnLButtonUp() { return m_pages[size_t(m_currentPage)]->OnLButtonUp(); }
bool CAutoBattleGuideMgr::HitTest() { return m_pages[size_t(m_currentPage)]->HitTest(); }
bool CAutoBattleGuideMgr::OnMouseWheel(int delta) { return m_pages[size_t(m_currentPage)]->OnMouseWheel(delta); }
void CAutoBattleGuideMgr::Update(float seconds) { m_pages[size_t(m_currentPage)]->Update(seconds); }
void CAutoBattleGuideMgr::Show() { m_pages[size_t(m_currentPage)]->Show(); }

bool CAutoBattleGuideMgr::OnMouseMove() {
    m_pages[size_t(m_currentPage)]->OnMouseMove();
    return false;
}

void CAutoBattleGuideMgr::SetRect(int x, int y, int w, int h) {
    CUIBase::SetRect(x, y, w, h);
    for (int i = 1; i < kPageCount; ++i) m_pages[size_t(i)]->SetRect(x, y, w, h);
}

void CAutoBattleGuideMgr::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    for (int i = 1; i < kPageCount; ++i) m_pages[size_t(i)]->SetPosition(x, y);
    PlaceIcons();
}

void CAutoBattleGuideMgr::OnResolutionChanged() {
    for (CUIBase* page : m_pages) page->OnResolutionChanged();
}

void CAutoBattleGuideMgr::ResetPosition() {
    for (CUIBase* page : m_pages) page->ResetPosition();
}

void CAutoBattleGuideMgr::PlaceIcons() {
    static_cast<CAutoBattleGuide_Skill*>(m_pages[2])->PlaceIcons();
    static_cast<CAutoBattleGuide_Buff*>(m_pages[3])->PlaceIcons();
    static_cast<CAutoBattleGuide_ETC*>(m_pages[4])->PlaceIcons();
}

// ---------------------------------------------------------------------------------------------
// Start and stop

void CAutoBattleGuideMgr::SetRunning(int run) {
    m_running = run ? 1 : 0;
    for (int page = 1; page < kPageCount; ++page) EnableSettingControls(m_pages[size_t(page)], true);
    m_myState = 0;
    m_actionDelayTime = 0.1f;
    m_lastTickTime = Now();
    m_activeSkillAuto = 0;
    m_attackSkillIndex = 0;
    m_attackSkillUsed.fill(0);
    m_startPos = m_movePos = m_stuckCheckPos = Vector3();
    m_stateMoving = 0;
    m_comboNext = 0;
    m_backUpId = EntityKey();
    if (g_pPlayerEntity) ClearPlayerTarget();
    if (!run) return;
    if (!m_assistantItem) {
        m_running = 0;
        const std::string text = hud::GameText(2610);
        m_lastMessage = 7;
        SetStatusText(nullptr, text.empty() ? "2610" : text);
        hud::ChatLine(text, 6);
        return;
    }
    for (int page = 1; page < kPageCount; ++page) EnableSettingControls(m_pages[size_t(page)], false);
    if (SaveSettings()) SetStatusText(nullptr, hud::GameText(2606));
    if (g_pPlayerEntity) m_startPos = m_movePos = m_stuckCheckPos = g_pPlayerEntity->position;
}

// ---------------------------------------------------------------------------------------------
// Registration

int CAutoBattleGuideMgr::GroupFirstIcon(int group) {
    static constexpr int kFirst[11] = {-1, -1, 0, 20, 24, 25, 27, 52, 53, 55, 60};
    return group >= 2 && group <= 10 ? kFirst[group] : -1;
}

int CAutoBattleGuideMgr::GroupSize(int group) {
    static constexpr int kSize[11] = {0, 0, 20, 4, 1, 2, 25, 1, 2, 5, 1};
    return group >= 2 && group <= 10 ? kSize[group] : 0;
}

bool CAutoBattleGuideMgr::SkillFitsGroup(int group, uint16_t kind, int c) {
    switch (group) {
        case 2: return c == 8 || c == 48 || c == 80 || kind == 192 || kind == 174;
        case 3: return true;
        case 4: return c == 3;
        case 5: return c == 8 || c == 16 || c == 48 || c == 80;
        case 6: return c == 16 && kind != 192 && kind != 174;
        case 7: return (c == 144 || c == 5) && kind != 1028 && kind != 1088;
        default: return false;
    }
}

bool CAutoBattleGuideMgr::ItemFitsGroup(int group, int k, uint32_t itemType) {
    switch (group) {
        case 8: return (k >= 24 && k <= 27) || (k >= 82 && k <= 84);
        case 9: return (itemType >> 16) == 72 || (itemType >> 16) == 80;
        case 10:
            return (k >= 69 && k <= 72) || k == 94 || (k >= 125 && k <= 127) || (k >= 153 && k <= 157) ||
                   (k >= 194 && k <= 199);
        default: return false;
    }
}

uint32_t* CAutoBattleGuideMgr::SkillField(int group, int index) {
    if (index < 0 || index >= GroupSize(group)) return nullptr;
    switch (group) {
        case 2: return &m_settings.AttackSkill[size_t(index)];
        case 3: return &m_settings.HealSkill[size_t(index)];
        case 4: return &m_settings.ExtraSkill;
        case 5: return &m_settings.ComboSkill[size_t(index)];
        case 6: return &m_settings.BuffSkill[size_t(index)];
        case 7: return &m_settings.ExtraBuff;
        default: return nullptr;
    }
}

uint32_t* CAutoBattleGuideMgr::ItemField(int group, int index) {
    if (index < 0 || index >= GroupSize(group)) return nullptr;
    switch (group) {
        case 8: return index == 0 ? &m_settings.HpPotionItem : &m_settings.MpPotionItem;
        case 9: return &m_settings.BuffItem[size_t(index)];
        case 10: return &m_settings.PetFoodItem;
        default: return nullptr;
    }
}

CIconBase* CAutoBattleGuideMgr::MakeSkillIcon(SkillSlotEntry* skill) const {
    auto* icon = new CSkillIcon(nullptr, 0, 0, kIconSize, kIconSize, skill->identity.type, skill->identity.id, skill);
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const ResHandle picture = textures ? textures->GetSkillIconRef(skill->kind) : ResHandle::Null();
    icon->SetImages(picture, picture, ResHandle::Null());
    return icon;
}

CIconBase* CAutoBattleGuideMgr::MakeItemIcon(NuvorItem* item) const {
    auto* icon = new CItemIcon(nullptr, 0, 0, kIconSize, kIconSize, item);
    const NuvorItemManager* items = NuvorItemManager::GetInstance();
    const ResHandle picture = items ? items->GetItemIconRef(item) : ResHandle::Null();
    icon->SetImages(picture, picture, ResHandle::Null());
    return icon;
}

void CAutoBattleGuideMgr::SetIcon(int index, CIconBase* icon) {
    if (index < 0 || index >= kIconCount) {
        delete icon;
        return;
    }
    delete m_icons[size_t(index)];
    m_icons[size_t(index)] = icon;
}

void CAutoBattleGuideMgr::RegisterDroppedEntry(int kind, int group, int index, CUIControlBase* slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    if (kind == 0) {
        SkillSlotEntry* skill = mouse->GetPickedSkill();
        uint32_t* field = SkillField(group, index);
        if (skill && field) {
            // A guild skill the guild has not raised far enough stays on the cursor.
            if (!GuildSkillReady(skill->kind)) return;
            if (!SkillFitsGroup(group, skill->kind, SkillClassOf(skill->kind))) {
                ShowMessage(6);
            } else {
                *field = skill->kind;
                CIconBase* icon = MakeSkillIcon(skill);
                if (slot) icon->SetPosition(slot->GetX(), slot->GetY());
                SetIcon(GroupFirstIcon(group) + index, icon);
            }
        }
    } else if (kind == 1) {
        NuvorItem* item = mouse->GetPickedItem();
        if (item) {
            if (uint32_t* field = ItemField(group, index)) {
                if (!ItemFitsGroup(group, item->GetAttribute(IAT_ITEM_TYPE), item->GetId().type)) {
                    ShowMessage(6);
                } else {
                    *field = item->GetId().id;
                    CIconBase* icon = MakeItemIcon(item);
                    if (slot) icon->SetPosition(slot->GetX(), slot->GetY());
                    SetIcon(GroupFirstIcon(group) + index, icon);
                }
            }
            if (const CItemScript* script = item->GetScript())
                if (!script->dropSound.empty()) hud::PlayUiSound(script->dropSound.c_str());
        }
    }
    mouse->Clear();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
}

void CAutoBattleGuideMgr::RemoveEntry(int kind, int group, int index) {
    uint32_t* field = kind == 0 && group >= 2 && group <= 7   ? SkillField(group, index)
                      : kind == 1 && group >= 8 && group <= 10 ? ItemField(group, index)
                                                               : nullptr;
    if (!field) return;
    *field = 0;
    SetIcon(GroupFirstIcon(group) + index, nullptr);
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(kErrorSound, false, 0.0f);
}

void CAutoBattleGuideMgr::RebuildIcons() {
    CSkillSlotManager* skills = g_pPlayerEntity ? &g_pPlayerEntity->GetSkillSlots() : nullptr;
    for (int group = 2; group <= 7; ++group)
        for (int i = 0; i < GroupSize(group); ++i) {
            uint32_t* field = SkillField(group, i);
            if (*field == 0) continue;
            SkillSlotEntry* skill = skills && *field <= 0xFFFF ? skills->GetSkill(uint16_t(*field)) : nullptr;
            if (!skill || !GuildSkillReady(*field)) {
                *field = 0;
                SetIcon(GroupFirstIcon(group) + i, nullptr);
                continue;
            }
            SetIcon(GroupFirstIcon(group) + i, MakeSkillIcon(skill));
        }
    NuvorItemSlotManager* slots = PlayerSlots();
    for (int group = 8; group <= 10; ++group)
        for (int i = 0; i < GroupSize(group); ++i) {
            uint32_t* field = ItemField(group, i);
            if (*field == 0) continue;
            NuvorItem* item = slots ? slots->FindItemByItemId(*field) : nullptr;
            if (!item) {
                *field = 0;
                SetIcon(GroupFirstIcon(group) + i, nullptr);
                continue;
            }
            SetIcon(GroupFirstIcon(group) + i, MakeItemIcon(item));
        }
    PlaceIcons();
}

void CAutoBattleGuideMgr::DrawIconGroup(int group) {
    const int first = GroupFirstIcon(group);
    if (first < 0) return;
    CIconBase* hovered = nullptr;
    for (int i = first; i < first + GroupSize(group); ++i) {
        CIconBase* icon = m_icons[size_t(i)];
        if (!icon) continue;
        icon->DrawIcon(icon->IsMouseOver());
        if (icon->IsEnabled() && icon->IsMouseOver()) hovered = icon;
    }
    if (!hovered) return;
    const uint32_t category = hovered->GetKey0() >> 16;
    if (category == 11 || category == 43 || category == 44 || category == 72) {
        NuvorItemSlotManager* slots = PlayerSlots();
        NuvorItem* item = slots ? slots->FindItem(NuvorID2(hovered->GetKey0(), hovered->GetKey1())) : nullptr;
        if (NuvorItemManager* items = NuvorItemManager::GetInstance(); items && item)
            items->ShowItemInfo(item, true, true, false, false, -1, 0);
    } else if (category == 31 && g_pPlayerEntity) {
        CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
        const uint16_t kind = uint16_t(hovered->GetKey0() & 0xFFFF);
        if (IsGuildSkillKind(kind)) skills.ShowGuildSkillExplain(kind);
        else skills.ShowSkillExplain(kind, skills.GetSkill(kind));
    }
}

void CAutoBattleGuideMgr::OnItemSlotCleared(const NuvorItem* item, NuvorItem* replacement) {
    if (!item) return;
    for (int group = 8; group <= 10; ++group)
        for (int i = 0; i < GroupSize(group); ++i) {
            const int index = GroupFirstIcon(group) + i;
            auto* icon = dynamic_cast<CItemIcon*>(m_icons[size_t(index)]);
            if (!icon || icon->GetKey0() != item->GetId().type || icon->GetKey1() != item->GetId().id) continue;
            uint32_t* field = ItemField(group, i);
            if (replacement) {
                *field = replacement->GetId().id;
                CIconBase* moved = MakeItemIcon(replacement);
                moved->SetPosition(icon->GetX(), icon->GetY());
                SetIcon(index, moved);
            } else {
                *field = 0;
                SetIcon(index, nullptr);
            }
        }
    if (replacement && SaveSettings()) SetStatusText(nullptr, hud::GameText(2606));
}

// ---------------------------------------------------------------------------------------------
// The decision cycle

namespace {

constexpr float kStepSeconds = 0.1f;
constexpr float kCombatWindow = 6.0f;

bool InCombat() {
    return g_pPlayerEntity && g_pPlayerEntity->combatTimer >= 0.0 && g_pPlayerEntity->combatTimer < kCombatWindow;
}

CBiotic* AsBiotic(EntityObjectClass* entity) { return dynamic_cast<CBiotic*>(entity); }

CPartyMgr* PlayerParty() {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    return party && party->IsInParty() ? party : nullptr;
}

// Living party members other than the player, as found in the scene.
std::vector<CBiotic*> PartyMembers() {
    std::vector<CBiotic*> members;
    CPartyMgr* party = PlayerParty();
    if (!party || !g_pSceneGraph) return members;
    for (int i = 0; i < party->GetCount(); ++i) {
        const NuvorID2 key = party->GetMemberIdAt(i);
        CBiotic* member = AsBiotic(g_pSceneGraph->FindPlayerById(key.id));
        if (!member || member == g_pPlayerEntity || member->IsDeadState()) continue;
        members.push_back(member);
    }
    return members;
}

}  // namespace

float CAutoBattleGuideMgr::HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 CAutoBattleGuideMgr::RandomOffset() {
    const float x = RandomFloatRange(-500.0f, 500.0f);
    const float z = RandomFloatRange(-500.0f, 500.0f);
    return Vector3(x, 0.0f, z);
}

void CAutoBattleGuideMgr::ClearPlayerTarget() {
    TargetSelectClass* targets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    if (!targets) return;
    targets->ClearTargetId();
    targets->StopAttack();
    targets->ClearPendingTarget();
}

void CAutoBattleGuideMgr::WalkTo(const Vector3& point) {
    if (g_pGameDocFrame) g_pGameDocFrame->MoveToPosition(0, point.x, point.y, point.z);
}

void CAutoBattleGuideMgr::StartStuckWatch() {
    m_stateMoving = 1;
    m_stuckCheckTime = Now();
    m_stuckCheckPos = g_pPlayerEntity->position;
}

void CAutoBattleGuideMgr::Tick() {
    if (!m_running || !g_pPlayerEntity) return;
    const float now = Now();
    if (now - m_lastTickTime < m_actionDelayTime) return;
    m_lastTickTime = now;
    m_actionDelayTime = kStepSeconds;
    if (RunPriorityActions()) return;
    switch (m_myState) {
        case 0: ResetTarget(); break;
        case 1: FindTarget(); break;
        case 2:
            if (m_settings.RebuffDuringAttack == 1) UseBuffs(1);
            if (m_myState == 2) Attack();
            break;
        case 3: Loot(); break;
        case 4: UseBuffs(0); break;
        case 5: Move(); break;
        default: ShowMessage(5); break;
    }
}

bool CAutoBattleGuideMgr::RunPriorityActions() {
    if (g_pPlayerEntity->IsDeadState()) {
        SetRunning(0);
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        return true;
    }
    if (UseHealSkills()) return true;
    UsePotions();
    if (FeedPetItem()) return true;
    return RunComboSkills();
}

bool CAutoBattleGuideMgr::UseHealSkills() {
    CPlayer* player = g_pPlayerEntity;
    CSkillSlotManager& skills = player->GetSkillSlots();
    // A maximum of 0 (not yet sent) gives no ratio to heal by.
    if (player->GetMaxLife() > 0 && player->GetLife() != player->GetMaxLife()) {
        const float r = Ratio(player->GetLife(), player->GetMaxLife());
        for (int i = 0; i < 2; ++i) {
            const uint32_t skill = m_settings.HealSkill[size_t(i)];
            if (skill == 0 || skill > 0xFFFF || r > m_settings.HealPercent[size_t(i)] * 0.01f) continue;
            if (skills.GetSkill(uint16_t(skill)) && UseSkill(skill, EntityKey(), 0)) return true;
        }
    }
    for (CBiotic* member : PartyMembers()) {
        if (member->GetMaxLife() <= 0) continue;
        const float m = Ratio(member->GetLife(), member->GetMaxLife());
        for (int i = 2; i < 4; ++i) {
            const uint32_t skill = m_settings.HealSkill[size_t(i)];
            if (skill == 0 || skill > 0xFFFF || m > m_settings.HealPercent[size_t(i)] * 0.01f) continue;
            if (skills.GetSkill(uint16_t(skill)) && UseSkill(skill, member->key, 0)) return true;
        }
    }
    return false;
}

bool CAutoBattleGuideMgr::UsePotions() {
    CPlayer* player = g_pPlayerEntity;
    NuvorItemSlotManager* slots = PlayerSlots();
    if (!slots) return false;
    if (player->GetMaxLife() > 0 && Ratio(player->GetLife(), player->GetMaxLife()) <= m_settings.HpPotionPercent * 0.01f)
        if (NuvorItem* potion = m_settings.HpPotionItem ? slots->FindItemByItemId(m_settings.HpPotionItem) : nullptr)
            slots->TryUsePotion(potion);
    if (player->GetMaxMana() > 0 && Ratio(player->GetMana(), player->GetMaxMana()) <= m_settings.MpPotionPercent * 0.01f)
        if (NuvorItem* potion = m_settings.MpPotionItem ? slots->FindItemByItemId(m_settings.MpPotionItem) : nullptr)
            slots->TryUsePotion(potion);
    return false;
}

bool CAutoBattleGuideMgr::FeedPetItem() {
    if (!m_settings.FeedPet || m_settings.PetFoodItem == 0) return false;
    NuvorItemSlotManager* slots = PlayerSlots();
    NuvorItem* food = slots ? slots->FindItemByItemId(m_settings.PetFoodItem) : nullptr;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* pets = ui ? dynamic_cast<CUIPetMgr*>(ui->FindWindowById(CUIPetMgr::kWindowId)) : nullptr;
    return food && pets && pets->IsFeedReady() && pets->FeedPet(food);
}

bool CAutoBattleGuideMgr::RunComboSkills() {
    if ((m_myState != 2 && m_myState != 4) || !m_settings.UseComboSkills) return false;
    if (m_comboNext) {
        if (!UseSkill(m_settings.ComboSkill[1], EntityKey(), 1)) return false;
        m_actionDelayTime += 0.1f;
        m_comboNext = 0;
        return true;
    }
    const uint32_t first = m_settings.ComboSkill[0];
    SkillSlotEntry* skill = first && first <= 0xFFFF ? g_pPlayerEntity->GetSkillSlots().GetSkill(uint16_t(first)) : nullptr;
    if (!skill) return false;
    if (!CSkillSlotManager::IsFriendlySkill(skill)) {
        if (!InCombat()) return false;
        if (CBasicAction* actions = CBasicAction::GetInstance()) actions->AttackCurrentTarget();
    }
    if (!UseSkill(first, EntityKey(), 0)) return false;
    m_actionDelayTime += 0.1f;
    m_comboNext = 1;
    return true;
}

void CAutoBattleGuideMgr::ResetTarget() {
    ClearPlayerTarget();
    m_myState = 4;
}

void CAutoBattleGuideMgr::FindTarget() {
    TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect();
    CBasicAction* actions = CBasicAction::GetInstance();
    int& candidate = CandidateIndex();
    const EntityKey current = targets ? targets->GetTargetId() : EntityKey();
    if (InCombat() && !current.IsNull() && current.Kind() == EntityKinds::kMonster) {
        m_myState = 2;
        if (actions) actions->AttackCurrentTarget();
        candidate = 0;
        return;
    }
    if (m_settings.HuntType == 1) {
        m_myState = 3;
        candidate = 0;
        return;
    }
    if (m_settings.HuntType != 0) {
        candidate = 0;
        return;
    }
    EntityObjectClass* c = g_pSceneGraph ? g_pSceneGraph->GetHuntCandidate(candidate) : nullptr;
    if (!c) {
        m_myState = 5;
        candidate = 0;
        return;
    }
    if (c->GetKind() == EntityKinds::kMonster) {
        bool skip = false;
        if (m_settings.BossAvoid) {
            // The record's 16-bit value at 232 (the monster table's move speed): 0 marks the ones to avoid.
            const EntityScriptManager* scripts = EntityScriptManager::GetInstance();
            const auto* script = scripts ? dynamic_cast<const CMonsterScript*>(scripts->FindScript(c->GetTypeWord())) : nullptr;
            if (script && script->MoveSpeed == 0) skip = true;
        }
        if (!skip && m_settings.MannerMode) {
            auto* found = AsBiotic(g_pSceneGraph->FindEntity(c->key));
            if (found && found->IsDeadState()) return;
            if (found && found->GetLife() != found->GetMaxLife()) skip = true;
        }
        if (skip) {
            ++candidate;
            m_myState = 0;
            return;
        }
    }
    if (targets) targets->SelectTarget(c);
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->OpenWindow(kTargetWindow, 0);
    m_myState = 2;
    if (actions) actions->AttackCurrentTarget();
    StartStuckWatch();
    candidate = 0;
}

void CAutoBattleGuideMgr::Attack() {
    TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect();
    CBasicAction* actions = CBasicAction::GetInstance();
    const EntityKey key = targets ? targets->GetTargetId() : EntityKey();
    EntityObjectClass* target = !key.IsNull() && key.Kind() == EntityKinds::kMonster && g_pSceneGraph
                                    ? g_pSceneGraph->FindEntity(key)
                                    : nullptr;
    if (!target || target->IsInDeathStateGroup()) {
        m_myState = 3;
        return;
    }
    const bool attacking = targets->GetAttackMode() == TargetSelectClass::kModeServerAttack;
    if (m_stateMoving) {
        if (attacking) {
            m_stateMoving = 0;
            m_stuckCheckTime = 0.0f;
        } else if (IsStuck()) {
            Vector3 away;
            Vector3Add(&away, g_pPlayerEntity->position, RandomOffset());
            WalkTo(away);
            m_actionDelayTime += 0.5f;
            m_myState = 3;
            return;
        }
    }
    if (actions) actions->AttackCurrentTarget();
    if (!attacking) return;
    for (int i = 0; i < AutoBattleSettings::kAttackSkills; ++i) {
        const uint32_t skill = m_settings.AttackSkill[size_t(i)];
        if (skill == 0 || m_attackSkillUsed[size_t(i)]) continue;
        if (UseSkill(skill, EntityKey(), 0)) {
            m_attackSkillUsed[size_t(i)] = 1;
            return;
        }
    }
    m_attackSkillUsed.fill(0);
}

void CAutoBattleGuideMgr::Loot() {
    NuvorItemSlotManager* slots = PlayerSlots();
    EntityObjectClass* item = m_settings.AutoLoot && g_pSceneGraph ? g_pSceneGraph->FindNearestGroundItem() : nullptr;
    if (item && (item->GetTypeWord() == 0xB0000u || (slots && slots->HasEmptyBagSlot()))) {
        if (CBasicAction* actions = CBasicAction::GetInstance()) actions->PickUpNearestItem();
        m_actionDelayTime += 2.0f;
        return;
    }
    m_myState = 5;
}

void CAutoBattleGuideMgr::UseBuffs(int next) {
    for (uint32_t skill : m_settings.BuffSkill)
        if (UseSkill(skill, EntityKey(), 0)) return;
    for (CBiotic* member : PartyMembers())
        for (int i = 0; i < AutoBattleSettings::kBuffSkills; ++i)
            if (m_settings.BuffParty[size_t(i)] && UseSkill(m_settings.BuffSkill[size_t(i)], member->key, 0)) return;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    const uint32_t typeWord = g_pPlayerEntity->key.type;
    const bool marked = typeWord >= 0x30000u && typeWord <= 0x3FFFFu && (typeWord & 0x8000u);
    if (m_settings.UseExtraBuff) {
        const uint32_t b = m_settings.ExtraBuff;
        const bool allowed = !marked || ((b == 16410 || b == 16413 || b == 16429 || b == 16436) && skills.IsAffectedBy16406Or16425());
        if (allowed && UseSkill(b, EntityKey(), 0)) return;
    }
    if (m_settings.UseExtraSkill) {
        const bool allowed = !marked || !skills.IsAffectedBy16406Or16425();
        if (allowed && UseSkill(m_settings.ExtraSkill, EntityKey(), 0)) return;
    }
    if (m_settings.UseBuffItems)
        if (NuvorItemSlotManager* slots = PlayerSlots())
            for (uint32_t id : m_settings.BuffItem) {
                NuvorItem* item = id ? slots->FindItemByItemId(id) : nullptr;
                if (!item) continue;
                if (!skills.IsAffected(item->GetAttribute(81))) {
                    slots->UseItem(item);
                    return;
                }
            }
    m_myState = next == 1 ? 2 : 1;
}

void CAutoBattleGuideMgr::Move() {
    CPlayer* player = g_pPlayerEntity;
    TargetSelectClass* targets = player->GetTargetSelect();
    if (m_stateMoving) {
        if (targets && targets->IsGroundBlocked()) {
            Vector3Add(&m_movePos, player->position, RandomOffset());
            m_actionDelayTime += 0.5f;
            WalkTo(m_movePos);
            return;
        }
        if (HorizontalDistance(m_movePos, player->position) <= 50.0f) {
            m_stateMoving = 0;
            m_stuckCheckTime = 0.0f;
            m_movePos = player->position;
            WalkTo(m_movePos);
            m_myState = 0;
            return;
        }
        if (IsStuck()) {
            Vector3 away;
            Vector3Add(&away, player->position, RandomOffset());
            WalkTo(away);
            m_actionDelayTime += 0.5f;
            return;
        }
        if (player->GetState() != kWalkingState) WalkTo(m_movePos);
        return;
    }
    if (m_settings.HuntRadius == 0 &&
        HorizontalDistance(m_startPos, player->position) > float(m_settings.HuntRadiusValue) * 100.0f) {
        StartStuckWatch();
        m_movePos = m_startPos;
        ClearPlayerTarget();
        WalkTo(m_movePos);
        return;
    }
    if (m_settings.HuntType == 1 || (g_pSceneGraph && g_pSceneGraph->GetHuntCandidate(0))) {
        m_myState = 0;
        return;
    }
    StartStuckWatch();
    Vector3Add(&m_movePos, player->position, RandomOffset());
    WalkTo(m_movePos);
}

bool CAutoBattleGuideMgr::IsStuck() {
    if (!m_stateMoving || Now() - m_stuckCheckTime <= 3.0f || !g_pPlayerEntity) return false;
    if (HorizontalDistance(m_stuckCheckPos, g_pPlayerEntity->position) < 50.0f) {
        m_stateMoving = 0;
        m_stuckCheckTime = 0.0f;
        return true;
    }
    m_stuckCheckTime = Now();
    m_stuckCheckPos = g_pPlayerEntity->position;
    return false;
}

bool CAutoBattleGuideMgr::OnTargetKilled(const EntityKey& key) {
    TargetSelectClass* targets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    if (!targets || key.IsNull() || targets->GetTargetId() != key) return false;
    m_myState = 3;
    return true;
}

void CAutoBattleGuideMgr::OnPickUpRefused() {
    // Only the loot state ends: a refusal that comes in while fighting or walking changes nothing.
    if (m_running && m_myState == 3) m_myState = 0;
}

bool CAutoBattleGuideMgr::IsSkillBlocked(SkillSlotEntry* skill, EntityObjectClass* target) const {
    // An earlier request still unanswered, the skill itself casting or cooling down, or a cast
    // condition that does not hold for the target.
    if (!g_pPlayerEntity) return true;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    if (skills.HasPendingRequest() || skill->state != kSkillIdle) return true;
    return !skills.CanCastOn(skill, target);
}

float CAutoBattleGuideMgr::SkillWait(const SkillSlotEntry* skill) const {
    const int c = skill->GetCastingTime();
    const float first = c > 0 ? float(c / 1000) + 0.5f : 1.0f;
    const SkillLevelData* level = skill->GetLevelData();
    const int t = level ? level->SkillAniTime : 0;
    return t > 0 ? first + float(t / 1000) : first + 0.5f;
}

// A skill cast at a place waits for the player to pick it; nobody picks for the assistant, so it
// is cast where the player stands.
void CAutoBattleGuideMgr::CastGroundSkillAtPlayer(CSkillSlotManager& skills) {
    if (!skills.IsQueuedGroundSkill() || !g_pPlayerEntity) return;
    skills.SetQueuedPosition(g_pPlayerEntity->position);
    skills.SendGroundSkillRequest();
}

bool CAutoBattleGuideMgr::UseSkill(uint32_t skillKind, const EntityKey& key, int force) {
    if (skillKind == 0 || skillKind > 0xFFFF || !g_pPlayerEntity) return false;
    CPlayer* player = g_pPlayerEntity;
    CSkillSlotManager& skills = player->GetSkillSlots();
    SkillSlotEntry* skill = skills.GetSkill(uint16_t(skillKind));
    if (!skill || !GuildSkillReady(skillKind)) return false;
    EntityObjectClass* keyed = key.IsNull() || !g_pSceneGraph ? nullptr : g_pSceneGraph->FindEntity(key);
    if (IsSkillBlocked(skill, keyed)) return false;
    const float wait = SkillWait(skill);
    TargetSelectClass* targets = player->GetTargetSelect();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!CSkillSlotManager::IsFriendlySkill(skill)) {
        const EntityKey aim = key.IsNull() && targets ? targets->GetTargetId() : key;
        EntityObjectClass* target = aim.IsNull() || !g_pSceneGraph ? nullptr : g_pSceneGraph->FindEntity(aim);
        if (target && target->IsDeadState()) return false;
        if (!skills.CanUseSkill(uint16_t(skillKind))) return false;
        CastGroundSkillAtPlayer(skills);
        m_actionDelayTime += wait;
        m_activeSkillAuto = skillKind;
        return true;
    }
    CBiotic* entity = key.IsNull() ? player : AsBiotic(keyed);
    if (!entity) return false;
    if (entity->GetSkillSlots().IsAffected(int(skillKind)) && !force) return false;
    if (skillKind == m_activeSkillAuto) {
        m_activeSkillAuto = 0;
        return false;
    }
    auto carries = [entity](int a, int b) { return entity->GetSkillSlots().IsAffected(a) || entity->GetSkillSlots().IsAffected(b); };
    if (((skillKind == 551 || skillKind == 570) && carries(551, 570)) || ((skillKind == 186 || skillKind == 187) && carries(186, 187)))
        return false;
    const bool other = !key.IsNull() && key != player->key;
    const SkillData* data = FindSkillData(uint16_t(skillKind));
    if (other && (!data || data->Target == 0)) return false;
    if (targets) {
        const EntityKey current = targets->GetTargetId();
        if (!current.IsNull() && current.Kind() == EntityKinds::kMonster) m_backUpId = current;
        targets->SetTargetId(key.IsNull() ? player->key : key);
        if (ui) ui->OpenWindow(kTargetWindow, 0);
    }
    if (skills.CanUseSkill(uint16_t(skillKind))) CastGroundSkillAtPlayer(skills);
    m_actionDelayTime += wait;
    m_activeSkillAuto = skillKind;
    if (!m_backUpId.IsNull() && targets) {
        targets->SetTargetId(m_backUpId);
        if (ui) ui->OpenWindow(kTargetWindow, 0);
        m_backUpId = EntityKey();
    }
    return true;
}

void CAutoBattleGuideMgr::DrawDebugInfo() {
    FontClass* font = FontClass::GetInstance();
    if (!font || !g_pPlayerEntity) return;
    const AutoBattleSettings& s = m_settings;
    const Vector3& me = g_pPlayerEntity->position;
    const float dx = me.x - m_startPos.x, dy = me.y - m_startPos.y, dz = me.z - m_startPos.z;
    font->PutString(2, 50, 100, 3, "%s", "Pattern Info");
    font->PutString(2, 50, 110, 3, "HuntType=%d,  HuntRadius=%d,  HuntRadiusValue=%d,  MannerMode=%d,  BossAvoid=%d",
                    s.HuntType, s.HuntRadius, s.HuntRadiusValue, s.MannerMode, s.BossAvoid);
    font->PutString(2, 50, 450, 3, "%s", "Debug Info");
    font->PutString(2, 50, 470, 3,
                    "MyState=%d,  ActionDelayTime=%f,  ActiveSkillAuto=%d,  AttackSkillIndex=%d,   NearPos=%f,  BackUpID=%d",
                    int(m_myState), double(m_actionDelayTime), int(m_activeSkillAuto), m_attackSkillIndex,
                    double(std::sqrt(dx * dx + dy * dy + dz * dz)), int(m_backUpId.id));
    font->PutString(2, 50, 490, 3, "StartPos X=%f,  Z=%f,   MovePos X=%f,  Z=%f,   MyPos X=%f,  Z=%f", double(m_startPos.x),
                    double(m_startPos.z), double(m_movePos.x), double(m_movePos.z), double(me.x), double(me.z));
    font->PutString(2, 50, 510, 3, "StateMoving = %d", int(m_stateMoving));
}

void CAutoBattleGuideMgr::OnModelChanged(int change) {
    if (change == itemmsg::kPickUpRefused) OnPickUpRefused();
    else if (change == feed::kServerBlock) OnServerBlock(screens::KeptAnswer(kWindowId, change).data());
    // The player's own kill ends the assistant's attack.
    else if (change == entitystate::kTargetKilled && IsRunning()) OnTargetKilled(GetEntityStateBoard().killed);
    else if (change == screens::kHuntingAssistantStopped && IsRunning()) SetRunning(0);
}

bool CAutoBattleGuideMgr::TakeItem(int, NuvorItem* item) {
    if (m_assistantItem && m_assistantItem->GetId().id != item->GetId().id) {
        ShowMessage(8);
        return false;
    }
    if (!IsRunning()) SelectPage(0);
    SetAssistantItem(item);
    return true;
}

bool CAutoBattleGuideMgr::LetGo(const NuvorItem* item) {
    if (!m_assistantItem) return false;
    if (m_assistantItem->GetId().id == item->GetId().id) {
        SetAssistantItem(nullptr);
        SetRunning(0);
        if (m_manager) m_manager->CloseWindow(kWindowId);
        return true;
    }
    const NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    OnItemSlotCleared(item, slots ? slots->FindOtherItemOfSameType(item) : nullptr);
    return true;
}
