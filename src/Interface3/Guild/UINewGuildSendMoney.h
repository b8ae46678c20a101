#pragma once
// Window 296, laid out by "guildmoney_send.ui" (amount edit box, send and close buttons): sends an
// amount of the character's money to the guild (0x2124). The inventory window creates it, opens it
// at its transfer button and takes the answer, reading and clearing the amount that waits for it.
#include "Interface/UIBase.h"

#include <cstdint>
#include <memory>

class CMoneyExplain;

class CUINewGuildSendMoney : public CUIBase {
public:
    static constexpr int kWindowId = 296;
    static constexpr int kControlCount = 3;
    enum Control { kAmountEdit = 0, kSendButton = 1, kCloseButton = 2 };

    explicit CUINewGuildSendMoney(CUIBase* owner);
    ~CUINewGuildSendMoney() override;

    // Checks the typed amount and sends it; true when it went out. The amount then waits for its answer.
    bool Send();
    int64_t GetPendingAmount() const { return m_pendingAmount; }
    void ClearPendingAmount() { m_pendingAmount = 0; }
    void SetAmountText(const char* text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;

private:
    [[maybe_unused]] CUIBase* m_owner;  // the inventory window that made it, kept as given
    std::unique_ptr<CMoneyExplain> m_amountTip;
    int64_t m_pendingAmount = 0;
};
