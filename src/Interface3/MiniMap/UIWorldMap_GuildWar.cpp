/*
 * Runs the guild-war map window: server notices are stored as flag owners, guild positions and
 * marks, and a frame update turns them into control positions that the drawing code uses. Inside
 * the war area, Update first fixes the scale of the player's room, then places the arrow and guild
 * marks, refreshes the flag list and places the flags; outside it, the marks are hidden and the
 * window is asked to close. The room origin and units per pixel are shared by the placing code, so
 * UpdateMapRect has to succeed once before anything can be placed. Mouse input drags the window,
 * names the flag under the cursor, sends a guild master's map point, or completes a guild skill by
 * picking a flag.
 */
#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"
#include "tables/TextIds.h"

#include "Network/MiniMapProtocols.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface/UIControlTextBox.h"
#include "Network/AreaWarShared.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarCurPoint.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "tables/RegionMgr.h"

namespace {

Vector3 OwnPosition() {
    return g_pPlayerEntity ? Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ())
                           : Vector3();
}

// Returns 0 without a player or guild. An unowned flag also has owner 0, so callers must rule out
// 0 before comparing, or unowned flags would count as own.
int OwnGuild() { return g_pPlayerEntity ? int(g_pPlayerEntity->GetGuildId()) : 0; }

bool IsAllied(int guild) { return g_pGuildDataMgr && g_pGuildDataMgr->IsAllyGuild(uint32_t(guild)); }

// An image control's picture turned by angle radians about its centre.
void DrawTurnedImage(const CUIControlBase* control, float angle) {
    // The cast gives null for a missing control or one of another type, and a hidden image gets no
    // texture, so in all these cases nothing is drawn.
    const auto* image = dynamic_cast<const CUIControlImage*>(control);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = image && image->IsVisible() ? InterfaceImageTexture(image->GetImageId()) : nullptr;
    if (!texture || !render) return;
    render->DrawTextureRectColor(texture, gfx::Rect{0, 0, image->GetWidth(), image->GetHeight()}, float(image->GetX()),
                                 float(image->GetY()), 2, 0xFFFFFFFFu, angle, 1.0f);
}

}  // namespace

CUIWorldMap_GuildWar::CUIWorldMap_GuildWar(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Map_new.ui");
    // The enum indices hold for a layout of exactly kControlCount controls. With any other count
    // the window is made unopenable and the constructor returns before GetControl results are
    // dereferenced below.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    // These start hidden because nothing is known yet. PlacePlayerAndMarks shows the arrow,
    // buttons and marks once a room scale and data exist, and OnMouseMove shows the label.
    for (int index : {int(kHiddenButton), int(kOwnPositionButton), int(kAlliedPositionButton), int(kOwnMark),
                      int(kAlliedMark), int(kPlayerArrow), int(kHiddenImage), int(kOwnerLabel)})
        GetControl(index)->SetVisible(false);
    UpdateChildPositions();
    m_flagValues.clear();
}

CUIWorldMap_GuildWar::~CUIWorldMap_GuildWar() {
    ClearFlags();
    m_flagValues.clear();
}

void CUIWorldMap_GuildWar::ClearFlags() { m_flags.clear(); }

void CUIWorldMap_GuildWar::RebuildFlags() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const Vector3 p = OwnPosition();
    if (!regions || !g_pPlayerEntity || !regions->IsInOccupationWarArea(p)) {
        // The key is reset together with the list. Otherwise, coming back to the same tile and
        // area would take the early return below and leave the list empty.
        m_cachedTileX = m_cachedTileY = m_cachedArea = 0;
        ClearFlags();
        return;
    }
    int tx = 0, ty = 0;
    CRegionMgr::WorldToTile(p.x, p.z, tx, ty);
    const int area = regions->GetOccupationWarAreaIndex(p);
    // Update calls this each frame, so an unchanged tile and area must keep the list; a rebuild
    // drops marks and owners. It also invalidates pointers obtained from FlagUnderCursor.
    if (tx == m_cachedTileX && ty == m_cachedTileY && area == m_cachedArea) return;
    ClearFlags();
    if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance())
        for (const StatueInfo& statue : statues->GetStatueList(area)) {
            // A new entry has owner 0, value 0 and no mark, so it is not drawn until an owner
            // notice reaches ApplyOwner.
            FlagEntry flag;
            flag.statue = statue;
            m_flags.push_back(std::move(flag));
        }
    m_cachedTileX = tx;
    m_cachedTileY = ty;
    m_cachedArea = area;
}

bool CUIWorldMap_GuildWar::GetFlagValue(int flagId, int& value) const {
    // Uses find so that asking for an unknown flag does not insert an entry. On false, value keeps
    // what the caller put in it.
    auto at = m_flagValues.find(flagId);
    if (at == m_flagValues.end()) return false;
    value = at->second;
    return true;
}

std::unique_ptr<CUIControlImage> CUIWorldMap_GuildWar::MakeFlagMark(int oldOwner, int newOwner,
                                                                    std::unique_ptr<CUIControlImage> mark) {
    // The mark must exist as well as the owner being unchanged: a fresh flag has owner 0 and no
    // mark, so a notice with owner 0 still has to create one.
    if (oldOwner == newOwner && mark) return mark;
    mark.reset();
    const int own = OwnGuild();
    // The own guild is tested first, then allies, then no owner; what is left is another guild.
    // With own guild 7, owner 7 gives template 4, an ally 7, owner 0 gives 6 and a stranger 5.
    int index = kOtherFlag;
    if (own > 0 && newOwner == own) index = kOwnFlag;
    else if (IsAllied(newOwner)) index = newOwner <= 0 ? kNoOwnerFlag : kAlliedFlag;
    else if (newOwner <= 0) index = kNoOwnerFlag;
    const CUIControlImage* templ = GetFlagTemplate(index);
    if (!templ) return nullptr;
    // Clones the template so that moving and showing the mark leaves the layout's control
    // untouched and several flags can use the same picture.
    auto made = std::make_unique<CUIControlImage>(*templ);
    made->SetVisible(true);
    return made;
}

void CUIWorldMap_GuildWar::ApplyOwner(FlagEntry& flag, int value, int owner) {
    // Must run before flag.owner is overwritten, since the old and new owners are compared to
    // decide whether the mark can stay. The mark is moved in and comes back, is replaced, or
    // becomes null when the template is missing.
    flag.mark = MakeFlagMark(flag.owner, owner, std::move(flag.mark));
    flag.owner = owner;
    const int flagId = int(flag.statue.id);
    // The value is recorded just for flags of the own guild. The test for 0 keeps an unowned flag
    // from matching a player without a guild. Losing the flag later does not erase the entry in
    // m_flagValues.
    if (owner != 0 && owner == OwnGuild()) {
        flag.value = value;
        m_flagValues[flagId] = value;  // kept until the window goes
    }
    if (CUIAreaOccupyGuildWarScore* score = FindWarScoreWindow())
        score->ShowStatueButton(score->SlotOfStatue(uint32_t(flagId)), owner != 0 && owner == OwnGuild());
}

void CUIWorldMap_GuildWar::SetFlagOwner(int flagId, int value, int owner) {
    for (FlagEntry& flag : m_flags)
        if (int(flag.statue.id) == flagId) ApplyOwner(flag, value, owner);
    // Counted after the loop, because ApplyOwner may have shown or hidden a statue button in the
    // score window.
    if (CUIAreaOccupyGuildWarScore* score = FindWarScoreWindow()) score->CountVisibleStatueButtons();
}

void CUIWorldMap_GuildWar::SetFlagOwners(int result, int count, const int (*entries)[3]) {
    if (result != 0) {
        ShowErrorCode(result);
        return;
    }
    // The list must belong to the player's present area before ids are matched; entries whose id
    // is not in it are ignored.
    RebuildFlags();
    // Limits the rows read to 0 through 3: a count of 5 reads 3 rows and -1 reads none. Each row
    // is flag id, value, owner.
    const int n = count < 0 ? 0 : count > 3 ? 3 : count;
    for (FlagEntry& flag : m_flags)
        for (int i = 0; i < n; ++i)
            if (entries[i][0] == int(flag.statue.id)) ApplyOwner(flag, entries[i][1], entries[i][2]);
}

void CUIWorldMap_GuildWar::ShowErrorCode(int) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage("Undifined ErrorCode..", 12);
}

// Returns true when a room scale is available, even an older one: if the lookup fails, the values
// of the last room stay in use. m_cachedRoomId is -1 until a room has been loaded or after the
// window moved.
bool CUIWorldMap_GuildWar::UpdateMapRect() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    KavelMiniMap::KavelMapManager* maps = KavelMiniMap::KavelMapManager::GetInstance();
    const CUIControlBase* box = GetControl(kMapBox);
    // An empty box is refused here because its width and height are divisors below.
    if (!regions || !maps || !box || box->GetWidth() <= 0 || box->GetHeight() <= 0) return m_cachedRoomId >= 0;
    const Vector3 p = OwnPosition();
    const int room = regions->GetRoomId(p.x, p.z);
    if (room == m_cachedRoomId) return true;
    const KavelMiniMap::RoomPictureRecord* record = maps->FindRoomPicture(room);
    if (!record) return m_cachedRoomId >= 0;
    m_roomLeft = record->left;
    m_roomTop = record->top;
    // World units covered by one pixel of the box: a room from 1000 to 1512 in a box 256 pixels
    // wide gives 2.
    m_unitsPerPixelX = (record->right - record->left) / float(box->GetWidth());
    m_unitsPerPixelZ = (record->bottom - record->top) / float(box->GetHeight());
    // Stored last, after the record was found, so a room without a record is looked up again on
    // the next call.
    m_cachedRoomId = room;
    return true;
}

void CUIWorldMap_GuildWar::PlaceFlags() {
    const CUIControlBase* box = GetControl(kMapBox);
    // A zero scale means no room has been loaded yet, and dividing by it would give meaningless
    // positions.
    if (!box || m_unitsPerPixelX == 0.0f || m_unitsPerPixelZ == 0.0f) return;
    for (FlagEntry& flag : m_flags) {
        if (!flag.mark) continue;
        // Scales the distance from the room's left edge to pixels, adds the box position and
        // centres the mark. Statue x 1100, room left 1000, 2 units per pixel, box at 300 and a
        // mark 16 wide give 50 + 300 - 8 = 342.
        const int x = int((flag.statue.position.x - m_roomLeft) / m_unitsPerPixelX + float(box->GetX()) -
                          float(flag.mark->GetWidth() / 2));
        const int y = int((flag.statue.position.z - m_roomTop) / m_unitsPerPixelZ + float(box->GetY()) -
                          float(flag.mark->GetHeight() / 2));
        flag.mark->SetPosition(x, y);
        flag.mark->SetVisible(true);
    }
}

void CUIWorldMap_GuildWar::Update(float) {
    if (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost()) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (g_pPlayerEntity && regions && regions->IsInOccupationWarArea(OwnPosition())) {
        // The order matters: the scale comes before anything placed with it, and the flag list is
        // refreshed before PlaceFlags walks it.
        UpdateMapRect();
        PlacePlayerAndMarks();
        RebuildFlags();
        PlaceFlags();
        return;
    }
    // Cleared before the close request, so marks and positions from the area just left are not
    // shown when the window opens again.
    HideGuildMarks();
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIWorldMap_GuildWar::Show() {
    if (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost()) return;
    for (CUIControlBase* image : m_images)
        if (image) DrawControl(image);
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Skips controls 4 to 8: the four flag templates, which serve as sources for clones, and
        // the hidden button.
        if (i >= kOwnFlag && i <= kHiddenButton) continue;
        CUIControlBase* control = GetControl(i);
        if (i == kPlayerArrow) {
            DrawTurnedImage(control, m_arrowAngle);
            continue;
        }
        if (control) DrawControl(control);
    }
    // Flags are drawn last and so lie over the map box and the other controls.
    for (const FlagEntry& flag : m_flags)
        if (flag.mark) DrawControl(flag.mark.get());
}

const CUIControlImage* CUIWorldMap_GuildWar::GetFlagTemplate(int index) const {
    // Accepts just the four template indices, 4 to 7, so another image control cannot be handed
    // out as a flag.
    if (index < kOwnFlag || index > kAlliedFlag) return nullptr;
    return dynamic_cast<const CUIControlImage*>(GetControl(index));
}

const CUIControlButton* CUIWorldMap_GuildWar::GetPositionButton(int guild) const {
    return dynamic_cast<const CUIControlButton*>(GetControl(guild == kAlliedGuild ? kAlliedPositionButton : kOwnPositionButton));
}

const CUIControlImage* CUIWorldMap_GuildWar::GetMarkImage(int guild) const {
    return dynamic_cast<const CUIControlImage*>(GetControl(guild == kAlliedGuild ? kAlliedMark : kOwnMark));
}

void CUIWorldMap_GuildWar::SetGuildPosition(int area, uint32_t id, const Vector3& position) {
    CPlayer* player = g_pPlayerEntity;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!player || !regions || id == player->key.id) return;
    if (regions->GetOccupationWarAreaIndex(player->position) != area) return;
    int guild = -1;
    if (id != 0 && id == player->GetGuildId()) guild = kOwnGuild;
    else if (g_pGuildDataMgr && g_pGuildDataMgr->IsAllyGuild(id)) guild = kAlliedGuild;
    if (guild < 0) return;
    GuildPosition& at = m_positions[guild];
    // A position outside the war area clears the shown state and leaves the stored position as it
    // was; PlacePlayerAndMarks applies the visibility on the next update.
    if (regions->IsInOccupationWarArea(position)) {
        at.position = position;
        at.shown = true;
    } else {
        at.shown = false;
    }
}

// Coordinates are kept and just the shown states are cleared. The controls themselves change when
// PlacePlayerAndMarks next runs.
void CUIWorldMap_GuildWar::HideGuildMarks() {
    for (GuildPosition& at : m_positions) at.shown = false;
    m_markShown[0] = m_markShown[1] = false;
}

CUIWorldMap_GuildWar* FindGuildWarMap() {
    CUIMgr* ui = CUIMgr::GetInstance();
    // The cast yields null when the id is not registered or belongs to a window of another type.
    return ui ? dynamic_cast<CUIWorldMap_GuildWar*>(ui->FindWindowById(CUIWorldMap_GuildWar::kWindowId)) : nullptr;
}

// ---------------------------------------------------------------- input, marks and the guild skill

namespace {

constexpr int kGuildMasterGrade = 5;
constexpr int kSkillA = 36935, kSkillB = 41109;
// While the player's phase has this value, LabelUnderCursor withholds the names of guilds that are
// neither own nor allied.
constexpr int kPickingPhase = 4;

bool IsOwnOrAllied(int guild) { return (guild != 0 && guild == OwnGuild()) || IsAllied(guild); }

}  // namespace

int CUIWorldMap_GuildWar::MapSkill(bool cancelling) {
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    // The order depends on the purpose when both affects are active: picking a flag uses 41109,
    // cancelling uses 36935. With one active, both purposes give that one.
    const bool a = player->skillSlots.IsAffected(kSkillA), b = player->skillSlots.IsAffected(kSkillB);
    if (cancelling) return a ? kSkillA : b ? kSkillB : 0;
    return b ? kSkillB : a ? kSkillA : 0;
}

void CUIWorldMap_GuildWar::OpenForSkill() {
    // Remembers why the map is open, so that Deactivate can cancel the skill if the window closes
    // before a flag with a known value was picked.
    m_openedForSkill = true;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->OpenWindow(kWindowId, 0);
}

bool CUIWorldMap_GuildWar::MapPoint(float x, float z, int width, int height, int& outX, int& outY) const {
    const CUIControlBase* box = GetControl(kMapBox);
    // On false, outX and outY are left unchanged, so callers must test the result before using
    // them.
    if (!box || m_unitsPerPixelX == 0.0f || m_unitsPerPixelZ == 0.0f) return false;
    outX = int((x - m_roomLeft) / m_unitsPerPixelX + float(box->GetX()) - float(width / 2));
    outY = int((z - m_roomTop) / m_unitsPerPixelZ + float(box->GetY()) - float(height / 2));
    return true;
}

void CUIWorldMap_GuildWar::PlacePlayerAndMarks() {
    const CUIControlBase* box = GetControl(kMapBox);
    // After a move the room id is -1 and nothing is placed until UpdateMapRect has loaded the room
    // again; that is why Update calls it first.
    if (!box || !g_pPlayerEntity || m_cachedRoomId < 0) return;
    int x = 0, y = 0;
    if (CUIControlBase* arrow = GetControl(kPlayerArrow);
        arrow && MapPoint(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z, arrow->GetWidth(), arrow->GetHeight(), x, y)) {
        arrow->SetPosition(x, y);
        arrow->SetVisible(true);
        m_arrowAngle = KavelMiniMap::KavelMapManager::CameraHeading();
    }
    for (int guild : {int(kOwnGuild), int(kAlliedGuild)}) {
        CUIControlBase* button = GetControl(guild == kOwnGuild ? kOwnPositionButton : kAlliedPositionButton);
        // The position follows the stored world point even while hidden; the visibility comes
        // separately from the shown state below.
        if (button && MapPoint(m_positions[guild].position.x, m_positions[guild].position.z, button->GetWidth(),
                               button->GetHeight(), x, y))
            button->SetPosition(x, y);
        if (button) button->SetVisible(m_positions[guild].shown);
        CUIControlBase* mark = GetControl(guild == kOwnGuild ? kOwnMark : kAlliedMark);
        if (!mark) continue;
        // Marks are stored as pixels inside the map box, not world units, so no scaling is
        // applied. Mark x 100, box at 300 and an image 20 wide give 390.
        mark->SetPosition(m_markX[guild] + box->GetX() - mark->GetWidth() / 2, m_markY[guild] + box->GetY() - mark->GetHeight() / 2);
        mark->SetVisible(m_markShown[guild]);
    }
}

void CUIWorldMap_GuildWar::SetGuildMark(int area, uint32_t guildId, int x, int y) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!g_pPlayerEntity || !regions) return;
    // A mark can arrive before the first update, so the room is loaded here if none is yet.
    if (m_cachedRoomId < 0) UpdateMapRect();
    if (regions->GetOccupationWarAreaIndex(g_pPlayerEntity->position) != area) return;
    int guild = -1;
    if (guildId != 0 && guildId == g_pPlayerEntity->GetGuildId()) guild = kOwnGuild;
    else if (IsAllied(int(guildId))) guild = kAlliedGuild;
    if (guild < 0) return;
    // One mark is kept per guild: a new one replaces the old and stays until HideGuildMarks.
    m_markX[guild] = x;
    m_markY[guild] = y;
    m_markShown[guild] = true;
}

// The drag offsets passed here are subtracted from the cursor position in OnMouseMove, so the
// window keeps its place under the cursor.
bool CUIWorldMap_GuildWar::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CUIWorldMap_GuildWar::OnLButtonDblClk() {
    const CUIControlBase* box = GetControl(kMapBox);
    if (!g_pPlayerEntity || g_pPlayerEntity->guildLevel != kGuildMasterGrade || !box) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    const int dx = x - box->GetX(), dy = y - box->GetY();
    // The right and bottom edges are excluded: a box 200 pixels wide accepts dx from 0 to 199.
    if (dx < 0 || dy < 0 || dx >= box->GetWidth() || dy >= box->GetHeight()) return false;
    // Sent relative to the box, the same form SetGuildMark stores, so the window's place on screen
    // does not matter. Nothing is drawn here; the mark appears when a guild mark notice arrives.
    SendMapClick(dx, dy);
    return true;
}

const CUIWorldMap_GuildWar::FlagEntry* CUIWorldMap_GuildWar::FlagUnderCursor() const {
    // When marks overlap, the first in list order is taken. The returned pointer is valid until
    // m_flags is cleared or rebuilt.
    for (const FlagEntry& flag : m_flags)
        if (flag.mark && flag.mark->IsVisible() && flag.mark->IsMouseOver()) return &flag;
    return nullptr;
}

bool CUIWorldMap_GuildWar::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (index == 1 || index == 3) {
        hud::PlayUiSound("click.wav");
        if (ui) ui->CloseWindow(kWindowId);
        return true;
    }
    if (index == 2) {
        // Button 2 opens the current-point window for a guild master if it exists and is closed;
        // for others it reports result 11.
        if (g_pPlayerEntity && g_pPlayerEntity->guildLevel == kGuildMasterGrade) {
            if (ui && ui->FindWindowById(CUIAreaOccupyGuildWarCurPoint::kWindowId) &&
                !ui->IsWindowOpen(CUIAreaOccupyGuildWarCurPoint::kWindowId))
                ui->OpenWindow(CUIAreaOccupyGuildWarCurPoint::kWindowId, 0);
            hud::PlayUiSound("click.wav");
        } else if (ui && ui->FindWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId)) {
            CUIAreaOccupyGuildWarNpcMgr::ShowResult(11);
        }
        return true;
    }
    // A release on any other control ends here, so it cannot also pick a flag lying beneath it.
    if (index >= 0) return true;
    const int skill = MapSkill(false);
    // MapSkill also returns 0 without a player, so g_pPlayerEntity is set when the request below
    // uses it.
    if (skill == 0) return false;
    const FlagEntry* flag = FlagUnderCursor();
    if (!flag) return false;
    int value = 0;
    // With a recorded value the choice counts as made and closing will not cancel the skill.
    // Without one, value stays 0, the request is still sent and the cancel on closing remains
    // armed.
    if (GetFlagValue(int(flag->statue.id), value)) m_openedForSkill = false;
    g_pPlayerEntity->skillSlots.RequestGuildAreaSkill(uint16_t(skill), flag->statue.id, uint32_t(value));
    return true;
}

std::string CUIWorldMap_GuildWar::LabelUnderCursor() {
    const FlagEntry* flag = FlagUnderCursor();
    if (!flag) return "";
    const bool picking = g_pPlayerEntity && g_pPlayerEntity->occupationWarPhase == kPickingPhase;
    std::string name;
    // An unowned flag shows the statue's own name. For an owner whose record has an empty name,
    // the guild data is requested and a waiting text is used if that request succeeds.
    if (flag->owner == 0) {
        name = flag->statue.name;
    } else if (const GuildRecord* record = g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(flag->owner) : nullptr) {
        if (!record->name.empty()) {
            if (!picking || IsOwnOrAllied(flag->owner)) name = record->name;
        } else if (areawar::RequestGuildInfo(uint32_t(flag->owner))) {
            name = hud::GameText(texts::kReceivingGuildName);
        }
    }
    // Outside the picking phase the text is put in angle brackets, unowned flags included. During
    // it, just own and allied names get them, an unowned flag shows its plain statue name and
    // another known guild yields an empty text.
    const bool bracketed = !picking || IsOwnOrAllied(flag->owner);
    return bracketed ? "<" + name + ">" : name;
}

bool CUIWorldMap_GuildWar::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Places the window so that the grabbed point stays under the cursor: cursor x 500 with a
        // drag offset of 40 puts the left edge at 460.
        SetRect(x - m_dragX, y - m_dragY, GetWidth(), GetHeight());
    }
    // The first control that takes the move ends the handling, and the flag label is left as it
    // was.
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseMove()) return true;
    auto* label = dynamic_cast<CUIControlTextBox*>(GetControl(kOwnerLabel));
    if (!label) return IsMouseInRect();
    // Hidden on each move that gets this far and shown again if a flag is hit, so the label goes
    // away when the cursor leaves the flag.
    label->SetVisible(false);
    if (const FlagEntry* flag = FlagUnderCursor()) {
        label->SetText(LabelUnderCursor());
        label->SetColours(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
        const CUIControlBase* mark = flag->mark.get();
        // Centres the label over the mark. A mark at (342, 200) that is 16 wide and a label of 100
        // by 14 give x 342 + 8 - 50 = 300 and y 200 - 7 - 5 = 188.
        label->SetPosition(mark->GetX() + mark->GetWidth() / 2 - label->GetWidth() / 2,
                           mark->GetY() - label->GetHeight() / 2 - 5);
        label->SetVisible(true);
    }
    return IsMouseInRect();
}

void CUIWorldMap_GuildWar::Deactivate() {
    if (m_openedForSkill) {
        m_openedForSkill = false;
        // Statue id 0 and value 0 stand for a cancel. A nonzero skill implies a player, so the
        // pointer needs no test of its own.
        if (const int skill = MapSkill(true)) g_pPlayerEntity->skillSlots.RequestGuildAreaSkill(uint16_t(skill), 0, 0);
    }
    CUIBase::Deactivate();
}

void CUIWorldMap_GuildWar::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
    // Forces UpdateMapRect to read the room again on the next update, even if the player has not
    // changed rooms.
    m_cachedRoomId = -1;
}

void CUIWorldMap_GuildWar::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    UpdateChildPositions();
    m_cachedRoomId = -1;
}

void CUIWorldMap_GuildWar::OnModelChanged(int change) {
    const MiniMapBoard& board = GetMiniMapBoard();
    switch (change) {
        case minimapmsg::kStatueOwner: SetFlagOwner(board.owner.statueId, board.owner.value, board.owner.ownerGuild); break;
        case minimapmsg::kStatueOwners: {
            // Copies the board's entries into the row form SetFlagOwners takes. That method may
            // read three rows, so kMaxEntries must not fall below 3; unused rows are ignored
            // through the count.
            int entries[StatueOwnersNotice::kMaxEntries][3] = {};
            for (int i = 0; i < StatueOwnersNotice::kMaxEntries; ++i) {
                entries[i][0] = board.owners.entries[i].statueId;
                entries[i][1] = board.owners.entries[i].value;
                entries[i][2] = board.owners.entries[i].ownerGuild;
            }
            SetFlagOwners(board.owners.flag, board.owners.count, entries);
            break;
        }
        case minimapmsg::kGuildTarget:
            SetGuildPosition(board.target.area, uint32_t(board.target.guildId), board.target.position);
            break;
        case minimapmsg::kMapClickRefused: ShowErrorCode(screens::KeptValue(kWindowId, change)); break;
        case minimapmsg::kGuildMark: SetGuildMark(board.mark.area, board.mark.guild, board.mark.x, board.mark.y); break;
        case screens::kGuildWarSkillState:  // a guild-war skill changed the state: the flags anew, the map open
            // Refreshed before opening so the choice is made among the flags of the present area;
            // with tile and area unchanged, the existing flags and owners stay.
            RebuildFlags();
            OpenForSkill();
            break;
        default: break;
    }
}
