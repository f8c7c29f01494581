#include "shell/IconResource.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

wxIcon GetIconResource(const wxString& name)
{
    if (name != wxS("GARMENTICON") || !wxTheApp)
        return wxNullIcon;
    const wxTopLevelWindow* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow());
    if (!main || main->GetIcons().IsEmpty())
        return wxNullIcon;
    // The system's icon size, or else the first icon there is.
    const wxIcon icon = main->GetIcons().GetIcon(wxDefaultSize);
    return icon.IsOk() ? icon : main->GetIcons().GetIconByIndex(0);
}

namespace {
// Moves the window as little as it takes to lie whole in the work area of
// the screen that shows it, and makes it no larger than that area.
void KeepInWorkArea(wxTopLevelWindow* window)
{
    const wxRect area = DisplayOf(window).GetClientArea();
    const wxRect now = window->GetRect();
    wxRect kept(now.GetPosition(), wxSize(std::min(now.width, area.width), std::min(now.height, area.height)));
    kept.x = std::clamp(kept.x, area.x, area.GetRight() + 1 - kept.width);
    kept.y = std::clamp(kept.y, area.y, area.GetBottom() + 1 - kept.height);
    if (kept != now)
        window->SetSize(kept);
}

// Once the window has shown (and taken the size its sizer asks for then).
void KeepShownInWorkArea(wxShowEvent& event)
{
    event.Skip();
    wxTopLevelWindow* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
    if (window && event.IsShown())
        window->CallAfter([window] { KeepInWorkArea(window); });
}
} // namespace

void FinishDialogLayout(wxDialog* dialog)
{
    const wxIcon icon = GetIconResource(wxS("GARMENTICON"));
    if (icon.IsOk())
        dialog->SetIcon(icon);
    if (dialog->GetSizer())
        dialog->GetSizer()->SetSizeHints(dialog);
    FitTitle(dialog);
    dialog->Centre(wxBOTH);
}

void FitTitle(wxDialog* dialog)
{
    if (!dialog->HasFlag(wxCAPTION))
        return;
    // A title-bar button (24 pixels) with its padding and the bar's margin.
    const int button = 48;
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int width = 0, height = 0;
    dialog->GetTextExtent(dialog->GetTitle(), &width, &height, nullptr, nullptr, &font);
    // Never wider than the work area of the screen that shows it.
    const int needed = std::min(width + 2 * button, DisplayOf(dialog).GetClientArea().width);
    const wxSize size = dialog->GetSize();
    if (size.x >= needed)
        return;
    wxSizer* sizer = dialog->GetSizer();
    if (!sizer)
    {
        const wxSize least = dialog->GetMinSize();
        dialog->SetMinSize(wxSize(std::max(least.x, needed), least.y));
        dialog->SetSize(wxSize(needed, size.y));
        return;
    }
    // The toolkit learns how big its controls are only when it shows them
    // (their style is not known before), so the size that the sizer set is
    // set again once the dialog shows, and a size set in between is let go.
    // Setting the size here would keep the height measured too early: the
    // sizer is made to ask for the title's width (less the window frame's
    // sides, which the title bar spans too) and fits the dialog itself, now
    // and when it shows, at a height that follows the width. It keeps any
    // least height it was given; the fitting keeps within the work area.
    const int sides = size.x - dialog->GetClientSize().x;
    const wxSize least = sizer->GetMinSize();
    const wxSize contents = sizer->CalcMin();
    sizer->SetMinSize(wxSize(needed - sides, least.y > contents.y ? least.y : -1));
    sizer->SetSizeHints(dialog);
    // Placed (centred) at the size it has now, it may grow out of the work
    // area when it shows: it is moved back in then.
    if (dialog->IsShown())
    {
        KeepInWorkArea(dialog);
    }
    else
    {
        dialog->Unbind(wxEVT_SHOW, KeepShownInWorkArea);
        dialog->Bind(wxEVT_SHOW, KeepShownInWorkArea);
    }
}

void ShowColumnCaptions(wxGrid* grid)
{
    wxClientDC dc(grid->GetGridColLabelWindow());
    dc.SetFont(grid->GetLabelFont());
    // Room the caption renderer keeps about the text.
    const int margin = 8;
    wxCoord w = 0, h = 0;
    int height = grid->GetColLabelSize();
    int width = grid->GetRowLabelSize();
    dc.GetMultiLineTextExtent(grid->GetCornerLabelValue(), &w, &h);
    width = std::max(width, int(w) + margin);
    grid->SetRowLabelSize(width);
    for (int c = 0; c < grid->GetNumberCols(); ++c)
    {
        dc.GetMultiLineTextExtent(grid->GetColLabelValue(c), &w, &h);
        grid->SetColSize(c, std::max(grid->GetColSize(c), int(w) + margin));
        height = std::max(height, int(h) + margin / 2);
        width += grid->GetColSize(c);
    }
    grid->SetColLabelSize(height);
    // The columns, the row captions, a vertical scroll bar and the border.
    width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) + 4;
    grid->SetMinSize(wxSize(std::max(width, grid->GetMinSize().x), grid->GetMinSize().y));
}

wxDisplay DisplayOf(const wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display));
}
