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
    const int needed = width + 2 * button;
    const wxSize size = dialog->GetSize();
    if (size.x >= needed)
        return;
    const wxSize least = dialog->GetMinSize();
    dialog->SetMinSize(wxSize(std::max(least.x, needed), least.y));
    dialog->SetSize(wxSize(needed, size.y));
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
