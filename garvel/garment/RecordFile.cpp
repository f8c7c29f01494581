/*
 * Bridges the record readers and writers that work on a memory stream to a wxFile. Reading copies
 * the file from its position to its end into a stream, runs the reader, then leaves the file just
 * past what the reader consumed. Writing builds the whole record in a stream and writes it in one
 * call.
 */
#include "garvel/garment/RecordFile.h"

#include <climits>
#include <cstdlib>

#include <wx/file.h>
#include <wx/log.h>

#include "garvel/foundation/MemFile.h"

bool ReadRecordFromFile(wxFile* file, const std::function<bool(CMemFile&)>& read)
{
    if (!file || !file->IsOpened())
        return false;
    // The result reports a failure; the log window must not as well.
    wxLogNull quiet;
    const wxFileOffset start = file->Tell();
    const wxFileOffset length = file->Length();
    // Refuses a position past the end, or a remainder too large for the int size the stream takes.
    if (start < 0 || length < start || length - start > INT_MAX)
        return false;
    const int size = int(length - start);
    char* data = static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1));
    if (!data)
        return false;
    if (size > 0 && file->Read(data, size_t(size)) != ssize_t(size))
    {
        std::free(data);
        file->Seek(start);
        return false;
    }
    CMemFile stream;
    stream.Attach(data, size);
    const bool ok = read(stream);
    // Seeks even when the reader failed, so the file stops where reading stopped.
    file->Seek(start + stream.GetPos());
    return ok;
}

bool WriteRecordToFile(wxFile* file, const std::function<bool(CMemFile&)>& write)
{
    if (!file || !file->IsOpened())
        return false;
    wxLogNull quiet;
    CMemFile stream;
    if (!write(stream) || stream.Failed())
        return false;
    const size_t size = size_t(stream.GetLength());
    return size == 0 || file->Write(stream.GetData(), size) == size;
}
