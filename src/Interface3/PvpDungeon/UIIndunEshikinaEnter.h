#pragma once
// Window 527, laid out by "ashkina_position.ui": the mission dungeon's entry question with its name,
// level and two times.
#include "Interface/UIHelperBase.h"

#include <cstdint>

namespace KavelUIHelper {

class CUIIndunEshikinaEnter : public UIHelperTableWindow<CUIIndunEshikinaEnter> {
public:
    static constexpr int kWindowId = 527;
    static constexpr int kTitleText = 11837;
    // Controls: 0 the drag handle, 1 and 3 close, 2 enter, 4 title, 5 and 6 the two times.
    enum Control { kHandle = 0, kClose = 1, kEnter = 2, kCancel = 3, kTitle = 4, kFirstTime = 5, kSecondTime = 6 };
    CUIIndunEshikinaEnter();
    void Update(float seconds) override;
    void OnActivated() override { m_initialised = false; }
    void OnDeactivated() override { m_initialised = false; }
    bool IsInitialised() const { return m_initialised; }

private:
    void OnEnter(const UIEventRecord&);
    void OnClose(const UIEventRecord&);

    bool m_initialised = false;
    int m_firstTime = 0, m_secondTime = 0;
    int16_t m_level = 0;
};

}  // namespace KavelUIHelper
