/*
 * Runs the character list screen: slot records become models on platforms, clicks become a
 * selection, and the selection becomes a delete, state, rename or start request. PlaceCharacters
 * rebuilds the models from the slots and ends the waiting for the list. SelectSlot is the common
 * way to a selection, whether it comes from a click, a preselected id or the CharacterIndex
 * variable. The Send methods set the waiting flag once a request has gone out, and while it is set
 * they refuse another and platform clicks are ignored. Open dialogs come before all of this, both
 * for input and in Update.
 */
#include "Sheet3/SelectPlayerSheetClass3.h"

#include "app/state/ServerTime.h"

#include "item/EquipManager.h"
#include "EntityObject/EntityObject.h"
#include "Actor/NuvorActor.h"

#include "Frame/FogTestOverlay.h"
#include "EntityObject/EntityKinds.h"
#include "app/base/DebugTrace.h"
#include "app/state/DeveloperTrace.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityManager/MapPref.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMsgBoxMgr.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "effectengine/BgmMgr.h"
#include "platform/DirectInput.h"
#include "platform/Window.h"
#include "tables/RegionMgr.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Sheet3/LoadingSheet.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "tables/ReservedDef.h"
#include "Network/login_func.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {
std::string SelectText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    // A missing text table yields an empty string, so callers can pass c_str() on without a check.
    return texts ? std::string(texts->GetText(number)) : std::string();
}


bool ContainsNoCase(const std::string& text, const char* part) {
    const size_t n = std::strlen(part);
    // An empty part matches nothing; otherwise an empty word would be found in every name.
    if (n == 0 || text.size() < n) return false;
    for (size_t i = 0; i + n <= text.size(); ++i) {
        size_t k = 0;
        // The casts matter: tolower is undefined for negative values, which bytes from 0x80 up
        // would be as plain signed chars. "MyGm1" matches "GM" at position 2.
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(part[k])))
            ++k;
        if (k == n) return true;
    }
    return false;
}

using contents::ContentOn;

bool LocalMode() { return GetCVarValue("LOCALMODE") != 0.0; }

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

NuvorCamera* SelectCamera() { return g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr; }

// Only builds the dialog; each caller still has to position and activate it.
std::unique_ptr<CUIChildDlg> MakeDialog(int text, bool cancel, bool edit, uint16_t maxLength) {
    return std::make_unique<CUIChildDlg>(SelectPlayerSheetClass3::kDialogWindow, 100, 100, 100, 100,
                                         SelectText(text).c_str(), 0.0f, true, cancel, edit, false, maxLength, false, 0);
}
}  // namespace

SelectPlayerSheetClass3::SelectPlayerSheetClass3(GateDocFrameClass2* owner) : SheetClass(SHEET_SELECT_PLAYER), m_owner(owner) {
    // Back on the character list the last world's clock no longer holds: the next world syncs anew.
    g_ServerTime.Clear();
    for (int i = 0; i < kSlotCount; ++i) {
        // The placement is the raw point from the gate frame and the platform is that point
        // dropped to the ground. Models use the platform, click areas the placement; without an
        // owner both are the origin.
        m_placements[size_t(i)] = owner ? owner->GetPlacement(i) : gfx::Vector3();
        m_platforms[size_t(i)] = owner ? owner->DropToGround(m_placements[size_t(i)]) : gfx::Vector3();
        const gfx::Vector3& at = m_platforms[size_t(i)];
        // Each slot gets its model here, because later methods dereference m_models without a null
        // check.
        m_models[size_t(i)] = std::make_unique<PlayerDisplayClass>(at.x, at.y, at.z, owner);
        EmptySlot(i);
    }
    m_window = std::make_unique<CUISelectCharacter>(this);
    // Local mode fills three slots itself, with ids 10, 11 and 12. They are placed at once, which
    // needs the models created above.
    if (LocalMode()) {
        const char* names[3] = {"localmode", "localmode2", "localmode3"};
        const uint8_t firstVariants[3] = {0, 2, 2};
        for (int i = 0; i < 3; ++i) {
            CharacterSlot& slot = slots[size_t(i)];
            slot.inUse = true;
            slot.id = 10 + i;
            slot.typeWord = 196992;
            slot.name = names[i];
            slot.level = 99;
            slot.variant = firstVariants[i];
        }
        PlaceCharacters();
    }
}

SelectPlayerSheetClass3::~SelectPlayerSheetClass3() = default;

// Resets the screen on each visit. The order matters: the scene sets the camera, and the click
// areas are then projected through that camera.
void SelectPlayerSheetClass3::Enter() {
    // The option settings' volumes, or the defaults when there are none.
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        options->ApplySoundOptions();
    } else if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        sound->SetSoundVolume(1.0f);
        sound->SetStreamVolume(0.36f);
    }
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) environment->SetFixedDaylight(false);
    CloseWaitBox();
    // CreateSlotButtons keeps buttons that exist, so the old ones must go for the areas to be
    // computed anew.
    for (auto& button : m_slotButtons) button.reset();
    selected = -1;
    if (m_window) m_window->ResetButtons();
    SetUpScene();
    waiting = false;
    // The first time the sheet waits for the gate's character list.
    if (!LocalMode() && m_firstEntry) {
        OpenWaitBox();
        m_firstEntry = false;
    }
    CreateSlotButtons();
    if (m_owner) m_owner->SettleScene(m_platforms[0]);
}

// The camera looks from placement 5 with the angles of placement 6 over the loaded world; the
// models on the platforms face the camera; the scene takes the light and fog of "ui.prf".
void SelectPlayerSheetClass3::SetUpScene() {
    NuvorCamera* camera = SelectCamera();
    if (camera && m_owner) {
        camera->SetFarPlane(kSceneFarPlane);
        camera->SetViewportSize(camera->GetViewportWidth(), camera->GetViewportHeight());
        camera->SetViewFromAngles(m_owner->GetPlacement(GateDocFrameClass2::kCameraPosition),
                                  m_owner->GetPlacement(GateDocFrameClass2::kCameraAngles));
    }
    if (g_pClientWorld && m_owner) {
        const gfx::Vector3& centre = m_owner->GetPlacement(GateDocFrameClass2::kCameraPosition);
        g_pClientWorld->EnterAt(centre.x, centre.y, centre.z, 0);
    }
    // The negated view direction points from the scene back to the camera.
    const gfx::Vector3 towardsCamera = camera ? camera->GetDirection() * -1.0f : gfx::Vector3();
    for (int i = 0; i < kSlotCount; ++i) {
        PlayerDisplayClass& model = *m_models[size_t(i)];
        // Home and shown position are set together, so a model that had left its platform stands
        // on it again.
        model.homePos = model.shownPos = m_platforms[size_t(i)];
        model.facing = towardsCamera;
    }
    if (g_pNuvor3D) {
        MapPrefClass pref;
        pref.Load(std::string(g_pNuvor3D->GetRootPath()) + "\\world\\pref\\ui.prf");
        pref.Apply(false);
    }
}

// Computes a clickable screen rectangle for each platform by projecting points of the world
// through the current camera.
void SelectPlayerSheetClass3::CreateSlotButtons() {
    NuvorCamera* camera = SelectCamera();
    if (!camera) return;
    // The cross product of view direction and up vector runs along the screen's horizontal axis.
    // Its length is 0 when the two are parallel; then no buttons are made and the division below
    // is avoided.
    gfx::Vector3 right = gfx::Cross(camera->GetDirection(), camera->GetUp());
    const float length = right.Length();
    if (length <= 0.0f) return;
    right = right * (kSlotButtonHalfWidth / length);
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_slotButtons[size_t(i)]) continue;
        const gfx::Vector3& foot = m_placements[size_t(i)];
        gfx::Vector3 top = foot;
        top.y += kSlotButtonHeight;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, footX = 0, footY = 0;
        camera->ProjectToScreen(top - right, x1, y1);
        camera->ProjectToScreen(top + right, x2, y2);
        camera->ProjectToScreen(foot, footX, footY);
        // The two head-high points lie level on the screen: the button reaches down to the feet so
        // that it has a height to click.
        const int height = std::max(std::abs(y2 - y1), std::abs(footY - y1));
        auto button = std::make_unique<CUIControlButton>();
        // Which projected point lies further left depends on the camera, hence min and abs. Points
        // at x 380 and 300, both at y 200, with feet at y 420 give a rectangle at (300, 200), 80
        // wide and 220 high.
        button->SetRect(std::min(x1, x2), y1, std::abs(x2 - x1), height);
        char line[96];
        std::snprintf(line, sizeof line, "character platform %d: %d %d %d %d\n", i, std::min(x1, x2), y1,
                      std::abs(x2 - x1), height);
        DeveloperTrace(line);
        m_slotButtons[size_t(i)] = std::move(button);
    }
}

// Tells whether the wait box still blocks the screen; the mouse handlers ask this first.
bool SelectPlayerSheetClass3::IsWaitBoxOpen() const {
    if (!messageBoxOpen) return false;
    // The box manager may have closed the box on its own.
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // With no box to look for, the flag alone decides, so the screen stays blocked until
    // CloseWaitBox.
    if (!boxes || !m_waitBox) return true;
    // Only addresses are compared. m_waitBox is not dereferenced, as the manager may already have
    // destroyed the box.
    for (const auto& box : boxes->GetBoxes())
        if (box.get() == m_waitBox) return true;
    return false;
}

void SelectPlayerSheetClass3::OpenWaitBox() {
    // Set before the manager is asked for, so that the screen waits even when no box can be shown.
    messageBoxOpen = true;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    m_waitBox = boxes->ShowMsgBox(CUISelectCharacter::kWindowId, kPopupKind, 0, 0, 0, 0, 0, 0, SelectText(kWaitText).c_str(),
                                  false, false);
    // Centred by halves: a box 300 wide on a screen 1024 wide goes to x = 512 - 150 = 362.
    if (m_waitBox) m_waitBox->MoveTo(CUIBase::GetScreenWidth() / 2 - m_waitBox->GetWidth() / 2,
                                     CUIBase::GetScreenHeight() / 2 - m_waitBox->GetHeight() / 2, 'r');
}

void SelectPlayerSheetClass3::CloseWaitBox() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // The manager is asked to close the box only while its list still holds it; the pointer and
    // the flag are cleared in every case.
    if (boxes && m_waitBox && IsWaitBoxOpen()) boxes->CloseBox(m_waitBox);
    // The screen takes clicks from here on; tests wait on this line.
    if (m_waitBox) DeveloperTrace("character screen: wait box closed");
    m_waitBox = nullptr;
    messageBoxOpen = false;
}

// Gives the one dialog that receives input, or null. A name error comes before the rename dialog,
// since it can open while that one is still there.
CUIChildDlg* SelectPlayerSheetClass3::OpenDialog() const {
    if (m_nameError) return m_nameError.get();
    if (m_renameDialog) return m_renameDialog.get();
    return m_limitNotice.get();
}

// Maps the codes of TestNewName to text numbers: a name that is too long (2) gives 1000002, a
// reserved word (3) gives 1000007. Unlisted codes share the default text.
int SelectPlayerSheetClass3::NameErrorText(int code) {
    switch (code) {
        case 1: case 2: return 1000002;
        case 3: case 4: return 1000007;
        case 5: return 1000004;
        case 6: return 1000009;
        default: return 1000008;
    }
}

void SelectPlayerSheetClass3::ShowNameError(int code) {
    // Code 210 is itself a text number and bypasses the mapping. Assigning the new dialog destroys
    // an earlier error dialog.
    m_nameError = MakeDialog(code == 210 ? 210 : NameErrorText(code), false, false, 0);
    m_nameError->CenterAtTop();
    m_nameError->Activate();
}

void SelectPlayerSheetClass3::OpenRenameDialog() {
    renameWindowOpen = true;
    m_renameDialog = MakeDialog(206, true, true, kRenameMax);
    m_renameDialog->CenterOnScreen();
    m_renameDialog->Activate();
}

// The count shown is keptWaitCount, so it has to be stored before a call with withCount set.
void SelectPlayerSheetClass3::ShowCreationLimit(bool withCount) {
    m_limitNotice = MakeDialog(2068, false, false, 0);
    m_limitNotice->SetMessage(SelectText(2069).c_str(), 13);
    if (withCount) {
        char count[32];
        std::snprintf(count, sizeof count, " %d ", keptWaitCount);
        m_limitNotice->SetMessage((SelectText(2070) + count).c_str(), 13);
    }
    m_limitNotice->CenterOnScreen();
    m_limitNotice->Activate();
}

// Steps the open dialogs and returns false while a name error or the rename dialog is unanswered,
// which makes Update skip the rest of its work. The limit notice does not hold Update up.
bool SelectPlayerSheetClass3::UpdateDialogs() {
    const float dt = float(m_step);
    if (m_nameError) {
        m_nameError->Update(dt);
        if (m_nameError->result == 0) return false;
        // Once the error is answered, control goes on to the rename dialog in the same step.
        m_nameError.reset();
    }
    if (m_renameDialog && ContentOn(kContentRename)) {
        m_renameDialog->Update(dt);
        if (m_renameDialog->result == 0) return false;
        // Result 2 closes the dialog without renaming; any other answer tries the typed name.
        if (m_renameDialog->result == 2) {
            CloseRenameWindow();
        } else {
            const std::string typed = m_renameDialog->GetEditText().substr(0, 64);
            // A failure with lastNameError 0 means that the name passed the test but was not sent;
            // no error dialog opens for that. The rename dialog stays open after success and
            // failure alike, until CloseRenameWindow.
            if (!TryRename(typed) && lastNameError != 0) ShowNameError(lastNameError);
            m_renameDialog->ClearEdit();
        }
    }
    if (m_limitNotice) {
        m_limitNotice->Update(dt);
        if (m_limitNotice->result != 0) m_limitNotice.reset();
    }
    return true;
}

// Switches the fog test after left Ctrl and numpad 6 or F have been held together for 3 seconds.
// The caller keeps the running time in held.
void SelectPlayerSheetClass3::StepLocalModeKeys(double& held, double stepSeconds) {
    if (!LocalMode() || ClientLoginInfo.UseSecureLogin) return;
    const bool down = plat::AsyncKeyDown(plat::VK_LCONTROL) &&
                      (plat::AsyncKeyDown(plat::VK_NUMPAD6) || plat::AsyncKeyDown('F'));
    // Letting go of either key starts the count again: 2.9 seconds, a release and 0.2 seconds more
    // switch nothing.
    held = down ? held + stepSeconds : 0.0;
    if (held >= 3.0) {
        SetFogTestMode(!IsFogTestMode());
        // Starting from 0 makes keys that stay down switch again only after another 3 seconds.
        held = 0.0;
    }
}

void SelectPlayerSheetClass3::DrawLocalModeTexts(int fontIndex) {
    if (LocalMode() && !ClientLoginInfo.UseSecureLogin)
        if (FontClass* fonts = FontClass::GetInstance()) {
            fonts->PutStringLine(fontIndex, 5, 5, 0, 0xFFFFFFFF, "MODE : LOCALMODE");
            fonts->PutStringLine(fontIndex, 5, 17, 0, 0xFFFFFFFF, IsFogTestMode() ? "FOGTEST : ON" : "FOGTEST : OFF");
        }
    // This does not ask for local mode: the overlay follows the fog test mode alone, unless secure
    // login is in use.
    if (IsFogTestMode() && !ClientLoginInfo.UseSecureLogin) DrawFogTestOverlay();
}

void SelectPlayerSheetClass3::CloseRenameWindow() {
    renameWindowOpen = false;
    // Destroys the dialog, so m_renameDialog must not be used after this call; UpdateDialogs uses
    // it further only in its other branch.
    m_renameDialog.reset();
}

bool SelectPlayerSheetClass3::OnChar(uintptr_t wParam, intptr_t lParam) {
    // An open dialog gets every character, and its answer is final: what it does not use is not
    // passed on to the window.
    if (CUIChildDlg* dialog = OpenDialog()) return dialog->OnChar(int(wParam), int(lParam));
    return m_window && m_window->OnChar(int(wParam), int(lParam));
}

void SelectPlayerSheetClass3::Render(double stepSeconds) {
    // Each model stands where its state put it (its platform, or the front spot once chosen).
    for (int i = 0; i < kSlotCount; ++i) {
        const CharacterSlot& slot = slots[size_t(i)];
        if (!slot.inUse) continue;
        PlayerDisplayClass& model = *m_models[size_t(i)];
        model.Update(stepSeconds);
        model.Show();
        model.DrawNameTag(NameTagText(slot), i, slot.state == 101, slot.furtherValue);
    }
    // The models are flushed before the window and the dialogs are shown, which keeps the
    // interface over the scene.
    if (g_pNuvor3D) g_pNuvor3D->FlushFrame(false);
    if (m_window) m_window->Show();
    if (m_renameDialog) m_renameDialog->Show();
    // Shown after the rename dialog, in keeping with OpenDialog, where the error is the first to
    // get input.
    if (m_nameError) m_nameError->Show();
    if (m_limitNotice) m_limitNotice->Show();
    DrawLocalModeTexts(2);
}

// Offers the press in a fixed order: wait box, dialog, pending request, window, platforms.
// OnLButtonUp keeps the same order, so that a press and its release reach the same receiver.
bool SelectPlayerSheetClass3::OnLButtonDown() {
    if (IsWaitBoxOpen()) return false;
    if (CUIChildDlg* dialog = OpenDialog()) return dialog->OnLButtonDown();
    if (waiting) return false;
    if (m_window && m_window->OnLButtonDown()) return true;
    // The selected platform is left out here and on release, so clicking the chosen character
    // again does not select it anew.
    for (int i = 0; i < kSlotCount; ++i)
        if (i != selected && m_slotButtons[size_t(i)] && m_slotButtons[size_t(i)]->OnLButtonDown()) return true;
    return false;
}

bool SelectPlayerSheetClass3::OnLButtonUp() {
    if (IsWaitBoxOpen()) return false;
    if (CUIChildDlg* dialog = OpenDialog()) {
        // The click sounds only when the dialog made use of the release.
        if (!dialog->OnLButtonUp()) return false;
        PlayClick();
        return true;
    }
    if (waiting) return false;
    if (m_window && m_window->OnLButtonUp()) return true;
    for (int i = 0; i < kSlotCount; ++i) {
        if (i == selected || !m_slotButtons[size_t(i)] || !m_slotButtons[size_t(i)]->OnLButtonUp()) continue;
        // A platform's click selects its character; a slot that cannot be chosen just takes it.
        const CharacterSlot& slot = slots[size_t(i)];
        // The click is taken without a word for a slot in another state; the pop-ups SelectSlot
        // has for such states do not come up this way.
        if (!slot.inUse || slot.state != 0) return true;
        SelectSlot(i, 2);
        return true;
    }
    return false;
}

// Returns false on every path, so a move is not reported as taken even when a dialog or the window
// has seen it.
bool SelectPlayerSheetClass3::OnMouseMove() {
    if (IsWaitBoxOpen()) return false;
    if (CUIChildDlg* dialog = OpenDialog()) {
        dialog->OnMouseMove();
        return false;
    }
    if (m_window) m_window->OnMouseMove();
    return false;
}

void SelectPlayerSheetClass3::RequestCreation() {
    // keptWaitCount is either 0 or above 4, as ShowWaitCount stores it; a stored count therefore
    // blocks creation and brings the notice without the number.
    if (keptWaitCount > 4) {
        ShowCreationLimit(false);
        return;
    }
    // With all slots in use the request ends here, without a message.
    if (FirstFreeSlot() < 0) return;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_PLAYER_CREATE2, 1);
}

void SelectPlayerSheetClass3::Leave() {
    // Counterpart of the SetFixedDaylight(false) in Enter; the two calls have to stay a pair.
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) environment->SetFixedDaylight(true);
}

// The slot's style choices go onto the freshly built model: variant, base, then the style part
// (kinds 2, 3 and 4 index 1 to 3, the others 0).
void SelectPlayerSheetClass3::ApplySlotStyle(const CharacterSlot& slot, EntityObjectClass* entity) {
    CEquipManager* equipment = CEquipManager::GetInstance();
    // The model may lack an actor, for example after PlaceCharacters released it because of a
    // foreign type word.
    if (!equipment || !entity || !entity->actor) return;
    NuvorActorInstance* instance = entity->actor->GetActorInstance();
    if (!instance) return;
    // A 0 in variant or style leaves the model as it was built.
    if (slot.variant != 0) equipment->ChangeStyleVariant(entity, instance, 0, slot.variant);
    if (slot.style != 0) equipment->ChangeFirstStyleVariant(entity, instance, 0, slot.style);
    // Both 0 and 0xFF leave the style part alone.
    if (slot.appearance1 != 0 && slot.appearance1 != 0xFF) {
        const int kindIndex = slot.appearance1 >= 2 && slot.appearance1 <= 4 ? slot.appearance1 - 1 : 0;
        equipment->ChangeStylePart5(entity, instance, -1, -1, slot.appearance2, kindIndex);
    }
}

// Rebuilds all models from the slot records and marks the list as arrived. Call it after the slots
// are filled; Refresh is the same step.
void SelectPlayerSheetClass3::PlaceCharacters() {
    for (int i = 0; i < kSlotCount; ++i) {
        CharacterSlot& slot = slots[size_t(i)];
        slot.modelShown = slot.inUse;
        if (!slot.inUse) {
            slot.modelAnimation = 0;
            continue;
        }
        PlayerDisplayClass& model = *m_models[size_t(i)];
        // The list comes from the gate: a type word of another kind than a player's makes no model.
        if (EntityKey(slot.typeWord, 0).Kind() == EntityKinds::kPlayer) {
            // The equipment is copied into the display class's own layout, which takes exactly
            // kEquipmentSlots entries from the slot.
            std::array<PlayerDisplayClass::Equipment, PlayerDisplayClass::kEquipmentSlots> worn{};
            for (size_t e = 0; e < worn.size(); ++e) worn[e] = {slot.equipment[e].itemType, slot.equipment[e].itemValue};
            model.UpdatePlayer(slot.typeWord, slot.id, worn.data());
        } else {
            model.ReleaseActor();
            NuvorTrace("character slot %d: type word %08x is no player's\n", i, slot.typeWord);
        }
        model.homePos = model.shownPos = m_platforms[size_t(i)];
        model.facing = gfx::Vector3(0, 0, 0);
        model.SetAnimState(0);
        slot.modelAnimation = 0;
        // Must follow UpdatePlayer, because the style changes are made on the actor instance of
        // the model.
        ApplySlotStyle(slot, model.actor);
    }
    // The slots are now current, so clicks and requests are let through again, and a later Enter
    // opens no wait box.
    CloseWaitBox();
    waiting = false;
    m_firstEntry = false;
}

void SelectPlayerSheetClass3::Refresh() { PlaceCharacters(); }

std::string SelectPlayerSheetClass3::NameTagText(const CharacterSlot& slot) {
    int text = 0;
    if (slot.state == 1) text = 2042;
    else if (slot.state == 2) text = 70511;
    else if (slot.state == 101) text = 2058;
    // State 0 leaves text at 0, so the table is not asked and the bare name is returned. Otherwise
    // the text is appended directly, without a separator.
    CTextMgr* texts = text ? CTextMgr::GetInstance() : nullptr;
    return texts ? slot.name + texts->GetText(text) : slot.name;
}

std::string SelectPlayerSheetClass3::LevelText(int level) {
    char text[32];
    // Levels above 115 are split: 120 reads "115 (+5)", while 115 reads "115".
    if (level >= 116) std::snprintf(text, sizeof text, "%d (+%d)", 115, level - 115);
    else std::snprintf(text, sizeof text, "%d", level);
    return text;
}

bool SelectPlayerSheetClass3::ConfirmDelete(const std::string& typed) {
    if (selected < 0 || selected >= kSlotCount) return false;
    // The typed name must equal the slot's name exactly, upper and lower case included, before
    // anything is sent.
    if (typed != slots[size_t(selected)].name) {
        if (m_owner) m_owner->ShowError(11);
        return false;
    }
    return SendDelete();
}

// Returns 0 for a usable name, else a code for NameErrorText. Length comes first, then the
// characters, then the reserved words.
int SelectPlayerSheetClass3::TestNewName(const std::string& name) {
    if (name.size() >= kRenameField) return 2;  // the name field holds 20 bytes and its end
    if (FontClass* fonts = FontClass::GetInstance()) {
        const int code = fonts->CheckName(name.c_str());
        // IsNameAcceptable takes over only when there is no FontClass; any refusal by it becomes
        // code 5.
        if (code != 0) return code;
    } else if (!IsNameAcceptable(name)) {
        return 5;
    }
    if (ContainsNoCase(name, "GM")) return 3;
    if (CReservedDef* reserved = CReservedDef::GetInstance())
        for (int sub = 39; sub <= 48; ++sub) {
            const char* word = reserved->GetText(18, sub);
            if (word && *word && ContainsNoCase(name, word)) return 3;
        }
    return 0;
}

// False has two meanings, which lastNameError tells apart: nonzero for a bad name, 0 for a good
// one that SendRename did not send.
bool SelectPlayerSheetClass3::TryRename(const std::string& typed) {
    const std::string name = typed.substr(0, 64);
    lastNameError = TestNewName(name);
    if (lastNameError != 0) return false;
    return SendRename(name);
}

void SelectPlayerSheetClass3::ShowMessage(int code) {
    messages.push_back(code);
    if (m_owner) m_owner->ShowError(code);
}

int32_t SelectPlayerSheetClass3::GetSelectedCharacterId() const {
    return selected >= 0 && selected < kSlotCount ? slots[size_t(selected)].id : -1;
}

// Starts the map login with the selected character. Needs a selection in state 0, and a name
// without '#' while the rename content is on.
bool SelectPlayerSheetClass3::StartGame() {
    if (selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[size_t(selected)];
    if (ContentOn(kContentRename) && slot.name.find('#') != std::string::npos) {
        lastNameError = 210;
        // Both dialogs open together; OpenDialog lets the player answer the error first, then the
        // rename dialog.
        ShowNameError(210);
        OpenRenameDialog();
        return false;
    }
    if (slot.state != 0) return false;
    ChosenCharacterId = LocalMode() ? kLocalModeCharacter : slot.id;
    // The map login starts: the loading sheet keeps the step it waits for.
    m_startedLoginStep = kStartLoginStep;
    // The step is handed over before the sheet change is requested, so that the loading sheet
    // already has it.
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance())
        if (auto* loading = dynamic_cast<CLoadingSheet*>(frames->FindSheet(SHEET_LOADING)))
            loading->SetLoginStep(int(kStartLoginStep));
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_CONNECT_GAME, 1);
    return true;
}

void SelectPlayerSheetClass3::EmptySlot(int index) {
    if (index < 0 || index >= kSlotCount) return;
    CharacterSlot& slot = slots[static_cast<size_t>(index)];
    // Resets the record only; the slot's model keeps its actor.
    slot = CharacterSlot();
}

// Empties the selected slot and rebuilds the screen; without a valid selection only the rebuilding
// takes place.
void SelectPlayerSheetClass3::RemoveSelected() {
    if (selected >= 0 && selected < kSlotCount) {
        CharacterSlot& slot = slots[static_cast<size_t>(selected)];
        // The id and the name stay in the record, so searches must check inUse, as FindSlotById
        // does.
        slot.inUse = false;
        slot.typeWord = 0xFFFFFFFFu;
        slot.state = 0;
        slot.furtherByte = 0;
        slot.furtherValue = 0;
        slot.position = Vector3();
        slot.equipment.fill({});
        slot.modelShown = false;
        slot.modelAnimation = 0;
        // PlaceCharacters skips unused slots and would not release this actor.
        m_models[size_t(selected)]->ReleaseActor();
    }
    selected = -1;
    Refresh();
    waiting = false;
    if (m_window) m_window->ResetButtons();
}

void SelectPlayerSheetClass3::ShowPopup(const std::string& text) {
    // The record keeps the latest: a server repeating refusals does not grow it without end.
    if (popups.size() >= kPopupsKept) popups.erase(popups.begin());
    popups.push_back({kPopupKind, text});
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box = boxes ? boxes->ShowMsgBox(CUISelectCharacter::kWindowId, kPopupKind, 0, 0, 0, 0, 0, 0,
                                               text.c_str(), true, false, 3.5f)
                           : nullptr;
    // Sits 90 pixels above the centre: on a screen 768 high a box of 100 goes to y = 384 - 50 - 90
    // = 244.
    if (box) box->MoveTo(CUIBase::GetScreenWidth() / 2 - box->GetWidth() / 2,
                         CUIBase::GetScreenHeight() / 2 - box->GetHeight() / 2 - 90, 'r');
}

// Turns a result of the state change into the code ShowMessage expects: some are renumbered, some
// pass unchanged, and the rest become 19.
int MapStateChangeResult(int32_t result) {
    // This range maps to 20 to 33 in descending order: -1101 gives 20, -1105 gives 24, -1114 gives
    // 33.
    if (result >= -1114 && result <= -1101) return 20 + (-1101 - result);
    switch (result) {
        case -1124: return 47;
        case -6026: return 46;
        case -1225: return -1125;
        case -1121: return -6023;
        case -1122: return -6024;
        case -1123: return -6019;
        case -6014: case -6100: case -6200: case -6202: case -6302: case -6401:
        case -1120: case -1224: case 45: case -9000001:
            return result;
        default:
            break;
    }
    // These ranges pass unchanged, ends included. The gaps matter: -6014 passes through the switch
    // above, but -6013 and -1119 fall to 19.
    if ((result >= -6010 && result <= -6000) || (result >= -6025 && result <= -6017) ||
        (result >= -1118 && result <= -1115))
        return result;
    return 19;
}

void SelectPlayerSheetClass3::ApplyStateResult(int32_t result, int32_t characterId, int which) {
    // The slot is found by the id in the answer, not by the selection; an id that no used slot
    // holds is ignored.
    int index = FindSlotById(characterId);
    if (index < 0) return;
    if (result == 0) {
        ShowPopup(SelectText(which == 1 ? 2031 : 70442));
        CharacterSlot& slot = slots[static_cast<size_t>(index)];
        // A state other than 0 makes SelectSlot refuse the slot from now on, which is why the
        // selection is dropped below.
        slot.state = static_cast<uint8_t>(which == 1 ? 1 : 2);
        slot.modelAnimation = 3;
        keptValues.fill(0);
        selected = -1;
        return;
    }
    // Results from -1004 to -1002 are passed over without a message.
    if (result >= -1004 && result <= -1002) return;
    ShowMessage(MapStateChangeResult(result));
}

// Makes a slot the selection and returns whether it did. Empty slots are refused silently, slots
// in state 1, 2 or 101 with a pop-up, and a refusal leaves the previous selection as it was.
bool SelectPlayerSheetClass3::SelectSlot(int index, int animation) {
    if (index < 0 || index >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(index)];
    if (!slot.inUse) return false;
    switch (slot.state) {
        case 1: ShowPopup(SelectText(2025)); return false;
        case 2: ShowPopup(SelectText(70440)); return false;
        case 101: ShowPopup(SelectText(2026)); return false;
        default: break;
    }
    if (selected >= 0 && selected < kSlotCount) {
        // The previous character gets animation 3 before the new one gets its own; if both are the
        // same slot, the later call wins.
        m_models[size_t(selected)]->SetAnimState(3);
        slots[size_t(selected)].modelAnimation = 3;
    }
    PlayClick();
    selected = index;
    slots[static_cast<size_t>(index)].modelAnimation = animation;
    m_models[size_t(index)]->SetAnimState(animation);
    // A '#' in the name asks for a new one at once; StartGame refuses such a name too.
    if (ContentOn(kContentRename) && slot.name.find('#') != std::string::npos) OpenRenameDialog();
    if (m_window) m_window->EnableSelectionButtons();
    return true;
}

bool SelectPlayerSheetClass3::SelectById(int32_t characterId, int animation) {
    // An unknown id becomes index -1, which SelectSlot refuses.
    return SelectSlot(FindSlotById(characterId), animation);
}

// Keeps the count that RequestCreation checks. A value of 4 or less lifts the block; 7, for
// example, is stored, shown as " 7 " and stops creation.
void SelectPlayerSheetClass3::ShowWaitCount(int value) {
    if (value <= 4) {
        keptWaitCount = 0;
        return;
    }
    keptWaitCount = value;
    char count[32];
    std::snprintf(count, sizeof(count), " %d ", value);
    waitCountDialog = ChildDialog{kChildDialogWaitCount, SelectText(2068), {SelectText(2069), SelectText(2070) + count}};
    waitCountShown = true;
    ShowCreationLimit(true);
}

void SelectPlayerSheetClass3::Update() {
    // While a name error or the rename dialog is open, preselection, automatic start and the
    // window all stand still.
    if (!UpdateDialogs()) return;
    if (preselectId != 0) {
        SelectById(preselectId, 7);
        // Cleared whether or not the selection worked, so a preselected id is tried once.
        preselectId = 0;
    }
    // A character chosen ahead (console or configuration) starts once the list is in.
    const double index = GetCVarValue("CharacterIndex");
    // The variable counts from 1: 1 means slot 0, and 0 means no choice. A fraction is cut off, so
    // 2.7 means slot 1.
    if (!messageBoxOpen && index >= 1 && index <= kSlotCount) {
        // Set back before the slot is tried, so that a refused start is not repeated at every
        // step.
        if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance()) vars->SetVariable("CharacterIndex", "0");
        if (SelectSlot(int(index) - 1, 2)) StartGame();
    }
    if (m_window) m_window->Update(float(m_step));
    StepLocalModeKeys(m_fogKeyHeld, m_step);
}

int SelectPlayerSheetClass3::FindSlotById(int32_t characterId) const {
    // The inUse test keeps an emptied slot, which still carries its old id, from being found.
    for (int i = 0; i < kSlotCount; ++i)
        if (slots[static_cast<size_t>(i)].inUse && slots[static_cast<size_t>(i)].id == characterId) return i;
    return -1;
}

int SelectPlayerSheetClass3::FirstFreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i)
        if (!slots[static_cast<size_t>(i)].inUse) return i;
    return -1;
}

// Needs a selected, used slot in state 0 and no pending request; the check and set-state requests
// ask for the same.
bool SelectPlayerSheetClass3::SendDelete() {
    if (waiting || selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse || slot.state != 0) return false;
    // A nonzero result leaves waiting unset, so the player can try again.
    if (SendCharDelete(slot.id) != 0) return false;
    deleteSentAt = NetClockSeconds();
    waiting = true;
    return true;
}

bool SelectPlayerSheetClass3::SendCheckState(int which) {
    if (waiting || selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse || slot.state != 0) return false;
    // Values kept from an earlier answer are dropped before the new question goes out, even if
    // sending then fails.
    keptValues.fill(0);
    if (SendCharCheckState(which, slot.id) != 0) return false;
    waiting = true;
    return true;
}

bool SelectPlayerSheetClass3::SendSetState(int which) {
    if (waiting || selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse || slot.state != 0) return false;
    if (SendCharSetState(which, slot.id) != 0) return false;
    waiting = true;
    return true;
}

bool SelectPlayerSheetClass3::IsNameAcceptable(const std::string& name) {
    if (name.empty() || name.size() > CharacterSlot::kNameMax) return false;
    // The unsigned type matters: bytes from 0x80 up pass here, but as negative chars they would
    // fall under the 0x21 limit. Spaces, control characters and 0x7F are refused.
    for (unsigned char c : name)
        if (c < 0x21 || c == 0x7F) return false;
    return true;
}

bool SelectPlayerSheetClass3::SendRename(const std::string& newName) {
    if (waiting || selected < 0 || selected >= kSlotCount || !IsNameAcceptable(newName)) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    // Unlike the other requests this one does not look at the state, so a slot in another state
    // can still be renamed.
    if (!slot.inUse) return false;
    if (SendCharRename(slot.id, newName) != 0) return false;
    // The slot keeps its old name here; the new name and the slot's index are stored beside it,
    // independent of later selections.
    renameName = newName;
    renameSlot = selected;
    waiting = true;
    return true;
}
