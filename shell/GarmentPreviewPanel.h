#pragma once

#include <wx/image.h>
#include <wx/panel.h>

// The preview beside the list of the garment file dialog: a grey hatch,
// with the preview of the selected file scaled to fit without distortion
// and centred. It follows the selection of the file dialog it sits in.
class CGarmentPreviewPanel : public wxPanel
{
public:
    explicit CGarmentPreviewPanel(wxWindow* parent);

    // Shows the preview of the file at the path; none for an empty path, a
    // path that names no file, or a file without a preview.
    void SetFile(const wxString& path);
    const wxString& GetFile() const { return m_file; }
    const wxImage& GetImage() const { return m_image; }

    // Where an image of that size is drawn in an area of that size: full
    // width and centred vertically when it fits by width, else full height
    // and centred horizontally. Empty for an empty image.
    static wxRect Placement(const wxSize& area, const wxSize& image);

private:
    void OnPaint(wxPaintEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxString m_file;
    wxImage m_image;
};
