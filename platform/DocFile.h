#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformExport.h"

struct _GsfInfile;
class CDocStream;

// A compound file (structured storage): a little file system inside one
// file, whose root holds named streams. The settings databases and the
// older garment files are kept this way.
//
// So far the file is read: Open, then OpenStream for each stream wanted,
// ReadStream or GetStreamSize on it, CloseStream, and Close at the end. The
// destructor releases nothing: every user closes what it opened. Names and
// paths are the suite's 8-bit (UTF-8) text; stream names are matched as the
// format matches them, without regard to the case of ASCII letters.
class PLATFORM_API CDocFile
{
public:
    CDocFile();
    virtual ~CDocFile();
    CDocFile(const CDocFile&) = delete;
    CDocFile& operator=(const CDocFile&) = delete;

    bool IsOpen() const { return m_root != nullptr; }
    // The path of the file opened last; it stays after Close.
    const std::string& GetPath() const { return m_path; }

    // False when a file is already open, the path is null or empty, or the
    // file is no compound file.
    bool Open(const char* path);
    // False when no file is open; the path stays.
    bool Close();

    // A stream of the root; null when no file is open, the name is null or
    // empty, or the root holds no stream of that name.
    CDocStream* OpenStream(const char* name);
    // Releases the stream; false for null.
    bool CloseStream(CDocStream* stream);
    // The stream's size in bytes (its low 32 bits); 0 for null.
    uint32_t GetStreamSize(CDocStream* stream);
    // With a null buffer, *size gets the stream's size. Otherwise the rest
    // of the stream from its current position is read into the buffer and
    // *size gets the count read; false when *size is smaller than the
    // stream's size or the read fails. False for a null stream or size.
    bool ReadStream(CDocStream* stream, void* buffer, uint32_t* size);

private:
    std::string m_path;
    _GsfInfile* m_root = nullptr;
};
