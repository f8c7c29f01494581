// The garment document file (".zid"): a file that loads writes a document
// that loads again and writes the same bytes; whatever the bytes, loading
// the preview and the piece data of the file do no harm, and a refused file
// leaves no document (nor pieces).
#include <cstdio>
#include <fstream>
#include <string>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/PieceDataManage.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Writes a document without drawing its preview anew (no display here).
class Document : public CGarment
{
public:
    using CGarment::WriteDocument;
};

std::string Written(Document& doc)
{
    CMemFile out;
    FUZZ_CHECK(doc.WriteDocument(out, false, false) && !out.Failed());
    return std::string(out.GetData(), size_t(out.GetLength()));
}

void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(std::string(path.utf8_str()), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CProgramFolder::File("fuzz.zid");
    Put(path, std::string(reinterpret_cast<const char*>(data), size));
    CGarment::IsValidData(path);
    CGarment::GetGarmentPrev(path);
    CPieceDataManage pieces;
    if (!CGarment::LoadPieceData(path, pieces))
        FUZZ_CHECK(pieces.GetDataCount() == 0);

    Document doc;
    if (!doc.Load(path))
    {
        FUZZ_CHECK(!doc.IsValid() || doc.GetFile() != path);
        FUZZ_CHECK(doc.GetSizeGrid()->GetColumnCount() == 0 && doc.GetActionList()->GetCount() == 0);
        return 0;
    }
    const std::string once = Written(doc);
    Put(path, once);
    Document again;
    FUZZ_CHECK(again.Load(path));
    FUZZ_CHECK(Written(again) == once);
    return 0;
}
