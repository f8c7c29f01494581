// The import of older garment files (".gmt"): a flat file with a 440-byte
// header, or a compound file with one stream per part.
#include <cstring>
#include <string>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/GarmentFile.h"
#include "garvel/history/ActionList.h"
#include "platform/DocFile.h"
#include "platform/Gb18030.h"
#include "platform/Translated.h"

using namespace GarmentFile;

namespace {
// Offsets within the flat header. Each holds a little-endian int32: the start of the size table,
// the start of the history, the start of the preview record, and the preview's length.
constexpr int FlatHeaderSize = 440;
constexpr int FlatSizeTableAt = 360;
constexpr int FlatHistoryAt = 368;
constexpr int FlatImageAt = 376;
constexpr int FlatImageLengthAt = 380;
// A flat file starts with one of these as a zero-ended string. The compound file's flag stream
// must hold the first one.
const char* const FlatSignatures[] = {"GarmentDataFile", "GarmentUpdateDataFile_2"};
const char* const CompoundSignature = "GarmentDataFile";

// The first bytes of the file, zero-filled, with room for a closing zero.
bool ReadHead(const wxString& path, char (&head)[FlatHeaderSize + 1])
{
    wxLogNull quiet;
    std::memset(head, 0, sizeof head);
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return false;
    // A short file still passes. The unread bytes stay zero, so the 441-byte buffer ends in a zero
    // and strcmp stays inside it.
    return file.Read(head, FlatHeaderSize) >= 0;
}

bool IsFlatSignature(const char* head)
{
    for (const char* signature : FlatSignatures)
        if (std::strcmp(head, signature) == 0)
            return true;
    return false;
}

// A stream over a copy of the bytes.
void Attach(CMemFile& stream, const std::string& bytes)
{
    // At least one byte is allocated, so an empty string still gets a real buffer to hand to the
    // stream.
    char* copy = static_cast<char*>(malloc(bytes.size() > 0 ? bytes.size() : 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, bytes.data(), bytes.size());
    stream.Attach(copy, int(bytes.size()));
}

// A whole stream of the compound file; false when it is missing, cannot be
// read, or claims more bytes than the file has.
bool ReadWholeStream(CDocFile& doc, const char* name, uint64_t fileSize, std::string& bytes)
{
    bytes.clear();
    CDocStream* stream = doc.OpenStream(name);
    if (!stream)
        return false;
    uint32_t size = 0;
    // The first call, with no buffer, only asks for the size. A stream claiming more bytes than
    // the whole file is refused before anything is allocated.
    bool ok = doc.ReadStream(stream, nullptr, &size) && size <= fileSize;
    if (ok)
    {
        bytes.assign(size, '\0');
        char none = 0;
        uint32_t got = size;
        // An empty stream is read into a one-byte scratch, so the call never gets a null buffer.
        // If the read fails, bytes ends up empty.
        ok = doc.ReadStream(stream, size > 0 ? &bytes[0] : &none, &got);
        bytes.resize(ok ? got : 0);
    }
    doc.CloseStream(stream);
    return ok;
}
} // namespace

// An imported document starts without history use, read-only state, password or DXF mark.
void CGarment::BecomeImported()
{
    m_useHistory = false;
    m_readOnly = false;
    m_password.clear();
    m_dxf = false;
}

// The last column of the loaded size table is named "..."; a table with no columns is left as it
// is.
void CGarment::NamePlaceholderColumn()
{
    const int n = m_sizeGrid.GetColumnCount();
    if (n > 0)
        m_sizeGrid.GetColumn(n - 1)->SetName("...");
}

bool CGarment::LoadCad1(const wxString& path, const wxString& newPath)
{
    wxLogNull quiet;
    if (path.empty() || newPath.empty() || !wxFileName::FileExists(path))
        return false;
    char head[FlatHeaderSize + 1];
    if (!ReadHead(path, head))
        return false;
    // The flat signature picks the layout; anything else is tried as a compound file.
    return IsFlatSignature(head) ? LoadCad1_New(path, newPath) : LoadCad1_Old(path, newPath);
}

bool CGarment::LoadCad1_New(const wxString& path, const wxString& newPath)
{
    wxLogNull quiet;
    if (path.empty() || newPath.empty() || !wxFileName::FileExists(path))
        return false;
    // Destroy runs first, so every later failure leaves an empty document rather than part of the
    // old one.
    Destroy();
    std::string bytes;
    // The file must be longer than its 440-byte header; one of exactly 440 bytes holds nothing
    // after it.
    if (!ReadWholeFile(path, bytes) || bytes.size() <= size_t(FlatHeaderSize))
        return false;
    char head[FlatHeaderSize + 1] = {};
    std::memcpy(head, bytes.data(), FlatHeaderSize);
    if (!IsFlatSignature(head))
    {
        ShowInformation(Translated("非法文件！"));
        return false;
    }
    BecomeImported();
    try
    {
        const int64_t size = int64_t(bytes.size());
        const int32_t imageAt = GetInt32(head + FlatImageAt);
        const int32_t imageLength = GetInt32(head + FlatImageLengthAt);
        // A preview offset outside the file is skipped, and the import goes on without a picture.
        if (imageAt >= 0 && imageAt < size)
        {
            // The image is as long as the header says, and no longer than
            // what the file still holds.
            const int64_t length = std::min<int64_t>(imageLength, size - imageAt);
            m_preview = ImageFromRecord(bytes.data() + imageAt, length);
        }
        CMemFile file;
        Attach(file, bytes);
        // Each section is read from the offset its header field gives, in the same stream.
        file.SeekFromBegin(GetInt32(head + FlatSizeTableAt));
        if (m_sizeGrid.Load(&file))
            NamePlaceholderColumn();
        file.SeekFromBegin(GetInt32(head + FlatHistoryAt));
        m_history->LoadCad1(&file);
    }
    catch (const std::exception&)
    {
        // An exception while reading any section leaves an empty document and a failed import.
        Destroy();
        return false;
    }
    // The document takes newPath as its name, not the path it was read from.
    m_file = newPath;
    return true;
}

bool CGarment::LoadCad1_Old(const wxString& path, const wxString& newPath)
{
    wxLogNull quiet;
    if (path.empty() || newPath.empty() || !wxFileName::FileExists(path))
        return false;
    Destroy();
    const wxULongLong fileSize = wxFileName::GetSize(path);
    CDocFile doc;
    // wxInvalidSize means the size is unknown. Otherwise the size is the limit every stream is
    // checked against.
    if (fileSize == wxInvalidSize || !doc.Open(path.utf8_str()))
        return false;
    const uint64_t limit = fileSize.GetValue();
    std::string bytes;
    try
    {
        // The flag stream must hold the signature followed by a zero, or the file is not taken as
        // a garment file.
        if (!ReadWholeStream(doc, "GarmentFileFlag", limit, bytes) || bytes.empty() ||
            std::strcmp(bytes.c_str(), CompoundSignature) != 0)
        {
            doc.Close();
            return false;
        }
        ReadWholeStream(doc, "Version", limit, bytes);
        BecomeImported();
        // An 8-byte record holds a width and a height but no pixels, so it is skipped, as is an
        // empty one.
        if (ReadWholeStream(doc, "ImageData", limit, bytes) && bytes.size() != 0 && bytes.size() != 8)
            m_preview = ImageFromRecord(bytes.data(), int64_t(bytes.size()));
        // The size table and the history are both optional: a missing or empty stream leaves that
        // part as Destroy left it.
        if (ReadWholeStream(doc, "SizeGrid", limit, bytes) && !bytes.empty())
        {
            CMemFile file;
            Attach(file, bytes);
            if (m_sizeGrid.Load(&file))
                NamePlaceholderColumn();
        }
        if (ReadWholeStream(doc, "ActionList", limit, bytes) && !bytes.empty())
        {
            CMemFile file;
            Attach(file, bytes);
            m_history->LoadCad1(&file);
        }
    }
    catch (const std::exception&)
    {
        // The compound file is closed on every way out, here before the document is emptied.
        doc.Close();
        Destroy();
        return false;
    }
    doc.Close();
    m_file = newPath;
    return true;
}
