#include "garvel/piece/FlagTypeName.h"

#include <utility>
#include <vector>

#include <wx/intl.h>

namespace {
// The cut types in order, each with the name a new notch of that type
// takes. This library names none of them.
const std::vector<std::pair<int, wxString>> g_typeNames = [] {
    std::vector<std::pair<int, wxString>> table;
    for (int code = 1; code <= 19; ++code)
        table.emplace_back(code, wxString());
    return table;
}();
} // namespace

wxString GetFlagTypeName(int code)
{
    wxString name = _("Unknown");
    for (const auto& entry : g_typeNames)
        if (entry.first == code)
        {
            name = entry.second;
            break;
        }
    return name;
}
