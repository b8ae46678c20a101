// What the list-control tests share: fixed-size fonts, the text queue the controls draw into, a
// cursor to click with and the console variables and message boxes the controls reach.
#pragma once

#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ListControlRig : public ::testing::Test {
protected:
    void SetUp() override {
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        pitch = fonts->GetFontHeight(2) + 3;
    }
    void Click(CUIControlBase& c) {
        c.OnLButtonDown();
        c.OnLButtonUp();
    }
    void ClickAt(CUIControlBase& c, int x, int y) {
        cursor.MoveTo(x, y);
        Click(c);
    }
    // The texts drawn in the list controls' layer.
    std::vector<const TextRecord*> Drawn() const { return queue.RecordsOf(2); }

    kit::MessageBoxRecorder boxes;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    std::unique_ptr<FontClass> fonts;
    int pitch = 0;
};
