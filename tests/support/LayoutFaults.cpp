/*
 * Lists in words what is wrong with a dialog's layout: shown controls outside its client area or
 * overlapping a sibling, a client area smaller than the sizer's minimum, and a dialog not in its
 * display's work area. All rectangles are in screen coordinates, so a control at any depth is
 * checked against the same client area.
 */
#include "tests/support/LayoutFaults.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {
std::string LayoutText(const wxRect& r)
{
    // As "10,20 300x40".
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

std::string LayoutText(const wxSize& s)
{
    return std::to_string(s.x) + "x" + std::to_string(s.y);
}

std::string ControlName(const wxWindow* w)
{
    // The class and the label, as "wxButton 'OK'".
    return std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) + " '" +
           std::string(w->GetLabel().utf8_str()) + "'";
}

// A static box frames the controls that lie in it.
bool StaticBoxFrames(const wxWindow* box, const wxRect& inner, const wxRect& outer)
{
    // An overlap is allowed only when the static box wholly contains the other control.
    return dynamic_cast<const wxStaticBox*>(box) && outer.Contains(inner);
}

void WalkShownControls(const wxWindow* parent, const wxRect& client, std::vector<std::string>& faults)
{
    std::vector<const wxWindow*> shown;
    for (const wxWindow* child : parent->GetChildren())
    {
        // Hidden children and top-level windows of their own do not lie in the client area.
        if (child->IsShown() && !child->IsTopLevel())
            shown.push_back(child);
    }
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const wxRect r = shown[i]->GetScreenRect();
        if (!client.Contains(r))
            faults.push_back(ControlName(shown[i]) + " at " + LayoutText(r) + " outside the client area " +
                             LayoutText(client));
        // Each pair of siblings is compared once; controls under different parents are not
        // compared.
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            const wxRect other = shown[j]->GetScreenRect();
            // Either control of the pair may be the box.
            if (r.Intersects(other) && !StaticBoxFrames(shown[i], other, r) && !StaticBoxFrames(shown[j], r, other))
                faults.push_back(ControlName(shown[i]) + " at " + LayoutText(r) + " overlaps " +
                                 ControlName(shown[j]) + " at " + LayoutText(other));
        }
        // The controls inside a panel or box are checked among themselves and against the client
        // area.
        WalkShownControls(shown[i], client, faults);
    }
}
} // namespace

std::vector<std::string> LayoutFaults(const wxDialog* dialog)
{
    std::vector<std::string> faults;
    const wxRect client(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
    WalkShownControls(dialog, client, faults);
    if (wxSizer* sizer = dialog->GetSizer())
    {
        const wxSize needs = sizer->GetMinSize();
        // Too short in either dimension is a fault.
        if (needs.x > client.width || needs.y > client.height)
            faults.push_back("the client area " + LayoutText(client.GetSize()) + " is smaller than its sizer needs, " +
                             LayoutText(needs));
    }
    const int screen = wxDisplay::GetFromWindow(dialog);
    // A dialog found on no display is measured against the first one.
    const wxRect area = wxDisplay(screen == wxNOT_FOUND ? 0u : unsigned(screen)).GetClientArea();
    if (!area.Contains(dialog->GetScreenRect()))
        faults.push_back("the dialog at " + LayoutText(dialog->GetScreenRect()) + " is not in the work area " +
                         LayoutText(area));
    return faults;
}
