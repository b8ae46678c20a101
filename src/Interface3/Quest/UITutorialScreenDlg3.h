#pragma once
// Window 329, laid out by "07_Screen_Dlg_3.ui".
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CUITutorialScreenDlg3 : public CUIBase {
public:
    static constexpr int kWindowId = 329;
    explicit CUITutorialScreenDlg3(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_3.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The mouse animation the tutorial names.
    void SetMouseAction(const std::string& name) { m_mouseAction = name; }
    const std::string& GetMouseAction() const { return m_mouseAction; }
    // The tutorial's picture (mode 1: a picture file of the tutorial folder).
    void SetPicture(const std::string& file, int mode) {
        m_picture = file;
        m_pictureMode = mode;
    }
    const std::string& GetPicture() const { return m_picture; }
    int GetPictureMode() const { return m_pictureMode; }

private:
    CUIMgr* m_manager;
    std::string m_mouseAction;
    std::string m_picture;
    int m_pictureMode = 0;
};
