#include "shell/ConfigFile.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/log.h>

#include "platform/DocFile.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

wxString CConfigFile::GetFileName(const wxString& name)
{
    return CProfileFile::SettingsPath(name);
}

wxString CConfigFile::GetReadFileName(const wxString& name)
{
    const wxString store = GetFileName(name);
    const wxString program = CProgramFolder::File(name);
    if (store != program && !wxFileName::FileExists(store))
        return program;
    return store;
}

bool CConfigFile::Open(CDocFile& file, const wxString& name)
{
    const wxString path = GetReadFileName(name);
    return wxFileName::FileExists(path) && file.Open(path.utf8_str());
}

bool CConfigFile::Create(CDocFile& file, const wxString& name)
{
    const wxString path = GetFileName(name);
    // The user's own folder may not be there yet.
    const wxString folder = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(folder))
    {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }
    return file.Create(path.utf8_str());
}

bool CConfigFile::ReadStream(CDocFile& file, const char* stream, uint32_t max, std::vector<char>& bytes)
{
    CDocStream* s = file.OpenStream(stream);
    if (!s)
        return false;
    bool read = false;
    uint32_t size = file.GetStreamSize(s);
    if (size <= max)
    {
        bytes.assign(size_t(size) + 1, '\0');
        read = file.ReadStream(s, bytes.data(), &size) && size < bytes.size();
        bytes.resize(read ? size_t(size) : 0);
    }
    file.CloseStream(s);
    return read;
}

void CConfigFile::ReadFixed(CDocFile& file, const char* stream, unsigned char* value, uint32_t size)
{
    CDocStream* s = file.OpenStream(stream);
    if (!s)
        return;
    std::vector<unsigned char> buffer(value, value + size);
    uint32_t got = size;
    if (file.ReadStream(s, buffer.data(), &got) && got <= size)
        std::copy(buffer.begin(), buffer.begin() + got, value);
    file.CloseStream(s);
}

uint32_t CConfigFile::ReadColour(CDocFile& file, const char* stream)
{
    unsigned char colour[4] = {0, 0, 0, 0};
    ReadFixed(file, stream, colour, sizeof colour);
    return uint32_t(colour[0]) | uint32_t(colour[1]) << 8 | uint32_t(colour[2]) << 16 | uint32_t(colour[3]) << 24;
}

bool CConfigFile::WriteStream(CDocFile& file, const char* stream, const void* bytes, uint32_t size)
{
    CDocStream* s = file.CreateStream(stream);
    if (!s)
        return false;
    uint32_t written = size;
    const bool ok = file.WriteStream(s, bytes, &written) && written == size;
    file.CloseStream(s);
    return ok;
}

bool CConfigFile::WriteColour(CDocFile& file, const char* stream, uint32_t colour)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(colour), static_cast<unsigned char>(colour >> 8),
                                    static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 24)};
    return WriteStream(file, stream, bytes, sizeof bytes);
}
