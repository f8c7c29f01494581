#include "shell/GarmentPreviewPanel.h"

#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "garvel/garment/Garment.h"

CGarmentPreviewPanel::CGarmentPreviewPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(ConvertDialogToPixels(wxSize(178, 102)));
    Bind(wxEVT_PAINT, &CGarmentPreviewPanel::OnPaint, this);
    Bind(wxEVT_UPDATE_UI, &CGarmentPreviewPanel::OnUpdateUI, this);
}

void CGarmentPreviewPanel::SetFile(const wxString& path)
{
    m_file = path;
    m_image = wxImage();
    if (!path.empty() && wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        m_image = CGarment::GetGarmentPrev(path);
    }
    Refresh(false);
}

wxRect CGarmentPreviewPanel::Placement(const wxSize& area, const wxSize& image)
{
    const int W = area.x, H = area.y, w = image.x, h = image.y;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return wxRect();
    double s = double(W) / w;
    if (int(h * s) < H)
    {
        const int y0 = int((H - h * s) * 0.5);
        return wxRect(0, y0, W, H - int((H - h * s) * 0.5) - y0);
    }
    s = double(H) / h;
    const int x0 = int((W - w * s) * 0.5);
    return wxRect(x0, 0, W - int((W - w * s) * 0.5) - x0, H);
}

void CGarmentPreviewPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(160, 160, 160), wxBRUSHSTYLE_CROSSDIAG_HATCH));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!m_image.IsOk())
        return;
    const wxRect at = Placement(size, m_image.GetSize());
    if (at.IsEmpty())
        return;
    dc.DrawBitmap(wxBitmap(m_image.Scale(at.width, at.height, wxIMAGE_QUALITY_NORMAL)), at.x, at.y, false);
}

void CGarmentPreviewPanel::OnUpdateUI(wxUpdateUIEvent&)
{
    // The dialog tells its extra control when the selection changes.
    const wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(GetParent());
    if (!dialog)
        return;
    const wxString selected = dialog->GetCurrentlySelectedFilename();
    if (selected != m_file)
        SetFile(selected);
}
