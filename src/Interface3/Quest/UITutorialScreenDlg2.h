#pragma once
// Window 328, laid out by "07_Screen_Dlg_2.ui".
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CUITutorialScreenDlg2 : public CUIBase {
public:
    static constexpr int kWindowId = 328;
    explicit CUITutorialScreenDlg2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The tutorial's picture (mode 1: a picture file of the tutorial folder).
    void SetPicture(const std::string& file, int mode) {
        m_picture = file;
        m_pictureMode = mode;
    }
    const std::string& GetPicture() const { return m_picture; }
    int GetPictureMode() const { return m_pictureMode; }

private:
    CUIMgr* m_manager;
    std::string m_picture;
    int m_pictureMode = 0;
};
