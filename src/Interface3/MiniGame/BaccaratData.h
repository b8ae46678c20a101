#pragma once
// The baccarat game's model, one for the client: whether the player sits in a baccarat room and
// whether a round is being played (the window manager clears that flag when the player clicks
// elsewhere with the baccarat window closed), and the two balances the board-game exchange shows:
// a copy of the player's game money and the money held by the board game.
#include <cstdint>

class CUIBaccaratData {
public:
    bool IsInRoom() const { return m_inRoom; }
    void SetInRoom(bool on) { m_inRoom = on; }
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool on) { m_playing = on; }

    int64_t gameMoney = 0;
    int64_t boardBalance = 0;
    int64_t lastExchanged = 0;
    bool exchangePending = false;
    // The exchange of game money into board-game money (0x0304, the amount as 64 bits): nothing while
    // one is pending, text 13027 for an amount of 0 or less. True when the network core took it.
    bool RequestExchange(int64_t amount);
    // Asks the server to open the hall (769, one byte); dropped while a request waits. The hall's
    // answer is not handled by this client yet, so it sets no pending flag.
    bool RequestOpenHall();
    // Its answer: the pending flag ends; result 0 stores the three values and posts the amount.
    void OnExchangeAnswer(int result, int64_t amount, int64_t newGameMoney, int64_t newBoardBalance);

private:
    bool m_inRoom = false;
    bool m_playing = false;
};

extern CUIBaccaratData g_BaccaratData;

// The model is kept only for the services with baccarat (content 30, 31 or 32).
bool BaccaratModelExists();
// A round is being played: the game screen then leaves mouse and keys to the baccarat window.
bool BaccaratGameInProgress();
// The model when the service keeps one, else null.
CUIBaccaratData* BaccaratData();
