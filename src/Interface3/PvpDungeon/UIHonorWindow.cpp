#include "Interface3/PvpDungeon/UIHonorWindow.h"

#include "Interface3/Chat/UIPvPRecallRecharge.h"

void CUIHonorWindow::ShowHonorResult(int code) { ShowRecallResult(code); }
