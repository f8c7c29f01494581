#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/PlatformExport.h"

struct _GsfInfile;
struct _GsfOutfile;
struct _GsfOutput;
class CDocStream;

// A compound file (structured storage): a little file system inside one
// file, whose root holds named streams. The settings databases and the
// older garment files are kept this way.
//
// A file is read (Open, then OpenStream for each stream wanted, ReadStream
// or GetStreamSize on it, CloseStream, and Close at the end) or written
// anew (Create, then CreateStream, WriteStream and CloseStream for each
// stream, and Close). The destructor releases nothing: every user closes
// what it opened. Names and
// paths are the suite's 8-bit (UTF-8) text; stream names are matched as the
// format matches them, without regard to the case of ASCII letters.
class PLATFORM_API CDocFile
{
public:
    CDocFile();
    virtual ~CDocFile();
    CDocFile(const CDocFile&) = delete;
    CDocFile& operator=(const CDocFile&) = delete;

    bool IsOpen() const { return m_root != nullptr || m_out != nullptr; }
    // The path of the file opened last; it stays after Close.
    const std::string& GetPath() const { return m_path; }

    // False when a file is already open, the path is null or empty, or the
    // file is no compound file.
    bool Open(const char* path);
    // Starts a new file at the path, which replaces any file there when it
    // is closed. The new file is built in memory and put in place only
    // whole (CSafeFile), so until Close succeeds the old file stays as it
    // was. False when a file is already open, the path is null or empty, or
    // its folder does not exist.
    bool Create(const char* path);
    // False when no file is open; the path stays. A file being written is
    // put in place now: false when that fails or an earlier write failed,
    // and the file at the path is then the old one. Streams still open are
    // finished first (their user still releases them with CloseStream).
    bool Close();

    // A stream of the root; null when no file is open, the name is null or
    // empty, or the root holds no stream of that name.
    CDocStream* OpenStream(const char* name);
    // A new, empty stream of a file being written; null when no file is
    // being written, the name is null or empty, or the file already has a
    // stream of that name.
    CDocStream* CreateStream(const char* name);
    // Releases the stream; false for null.
    bool CloseStream(CDocStream* stream);
    // The stream's size in bytes (its low 32 bits); 0 for null.
    uint32_t GetStreamSize(CDocStream* stream);
    // With a null buffer, *size gets the stream's size. Otherwise the rest
    // of the stream from its current position is read into the buffer and
    // *size gets the count read; false when *size is smaller than the
    // stream's size or the read fails. False for a null stream or size.
    bool ReadStream(CDocStream* stream, void* buffer, uint32_t* size);
    // Appends *size bytes of the buffer to a stream made by CreateStream;
    // *size keeps the count written. False for a null stream, buffer or
    // size, a stream that was opened for reading, or a failed write (which
    // also makes Close fail).
    bool WriteStream(CDocStream* stream, const void* buffer, uint32_t* size);

private:
    std::string m_path;
    _GsfInfile* m_root = nullptr;
    // While a file is being written: the compound file, the memory it is
    // built in, whether a write failed, the names of its streams (folded
    // to lower case) and the streams not closed yet.
    _GsfOutfile* m_out = nullptr;
    _GsfOutput* m_sink = nullptr;
    bool m_writeFailed = false;
    std::set<std::string> m_created;
    std::set<CDocStream*> m_writing;
};
