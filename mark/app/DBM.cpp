#include "mark/app/DBM.h"

#include <vector>

#include <wx/filename.h>
#include <wx/log.h>

#include "platform/DocFile.h"
#include "platform/Gb18030.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
const wxString kFileName = wxS("MarkConfig.dat");

// The stream's bytes into the buffer when they fit; the buffer keeps what
// it held otherwise.
void ReadFixed(CDocFile& file, const char* name, unsigned char* value, uint32_t size)
{
    CDocStream* s = file.OpenStream(name);
    if (!s)
        return;
    std::vector<unsigned char> buffer(value, value + size);
    uint32_t got = size;
    if (file.ReadStream(s, buffer.data(), &got) && got <= size)
        std::copy(buffer.begin(), buffer.begin() + got, value);
    file.CloseStream(s);
}

void ReadFlag(CDocFile& file, const char* name, bool& flag)
{
    unsigned char byte = flag ? 1 : 0;
    ReadFixed(file, name, &byte, 1);
    flag = byte != 0;
}

bool WriteBytes(CDocFile& file, const char* name, const void* bytes, uint32_t size)
{
    CDocStream* s = file.CreateStream(name);
    if (!s)
        return false;
    uint32_t written = size;
    const bool ok = file.WriteStream(s, bytes, &written) && written == size;
    file.CloseStream(s);
    return ok;
}

bool WriteFlag(CDocFile& file, const char* name, bool flag)
{
    const unsigned char byte = flag ? 1 : 0;
    return WriteBytes(file, name, &byte, 1);
}
} // namespace

CDBM::CDBM()
{
    Load();
}

CDBM::~CDBM()
{
    Save();
}

wxString CDBM::GetFileName()
{
    return CProfileFile::SettingsPath(kFileName);
}

wxString CDBM::GetReadFileName()
{
    const wxString store = GetFileName();
    const wxString program = CProgramFolder::File(kFileName);
    if (store != program && !wxFileName::FileExists(store))
        return program;
    return store;
}

void CDBM::SetDefaults()
{
    BackColor = 0;
    PlotMarkBox = true;
    PlotMarkInfo = true;
    PlotMarkBlock = false;
    PlotMarkComment = true;
    MarkComment.clear();
}

void CDBM::Read(CDocFile& file)
{
    SetDefaults();
    unsigned char colour[4] = {0, 0, 0, 0};
    ReadFixed(file, "BackColor", colour, sizeof colour);
    BackColor = uint32_t(colour[0]) | uint32_t(colour[1]) << 8 | uint32_t(colour[2]) << 16 |
                uint32_t(colour[3]) << 24;
    ReadFlag(file, "PlotMarkBox", PlotMarkBox);
    ReadFlag(file, "PlotMarkInfo", PlotMarkInfo);
    ReadFlag(file, "PlotMarkBlock", PlotMarkBlock);
    ReadFlag(file, "PlotMarkComment", PlotMarkComment);
    if (CDocStream* s = file.OpenStream("MarkComment"))
    {
        uint32_t size = file.GetStreamSize(s);
        if (size <= MaxCommentStream)
        {
            std::vector<char> buffer(size_t(size) + 1, '\0');
            if (file.ReadStream(s, buffer.data(), &size) && size < buffer.size())
            {
                // Up to the first NUL, or the whole stream without one.
                size_t length = 0;
                while (length < size && buffer[length] != '\0')
                    ++length;
                MarkComment = CGb18030::Decode(buffer.data(), length);
            }
        }
        file.CloseStream(s);
    }
}

void CDBM::Load()
{
    SetDefaults();
    const wxString path = GetReadFileName();
    if (!wxFileName::FileExists(path))
        return;
    CDocFile file;
    if (!file.Open(path.utf8_str()))
        return;
    Read(file);
    file.Close();
}

bool CDBM::Save()
{
    const wxString path = GetFileName();
    // The user's own folder may not be there yet.
    const wxString folder = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(folder))
    {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }

    CDocFile file;
    if (!file.Create(path.utf8_str()))
        return false;
    const unsigned char colour[4] = {static_cast<unsigned char>(BackColor), static_cast<unsigned char>(BackColor >> 8),
                                     static_cast<unsigned char>(BackColor >> 16),
                                     static_cast<unsigned char>(BackColor >> 24)};
    bool ok = WriteBytes(file, "BackColor", colour, sizeof colour);
    ok = WriteFlag(file, "PlotMarkBox", PlotMarkBox) && ok;
    ok = WriteFlag(file, "PlotMarkInfo", PlotMarkInfo) && ok;
    ok = WriteFlag(file, "PlotMarkBlock", PlotMarkBlock) && ok;
    ok = WriteFlag(file, "PlotMarkComment", PlotMarkComment) && ok;
    // A NUL inside the comment would end it when read: it ends it here too.
    std::string comment = CGb18030::Encode(MarkComment);
    comment.resize(strlen(comment.c_str()));
    ok = WriteBytes(file, "MarkComment", comment.c_str(), uint32_t(comment.size() + 1)) && ok;
    // Close puts the file in place only when every write went well.
    return file.Close() && ok;
}
