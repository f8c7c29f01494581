#include "shell/AppFont.h"

#include "output/FontTable.h"

wxFont CAppFont::Make()
{
    const CFontTable::Families faces = CFontTable::Resolve(wxString::FromUTF8("宋体"));
    return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, faces.cjk,
                  wxFONTENCODING_DEFAULT);
}
