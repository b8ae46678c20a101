#pragma once
// The gate frame (kind 5): between the server choice and the game. It owns the sheets of the
// character choice and creation and shows the error boxes of the gate stage.
#include "Frame/DocFrame.h"
#include "Frame/SheetManager.h"

#include <memory>
#include <string>
#include <vector>

class GateDocFrameClass2 : public DocFrameClass {
public:
    struct ErrorBox {
        int code = 0;
        int textId = 0;
        std::string text;
        bool high = false;  // placed above the centre; otherwise in the upper quarter
    };

    GateDocFrameClass2();
    ~GateDocFrameClass2() override;

    int GetFrameId() const override { return DOCFRAME_GATE; }
    void Update(double stepSeconds) override { UpdateSheetFrame(SHEET_SELECT_PLAYER, stepSeconds); }
    void Display(double stepSeconds) override { RenderSheetFrame(stepSeconds); }
    SheetManagerClass* GetSheetManager() const override { return m_pSheets.get(); }

    // The gate-stage error box of a result code; codes without a text show nothing.
    virtual void ShowError(int code);
    // The game text of a result code's error box, 0 when the code shows nothing; 'high' tells the
    // box placed above the centre.
    static int ErrorText(int code, bool* high = nullptr);
    const std::vector<ErrorBox>& GetErrorBoxes() const { return m_ErrorBoxes; }

private:
    std::unique_ptr<SheetManagerClass> m_pSheets;
    std::vector<ErrorBox> m_ErrorBoxes;
};
