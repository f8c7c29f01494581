#include "mark/app/MarkExportSeam.h"

bool ExportMarkerTAC(COneMark*, const wxString&)
{
    return false;
}

bool ExportMarkerNC(COneMark*, const wxString&, wxWindow*)
{
    return false;
}
