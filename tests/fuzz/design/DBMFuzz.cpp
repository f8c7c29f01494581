// "DesignConfig.dat" as the design program reads it at start-up: whatever
// the bytes, nothing crashes, every list has names, and what is saved from
// it loads again to the same lists and colour.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <wx/arrstr.h>

#include "design/app/DBM.h"
#include "platform/ProgramFolder.h"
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
    wxArrayString body, pieces, materials;
    int colour = 0;
    {
        CDBM db;
        Check(!db.BodyParts.empty() && !db.PieceNames.empty() && !db.MatNames.empty(), "a list without names");
        body = db.BodyParts;
        pieces = db.PieceNames;
        materials = db.MatNames;
        colour = db.BackColor;
    } // saves
    CDBM again;
    Check(again.BodyParts == body && again.PieceNames == pieces && again.MatNames == materials,
          "the saved lists load otherwise");
    Check(again.BackColor == colour, "the saved colour loads otherwise");
    return 0;
}
