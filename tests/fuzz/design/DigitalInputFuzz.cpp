// The text of a digitiser report as the dialog's reader posts it ("%c %f
// %f"): whatever the bytes, a text that reads as a report is written again
// as one that reads back with the same key.
#include <cstdlib>

#include <wx/string.h>

#include "design/exchange/DigitalDlg.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    char key = 0;
    float x = 0, y = 0;
    if (!CDigitalDlg::ParseReport(text, key, x, y))
        return 0;
    char again = 0;
    float x2 = 0, y2 = 0;
    if (!CDigitalDlg::ParseReport(CDigitalDlg::FormatReport(key, x, y), again, x2, y2) || again != key)
        std::abort();
    return 0;
}
