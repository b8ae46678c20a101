/*
 * Keeps the mini map window in step with the game: each Update clears or repositions the markers
 * for party members, NPCs, statues, guild allies and sensed objects, and each Show draws the map
 * and then those markers over it. World positions become pixels through KavelMapManager, whose
 * instance the window creates and deletes; a marker whose point lies outside the view is hidden,
 * while war targets and attack alerts get an arrow at the edge of the disc instead. Server notices
 * arrive through OnModelChanged and change the stored statue owners, target and alerts, which
 * later frames read. Two members tie the steps together: m_currentMapIndex, which decides the NPC
 * and statue markers that belong to the player's map, and m_statueAreaLoaded, which switches on
 * the occupation-war markers. Clicks go to the controls in index order, and the first one to
 * accept decides the action.
 */
#include "Interface3/MiniMap/UIMiniMap.h"
#include "MiniGame/BaccaratData.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/MapMarkerMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIMiniMapBar.h"
#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Network/EntityRequests.h"
#include "platform/Clock.h"
#include "utility/Angles.h"
#include "PathFind/PathFindManager.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestSystemManager.h"
#include "rules/IndunSystem.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "EntityManager/EntityScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/ServerTime.h"
#include "effectengine/BgmMgr.h"
#include "item/PagedItemInven.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "utility/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <span>

using KavelMiniMap::KavelMapManager;
using KavelMiniMap::MiniMapNpcInfoStruct;
using KavelMiniMap::MiniMapStatueInfoStruct;

namespace {

// The position in this table is the control's index, so the order must match both the index
// constants and the layout file: CO_TITLEBAR is 0, CO_RENDER_BOX is 7 and CO_GAMETIME_TEXT is 59.
// A name left out would shift the ones after it and leave a null pointer at the end, from which
// RegisterControlNames would build a string.
const char* const kControlNames[CUIMiniMap::kControlCount] = {
    "CO_TITLEBAR", "CO_REGION_TEXTBOX", "CO_WORLDMAP_BTN", "CO_ZOOM_IN_BTN", "CO_ZOOM_OUT_BTN", "CO_ARROW_IMG1",
    "CO_ARROW_IMG2", "CO_RENDER_BOX", "CO_PEACE_RGNSIGNBTN", "CO_PARTYMEMBER_1", "CO_PARTYMEMBER_2",
    "CO_PARTYMEMBER_3", "CO_PARTYMEMBER_4", "CO_PARTYMEMBER_5", "CO_COMBAT_RGNSIGNBTN", "CO_PLAYERSHOW1",
    "CO_PLAYERSHOW2", "CO_NORMALNPC_BTN", "CO_QUESTNPC_BTN", "CO_TEXTBOX", "CO_MAGICBOX_BTN", "CO_BACCARAT_BTN",
    "CO_EVENTEVENT_BTN", "CO_PRISON_BTN", "CO_DIRIMG", "CO_MALLEVENT_BTN", "CO_DIRIMG2", "CO_BTN_G", "CO_BTN_H",
    "CO_TUTORIAL_ARROW", "CO_WARNING", "CO_VS", "CO_WINNER", "CO_LOSER", "CO_RADAR_1", "CO_RADAR_2", "CO_RADAR_3",
    "CO_RADAR_4", "CO_RADAR_5", "CO_RADAR_6", "CO_RADAR_7", "CO_RADAR_8", "CO_RADAR_9", "CO_RADAR_10", "CO_RADAR_11",
    "CO_RADAR_12", "CO_RADAR_13", "CO_RADAR_14", "CO_RADAR_15", "CO_RADAR_16", "CO_RADAR_17", "CO_RADAR_18",
    "CO_RADAR_19", "CO_RADAR_20", "CO_RADAR_21", "CO_RADAR_22", "CO_RADAR_23", "CO_RADAR_24", "CO_RADAR_25",
    "CO_GAMETIME_TEXT"};

constexpr int kTutorialContent = 158, kSenseContent = 35, kWarMapContent = 106, kNoticeBarContent = 117, kBaccaratContent = 30,
              kPrisonContent = 196, kOldPrisonContent = 64, kMusicContent = 1, kMallContent = 77;
// Entity kinds that PlaceSenseMarkers accepts for each list; a sensed key whose entity is of
// another kind stays hidden.
constexpr int kSkillSenseKind = 49, kItemSenseKind = 76;
constexpr uint16_t kSenseSkill = 1088, kSenseAffect = 41040;
// Worn gathering tools (equipment slots 18 to 27) carry their sensing range in attribute 107.
constexpr int kFirstToolSlot = 18, kLastToolSlot = 27, kSenseRangeAttribute = 107;
// Named apart from the control index kGameTimeText (59), which would otherwise hide it.
constexpr int kGameTimeTextId = 2006106, kServerTimeTip = 2006107, kLocalTimeTip = 2006108, kMusicTitleText = 5611,
              kNotPeaceText = 13024, kBaccaratQuestion = 13066;

// A missing device counts as not lost, so Update and Show go on in that case and stop just while
// an existing device reports a loss.
bool DeviceLost() { return g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost(); }

// Gives the origin when there is no local player, which looks like a real position, so callers
// test g_pPlayerEntity first when the difference matters.
Vector3 PlayerPosition() {
    return g_pPlayerEntity ? Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ())
                           : Vector3();
}

// False also when the player or the terrain is missing, so Show then draws the combat sign and
// EnterBaccarat refuses with a chat line.
bool OnPeaceGround() {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    if (!g_pPlayerEntity || !terrain) return false;
    const Vector3 p = PlayerPosition();
    return terrain->GetAttribute(1, p.x, p.y, p.z);
}

// The title over the disc: the running dungeon's name on its tile, else the region's under the player.
std::string RegionTitle() {
    if (const CIndunSystem* dungeon = ActiveIndun(); dungeon && g_pPlayerEntity) {
        const Vector3 p = PlayerPosition();
        if (CRegionMgr::IsOnTile65(p.x, p.z)) return dungeon->GetIndunName();
    }
    return KavelMapManager::GetRegionName();
}

// Tests the control's area without looking at its visibility; callers that care about hidden
// controls check IsVisible themselves.
bool UnderCursor(const CUIControlBase* control) {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return control && control->HitTest(x, y);
}

MainInterfaceClass* MainInterface() { return g_pGameDocFrame ? g_pGameDocFrame->GetMainInterface() : nullptr; }

// Gives 0 without a player. Since 0 also stands for a statue without an owner, code that compares
// owner ids deals with 0 before it compares with this value.
uint32_t OwnGuildId() { return g_pPlayerEntity ? g_pPlayerEntity->GetGuildId() : 0u; }
bool IsAlliedGuild(uint32_t id) { return g_pGuildDataMgr && g_pGuildDataMgr->IsAllyGuild(id); }

// World units, measured with the height included. A guild target or attack alert nearer than this
// counts as reached and is dropped.
constexpr float kTargetReachedDistance = 500.0f;
constexpr uint32_t kAlertLifeMs = 20000;
// Pixels from the centre of the arrow control to the centre of the mark that DrawEdgeArrow places
// in the target's direction.
constexpr int kEdgeArrowRadius = 36;
constexpr int kGuildNameAskedText = 400029;
// The condition bit of a player the mini map does not show among the allied guild members.
constexpr uint32_t kHiddenFromMiniMap = 0x40;

// Full three-dimensional distance, unlike DirectionTowards, which drops the height: a target
// straight above the player has a distance but no direction.
float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

CUIControlBase* MiniMapNpcInfoStruct::GetControl() { return control; }

MiniMapStatueInfoStruct::MiniMapStatueInfoStruct(const StatueInfo& statue, int mapNumber)
    : m_statue(statue), m_mapNumber(mapNumber) {
    // LoadStatueMarkers has already tested this flag on the source record; clearing it here
    // touches the marker's own copy alone.
    m_statue.valid = 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) {
        NuvorException(10, "UIMgr Create Not Yet!", "no function info", "Interface3\\UIMiniMapDefine", 72);
        return;
    }
    // The flag pictures are templates of the guild-war map window; without them the statue has none.
    auto* war = dynamic_cast<CUIWorldMap_GuildWar*>(ui->FindWindowById(CUIMiniMap::kWarMapWindow));
    // The cast also turns away a window that has this id but another class. Both early returns
    // come before any picture is cloned.
    if (!war) {
        NuvorException(10, "CUIWorldMap_GuildWar Create Not Yet!", "no function info", "Interface3\\UIMiniMapDefine", 75);
        return;
    }
    // Each copy belongs to this marker, so moving or hiding it leaves the war map's template
    // alone. A missing template gives null, which PlaceAt and Hide accept.
    auto clone = [war](int index) -> CUIControlImage* {
        const CUIControlImage* picture = war->GetFlagTemplate(index);
        return picture ? new CUIControlImage(*picture) : nullptr;
    };
    m_ownGuildImage = clone(CUIWorldMap_GuildWar::kOwnFlag);
    m_alliedGuildImage = clone(CUIWorldMap_GuildWar::kAlliedFlag);
    m_noOwnerImage = clone(CUIWorldMap_GuildWar::kNoOwnerFlag);
    m_otherGuildImage = clone(CUIWorldMap_GuildWar::kOtherFlag);
    // The statue counts as unowned until an owner notice reaches SetOwnerGuild.
    m_current = m_noOwnerImage;
}

// m_current points at one of these four pictures and owns nothing, so it must not be deleted as
// well.
MiniMapStatueInfoStruct::~MiniMapStatueInfoStruct() {
    delete m_ownGuildImage;
    delete m_alliedGuildImage;
    delete m_noOwnerImage;
    delete m_otherGuildImage;
}

CUIControlBase* MiniMapStatueInfoStruct::GetControl() { return m_current; }

// The picture is chosen when the owner id changes, by the player's guild and alliances at that
// moment; a repeated id returns early. The test for 0 has to come first, because a player without
// a guild may also report 0 and an unowned statue would then show as the player's own.
void MiniMapStatueInfoStruct::SetOwnerGuild(int guildId) {
    if (guildId == m_ownerGuild) return;
    m_ownerGuild = guildId;
    if (guildId == 0) m_current = m_noOwnerImage;
    else if (uint32_t(guildId) == OwnGuildId()) m_current = m_ownGuildImage;
    else if (IsAlliedGuild(uint32_t(guildId))) m_current = m_alliedGuildImage;
    else m_current = m_otherGuildImage;
}

// Takes the centre point in screen pixels. Halves are whole numbers: a picture 15 wide at x = 100
// starts at 93.
void MiniMapStatueInfoStruct::PlaceAt(int x, int y) {
    if (!m_current) return;
    m_current->SetPosition(x - m_current->GetWidth() / 2, y - m_current->GetHeight() / 2);
    m_current->SetVisible(true);
}

void MiniMapStatueInfoStruct::Hide() {
    if (m_current) m_current->SetVisible(false);
}

// Null when the UI manager does not exist yet, the window is not registered, or the id belongs to
// a window of another class.
CUIMiniMap* FindMiniMap() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIMiniMap*>(ui->FindWindowById(CUIMiniMap::kWindowId)) : nullptr;
}

CUIMiniMap::CUIMiniMap(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    // The pointer is not kept here: later code reaches the object through GetInstance, and the
    // window's destructor deletes it. It has to exist before the zoom is read further down.
    if (!KavelMapManager::GetInstance()) new KavelMapManager();
    markRecord.Reset();
    // The layout has to be loaded before anything below looks up a control, since GetControl
    // serves the controls it creates.
    LoadLayout("MiniMap.ui");
    RegisterControlNames();
    UpdateChildPositions();
    // A layout with another number of controls leaves the window created but never open.
    if (GetControlCount() != size_t(kControlCount)) SetOpenable(false);
    // At the smallest zoom there is nothing to zoom out to. With the defaults of MapSettings, zoom
    // and minZoom are both 1.0, so the button would start hidden.
    ShowControl(kZoomOutButton, KavelMapManager::GetZoom() != KavelMapManager::GetMinZoom());
    std::string arrow = std::string(g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "") +
                        "\\bitmaps\\interface4\\WorldMap\\WorldMap_Arrow.qtx";
    // DrawGuildTarget draws this picture over a target in view, and DrawAttackAlerts draws nothing
    // at all while its texture is missing.
    m_targetArrowImage = CUITextureMgr::LoadTexture(arrow, CUITextureMgr::kTextureLoadKind);
    ShowControl(kEventButton, false);
    ShowControl(kMallButton, false);
    ApplyContentSwitches();
    // These four controls stay hidden because DrawEdgeArrow uses them as a source of position,
    // size and picture and draws the textures itself, turned to the target.
    for (int index : {int(kGuildArrow), int(kAlertArrow), int(kGuildMarkButton), int(kAlertMarkButton)})
        if (CUIControlBase* control = GetControl(index)) control->SetVisible(false);
}

// Start-up makes the window before the login names the service: the game screen asks again.
void CUIMiniMap::ApplyContentSwitches() {
    // Either of the two prison switches is enough to show the button; OnLButtonUp later picks the
    // window by the same two switches. With the notice bar on, the event, mall and baccarat
    // buttons are taken away here, and the hide calls also clear the pending notice flags.
    ShowControl(kPrisonButton, hud::ContentOn(kPrisonContent) || hud::ContentOn(kOldPrisonContent));
    if (hud::ContentOn(kNoticeBarContent)) {
        HideEventButton();
        HideMallButton();
        ShowControl(kBaccaratButton, false);
    }
}

// The marker lists hold raw pointers to cloned controls that belong to this window, so each list
// is emptied through its Clear method, which deletes them. The map manager made for this window
// goes last.
CUIMiniMap::~CUIMiniMap() {
    ClearNpcMarkers();
    ClearStatueMarkers();
    ClearAllyMarkers();
    ClearSkillSenseMarkers();
    ClearItemSenseMarkers();
    delete m_warMapMarks[0];
    delete m_warMapMarks[1];
    delete KavelMapManager::GetInstance();
}

void CUIMiniMap::RegisterControlNames() {
    m_names.clear();
    for (int i = 0; i < kControlCount; ++i) m_names[kControlNames[i]] = i;
}

// An unknown name gives 0, which is also the index of CO_TITLEBAR.
int CUIMiniMap::GetControlIndexByName(std::string name) {
    auto at = m_names.find(name);
    return at == m_names.end() ? 0 : at->second;
}

CUIControlButton* CUIMiniMap::Button(int index) const { return dynamic_cast<CUIControlButton*>(GetControl(index)); }

// Sets both states together so that a hidden button cannot stay enabled. An index without a
// control is ignored.
void CUIMiniMap::ShowControl(int index, bool on) {
    if (CUIControlBase* control = GetControl(index)) {
        control->SetEnabled(on);
        control->SetVisible(on);
    }
}

// The caller owns the clone and must delete it. Null when the index holds no button, so marker
// code has to accept a marker without one.
CUIControlButton* CUIMiniMap::CloneButton(int index) const {
    CUIControlButton* templ = Button(index);
    return templ ? CUIControlButton::Clone(*templ) : nullptr;
}

// Centres the control on the world position and shows it, or hides it and returns false when the
// point is off the map. WorldToMiniMap gives pixels relative to the render box: with the box at x
// = 800, px = 64 and a control 10 wide, the control goes to 800 + 64 - 5 = 859.
bool CUIMiniMap::PlaceOnMap(CUIControlBase* control, const Vector3& position) {
    if (!control) return false;
    CUIControlBase* box = GetControl(kRenderBox);
    int px = 0, py = 0;
    if (!box || !KavelMapManager::WorldToMiniMap(position, &px, &py)) {
        control->SetVisible(false);
        return false;
    }
    control->SetPosition(box->GetX() + px - control->GetWidth() / 2, box->GetY() + py - control->GetHeight() / 2);
    control->SetVisible(true);
    return true;
}

void CUIMiniMap::SetRect(int x, int y, int width, int height) {
    SetRectAndAnchor(x, y, width, height, true);
    UpdateChildPositions();
}

// Widens the window's hit area by its outer buttons, which count even where they stand outside the
// window rectangle. The baccarat button counts while it is visible; the five in the list are
// tested by area alone.
bool CUIMiniMap::HitTest() {
    for (int index : {int(kFlagOffButton), int(kFlagOnButton), int(kEventButton), int(kMallButton), int(kPrisonButton)})
        if (CUIControlBase* control = GetControl(index); control && UnderCursor(control)) return true;
    if (CUIControlBase* baccarat = GetControl(kBaccaratButton); baccarat && baccarat->IsVisible() && UnderCursor(baccarat))
        return true;
    return IsMouseInRect();
}

// ---------------------------------------------------------------- buttons

void CUIMiniMap::OnModelChanged(int change) {
    // Handles two groups of changes in one call. The first chain covers waiting items, the music
    // title and sensed entities, with data taken from what the screen layer kept for this window;
    // the switch below covers the war notices, whose data lies on the mini map board.
    const CPlayer* player = g_pPlayerEntity;
    if (change == screens::kWaitingEventItemsChanged) {
        const CWaitingItemInven* items = player ? player->GetEventItemInventory() : nullptr;
        // A missing player or inventory counts as empty and hides the button. The mall case below
        // also needs its content switch.
        items && items->GetCount() > 0 ? ShowEventButton() : HideEventButton();
    } else if (change == screens::kWaitingMallItemsChanged) {
        const CWaitingItemInven* items = player ? player->GetMallItemInventory() : nullptr;
        hud::ContentOn(kMallContent) && items && items->GetCount() > 0 ? ShowMallButton() : HideMallButton();
    } else if (change == screens::kMusicRegionTitleChanged) {
        SetMusicRegionTitle(screens::KeptValue(kWindowId, change));
    } else if (change == screens::kSensedEntityAppeared || change == screens::kSensedEntityGone) {
        const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
        // The kept answer is two little-endian 32-bit words, the key's type and id, then one byte
        // that is non-zero for a skill and zero for an item. Anything shorter than 9 bytes is
        // dropped before it is read.
        if (kept.size() < 9) return;
        const EntityKey key(le::U32(kept.data()), le::U32(kept.data() + 4));
        const bool skill = kept[8] != 0;
        if (change == screens::kSensedEntityAppeared) skill ? AddSkillSenseMarker(&key) : AddItemSenseMarker(&key);
        else skill ? RemoveSkillSenseMarker(&key) : RemoveItemSenseMarker(&key);
    }
    // The area-occupation war's notices.
    const MiniMapBoard& board = GetMiniMapBoard();
    // The change number just says which notice is new; the notice itself is read from the board,
    // so a handler sees the latest one stored there.
    switch (change) {
        case minimapmsg::kStatueOwner: UpdateStatueState(&board.owner); break;
        case minimapmsg::kStatueOwners: UpdateStatueStates(&board.owners); break;
        case minimapmsg::kGuildTarget: SetGuildTarget(&board.target); break;
        case minimapmsg::kStatueAttack: OnAttackAlert(&board.attack); break;
        default: break;
    }
}

void CUIMiniMap::ShowEventButton() {
    // With the notice bar on, the waiting items are recorded in the flag and the button stays
    // hidden.
    if (hud::ContentOn(kNoticeBarContent)) m_eventNotice = true;
    else ShowControl(kEventButton, true);
}

void CUIMiniMap::HideEventButton() {
    ShowControl(kEventButton, false);
    m_eventNotice = false;
}

void CUIMiniMap::ShowMallButton() {
    if (hud::ContentOn(kNoticeBarContent)) m_mallNotice = true;
    else ShowControl(kMallButton, true);
}

void CUIMiniMap::HideMallButton() {
    ShowControl(kMallButton, false);
    m_mallNotice = false;
}

void CUIMiniMap::SetMusicRegionTitle(int regionId) {
    CRegionTable* table = GetRegionTable();
    const RegionRecord* region = table ? table->GetRegion(regionId) : nullptr;
    // An unknown region leaves the previous title standing. A known region without a name gets the
    // general music text.
    if (!region) return;
    m_musicRegionTitle = !region->koreanName.empty() ? region->koreanName : hud::GameText(kMusicTitleText);
}

bool CUIMiniMap::GetMusicFlag() {
    CBgmMgr* music = CBgmMgr::GetInstance();
    return music && music->GetSwitchFlag();
}

// A request is silently ignored when the music content is off, or when the current region has no
// music of its own and the player is not in one of the tutorial rooms. Update sets the two flag
// buttons from the real state every frame, so a refused click leaves them as they were.
void CUIMiniMap::SetMusicFlag(bool on) {
    CBgmMgr* music = CBgmMgr::GetInstance();
    if (!hud::ContentOn(kMusicContent) || !music) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const bool tutorialRoom = regions && g_pPlayerEntity && regions->GetRoom191To194Group(PlayerPosition()) != 0;
    if (music->CurrentRegionHasBGM1() || tutorialRoom) music->SetSwitchFlag(on);
}

// Does nothing for a window that was never registered, so a button may name a window that this
// configuration lacks.
void CUIMiniMap::ToggleOrOpen(int id) {
    if (!m_manager || !m_manager->FindWindowById(id)) return;
    if (m_manager->IsWindowOpen(id)) m_manager->CloseWindow(id);
    else m_manager->OpenWindow(id, 0);
}

// The click sound comes before the checks, so it is heard even when entry is refused. Nothing is
// sent to the server here: the player is asked first, and OnBaccaratConfirmOk makes the request.
void CUIMiniMap::EnterBaccarat() {
    hud::PlayUiSound("MiniCardGame\\b_click_01.wav");
    if (!hud::ContentOn(kBaccaratContent)) return;
    if (!OnPeaceGround()) {
        hud::ChatLine(hud::GameText(kNotPeaceText), 6);
        return;
    }
    // Tested before the dialog is allocated, because the main interface is what holds it; without
    // one, nobody would release the dialog.
    MainInterfaceClass* main = MainInterface();
    if (!main) return;
    auto* dialog = new CUIChildDlg(kBaccaratDialogId, 100, 100, 100, 100, hud::GameText(kBaccaratQuestion), 0.0f, true,
                                   true, false, false, 0, false, 0);
    dialog->CenterAtTop();
    main->SetPendingDialog(dialog);  // an earlier question goes
}

void CUIMiniMap::OnBaccaratConfirmOk() {
    // The hall opens with the server's answer to the entry request.
    if (m_manager && m_manager->FindWindowById(240) && g_pBaccaratData) g_pBaccaratData->RequestOpenHall();
    // The question closes whether or not a request could be sent.
    CloseBaccaratConfirm();
}

void CUIMiniMap::CloseBaccaratConfirm() {
    if (MainInterfaceClass* main = MainInterface()) main->SetPendingDialog(nullptr);
}

// ---------------------------------------------------------------- input

bool CUIMiniMap::OnLButtonDown() {
    if (!HitTest()) return false;
    // Controls are asked in index order and the first to accept ends the search, so where two
    // overlap the lower index wins.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

bool CUIMiniMap::OnLButtonUp() {
    if (!HitTest()) return false;
    // Finds the control first and acts afterwards, so the whole release belongs to a single
    // control. -1 means that none took it, and the release is then left to others.
    int taken = -1;
    for (size_t i = 0; i < GetControlCount() && taken < 0; ++i)
        if (GetControl(int(i))->OnLButtonUp()) taken = int(i);
    if (taken < 0) return false;
    // The baccarat button is left out because EnterBaccarat plays its own sound.
    switch (taken) {
    case kZoomInButton: case kZoomOutButton: case kRenderBox: case kEventButton: case kPrisonButton: case kMallButton:
        hud::PlayUiSound("click.wav");
        break;
    default: break;
    }
    switch (taken) {
    case kWorldMapButton: {
        int window = kWorldMapWindow;
        // With the war-map content on, the player's place chooses the window: an occupation-war
        // area opens the war map, room group 1 or 2 opens its tutorial map, and anything else
        // keeps the world map. The war area is tested first and so wins over the room group. With
        // the content off it is the world map everywhere.
        if (hud::ContentOn(kWarMapContent)) {
            if (!g_pPlayerEntity) return true;
            CRegionMgr* regions = CRegionMgr::GetInstance();
            const Vector3 p = PlayerPosition();
            if (regions && regions->IsInOccupationWarArea(p)) {
                window = kWarMapWindow;
            } else if (regions) {
                const int group = regions->GetRoom191To194Group(p);
                if (group == 1) window = kTutorialMapWindow;
                else if (group == 2) window = kSecondTutorialMapWindow;
            }
        }
        ToggleOrOpen(window);
        break;
    }
    case kZoomInButton:
        // The button vanishes once its limit is reached; >= also catches a zoom that
        // floating-point steps carry slightly past the limit. The opposite button comes back
        // because after this step there is room to go the other way.
        if (KavelMapManager::ZoomIn() >= KavelMapManager::GetMaxZoom()) ShowControl(kZoomInButton, false);
        ShowControl(kZoomOutButton, true);
        break;
    case kZoomOutButton:
        if (KavelMapManager::GetMinZoom() >= KavelMapManager::ZoomOut()) ShowControl(kZoomOutButton, false);
        ShowControl(kZoomInButton, true);
        break;
    case kRenderBox: {
        CUIControlBase* box = GetControl(kRenderBox);
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // The box is passed as left, right, top, bottom, the order of FloatRect, and not as x, y,
        // width, height: a box at (800, 20) of 128 by 128 becomes {800, 928, 20, 148}. The control
        // is known to exist here, since it has just taken the click.
        KavelMapManager::MarkClickedPoint(x, y, KavelTexHelper::FloatRect{float(box->GetX()), float(box->GetX() + box->GetWidth()),
                                                                         float(box->GetY()), float(box->GetY() + box->GetHeight())});
        break;
    }
    case kFlagOffButton: SetMusicFlag(false); break;
    case kFlagOnButton: SetMusicFlag(true); break;
    case kBaccaratButton:
        if (!hud::ContentOn(kNoticeBarContent)) EnterBaccarat();
        break;
    case kEventButton: ToggleOrOpen(kEventWindow); break;
    case kPrisonButton:
        // When both prison contents are on, the first one wins.
        if (hud::ContentOn(kPrisonContent)) ToggleOrOpen(kPrisonWindow);
        else if (hud::ContentOn(kOldPrisonContent)) ToggleOrOpen(kOldPrisonWindow);
        break;
    case kMallButton: ToggleOrOpen(kMallWindow); break;
    default: break;
    }
    return true;
}

bool CUIMiniMap::OnLButtonDblClk() {
    // Uses the plain window rectangle and not HitTest, so a double click on a button outside that
    // rectangle is not taken. Inside it, a double click on the map sends the player to the point,
    // where a single click just marks it.
    if (!IsMouseInRect()) return false;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonDblClk()) continue;
        if (int(i) == kRenderBox) {
            CUIControlBase* box = GetControl(kRenderBox);
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            KavelMapManager::MoveToClickedPoint(x, y, KavelTexHelper::FloatRect{float(box->GetX()), float(box->GetX() + box->GetWidth()),
                                                                               float(box->GetY()), float(box->GetY() + box->GetHeight())});
        }
        return true;
    }
    return false;
}

// A right click on an NPC marker starts the path finder towards that NPC's stored world position.
// Markers of another map and markers without a button are passed over, and the first hit wins.
bool CUIMiniMap::OnRButtonUp() {
    for (MiniMapNpcInfoStruct& marker : m_npcMarkers) {
        if (marker.mapIndex != m_currentMapIndex || !marker.control || !UnderCursor(marker.control)) continue;
        if (PathFindManager* paths = PathFindManager::GetInstance())
            paths->GotoPosition(marker.npc.position, PathFindManager::kGotoModeSearch);
        return true;
    }
    return false;
}

// The one hover label serves all kinds of marker. It is hidden first and shown again by whatever
// lies under the cursor, so it vanishes when the cursor leaves. The searches do not stop at a hit:
// a later group overwrites an earlier one, so an ally over an NPC shows the ally's name. The
// result is false throughout, which leaves the move open to others.
bool CUIMiniMap::OnMouseMove() {
    auto* label = dynamic_cast<CUIControlTextBox*>(GetControl(kHoverLabel));
    if (label) label->SetVisible(false);
    for (int index : {int(kWorldMapButton), int(kZoomInButton), int(kZoomOutButton), int(kFlagOffButton),
                      int(kFlagOnButton), int(kBaccaratButton), int(kPrisonButton)})
        if (CUIControlBase* control = GetControl(index)) control->OnMouseMove();
    if (!label) return false;
    // Centres the label over the control and lifts it by half its own height plus 5 pixels. For a
    // control at x = 100 that is 10 wide and a label 60 wide, x becomes 100 + 5 - 30 = 75.
    auto show = [&](CUIControlBase* control, const std::string& text) {
        label->SetText(text);
        label->SetPosition(control->GetX() + control->GetWidth() / 2 - label->GetWidth() / 2,
                           control->GetY() - label->GetHeight() / 2 - 5);
        label->SetVisible(true);
    };
    for (MiniMapNpcInfoStruct& marker : m_npcMarkers)
        if (marker.mapIndex == m_currentMapIndex && marker.control && marker.control->IsVisible() &&
            UnderCursor(marker.control))
            show(marker.control, marker.npc.name);
    for (MiniMapStatueInfoStruct* statue : m_statueMarkers) {
        CUIControlBase* picture = statue->GetControl();
        if (statue->GetMapNumber() == m_currentMapIndex && picture && picture->IsVisible() && UnderCursor(picture))
            show(picture, StatueLabel(*statue));
    }
    for (AllyMarker& ally : m_allyMarkers)
        if (ally.button && ally.button->IsVisible() && UnderCursor(ally.button)) show(ally.button, ally.name);
    if (CMapMarkerMgr* markers = CMapMarkerMgr::GetInstance()) markers->ShowMiniMapTooltip(this);
    return false;
}

// Builds the hover text. While the war is in phase 4, a statue held by a guild that is neither the
// player's nor allied shows its points without the owner, as in "< 12 pt>"; otherwise the text is
// "<name - 12 pt>", with the statue's own name when nobody holds it.
std::string CUIMiniMap::StatueLabel(const MiniMapStatueInfoStruct& statue) {
    const int owner = statue.GetOwnerGuild();
    const uint32_t g = uint32_t(owner);
    const bool fighting = g_pPlayerEntity && g_pPlayerEntity->occupationWarPhase == 4;
    const bool stranger = owner != 0 && g != OwnGuildId() && !IsAlliedGuild(g);
    const int points = int(statue.GetStatue().minuteGetPoint);
    char text[160];
    if (fighting && stranger) {
        std::snprintf(text, sizeof text, "< %d pt>", points);
        return text;
    }
    std::string name;
    if (owner == 0) {
        name = statue.GetStatue().name;
    } else if (g_pGuildDataMgr) {
        // Three outcomes: a known name is used, a request that went out (result 0) is remembered
        // so that later mouse moves do not repeat it, and a failed one shows the waiting text and
        // is tried again at the next hover. While an answer is pending the name is empty and the
        // label reads "< - 12 pt>".
        if (const char* known = g_pGuildDataMgr->FindGuildName(g)) {
            name = known;
        } else if (!m_askedGuilds.count(g)) {
            // Asked once; the name comes with the answer. A request that cannot go out says so.
            if (SendGuildSummaryRequest(g) == 0) m_askedGuilds.insert(g);
            else name = hud::GameText(kGuildNameAskedText);
        }
    }
    std::snprintf(text, sizeof text, "<%s - %d pt>", name.c_str(), points);
    return text;
}

// ---------------------------------------------------------------- frame

void CUIMiniMap::Update(float dt) {
    // The order of the steps below matters. PlaceNpcMarkers refreshes m_currentMapIndex, which
    // PlaceStatueMarkers compares against, and LoadStatueMarkers settles m_statueAreaLoaded, on
    // which the ally markers and war-map marks depend.
    if (DeviceLost()) return;
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (party && party->GetCount() > 0) {
        // Runs to the end of the control list, so it hides image controls beyond the party ones
        // too. The arrows among them lose nothing, because they are drawn from their textures
        // whatever their visibility. PlacePartyMembers then shows the members that have a place.
        for (int i = kFirstPartyImage; i < kControlCount; ++i)
            if (CUIControlBase* control = GetControl(i); control && control->GetType() == CUIControlBase::kImage)
                control->SetVisible(false);
        PlacePartyMembers();
    }
    if (g_pPlayerEntity) {
        RebuildNpcMarkers();
        PlaceNpcMarkers();
        LoadStatueMarkers();
        PlaceStatueMarkers();
    }
    PlaceSkillSenseMarkers();
    PlaceItemSenseMarkers();
    RebuildAllyMarkers();
    PlaceAllyMarkers();
    UpdateWarMapMarks();
    if (g_pPlayerEntity) {
        const Vector3 p = PlayerPosition();
        const float position[3] = {p.x, p.y, p.z};
        KavelMapManager::Update(position, dt);
    }
    const bool flag = GetMusicFlag();
    // Exactly one of the pair is shown: the button that switches music off while it is on, and the
    // other while it is off.
    ShowControl(kFlagOffButton, flag);
    ShowControl(kFlagOnButton, !flag);
    if (g_pPlayerEntity) {
        const Vector3 p = PlayerPosition();
        // The guild target's direction is worked out again when a coordinate has changed by at
        // least 0.0001. Handlers that need a fresh direction for a player standing still reset
        // m_lastPlayerPos to the origin, which makes this test succeed on the next frame.
        if (std::fabs(p.x - m_lastPlayerPos.x) >= 0.0001f || std::fabs(p.y - m_lastPlayerPos.y) >= 0.0001f ||
            std::fabs(p.z - m_lastPlayerPos.z) >= 0.0001f) {
            m_lastPlayerPos = p;
            UpdateGuildTargetDirection();
        }
        // Counts updates, not drawings; DrawAttackAlerts takes its blink rhythm from it. Alerts
        // are refreshed even when the player stands still, because they also expire by time.
        ++m_frameCount;
        RefreshAttackAlerts();
    }
    if (hud::ContentOn(kTutorialContent) && g_pTutorialMgr && g_pTutorialMgr->IsNavigationOn()) UpdateTutorialArrow();
}

void CUIMiniMap::Show() {
    // Drawing order decides what covers what: the map picture first, then the markers, then the
    // player's arrow and sensed objects over them, and the hover label last within the map.
    // Without the map manager or the render box that part is skipped, yet the title and buttons
    // are still drawn.
    if (DeviceLost()) return;
    CUIControlBase* box = GetControl(kRenderBox);
    if (KavelMapManager::GetInstance() && box) {
        KavelMapManager::DrawMap(box->GetX(), box->GetY());
        for (CUIControlBase* image : m_images) DrawControl(image);
        CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
        // Outside a party the images may still be visible from before, since Update hides them
        // just while there is a party; this test keeps them off the map.
        if (party && party->GetCount() > 0)
            for (int i = kFirstPartyImage; i <= kLastPartyImage; ++i)
                if (CUIControlBase* image = GetControl(i); image && image->IsVisible()) image->Show();
        for (MiniMapNpcInfoStruct& marker : m_npcMarkers) KavelUIHelper::ShowEntityControl(marker);
        for (MiniMapStatueInfoStruct* statue : m_statueMarkers) KavelUIHelper::ShowEntityControl(statue);
        for (AllyMarker& ally : m_allyMarkers)
            if (ally.button && ally.button->IsVisible()) ally.button->Show();
        for (CUIControlImage* mark : m_warMapMarks)
            if (mark && mark->IsVisible()) mark->Show();
        DrawTutorialArrow();
        if (auto* arrow = dynamic_cast<CUIControlImage*>(GetControl(kArrowImage)))
            if (CUITextureMgr* textures = CUITextureMgr::GetInstance())
                KavelMapManager::DrawPlayerArrow(box->GetX(), box->GetY(), textures->GetImageRef(arrow->GetImageId()));
        if (IsSkillSenseShown())
            for (SenseMarker& marker : m_skillSense)
                if (marker.button && marker.button->IsVisible()) marker.button->Show();
        // Item markers need three things: a worn tool with a sensing range, a button that
        // PlaceSenseMarkers made visible, and a group equal to the player's current gathering
        // kind. The range is the one UpdateItemSenseRange stored during Update.
        if (m_itemSenseRange > 0 && g_pPlayerEntity)
            for (SenseMarker& marker : m_itemSense)
                if (marker.button && marker.button->IsVisible() && marker.group == g_pPlayerEntity->gatheringKind)
                    marker.button->Show();
        if (CMapMarkerMgr* markers = CMapMarkerMgr::GetInstance()) markers->DrawOnMiniMap(this);
        if (CUIControlBase* label = GetControl(kHoverLabel); label && label->IsVisible()) label->Show();
        // Runs from 0 to 19 and round again, one step for each drawing; DrawGuildTarget divides it
        // by 10 to get an offset of 0 or 1 pixel.
        m_bobCounter = (m_bobCounter + 1) % 20;
    }
    const std::string region = RegionTitle();
    // An empty title leaves the last text in place. The text is set on every drawing, but the
    // trace line is written just when the title changes.
    if (!region.empty())
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kRegionText))) {
            text->SetText(region);
            if (region != m_regionTitle) {
                m_regionTitle = region;
                DeveloperTrace(("mini map title: " + region).c_str());
            }
        }
    const bool peace = OnPeaceGround();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        CUIControlBase* control = GetControl(index);
        // Names the controls drawn from here. The rest are templates for clones or have drawing of
        // their own: the markers above, the two glowing buttons below and the edge arrows at the
        // end. A new control in the layout stays unseen until it is listed here or drawn
        // elsewhere.
        switch (index) {
        case kTitleBar: case kRegionText: case kWorldMapButton: case kZoomInButton: case kZoomOutButton:
        case kFlagOffButton: case kFlagOnButton: case kPrisonButton:
            DrawControl(control);
            break;
        case kPeaceSign:
            if (peace) DrawControl(control);
            break;
        case kCombatSign:
            if (!peace) DrawControl(control);
            break;
        case kBaccaratButton:
            if (hud::ContentOn(kBaccaratContent) && !hud::ContentOn(kNoticeBarContent)) DrawControl(control);
            break;
        case kGameTimeText: DrawGameTime(); break;
        default: break;
        }
    }
    // Drawn after the ordinary controls so that the pulsing buttons, the guild target and the
    // alerts lie on top.
    DrawGlow(kEventButton, m_eventAlpha, m_eventAlphaStep);
    DrawGlow(kMallButton, m_mallAlpha, m_mallAlphaStep);
    DrawGuildTarget();
    DrawAttackAlerts();
}

void CUIMiniMap::DrawGameTime() {
    auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kGameTimeText));
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!text || !texts) return;
    // Until the server's time has come the clock counts from nothing (it would read the PC's uptime as
    // a time of day, and go back once the answer came): the line waits for it.
    if (!g_ServerTime.Synced) return;
    int hour = 0, minute = 0;
    // The null arguments are the date parts not wanted here. Hour and minute are then handed to
    // the text as a two-digit pair, so five past nine goes in as "09,05".
    CServerTime::GetDateTimeParts(g_ServerTime.Now(), nullptr, nullptr, nullptr, &hour, &minute);
    char line[128] = {};
    texts->FormatText(kGameTimeTextId, line, sizeof line, "%02d,%02d", hour, minute);
    // Compared before the assignment that follows, so the trace gets one line per minute and not
    // one per drawing.
    if (m_gameTimeText != line) DeveloperTrace((std::string("mini map game time: ") + line).c_str());
    m_gameTimeText = line;
    text->SetText(m_gameTimeText);
    DrawControl(text);
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    if (!tip || !text->IsVisible() || !UnderCursor(text)) return;
    tip->Deactivate();
    tip->Activate();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    tip->SetPosition(x, y);
    texts->FormatText(kServerTimeTip, line, sizeof line, "%02d,%02d", hour, minute);
    tip->AddLine(line, 17);
    // Reuses hour and minute for the PC's local time, so the server line has to be formatted and
    // added before this call.
    CServerTime::GetDateTimeParts(g_ServerTime.LocalNow(), nullptr, nullptr, nullptr, &hour, &minute);
    texts->FormatText(kLocalTimeTip, line, sizeof line, "%02d,%02d", hour, minute);
    tip->AddLine(line, 13);
}

// Alpha and direction belong to the caller, so the event and mall buttons pulse independently. A
// hidden button is not stepped and resumes where it stopped.
void CUIMiniMap::DrawGlow(int index, int& alpha, int& direction) {
    CUIControlBase* button = GetControl(index);
    if (!button || !button->IsVisible()) return;
    StepPulse(alpha, direction);
    DrawButtonPictureAtAlpha(button, alpha);
}

// ---------------------------------------------------------------- markers

bool CUIMiniMap::MapIndexAt(const Vector3& position, int& index) {
    // Finds which map picture a world position belongs to. The region gives a first answer and a
    // room, being the more exact place, overrides it: region map 3 with room map 12 gives 12. With
    // neither record, index is left untouched and the result is false, so the caller must have put
    // a sensible value there.
    CRegionMgr* regions = CRegionMgr::GetInstance();
    CRegionTable* table = GetRegionTable();
    if (!regions || !table) return false;
    int region = 0, room = 0;
    regions->GetRegionAndRoom(position.x, position.z, region, room);
    bool found = false;
    if (const RegionRecord* record = table->GetRegion(region)) index = record->worldMapIndex, found = true;
    if (const RoomRecord* record = table->GetRoom(room)) index = record->mapIndex, found = true;
    return found;
}

void CUIMiniMap::PlacePartyMembers() {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (!party) return;
    // Counts the other members, so the player's own entry uses up no image. If the player is
    // second in the list, the first and third members get the first two images. Members beyond the
    // last image are not shown.
    int n = 0;
    for (const auto& member : party->GetMembers()) {
        if (member->key == g_pPlayerEntity->key) continue;
        const int index = kFirstPartyImage + n++;
        if (index > kLastPartyImage) break;
        CUIControlBase* image = GetControl(index);
        EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(member->key.id) : nullptr;
        if (!image) continue;
        // Hidden first and shown again by PlaceOnMap. A member present in the scene uses the live
        // position; otherwise the last reported one serves, where all zeros means that none has
        // come and the image stays hidden.
        image->SetVisible(false);
        // A member out of sight stands where the party's position notice last put it.
        const float* known = member->position;
        if (entity) PlaceOnMap(image, entity->position);
        else if (known[0] != 0.0f || known[1] != 0.0f || known[2] != 0.0f)
            PlaceOnMap(image, Vector3(known[0], known[1], known[2]));
    }
}

void CUIMiniMap::ClearNpcMarkers() {
    for (MiniMapNpcInfoStruct& marker : m_npcMarkers) delete marker.control;
    m_npcMarkers.clear();
}

// Runs on every Update and starts from nothing: the markers and their buttons are deleted and the
// NPC list of the player's current tile is read again. The new markers have no button yet;
// PlaceNpcMarkers makes one for those in view. Pointers into m_npcMarkers therefore do not outlive
// the frame.
void CUIMiniMap::RebuildNpcMarkers() {
    if (!g_pPlayerEntity) return;
    int tx = 0, tz = 0;
    CRegionMgr::WorldToTile(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ(), tx, tz);
    ClearNpcMarkers();
    CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    if (!npcs) return;
    for (const NpcInfo& info : npcs->GetNpcInfoList(tx, tz)) {
        if (!info.mapView) continue;
        MiniMapNpcInfoStruct marker;
        marker.npc.key = EntityKey{info.typeWord, info.id};
        marker.npc.name = info.name;
        marker.npc.position = info.position;
        // A place with neither record gets an index that matches no map.
        if (!MapIndexAt(info.position, marker.mapIndex)) marker.mapIndex = kNoMapIndex;
        m_npcMarkers.push_back(marker);
    }
    m_npcTileX = tx, m_npcTileZ = tz;
}

void CUIMiniMap::PlaceNpcMarkers() {
    // The result is ignored on purpose of the rule in MapIndexAt: where no record is found,
    // m_currentMapIndex keeps the last known map.
    if (g_pPlayerEntity) MapIndexAt(PlayerPosition(), m_currentMapIndex);
    for (MiniMapNpcInfoStruct& marker : m_npcMarkers) {
        int px = 0, py = 0;
        // Tested before a button is cloned, so NPCs on another map or outside the view cost no
        // control.
        if (marker.mapIndex != m_currentMapIndex || !KavelMapManager::WorldToMiniMap(marker.npc.position, &px, &py)) {
            if (marker.control) marker.control->SetVisible(false);
            continue;
        }
        QuestSystemManager* quests = QuestSystemManager::GetInstance();
        const int mark = quests ? quests->GetNpcMiniMapMark(int(marker.npc.key.type)) : 0;
        // Marks 1 to 3 select the quest button, while 0 and anything above 3 select the plain one.
        // A button is replaced when this choice differs from the one it was made with, and the old
        // clone is deleted first.
        const bool quest = mark >= 1 && mark <= 3;
        if (!marker.control || quest != marker.hasQuest) {
            delete marker.control;
            marker.control = CloneButton(quest ? kQuestNpcButton : kNpcButton);
            marker.hasQuest = quest;
        }
        PlaceOnMap(marker.control, marker.npc.position);
    }
}

void CUIMiniMap::ClearStatueMarkers() {
    for (MiniMapStatueInfoStruct* statue : m_statueMarkers) delete statue;
    m_statueMarkers.clear();
}

// Runs on every frame spent outside a war area, so it must stay harmless when repeated. Clearing
// the flag first also turns off the ally markers and war-map marks, which test it later in the
// same Update.
void CUIMiniMap::ResetStatueArea() {
    m_statueAreaLoaded = false;
    if (CUIWorldMap_GuildWar* war = FindGuildWarMap()) war->HideGuildMarks();
    ClearStatueMarkers();
}

void CUIMiniMap::LoadStatueMarkers() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!g_pPlayerEntity || !regions) return;
    const Vector3 p = PlayerPosition();
    // Area 0 means no occupation-war area and clears everything.
    const int area = regions->IsInOccupationWarArea(p) ? regions->GetOccupationWarAreaIndex(p) : 0;
    if (area == 0) {
        ResetStatueArea();
        return;
    }
    m_statueArea = area;
    // The statues are created once on entry and then kept, unlike the NPC markers. Rebuilding them
    // each frame would lose the owners that UpdateStatueState has set, since a new marker starts
    // as unowned.
    if (m_statueAreaLoaded) return;
    ClearStatueMarkers();
    if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance())
        for (const StatueInfo& statue : statues->GetStatueList(area)) {
            if (statue.valid == 0) continue;
            int index = kNoMapIndex;
            // A statue in neither a known region nor a known room gets the index that matches no
            // map, so it exists for owner notices but is not placed.
            if (!MapIndexAt(statue.position, index)) index = kNoMapIndex;
            m_statueMarkers.push_back(new MiniMapStatueInfoStruct(statue, index));
        }
    m_statueAreaLoaded = true;
}

void CUIMiniMap::PlaceStatueMarkers() {
    if (!m_statueAreaLoaded) return;
    CUIControlBase* box = GetControl(kRenderBox);
    // All are hidden before any is placed, so a statue that left the view, or whose map is no
    // longer current, does not linger at its old spot.
    for (MiniMapStatueInfoStruct* statue : m_statueMarkers) statue->Hide();
    if (!box) return;
    for (MiniMapStatueInfoStruct* statue : m_statueMarkers) {
        int px = 0, py = 0;
        if (statue->GetMapNumber() == m_currentMapIndex &&
            KavelMapManager::WorldToMiniMap(statue->GetStatue().position, &px, &py))
            statue->PlaceAt(box->GetX() + px, box->GetY() + py);
    }
}

// Matches by statue id; a notice for a statue without a marker changes nothing.
void CUIMiniMap::UpdateStatueState(const StatueOwnerNotice* notice) {
    if (!notice) return;
    for (MiniMapStatueInfoStruct* statue : m_statueMarkers)
        if (int32_t(statue->GetStatue().id) == notice->statueId) statue->SetOwnerGuild(notice->ownerGuild);
}

void CUIMiniMap::UpdateStatueStates(const StatueOwnersNotice* notice) {
    // A non-zero flag discards the whole notice, entries included.
    if (!notice || notice->flag != 0) return;
    // The notice has room for three entries, whatever its count says.
    const int count = std::min<int>(notice->count, StatueOwnersNotice::kMaxEntries);
    for (int i = 0; i < count; ++i) UpdateStatueState(&notice->entries[i]);
}

void CUIMiniMap::ClearAllyMarkers() {
    for (AllyMarker& ally : m_allyMarkers) delete ally.button;
    m_allyMarkers.clear();
}

void CUIMiniMap::RebuildAllyMarkers() {
    // The allies are tied to the war area: outside it the list is emptied once and then left
    // alone. Inside it the list is rebuilt every frame, because each marker holds a copy of the
    // player's position and not a link to the entity.
    if (!m_statueAreaLoaded) {
        if (!m_allyMarkers.empty()) ClearAllyMarkers();
        return;
    }
    if (!g_pSceneGraph || !g_pPlayerEntity || !g_pGuildDataMgr) return;
    ClearAllyMarkers();
    const uint32_t own = OwnGuildId();
    for (const auto& [key, entity] : g_pSceneGraph->GetMap(SceneGraphClass::kMapPlayers).GetEntities()) {
        auto* player = dynamic_cast<CPlayer*>(entity);
        if (!player || player == g_pPlayerEntity) continue;
        const uint32_t guild = player->GetGuildId();
        // 0 is the player's own guild, 1 an allied one, and 10 stands for everyone else, whom the
        // test below leaves out. PlaceAllyMarkers uses the same number to choose the button.
        int relation = 10;
        if (guild == own) relation = 0;
        else if (IsAlliedGuild(guild)) relation = 1;
        if (relation > 1 || (player->conditionWord & kHiddenFromMiniMap) != 0) continue;
        m_allyMarkers.push_back(AllyMarker{player->GetName(), player->position, relation, nullptr});
    }
}

void CUIMiniMap::PlaceAllyMarkers() {
    if (!m_statueAreaLoaded) return;
    CUIWorldMap_GuildWar* war = FindGuildWarMap();
    for (AllyMarker& ally : m_allyMarkers) {
        // The button comes from the war map window, in the own-guild or allied form. Without that
        // window or template the plain NPC button stands in, so allies still appear.
        if (!ally.button) {
            const CUIControlButton* templ =
                war ? war->GetPositionButton(ally.relation == 0 ? CUIWorldMap_GuildWar::kOwnGuild
                                                                : CUIWorldMap_GuildWar::kAlliedGuild)
                    : nullptr;
            ally.button = templ ? CUIControlButton::Clone(*templ) : CloneButton(kNpcButton);
        }
        PlaceOnMap(ally.button, ally.position);
    }
}

void CUIMiniMap::UpdateWarMapMarks() {
    if (!m_statueAreaLoaded) {
        for (CUIControlImage* mark : m_warMapMarks)
            if (mark) mark->SetVisible(false);
        return;
    }
    CUIWorldMap_GuildWar* war = FindGuildWarMap();
    CUIControlBase* box = GetControl(kRenderBox);
    if (!war) return;
    for (int guild : {int(CUIWorldMap_GuildWar::kOwnGuild), int(CUIWorldMap_GuildWar::kAlliedGuild)}) {
        // The guild constant is the array index, and the destructor deletes entries 0 and 1, so
        // the two constants have to stay within those. The clone is made on first use and kept for
        // the window's life, merely hidden when it is not needed.
        CUIControlImage*& mark = m_warMapMarks[guild];
        if (!mark)
            if (const CUIControlImage* templ = war->GetMarkImage(guild)) mark = new CUIControlImage(*templ);
        const CUIWorldMap_GuildWar::GuildPosition& at = war->GetGuildPosition(guild);
        if (!mark || !at.shown) continue;
        int px = 0, py = 0;
        if (box && KavelMapManager::WorldToMiniMap(at.position, &px, &py)) {
            // Set straight on the pixel, without the half-size shift that PlaceOnMap applies.
            mark->SetPosition(box->GetX() + px, box->GetY() + py);
            mark->SetVisible(true);
        } else {
            mark->SetVisible(false);
        }
    }
}

// ---------------------------------------------------------------- targets and alerts

void CUIMiniMap::DirectionTowards(const Vector3& from, const Vector3& to, Vector3& dir, float& angle) {
    // Works on the ground plane, with the height dropped. From (0, 0, 0) to (300, 50, 400) the
    // length is 500 and the direction (0.6, 0, 0.8). When both points share the same x and z, the
    // division is skipped and the direction stays zero.
    Vector3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length > 0.0f) d = Vector3(d.x / length, 0.0f, d.z / length);
    dir = d;
    angle = GetHeadingAngle(&dir);
}

void CUIMiniMap::SetGuildTarget(const GuildTargetNotice* notice) {
    if (!notice || !g_pPlayerEntity || uint32_t(notice->guildId) == g_pPlayerEntity->key.id) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Counts just for the war area the player stands in, and just for the player's own guild. A
    // position inside a war area sets the target, and one outside withdraws it; a notice for
    // another guild leaves the current target alone.
    if (regions && int(notice->area) == regions->GetOccupationWarAreaIndex(PlayerPosition())) {
        const bool own = notice->guildId != 0 && uint32_t(notice->guildId) == OwnGuildId();
        if (own && regions->IsInOccupationWarArea(notice->position)) {
            m_guildTargetPos = notice->position;
            m_guildTargetActive = true;
        } else if (own) {
            m_guildTargetActive = false;
        }
    }
    // Makes the next Update see a moved player and work out the direction again.
    m_lastPlayerPos = Vector3();
    UpdateGuildTargetDirection();
}

// Besides turning the arrow, this ends the target: when the player or the target is outside the
// war areas, or they are less than 500 units apart, the target is switched off and stays off until
// a new notice. At 500 exactly it still holds.
void CUIMiniMap::UpdateGuildTargetDirection() {
    if (!g_pPlayerEntity || !m_guildTargetActive) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const Vector3 p = PlayerPosition();
    if (regions && regions->IsInOccupationWarArea(m_guildTargetPos) && regions->IsInOccupationWarArea(p) &&
        Distance(p, m_guildTargetPos) >= kTargetReachedDistance)
        DirectionTowards(p, m_guildTargetPos, m_guildTargetDir, m_guildTargetAngle);
    else
        m_guildTargetActive = false;
}

// Draws two textures turned by the same angle: the arrow at its control's own place, and the mark
// on a circle of 36 pixels round the arrow control's centre. Nothing is drawn unless both pictures
// are there.
void CUIMiniMap::DrawEdgeArrow(int arrow, int mark, const Vector3& dir, float angle) {
    CUIControlBase* a = GetControl(arrow);
    CUIControlBase* m = GetControl(mark);
    auto* arrowImage = dynamic_cast<CUIControlImage*>(a);
    // The mark control is not itself an image; its picture is its first child.
    auto* markImage = m ? dynamic_cast<CUIControlImage*>(m->GetChild(0)) : nullptr;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!arrowImage || !markImage || !textures || !batcher) return;
    gfx::Texture* arrowTexture = textures->GetImageTexture(arrowImage->GetImageId());
    gfx::Texture* markTexture = textures->GetImageTexture(markImage->GetImageId());
    if (!arrowTexture || !markTexture) return;
    const int aw = int(arrowTexture->Width()), ah = int(arrowTexture->Height());
    batcher->DrawTextureRectColor(arrowTexture, gfx::Rect{0, 0, aw, ah}, float(a->GetX()), float(a->GetY()), 2,
                                  0xFFFFFFFFu, angle, 1.0f);
    Vector3 n = dir;
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0f) n = Vector3(n.x / length, n.y / length, n.z / length);
    const int pw = int(markTexture->Width()), ph = int(markTexture->Height());
    // World z grows towards the top of the map while screen y grows downwards, so z is subtracted
    // where x is added. With direction (0.6, 0, 0.8), an arrow control of 100 by 100 at (0, 0) and
    // a mark of 16 by 16, x is 21 + 50 - 8 = 63 and y is 50 - 8 - 28 = 14.
    const int x = int(n.x * float(kEdgeArrowRadius)) + a->GetX() + a->GetWidth() / 2 - pw / 2;
    const int y = a->GetY() + a->GetHeight() / 2 - ph / 2 - int(n.z * float(kEdgeArrowRadius));
    batcher->DrawTextureRectColor(markTexture, gfx::Rect{0, 0, pw, ph}, float(x), float(y), 2, 0xFFFFFFFFu, angle, 1.0f);
}

void CUIMiniMap::UpdateTutorialArrow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!g_pTutorialMgr || !g_pPlayerEntity || !ui || !ui->FindWindowById(kWorldMapWindow)) return;
    const Vector3 target = g_pTutorialMgr->GetNavigationTarget();
    // The target (-1, -1, -1) stands for no target and ends the navigation, which also stops
    // DrawTutorialArrow.
    if (target.x == -1.0f && target.y == -1.0f && target.z == -1.0f) {
        g_pTutorialMgr->SetNavigation(false);
        return;
    }
    DirectionTowards(PlayerPosition(), target, m_tutorialDir, m_tutorialAngle);
}

void CUIMiniMap::DrawTutorialArrow() {
    if (!g_pTutorialMgr || !g_pTutorialMgr->IsNavigationOn() || !g_pPlayerEntity || !GetControl(kRenderBox)) return;
    CUIControlBase* arrow = GetControl(kTutorialArrow);
    auto* image = dynamic_cast<CUIControlImage*>(arrow);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = image && textures ? textures->GetImageTexture(image->GetImageId()) : nullptr;
    if (!texture || !batcher) return;
    // The angle comes from the last UpdateTutorialArrow, so the arrow turns at the pace of Update.
    batcher->DrawTextureRectColor(texture, gfx::Rect{0, 0, int(texture->Width()), int(texture->Height())},
                                  float(arrow->GetX()), float(arrow->GetY()), 2, 0xFFFFFFFFu, m_tutorialAngle, 1.0f);
}

void CUIMiniMap::DrawGuildTarget() {
    CUIControlBase* box = GetControl(kRenderBox);
    if (!m_guildTargetActive || !box) return;
    int px = 0, py = 0;
    // Out of view, the target is shown by the arrow and mark at the edge; in view, by the picture
    // standing over the spot.
    if (!KavelMapManager::WorldToMiniMap(m_guildTargetPos, &px, &py)) {
        DrawEdgeArrow(kGuildArrow, kGuildMarkButton, m_guildTargetDir, m_guildTargetAngle);
        return;
    }
    gfx::Texture* picture = CUITextureMgr::TextureOfHandle(m_targetArrowImage);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!picture || !batcher) return;
    // The picture is lifted by two thirds of its height above the point. With h = 30 and the point
    // at y = 100, it is drawn at 80 while the counter is 0 to 9 and at 81 while it is 10 to 19.
    const int w = int(picture->Width()), h = int(picture->Height());
    // Bobs one pixel down for ten of every twenty drawings.
    const float y = float(int(float(box->GetY() + py) - (float(h) * 2.0f / 3.0f - float(m_bobCounter / 10))));
    batcher->DrawTextureRectColor(picture, gfx::Rect{0, 0, w, h}, float(box->GetX() + px - w / 2), y, 2, 0xFFFFFFFFu,
                                  0.0f, 0.5f);
}

void CUIMiniMap::OnAttackAlert(const AttackAlertNotice* notice) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!notice || !g_pPlayerEntity || !regions || notice->area != regions->GetOccupationWarAreaIndex(PlayerPosition()))
        return;
    // Keyed by statue, so a repeated attack renews the existing alert, and its 20 seconds start
    // again, instead of adding a second one.
    AttackAlert& alert = m_attackAlerts[notice->statueId];  // a new one starts with no position
    alert.area = notice->area;
    alert.blink = notice->blink;
    alert.time = plat::TickCount();
    m_lastPlayerPos = Vector3();
    // Fills in position and direction at once, before the alert can be drawn. The same call
    // removes it straight away if the statue is not in the area's list or the player is already
    // near it.
    RefreshAttackAlerts();
}

void CUIMiniMap::RefreshAttackAlerts() {
    if (m_attackAlerts.empty() || !g_pPlayerEntity) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const Vector3 p = PlayerPosition();
    const int area = regions ? regions->GetOccupationWarAreaIndex(p) : 0;
    // Alerts belong to one war area; leaving it, which gives another area number, drops them all.
    std::erase_if(m_attackAlerts, [area](const auto& entry) { return entry.second.area != area; });
    if (m_attackAlerts.empty()) return;
    CStatueInfoManager* statueManager = CStatueInfoManager::GetInstance();
    const std::vector<StatueInfo> statues = statueManager ? statueManager->GetStatueList(area) : std::vector<StatueInfo>();
    // Worked through a wrap of the 32-bit tick: an alert set at 4294960000 and checked at 5000 is
    // 12296 ms old, below 20000, and stays.
    const uint32_t now = plat::TickCount();
    for (auto it = m_attackAlerts.begin(); it != m_attackAlerts.end();) {
        AttackAlert& alert = it->second;
        const StatueInfo* statue = nullptr;
        for (const StatueInfo& candidate : statues)
            if (int32_t(candidate.id) == it->first) statue = &candidate;
        // The tick wraps like the system's: the age is an unsigned difference.
        if (now - alert.time >= kAlertLifeMs || !statue) {
            // Continues from the iterator that erase returns, since the old one is no longer
            // valid; the loop steps forward itself just for alerts that stay.
            it = m_attackAlerts.erase(it);
            continue;
        }
        alert.position = statue->position;
        if (Distance(p, alert.position) < kTargetReachedDistance) {
            it = m_attackAlerts.erase(it);
            continue;
        }
        DirectionTowards(p, alert.position, alert.dir, alert.angle);
        ++it;
    }
}

void CUIMiniMap::DrawAttackAlerts() {
    // The target arrow's texture is required here although the alerts themselves are drawn with
    // other pictures.
    if (!g_pPlayerEntity || !GetControl(kRenderBox) || !CUITextureMgr::TextureOfHandle(m_targetArrowImage)) return;
    for (auto it = m_attackAlerts.begin(); it != m_attackAlerts.end();) {
        const AttackAlert& alert = it->second;
        // Blinks every blink / 10 frames; a blink below 10 would divide by zero: such an alert is drawn steadily.
        const int period = alert.blink / 10;
        // With blink = 50 the period is 5, so the alert is left out on frames 0, 5, 10 and so on
        // and drawn on the four between. A skipped frame also skips the test for being in sight.
        if (period > 0 && m_frameCount % period == 0) {
            ++it;
            continue;
        }
        // Just the yes or no is wanted, so no pixel outputs are passed. Once the statue is in view
        // its own marker serves, and the alert does not return until a new notice.
        if (KavelMapManager::WorldToMiniMap(alert.position, nullptr, nullptr)) {
            it = m_attackAlerts.erase(it);  // the statue is in sight
            continue;
        }
        DrawEdgeArrow(kAlertArrow, kAlertMarkButton, alert.dir, alert.angle);
        ++it;
    }
}

void CUIMiniMap::AddSenseMarker(std::vector<SenseMarker>& list, const EntityKey* key, bool item) {
    // Each key has one marker in a list: a second appearance notice for the same entity is
    // ignored, so the removal notice need delete just one.
    if (!key || !hud::ContentOn(kSenseContent)) return;
    for (const SenseMarker& marker : list)
        if (marker.key == *key) return;
    SenseMarker marker;
    marker.key = *key;
    marker.button = CloneButton(kSenseButton);
    // A gathering object shows only to players of its own gathering kind.
    if (item) {
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        const CEntityScript* script = scripts ? scripts->FindScript(key->type) : nullptr;
        // Show compares this group with the player's gathering kind. An entity without a script
        // gets 0.
        marker.group = script ? uint8_t(script->GatheringToolKind) : 0;
    }
    // The list's copy now holds the button pointer, and RemoveSenseMarker or the Clear methods
    // delete it.
    list.push_back(marker);
}

void CUIMiniMap::RemoveSenseMarker(std::vector<SenseMarker>& list, const EntityKey* key) {
    if (!key) return;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->key == *key) {
            // The button has to go before the entry that holds its pointer. The return follows at
            // once because erase invalidates the iterator.
            delete it->button;
            list.erase(it);
            return;
        }
}

void CUIMiniMap::AddSkillSenseMarker(const EntityKey* key) { AddSenseMarker(m_skillSense, key, false); }
void CUIMiniMap::RemoveSkillSenseMarker(const EntityKey* key) { RemoveSenseMarker(m_skillSense, key); }
void CUIMiniMap::AddItemSenseMarker(const EntityKey* key) { AddSenseMarker(m_itemSense, key, true); }
void CUIMiniMap::RemoveItemSenseMarker(const EntityKey* key) { RemoveSenseMarker(m_itemSense, key); }

void CUIMiniMap::ClearSkillSenseMarkers() {
    for (SenseMarker& marker : m_skillSense) delete marker.button;
    m_skillSense.clear();
}

void CUIMiniMap::ClearItemSenseMarkers() {
    for (SenseMarker& marker : m_itemSense) delete marker.button;
    m_itemSense.clear();
}

int CUIMiniMap::GetSkillSenseRange() const {
    if (!g_pPlayerEntity) return 0;
    // The level of the learned sensing skill, else of the sensing affect; no range without either.
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    // -1 means neither the skill nor the affect. The learned skill goes first and includes its
    // bonus levels. The level must lie from 0 to kSkillLevelCount - 1, but it just decides whether
    // there is a range; the distance itself comes from the skill's data.
    int level = -1;
    if (const SkillSlotEntry* learned = skills.GetSkill(kSenseSkill)) level = learned->level + learned->bonusLevel;
    else if (const AffectSkillRecord* affect = skills.GetAffect(kSenseAffect)) level = affect->Level();
    const SkillData* skill = level >= 0 && level < kSkillLevelCount ? FindSkillData(kSenseSkill) : nullptr;
    return skill ? skill->Range : 0;
}

bool CUIMiniMap::IsSkillSenseShown() const {
    if (!g_pPlayerEntity) return false;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    const uint32_t type = g_pPlayerEntity->GetTypeWord();
    // Needs 3 in the upper 16 bits of the type word, the 0x800 bit set and the skill learned:
    // 0x00030800 passes, 0x00020800 does not. The affect is enough by itself for any class.
    const bool sensingClass = (type >> 16) == 3 && (type & 0x800) != 0 && skills.GetSkill(kSenseSkill);
    return sensingClass || skills.GetAffect(kSenseAffect);
}

bool CUIMiniMap::UpdateItemSenseRange() {
    // Starts from 0 each time, so taking off the last tool ends the sensing. Of several worn tools
    // the widest range counts and they do not add up: 300 and 500 give 500.
    m_itemSenseRange = 0;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!hud::ContentOn(kSenseContent) || !slots) return false;
    // The widest sensing range of the worn gathering tools.
    for (int slot = kFirstToolSlot; slot <= kLastToolSlot; ++slot)
        if (const NuvorItem* tool = slots->GetItem(NuvorItemSlotManager::kEquipmentInven, slot))
            m_itemSenseRange = std::max(m_itemSenseRange, tool->GetAttribute(kSenseRangeAttribute));
    return m_itemSenseRange > 0;
}

// Shows a marker while its entity is in the scene, of the expected kind and within range, height
// included. Otherwise the marker is hidden but kept, since the entity may come back into range;
// removal waits for the notice. A range of 0 hides everything that is not on the player's exact
// spot.
void CUIMiniMap::PlaceSenseMarkers(std::vector<SenseMarker>& list, int kind, float range) {
    for (SenseMarker& marker : list) {
        if (!marker.button) continue;
        EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(marker.key) : nullptr;
        if (!entity || entity->GetKind() != kind || !g_pPlayerEntity ||
            Distance(PlayerPosition(), entity->position) > range) {
            marker.button->SetVisible(false);
            continue;
        }
        PlaceOnMap(marker.button, entity->position);
    }
}

void CUIMiniMap::PlaceSkillSenseMarkers() {
    if (hud::ContentOn(kSenseContent)) PlaceSenseMarkers(m_skillSense, kSkillSenseKind, float(GetSkillSenseRange()));
}

void CUIMiniMap::PlaceItemSenseMarkers() {
    if (!hud::ContentOn(kSenseContent)) return;
    // Has to come before the placing, which uses the range; Show reads the same member afterwards.
    UpdateItemSenseRange();
    PlaceSenseMarkers(m_itemSense, kItemSenseKind, float(m_itemSenseRange));
}
