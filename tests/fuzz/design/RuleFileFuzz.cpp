// The rule and size files beside a DXF file as the import reads them:
// whatever the bytes and the code page, the size lists, the rule table and
// the rows of the size table are read without a crash and every rule gives
// its steps.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/arrstr.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
void Check(bool ok, const char* what)
{
    if (!ok)
    {
        fprintf(stderr, "%s\n", what);
        abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CConvertDXF converter;
    wxArrayString sizes;
    wxString sample;
    CConvertDXF::ReadRuleFileSizes(text, sizes, sample);
    converter.ReadRuleTable(text, int(sizes.size()));
    CGrid* rules = converter.GetRuleTable();
    Check(rules->GetColumnCount() == int(sizes.size()) + 1, "a rule table without a column per size");
    for (int r = 0; r < rules->GetRowCount(); ++r)
    {
        long rule = 0;
        Check(rules->GetRow(r)->GetName().ToLong(&rule), "a rule row not named by its number");
        float dx, dy;
        for (int column = 1; column <= int(sizes.size()); ++column)
            Check(converter.GetRuleDelta(int(rule), column, dx, dy, 1, 2), "a rule without its steps");
    }

    // Guessed, and in the code pages a DXF may declare for its companions.
    for (const char* codePage : {"", "ANSI_936", "ANSI_932", "ANSI_1252", CConvertDXF::Utf8})
    {
        CConvertDXF::ReadRuleFileSizes(text, sizes, sample, codePage);
        CGrid table;
        CConvertDXF::ReadSizeFileSizes(text, sizes, sample, codePage);
        CConvertDXF::RebuildSizeTable(&table, sizes, sample);
        CConvertDXF::ReadSizeFileRows(text, &table, codePage);
        Check(sizes.empty() || !table.GetPrimary(false).empty(), "sizes without a base size");
    }
    return 0;
}
