#include "tests/design/tools/ToolDialogFixture.h"

#include <algorithm>

#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

void ToolDialogTest::TypeInto(wxWindow* dialog, int id, const char* text)
{
    wxTextCtrl* field = Field(dialog, id);
    ASSERT_NE(field, nullptr);
    field->SetFocus();
    field->SelectAll();
    // A loaded machine (or a sanitizer) can take its time over the keys:
    // wait for the field to show what was typed rather than a fixed while.
    Run(5, [field] { return wxWindow::FindFocus() == field; });
    Settle();
    wxUIActionSimulator user;
    user.Char(WXK_DELETE);
    if (*text)
        user.Text(text);
    const wxString typed = wxString::FromUTF8(text);
    Run(5, [field, &typed] { return field->GetValue() == typed; });
    Settle();
}

std::vector<wxString> ToolDialogTest::Labels(wxWindow* dialog)
{
    std::vector<wxStaticText*> labels;
    for (wxWindow* child : dialog->GetChildren())
        if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
            labels.push_back(label);
    std::stable_sort(labels.begin(), labels.end(), [](wxStaticText* a, wxStaticText* b) {
        const wxRect ra = a->GetRect(), rb = b->GetRect();
        // One row while their middles lie within the other's height.
        if (std::abs((ra.y + ra.height / 2) - (rb.y + rb.height / 2)) > std::max(ra.height, rb.height) / 2)
            return ra.y < rb.y;
        return ra.x < rb.x;
    });
    std::vector<wxString> out;
    for (wxStaticText* label : labels)
        out.push_back(label->GetLabel());
    return out;
}

bool ToolDialogTest::HasStaticLine(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (wxStaticLine* line = dynamic_cast<wxStaticLine*>(child))
            return !line->IsVertical() && line->GetSize().x >= dialog->GetClientSize().x - 20;
    return false;
}
