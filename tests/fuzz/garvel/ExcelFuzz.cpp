// Workbooks (.xlsx) opened for the size table and marker exports. A
// workbook that opens, saved and opened again, reads the same (or, when the
// writer cannot write it, the file stays as it was); one that does not open
// is left untouched.
//
// An input starting "PK" is the file itself. Any other is split at its zero
// bytes into the workbook's parts (workbook, its relationships, shared
// strings, two sheets, document properties) and packed here, so that the
// fuzzer reaches the XML behind the zip's checksums.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/file.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "garvel/garment/Excel.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
const char* const kParts[] = {"xl/workbook.xml",           "xl/_rels/workbook.xml.rels",
                              "xl/sharedStrings.xml",      "xl/worksheets/sheet1.xml",
                              "xl/worksheets/sheet2.xml",  "docProps/core.xml"};

std::string FileBytes(const wxString& path)
{
    wxFile file(path);
    std::string bytes(size_t(file.IsOpened() ? file.Length() : 0), '\0');
    if (!bytes.empty())
        file.Read(&bytes[0], bytes.size());
    return bytes;
}

void WriteWorkbook(const wxString& path, const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.compare(0, 2, "PK") == 0)
    {
        wxFile file(path, wxFile::write);
        FUZZ_CHECK(file.IsOpened() && file.Write(data, size) == size);
        return;
    }
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    size_t start = 0;
    for (const char* part : kParts)
    {
        if (start > input.size())
            break;
        size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        zip.PutNextEntry(part);
        zip.Write(input.data() + start, end - start);
        start = end + 1;
    }
    FUZZ_CHECK(zip.Close() && file.Close());
}

// The sheets' names and the cells near the top left, and the author.
typedef std::pair<wxString, std::vector<wxString>> SheetView;
std::pair<wxString, std::vector<SheetView>> View(CExcel& book)
{
    std::vector<SheetView> sheets;
    for (int i = 1; i <= book.GetSheetCount(); ++i)
    {
        FUZZ_CHECK(book.LoadSheet(i));
        SheetView view(book.GetSheetName(), {});
        for (int row = 1; row <= 16; ++row)
            for (int column = 1; column <= 8; ++column)
                view.second.push_back(book.GetValue(row, column));
        sheets.push_back(view);
    }
    return {book.GetAuthor(), sheets};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File("fuzz.xlsx");
    WriteWorkbook(path, data, size);
    const std::string input = FileBytes(path);
    CExcel book;
    if (!book.Open(path))
    {
        FUZZ_CHECK(FileBytes(path) == input);
        return 0;
    }
    const auto first = View(book);
    // Touching the author makes the close write the workbook.
    FUZZ_CHECK(book.SetAuthor(book.GetAuthor()));
    book.Destroy();

    for (int round = 0; round < 2; ++round)
    {
        CExcel again;
        FUZZ_CHECK(again.Open(path));
        FUZZ_CHECK(View(again) == first);
        FUZZ_CHECK(again.SetAuthor(again.GetAuthor()));
        again.Destroy();
    }
    return 0;
}
