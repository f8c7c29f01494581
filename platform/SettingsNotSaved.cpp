/*
 * Tells the user, in an error box, which settings file could not be written, with wording that
 * depends on whether the unsaved choice holds until exit.
 */
#include "platform/SettingsNotSaved.h"

#include <wx/intl.h>

#include "platform/MessageBox.h"

void ShowSettingsNotSaved(const wxString& file, bool held, wxWindow* parent)
{
    const wxString text =
        held ? _("The settings could not be saved in \"%s\": they hold until the program ends.")
             : _("The settings could not be saved in \"%s\": the settings saved before stay in force.");
    ShowMessageBox(wxString::Format(text, file), _("Information"), wxOK | wxICON_ERROR, parent);
}
