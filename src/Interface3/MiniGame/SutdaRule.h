#pragma once
// The two-card game (game kind 1): ranks and names a hand with its voice, bets the first turn by
// itself when the table's automatic bet is on, and applies results with a carry-over.
#include "Interface3/MiniGame/CardGameRule.h"

class CUISutdaPlay;

class CSutdaRule : public CCardGameRule {
public:
    using CCardGameRule::CCardGameRule;

    // The rank of a two-card hand (0 none); both codes must lie in 1..413.
    static int RankOf(int a, int b);
    // The voice file of a rank; text is the rank-20 hand text.
    static std::string VoiceOf(int rank, const std::string& text);

    void AttachPlayWindow(CUICardGamePlay* window) override;
    int MakeHandText(int position, std::string& text, bool playVoice) override;
    void OnSeatEvent(int value, const CardPlayerKey& key) override;
    void OnGameStart() override;
    void OnGiveCards(const int cards[4]) override;
    void OnGiveCard(int cardIndex, int card) override;
    bool GetAutoBetAction() override;
    void SetSubMode(int value) override;
    void ApplyResult(const CardResult message[5]) override;

    int cardsReceived = 0;
    int firstDeal = 0;

private:
    void RankOwnHand();

    CUISutdaPlay* m_sutdaWindow = nullptr;
};
