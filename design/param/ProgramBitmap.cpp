/*
 * Loads program pictures through the shell frame's bitmap resources; for buttons, a missing or
 * unloadable picture becomes a grey 16 x 16 blank, so the button still has an image.
 */
#include "design/param/ProgramBitmap.h"

#include <wx/image.h>

#include "shell/ShellFrame.h"

wxBitmap LoadProgramBitmap(const wxString& relativePath)
{
    return CShellFrame::GetBitmapResource(relativePath);
}

wxBitmap ProgramBitmapOrBlank(const wxString& relativePath)
{
    const wxBitmap bitmap = LoadProgramBitmap(relativePath);
    if (bitmap.IsOk())
        return bitmap;
    wxImage blank(16, 16);
    blank.SetRGB(wxRect(0, 0, 16, 16), 192, 192, 192);
    return wxBitmap(blank);
}

wxBitmap EditYardBitmap()
{
    return ProgramBitmapOrBlank(wxS("XPM/EditYard.xpm"));
}
