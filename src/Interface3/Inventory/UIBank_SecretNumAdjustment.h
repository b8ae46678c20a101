#pragma once
// Window 321, laid out by "07_Pass_Pass.ui": switches the PIN of the bank or the guild warehouse on
// or off and sets a new one. Controls: 0 title bar, 1 close, 2 OK, 3 cancel, 4 use a PIN, 5 no PIN,
// 6 the new PIN, 7 the new PIN again.
#include "Interface/UIBase.h"

#include <memory>
#include <string>

class CUIMgr;
class CUIChildDlg;
class CUIBank_SecretNum;

class CUIBank_SecretNumAdjustment : public CUIBase {
public:
    static constexpr int kWindowId = 321;
    enum Control {
        kTitle = 0, kClose = 1, kOk = 2, kCancel = 3, kUsePin = 4, kNoPin = 5, kNewPin = 6, kRepeatPin = 7,
        kControlCount = 8
    };

    explicit CUIBank_SecretNumAdjustment(CUIMgr* manager);
    ~CUIBank_SecretNumAdjustment() override;
    CUIMgr* GetManager() const { return m_manager; }

    void ClearPinEdits();
    void EnablePinEdits(bool on);
    // A new PIN: 4 to 8 ASCII letters and digits. A refusal posts its text (type 12): 70411 none,
    // 70408 too short or too long, 70407 another byte.
    static bool ValidatePin(const std::string& pin);
    void OpenConfirm();
    // The confirmed change: 0x8006 with the PIN kind, the use-PIN box and the digest of box 7.
    int SendChange();
    CUIChildDlg* GetConfirm() const { return m_confirm.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void OnEditEnter(int controlId) override;
    void MoveToRepeatBox();
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    bool LaidOut() const { return GetControlCount() == size_t(kControlCount); }
    CUIBank_SecretNum* PinWindow() const;
    void SetChoice(bool usePin);
    std::string EditText(int control) const;

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<CUIChildDlg> m_confirm;
};
