#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

// No print server is set: every question for its address is answered with
// Cancel before it shows, as a user without a server does, so the command
// texts come back empty and the devices' own commands are used. Counts the
// questions.
class NoServerAddress : public wxModalDialogHook
{
public:
    NoServerAddress() { Register(); }
    ~NoServerAddress() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<wxTextEntryDialog*>(dialog))
            return wxID_NONE;
        ++asked;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
