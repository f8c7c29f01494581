#include "mark/app/MarkExportSeam.h"

#include <wx/intl.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MainFrame.h"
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

bool ExportMarkerNC(COneMark* marker, const wxString& path, wxWindow* parent)
{
    if (!marker)
        return false;
    const float lift = Number(CSetting::GetIniString(wxS("Output"), wxS("Z-UP"), wxS("10.0")));
    const float knife = Number(CSetting::GetIniString(wxS("Output"), wxS("DIAMETER"), wxS("4.0f")));
    const int knifeType = CSetting::GetIniInt(wxS("Output"), wxS("KnifeType"), 0);
    return Told(marker->ExportNC(path, lift, knife, knifeType), path, parent);
}
