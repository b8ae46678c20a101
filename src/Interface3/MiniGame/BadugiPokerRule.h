#pragma once
// The four-card game (game kind 2) and its three-card variant (game kind 3): exchange stages
// announced by the server, a choice turn after each, and the hands named by Badugi rank and suit
// bits (four cards) or by card points (three cards).
#include "Interface3/MiniGame/CardGameRule.h"

class CUIBadugiPokerPlay;

class CBadugiPokerRule : public CCardGameRule {
public:
    using CCardGameRule::CCardGameRule;

    // A card's suit bit ORed with its rank bit (ace 4096 .. king 1); 0 below 100.
    static int BadugiValue(int code);
    // The four-card hand kind (7 best .. 1) of four codes; text names it.
    static int HandKind(const int codes[4], std::string& text);

    void AttachPlayWindow(CUICardGamePlay* window) override;
    int MakeHandText(int position, std::string& text, bool playVoice) override;
    void OnTurn(const CardPlayerKey& key, int options, int64_t amount) override;
    void OnSeatEvent(int value, const CardPlayerKey& key) override;
    void OnGameStart() override;
    void OnGiveCards(const int cards[4]) override;
    void OnBetBroadcast(const CardBet& bet) override;
    void SetSubMode(int value) override;
    void ApplyResult(const CardResult message[5]) override;

    uint8_t subMode = 3;
    int exchangeAllowed = 1;
    int firstDeal = 0;

protected:
    // The cards a hand of this game holds.
    virtual int HandCards() const { return 4; }

    CUIBadugiPokerPlay* m_badugiWindow = nullptr;
};

class C20BadugiPokerRule : public CBadugiPokerRule {
public:
    using CBadugiPokerRule::CBadugiPokerRule;

    // The points of three codes (ace 1 .. ten 10, faces 10); -1 when a card is face down or missing.
    static int Points(const int codes[4]);

    int MakeHandText(int position, std::string& text, bool playVoice) override;

protected:
    int HandCards() const override { return 3; }
};
