#pragma once
// Window 331: the one window of the card games. It owns the card-game manager and the three
// tables, shows the page the manager asks for and keeps what the hall pages show.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/RoomChatLines.h"

#include <memory>
#include <vector>

class CUIMgr;
class CUICardGamePlay;
class CUICardGameChannel;
class CUICardGameLobby;
class CUICardGameHelp;
class CUICardGameBanish;
class CCardGameOneToOneChatMgr;
class CardTableImages;

class CUICardGame : public CUIBase, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kCardGameWindow;
    explicit CUICardGame(CUIMgr* manager);
    ~CUICardGame() override;
    CUIMgr* GetManager() const { return m_manager; }
    CCardGameManager* GetCardGameManager() const { return m_cards.get(); }
    // Set while a game is played: clicks then go to this window only.
    bool IsInGame() const { return m_inGame; }
    int AnswerModel(int question) const override {
        return (question == screens::kAskCardGameInGame && m_inGame) || (question == screens::kAskCardGameInRoom && m_inRoom);
    }
    void SetInGame(bool on) { m_inGame = on; }
    // Set while the player sits in a card-game room: its chat replaces the open channels.
    bool IsInRoom() const { return m_inRoom; }
    void SetInRoom(bool on) { m_inRoom = on; }
    // A line of the card-game room's chat (types 23 and 5): kept, and shown in the chat of the page
    // on show (a lobby's room chat, a table's game text).
    void AddRoomChat(const std::string& text, int style) { AddChatLine(text, style); }
    void AddChatLine(const std::string& text, int colour);
    const RoomChatLines& GetRoomChat() const { return m_roomChat; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    // Shows page 1 (channels), 2..7 (lobbies) or 8..10 (tables); any other page shows nothing.
    void ShowPage(int page);
    int GetShownPage() const { return m_shownPage; }
    CUIBase* GetCurrentPage() const { return m_page; }
    // Ends the card games: the flags drop and the window closes. 1 once closed.
    int Close();
    void CloseAndOpenBaccarat();
    // The table of game kind 1..3, else null.
    CUICardGamePlay* GetPlayWindow(int gameKind) const;
    // The lobby of channel kind 1, 3, 4, 6, 7 or 9, else null.
    CUICardGameLobby* GetLobby(int kind) const;
    // The card faces and table sprites the three tables draw.
    const CardTableImages* GetTableImages() const { return m_images.get(); }
    CUICardGameChannel* GetChannel() const { return m_channel.get(); }
    CUICardGameHelp* GetHelp() const { return m_help.get(); }
    CUICardGameBanish* GetBanish() const { return m_banish.get(); }
    CCardGameOneToOneChatMgr* GetOneToOneChats() const { return m_chats.get(); }
    void ShowHelp();
    void HideHelp();
    void ShowBanish();
    void HideBanish();
    bool IsHelpShown() const { return m_helpShown; }
    bool IsBanishShown() const { return m_banishShown; }
    bool IsChannelMusicOn() const { return m_music; }
    static constexpr const char* kChannelMusic = "MiniCardGame\\channel_bgm.mp3";
    // The server's closing notice (texts 19022, 19023) in a box of the generic child dialog's id; its
    // OK closes this window.
    static constexpr int kNoticeDialogId = 134, kNoticeBoxKind = 9;
    void ShowNotice();
    // The lobby of a channel type forgets its list and selection.
    void ResetLobby(int channelType);

    // What the hall pages show.
    struct Hall {
        int64_t money = 0;
        int listPage = 0, listPages = 0;
        int listChannel = 0;
        std::vector<CardRoomEntry> rooms;
        bool infoShown = false;
        CardRoomInfo info;
        int64_t webBalance = 0;
        std::string webCredited;
        bool freeRechargeOpen = false;
        int64_t freeAmount = 0;
        int freeRemaining = 0;
        int32_t freeA = 0, freeB = 0;
        int32_t exchangeA = 0, exchangeB = 0;
    } hall;

private:
    CUIMgr* m_manager;
    bool m_inGame = false;
    bool m_inRoom = false;
    int m_shownPage = 0;
    RoomChatLines m_roomChat;
    std::unique_ptr<CCardGameManager> m_cards;
    std::unique_ptr<CUICardGameChannel> m_channel;
    // Kinds 1, 4, 7, then 3, 6, 9.
    std::unique_ptr<CUICardGameLobby> m_lobbies[6];
    std::unique_ptr<CardTableImages> m_images;
    std::unique_ptr<CUICardGamePlay> m_tables[3];
    CUIBase* m_page = nullptr;
    bool m_helpShown = false, m_banishShown = false;
    std::unique_ptr<CUICardGameHelp> m_help;
    std::unique_ptr<CUICardGameBanish> m_banish;
    bool m_music = false;
    std::unique_ptr<CCardGameOneToOneChatMgr> m_chats;
};
