#include "design/app/DBM.h"

#include <cstdint>
#include <vector>

#include "platform/DocFile.h"
#include "platform/Gb18030.h"

namespace {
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
    std::vector<char> bytes;
    if (CConfigFile::ReadStream(file, stream, MaxListStream, bytes))
        ParseList(bytes.data(), bytes.size(), list);
}

void CDBM::WriteList(CDocFile& file, const char* stream, const wxArrayString& list)
{
    const std::string bytes = ListBytes(list);
    CConfigFile::WriteStream(file, stream, bytes.data(), uint32_t(bytes.size()));
}

void CDBM::Load()
{
    BackColor = 0;
    BodyParts.Clear();
    PieceNames.Clear();
    MatNames.Clear();

    CDocFile file;
    if (CConfigFile::Open(file, FileName))
    {
        ReadList(file, "BodyParts", BodyParts);
        ReadList(file, "PieceNames", PieceNames);
        ReadList(file, "MatNames", MatNames);
        BackColor = int(CConfigFile::ReadColour(file, "BackColor"));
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
    CDocFile file;
    if (!CConfigFile::Create(file, FileName))
        return;
    WriteList(file, "BodyParts", BodyParts);
    WriteList(file, "PieceNames", PieceNames);
    WriteList(file, "MatNames", MatNames);
    CConfigFile::WriteColour(file, "BackColor", uint32_t(BackColor));
    file.Close();
}
