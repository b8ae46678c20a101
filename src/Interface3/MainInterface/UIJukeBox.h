#pragma once
// Window 254, laid out by "Juke_Box.ui" (5 controls): eight music tracks in a list; playing one also
// starts the character's dance (social animation 528) and tells the server (0x1A0E). The song goes
// on after the window closes and stops when the character leaves the dance.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <vector>

class CUIMgr;

class CUIJukeBox : public CUIBase, public screens::WindowQuestions, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kJukeBoxWindow;
    static constexpr size_t kControls = 5;
    static constexpr int kSongs = 8, kDance = 528;
    enum Control { kTitle = 0, kClose = 1, kPlay = 2, kCancel = 3, kList = 4 };
    // The track files as the game folder names them, and their list texts.
    static const std::array<const char*, kSongs> kSongFiles;
    static const std::array<const char*, kSongs> kSongTexts;

    explicit CUIJukeBox(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The press goes to the controls (a button answers its release only after its press).
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseWheel(int delta) override;

    // The dance asked of the player, the server told, then the song in place of the music.
    void PlaySelected();
    // The selected song's stream stopped (the player left the dance).
    void StopSong();
    int GetSelectedSong() const { return m_selectedSong; }
    void SetSelectedSong(int song) { m_selectedSong = song; }
    bool IsPlaying() const { return m_playing; }
    int AnswerModel(int question) const override { return question == screens::kAskJukeBoxPlaying && m_playing; }
    // The player's dance ended: the song stops.
    void OnModelChanged(int change) override {
        if (change == screens::kJukeBoxSongStopped) StopSong();
    }

private:
    bool LaidOut() const { return GetControlCount() == kControls; }
    bool SongSelected() const { return m_selectedSong >= 0 && m_selectedSong < kSongs; }
    void StopSelectedStream();
    void TakeListSelection();
    void Close();

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_selectedSong = -1;
    bool m_playing = false;
};
