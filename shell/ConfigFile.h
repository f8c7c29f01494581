#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

class CDocFile;

// What the settings databases of Vurovi and Zuro ("DesignConfig.dat" and
// "MarkConfig.dat", each its program's CDBM) do alike with their compound
// file: where it lies, and how its streams are read and written. Nothing is
// ever reported.
//
// The file lies where the settings files lie (CProfileFile::SettingsPath):
// in the program folder, or in the user's own folder when he cannot write
// the program folder. It is read from there when it exists there, else from
// the program folder.
class CConfigFile
{
public:
    // Where the file of that name is written.
    static wxString GetFileName(const wxString& name);
    // Where it is read.
    static wxString GetReadFileName(const wxString& name);

    // Opens the file to read it; false when there is none or it is no
    // compound file.
    static bool Open(CDocFile& file, const wxString& name);
    // Starts the file anew where it is written, making the user's own
    // folder when it is not there yet. The new file replaces the old one
    // only once it is whole (CDocFile::Close).
    static bool Create(CDocFile& file, const wxString& name);

    // The whole stream; false when it is missing, longer than max bytes or
    // cannot be read.
    static bool ReadStream(CDocFile& file, const char* stream, uint32_t max, std::vector<char>& bytes);
    // The stream's bytes into the value when they fit (a shorter stream
    // fills its low bytes); the value keeps what it held otherwise.
    static void ReadFixed(CDocFile& file, const char* stream, unsigned char* value, uint32_t size);
    // A colour kept as four little-endian bytes, 0x00BBGGRR (red in the low
    // byte); 0 when the stream is missing or longer.
    static uint32_t ReadColour(CDocFile& file, const char* stream);

    // A new stream with the bytes; false when it could not be made or not
    // be written whole.
    static bool WriteStream(CDocFile& file, const char* stream, const void* bytes, uint32_t size);
    static bool WriteColour(CDocFile& file, const char* stream, uint32_t colour);
};

// The base of a program's settings database Db, whose file is named
// Db::FileName. It is not copied.
template <class Db>
class CConfigDatabase
{
public:
    // Where the file is written.
    static wxString GetFileName() { return CConfigFile::GetFileName(Db::FileName); }
    // Where it is read: the file where it is written when that exists,
    // otherwise the program folder's.
    static wxString GetReadFileName() { return CConfigFile::GetReadFileName(Db::FileName); }

    CConfigDatabase(const CConfigDatabase&) = delete;
    CConfigDatabase& operator=(const CConfigDatabase&) = delete;

protected:
    CConfigDatabase() = default;
    ~CConfigDatabase() = default;
};
