// The size table record, as a .sgd file or a garment document carries it.
// What loads must save, and what it saves must load again to the same bytes;
// a refused record leaves the table as it was. The .sgd file holds the record
// alone and reads as the stream does.
#include <cstdio>

#include <wx/file.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string RecordOf(const CGrid& grid)
{
    CMemFile f;
    FUZZ_CHECK(grid.Save(&f) && !f.Failed());
    return StreamBytes(f);
}

// A table with something in it, for a refused record to leave alone.
void Fill(CGrid& grid)
{
    for (const char* size : {"S", "M", "L"})
        grid.AddColumn(size, 60);
    grid.SetPrimary(false, "M");
    grid.AddRow("Chest", 25);
    grid.SetAsString(0, 1, "96");
}

std::string FileBytes(const wxString& path)
{
    wxFile file(path);
    std::string bytes(size_t(file.IsOpened() ? file.Length() : 0), '\0');
    if (!bytes.empty())
        file.Read(&bytes[0], bytes.size());
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile in;
    FillStream(in, data, size);
    CGrid grid;
    Fill(grid);
    const std::string before = RecordOf(grid);
    const bool accepted = grid.Load(&in);

    // The same bytes as a file.
    const wxString path = CProgramFolder::File("fuzz.sgd");
    {
        wxFile file(path, wxFile::write);
        FUZZ_CHECK(file.IsOpened() && file.Write(data, size) == size);
    }
    CGrid fromFile;
    Fill(fromFile);
    FUZZ_CHECK(fromFile.Load(path) == accepted);

    if (!accepted)
    {
        FUZZ_CHECK(RecordOf(grid) == before);
        FUZZ_CHECK(RecordOf(fromFile) == before);
        return 0;
    }
    const std::string once = RecordOf(grid);
    FUZZ_CHECK(RecordOf(fromFile) == once);
    CMemFile saved;
    FillStream(saved, once);
    CGrid again;
    FUZZ_CHECK(again.Load(&saved));
    FUZZ_CHECK(RecordOf(again) == once);
    FUZZ_CHECK(again.Save(path) && FileBytes(path) == once);
    return 0;
}
