/*
 * Plays one of eight songs together with the character's dance. A click in the list stores its row
 * in m_selectedSong, which indexes both song tables and which the play and stop paths share.
 * Playing goes through the dance request, the state change and the server message before the music
 * starts, and a failure on the way ends it without a song. m_playing is set at the end of that
 * path and cleared when the selected stream is stopped.
 */
#include "Interface3/MainInterface/UIJukeBox.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/PvPActionMessages.h"
#include "effectengine/BgmMgr.h"

#include <string>

// The names are the installed files' own, spelling included.
const std::array<const char*, CUIJukeBox::kSongs> CUIJukeBox::kSongFiles = {
    "JukeBox\\01_Let_we_go.mp3",       "JukeBox\\02_Drvie_with_me.mp3", "JukeBox\\03_Dive_to_your_eyes.mp3",
    "JukeBox\\04_Groove_love.mp3",     "JukeBox\\05_Strange_mind.mp3",  "JukeBox\\06_Shake_your_soul.mp3",
    "JukeBox\\07_Traffic.mp3",         "JukeBox\\08_Indise_of_me.mp3"};
// Same order as kSongFiles, since a list row is used directly as the file index: row 2 shows " 03
// - dive to your eyes" and plays the file starting with 03.
const std::array<const char*, CUIJukeBox::kSongs> CUIJukeBox::kSongTexts = {
    " 01 - Let we go",  " 02 - drive with me",   " 03 - dive to your eyes", " 04 - groove love",
    " 05 - Strange mind", " 06 - shake your soul", " 07 - Traffic",           " 08 - inside of me"};

CUIJukeBox::CUIJukeBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Juke_Box.ui");
    if (!LaidOut()) {
        // With any number of controls other than kControls the window can't be opened and the list
        // stays unfilled.
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) {
        list->ResetContent();
        list->SetFont(1);
        for (const char* text : kSongTexts) list->AddString(text, 13, true, 15, 0, 0, 2);
    }
}

void CUIJukeBox::Close() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIJukeBox::StopSelectedStream() {
    if (!SongSelected()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        std::string file = kSongFiles[size_t(m_selectedSong)];
        sound->StopStream(file, 0.0f);
    }
    m_playing = false;
}

void CUIJukeBox::StopSong() { StopSelectedStream(); }

// An empty list leaves the earlier selection. A row outside 0 to 7 may be stored, as SongSelected
// is checked before a file is looked up.
void CUIJukeBox::TakeListSelection() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (list && list->GetCount() > 0) m_selectedSong = list->GetCurSel();
}

// The order matters: a refused dance returns before anything is sent, so neither state nor music
// changes. If SendSocialAction returns nonzero, the state change has already been sent, but the
// song does not start and m_playing keeps its value.
void CUIJukeBox::PlaySelected() {
    CPlayer* player = g_pPlayerEntity;
    TargetSelectClass* targets = player ? player->GetTargetSelect() : nullptr;
    MsgRoute* router = MsgRoute::GetInstance();
    if (!player || !targets || !router || !SongSelected()) return;
    const EntityKey target = targets->GetTargetId();
    if (!player->RequestSocialAni(kDance)) return;
    router->SendMsgNow(kMsgChangeState, player->key, player->key, StateId(0x70001));
    if (SendSocialAction(target, kDance) != 0) return;
    PlayBgm(kSongFiles[size_t(m_selectedSong)], 0);
    m_playing = true;
}

bool CUIJukeBox::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

// The index in m_controls is the Control value. The first control that takes the release ends the
// loop, and true is returned even for one without an action, such as kTitle.
bool CUIJukeBox::OnLButtonUp() {
    if (!LaidOut()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        switch (int(i)) {
            case kClose:
            case kCancel:
                hud::PlayUiSound("click.wav");
                Close();
                break;
            case kPlay:
                hud::PlayUiSound("click.wav");
                // The same song again starts from its beginning.
                StopSelectedStream();
                PlaySelected();
                // Closes even if PlaySelected gave up, for instance with no song chosen yet
                // (m_selectedSong is -1).
                Close();
                break;
            case kList:
                hud::PlayUiSound("click.wav");
                TakeListSelection();
                break;
            default: break;
        }
        return true;
    }
    return false;
}

bool CUIJukeBox::OnLButtonDblClk() {
    if (!LaidOut()) return true;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDblClk()) continue;
        if (int(i) == kList) {
            hud::PlayUiSound("click.wav");
            auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
            if (list && list->GetCount() > 0) {
                // Stored before the stop and the play, so both work on the row just
                // double-clicked.
                m_selectedSong = list->GetCurSel();
                StopSelectedStream();
                PlaySelected();
            }
            Close();
        }
        break;
    }
    // True whether or not a control took the double click.
    return true;
}
