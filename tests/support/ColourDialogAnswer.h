#pragma once

#include <wx/colour.h>
#include <wx/modalhook.h>

// Answers the next colour dialogs the way a user would, while it lives. The
// toolkit's colour dialog is GTK's own colour selection dialog: it is
// answered through GTK, found in the running program. Make it before the
// call that shows the dialog.
class ColourDialogAnswer : public wxModalDialogHook
{
public:
    // ok: the colour is chosen and OK pressed; else Cancel.
    ColourDialogAnswer(bool ok, const wxColour& colour);
    ~ColourDialogAnswer() override;

    bool Shown() const { return m_shown; }
    // The colour the dialog showed first.
    const wxColour& Initial() const { return m_initial; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    bool m_ok;
    wxColour m_colour;
    bool m_shown = false;
    wxColour m_initial;
};
