#pragma once

// The digitiser dialog's cases: the program's main window with its canvas
// (ToolTest), and a pseudo-terminal that stands for the tablet on COM1.
#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "design/exchange/DigitalDlg.h"
#include "output/Devices.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/PtyTablet.h"

class DigitalTest : public ToolTest
{
protected:
    // The tablet on COM1, type 1 ("x,y,key"), 254 units to the inch: one
    // unit is 0.01 cm.
    static void UseTabletPort(int port = 1)
    {
        DIGITCONFIG* config = GetDigital();
        config->m_nPort = port;
        config->m_nResolution = 254;
        SaveDigital();
    }

    // Start as its button does it; the print server is asked for the buffer
    // size, and the user gives it no address.
    static void StartTablet(CDigitalDlg& dialog)
    {
        ModalDialogDriver user([](wxDialog* d) { d->EndModal(wxID_CANCEL); });
        dialog.Start();
    }

    // The dialog over the case's canvas, its input reset as the canvas
    // opens it (not shown).
    std::unique_ptr<CDigitalDlg> MakeDialog()
    {
        auto dialog = std::make_unique<CDigitalDlg>(m_canvas);
        dialog->ResetInput(m_canvas);
        return dialog;
    }

    static std::vector<int> Types(const std::vector<Step>& steps)
    {
        std::vector<int> out;
        for (const Step& s : steps)
            out.push_back(s.type);
        return out;
    }
};
