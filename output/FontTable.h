#pragma once

#include <wx/string.h>

#include "output/OutputExport.h"

// Documents, printer settings and label layouts name Windows faces ("宋体",
// "Arial"); none of them is installed here. Each such name stands for two
// installed families: one for Latin letters, digits and signs, and one for
// Chinese characters, since no single free face does both well. Every place
// that turns a face name into fonts goes through this one table, so a
// document looks the same wherever it is drawn, printed or cut.
class OUTPUT_API CFontTable
{
public:
    struct Families
    {
        wxString latin;
        wxString cjk;
    };

    // The installed families for a Windows face name. Latin names match
    // without regard to case, and the "@" of vertical faces is ignored. A
    // name the table does not know is taken as an installed family for
    // Latin text (fontconfig substitutes when it is not), beside the
    // default Chinese family.
    static Families Resolve(const wxString& windowsFace);

    // The face texts are drawn in when nobody names one: "宋体".
    static wxString DefaultFace();
};
