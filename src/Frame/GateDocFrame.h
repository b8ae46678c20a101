#pragma once
// The gate frame (kind 5): between the server choice and the game. When it is built it loads the
// tables of the chosen server's service, connects to that server's gate and sends the gate hello;
// it owns the sheets of the character choice and creation and shows the error boxes of the gate
// stage.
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

    static constexpr uint32_t kGateConnectFailCode = 3901;

    GateDocFrameClass2();
    ~GateDocFrameClass2() override;

    int GetFrameId() const override { return DOCFRAME_GATE; }
    // While a critical box is open the client is disconnected and nothing more is received.
    void Update(double stepSeconds) override;
    void Display(double stepSeconds) override { RenderSheetFrame(stepSeconds); }
    SheetManagerClass* GetSheetManager() const override { return m_pSheets.get(); }

    // The gate-stage error box of a result code; codes without a text show nothing.
    virtual void ShowError(int code);
    // The game text of a result code's error box, 0 when the code shows nothing; 'high' tells the
    // box placed above the centre.
    static int ErrorText(int code, bool* high = nullptr);
    const std::vector<ErrorBox>& GetErrorBoxes() const { return m_ErrorBoxes; }

    // The tables loaded once the server is known, once a run: the record tables take the chosen
    // server's service variants from now on, and the tables that have variants are read again (a
    // table that fails is reported). False when it did nothing (no entity template database or
    // engine root, or done before in this run).
    static bool LoadBinFilesAfter();
    static bool HasLoadedBinFiles();
    // Forgets that the tables were loaded (a new run of the start-up).
    static void ResetBinFilesLoaded();
    // Connects link 0 to the chosen server's gate and sends the gate hello; a refused connection
    // shows the critical box 3901 and is reported, and the hello is sent all the same.
    static void ConnectGate();

private:
    std::unique_ptr<SheetManagerClass> m_pSheets;
    std::vector<ErrorBox> m_ErrorBoxes;
};
