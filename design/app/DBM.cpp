#include "design/app/DBM.h"

#include <cstdint>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>

#include "platform/DocFile.h"
#include "platform/Gb18030.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
const wxString kFileName = wxS("DesignConfig.dat");

void Fill(wxArrayString& list, std::initializer_list<const char*> names)
{
    list.Clear();
    for (const char* name : names)
        list.Add(wxString::FromUTF8(name));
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

void CDBM::SetDefaultBodyParts()
{
    Fill(BodyParts, {"衣长", "胸围", "腰围", "臀围", "腰节长", "肩宽", "肩斜", "领围", "袖长", "袖窿", "袖山深",
                     "袖壮", "上臂围", "腕围", "裤长", "裤腰围", "腰宽", "腰长"});
}

void CDBM::SetDefaultPieceNames()
{
    Fill(PieceNames, {"前衣片", "前左衣片", "前右衣片", "后衣片", "后左衣片", "后右衣片", "侧片",
                      "前侧片", "后侧片", "门襟", "袖片", "大袖片", "小袖片", "口袋", "裙前片",
                      "裙后片", "裤前片", "裤后片", "裤腰", "裤袋"});
}

void CDBM::SetDefaultMaterials()
{
    Fill(MatNames, {"面布", "里布", "衬布"});
}

void CDBM::ParseList(const char* bytes, size_t size, wxArrayString& list)
{
    // ";" is never part of a GBK character, so the bytes are cut first and
    // each name decoded alone.
    size_t start = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != ';')
            continue;
        list.Add(CGb18030::Decode(bytes + start, i - start));
        start = i + 1;
    }
}

std::string CDBM::ListBytes(const wxArrayString& list)
{
    std::string bytes;
    for (const wxString& name : list)
    {
        bytes += CGb18030::Encode(name);
        bytes += ';';
    }
    return bytes;
}

void CDBM::ReadList(CDocFile& file, const char* stream, wxArrayString& list)
{
    CDocStream* s = file.OpenStream(stream);
    if (!s)
        return;
    uint32_t size = file.GetStreamSize(s);
    if (size <= MaxListStream)
    {
        std::vector<char> buffer(size_t(size) + 1, '\0');
        if (file.ReadStream(s, buffer.data(), &size) && size < buffer.size())
            ParseList(buffer.data(), size, list);
    }
    file.CloseStream(s);
}

void CDBM::WriteList(CDocFile& file, const char* stream, const wxArrayString& list)
{
    CDocStream* s = file.CreateStream(stream);
    if (!s)
        return;
    const std::string bytes = ListBytes(list);
    uint32_t size = uint32_t(bytes.size());
    file.WriteStream(s, bytes.data(), &size);
    file.CloseStream(s);
}

void CDBM::Load()
{
    BackColor = 0;
    BodyParts.Clear();
    PieceNames.Clear();
    MatNames.Clear();

    const wxString path = GetReadFileName();
    CDocFile file;
    if (wxFileName::FileExists(path) && file.Open(path.utf8_str()))
    {
        ReadList(file, "BodyParts", BodyParts);
        ReadList(file, "PieceNames", PieceNames);
        ReadList(file, "MatNames", MatNames);
        if (CDocStream* s = file.OpenStream("BackColor"))
        {
            // Room for four bytes: a longer stream is not read, a shorter
            // one gives the low bytes.
            unsigned char colour[4] = {0, 0, 0, 0};
            uint32_t size = sizeof colour;
            if (file.ReadStream(s, colour, &size))
                BackColor = int(uint32_t(colour[0]) | uint32_t(colour[1]) << 8 | uint32_t(colour[2]) << 16 |
                                uint32_t(colour[3]) << 24);
            file.CloseStream(s);
        }
        file.Close();
    }

    if (BodyParts.empty())
        SetDefaultBodyParts();
    if (PieceNames.empty())
        SetDefaultPieceNames();
    if (MatNames.empty())
        SetDefaultMaterials();
}

void CDBM::Save()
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
        return;
    WriteList(file, "BodyParts", BodyParts);
    WriteList(file, "PieceNames", PieceNames);
    WriteList(file, "MatNames", MatNames);
    if (CDocStream* s = file.CreateStream("BackColor"))
    {
        const uint32_t c = uint32_t(BackColor);
        const unsigned char colour[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                                         static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
        uint32_t size = sizeof colour;
        file.WriteStream(s, colour, &size);
        file.CloseStream(s);
    }
    file.Close();
}
