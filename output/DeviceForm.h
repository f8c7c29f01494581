#pragma once

#include <vector>

#include <wx/string.h>

#include "output/DeviceFields.h"

class wxSizer;
class wxWindow;

// The rows of a set-up dialog for one record: a label and a control per
// field (a text box for numbers and names, a check box for a flag, a choice
// for a choice, an editable list of COM1 to COM15 for a port), each control
// named after its field's key.
class CDeviceForm
{
public:
    // Adds the rows to a two-column grid in `sizer`.
    void Build(wxWindow* parent, wxSizer* sizer, const DeviceFields& fields);
    // Shows the record's values.
    void Show(const void* record);
    // Takes the values into the record. False at the first value that is
    // not one of its field, whose label goes to `bad`; the record may then
    // hold the values before it.
    bool Take(void* record, wxString& bad) const;

private:
    struct Row
    {
        const DeviceField* field;
        wxWindow* control;
    };
    std::vector<Row> m_rows;
};

// Asks the user to mend a value: "Invalid value: <label>".
void ShowInvalidValue(wxWindow* parent, const wxString& label);
