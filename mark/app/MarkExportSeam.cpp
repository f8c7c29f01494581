#include "mark/app/MarkExportSeam.h"

#include <wx/intl.h>

#include "garvel/marker/OneMark.h"
#include "mark/app/MainFrame.h"
#include "platform/FileSet.h"
#include "platform/MessageBox.h"

namespace {
bool Told(bool written, const wxString& path, wxWindow* parent)
{
    if (!written)
        ShowMessageBox(wxString::Format(_("The file \"%s\" could not be written!"), path), _("Information"),
                       wxOK | wxICON_ERROR, parent);
    return written;
}

float Number(const wxString& text)
{
    double value = 0;
    return CMainFrame::LeadingNumber(text, value) ? float(value) : 0.0f;
}
} // namespace

bool ExportMarkerTAC(COneMark* marker, const wxString& path, wxWindow* parent)
{
    return marker && Told(marker->ExportTAC(path, false), path, parent);
}

bool ExportMarkerNC(COneMark* marker, const wxString& path, const wxString& lift, const wxString& diameter,
                    int knifeType, wxWindow* parent)
{
    if (!marker)
        return false;
    CFileSet files;
    const bool written = marker->ExportNC(path, Number(lift), Number(diameter), knifeType, &files);
    wxString told = files.Message(
        _("The NC files could not be written; the earlier files of this name are left as they were:\n%s"),
        _("The NC files could not be written:\n%s\nThe earlier files of this name are left as they were, "
          "except:\n%s"),
        _("The NC files were written, but:\n%s"));
    if (!written && told.empty())
        told = wxString::Format(_("The file \"%s\" could not be written!"), path);
    if (written && files.GetPublished().empty())
        told = _("The marker has no piece laid: no NC file was written.");
    if (!told.empty())
        ShowMessageBox(told, _("Information"), wxOK | (written ? wxICON_INFORMATION : wxICON_ERROR), parent);
    return written;
}
