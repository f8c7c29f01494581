// "MarkConfig.dat" as the marker program reads it at start-up: whatever the
// bytes, nothing crashes, and what is saved from it loads again to the same
// values.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "mark/app/DBM.h"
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
    const wxString path = CDBM::GetFileName();
    {
        std::ofstream out(path.utf8_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    uint32_t colour = 0;
    bool flags[4] = {};
    wxString comment;
    {
        CDBM db;
        colour = db.BackColor;
        flags[0] = db.PlotMarkBox;
        flags[1] = db.PlotMarkInfo;
        flags[2] = db.PlotMarkBlock;
        flags[3] = db.PlotMarkComment;
        comment = db.MarkComment;
    } // saves
    CDBM again;
    Check(again.BackColor == colour, "the saved colour loads otherwise");
    Check(again.PlotMarkBox == flags[0] && again.PlotMarkInfo == flags[1] && again.PlotMarkBlock == flags[2] &&
              again.PlotMarkComment == flags[3],
          "the saved flags load otherwise");
    Check(again.MarkComment == comment, "the saved comment loads otherwise");
    return 0;
}
