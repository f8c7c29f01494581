/*
 * Helpers the device set-up dialogs share: naming copies so they stay distinct and fit a fixed
 * byte field, finding duplicate names, and telling the user a save failed.
 */
#include "output/SetupDlgSupport.h"

#include <algorithm>

#include <wx/intl.h>

#include "platform/Gb18030.h"
#include "platform/MessageBox.h"

wxString UniqueName(const wxString& base, const std::vector<wxString>& taken, size_t size)
{
    for (int n = 2;; ++n)
    {
        const wxString suffix = wxString::Format(wxS(" %d"), n);
        wxString stem = base;
        // The stem loses one character at a time until the GB18030 bytes fit size - 1, which
        // leaves room for a terminating zero; with "Plotter 2" taken, "Plotter" gives "Plotter 3".
        while (!stem.empty() && CGb18030::Encode(stem + suffix).size() > size - 1)
            stem.RemoveLast();
        const wxString name = stem + suffix;
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            return name;
    }
}

bool HasDuplicate(const std::vector<wxString>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j])
                return true;
    return false;
}

void ShowSaveFailed(wxWindow* parent)
{
    ShowMessageBox(_("The device configuration could not be saved; the changes hold until the program ends."),
                   _("Information"), wxOK | wxICON_INFORMATION, parent);
}
