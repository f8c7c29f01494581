/*
 * Keeps the pattern maker's name lists and background colour in the compound settings file. The
 * constructor runs Load and the destructor runs Save, so one object spans one read and one write.
 * Load clears every field, reads each list through ReadList and ParseList, and fills any list
 * still empty with translated defaults. Save turns each list into bytes through ListBytes and
 * WriteList. Names are coded and decoded through CGb18030.
 */
#include "design/app/DBM.h"

#include <cstdint>
#include <vector>

#include <wx/intl.h>

#include "platform/DocFile.h"
#include "platform/Gb18030.h"

namespace {
// The defaults a new user starts from are in the user's language; lists
// already kept stay as they were written.
void Fill(wxArrayString& list, std::initializer_list<const char*> names)
{
    // Clears first, so the defaults replace whatever the list held instead of adding to it.
    list.Clear();
    for (const char* name : names)
        list.Add(wxGetTranslation(wxString::FromUTF8(name)));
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
    Fill(BodyParts, {wxTRANSLATE("衣长"), wxTRANSLATE("胸围"), wxTRANSLATE("腰围"), wxTRANSLATE("臀围"), wxTRANSLATE("腰节长"),
                     wxTRANSLATE("肩宽"), wxTRANSLATE("肩斜"), wxTRANSLATE("领围"), wxTRANSLATE("袖长"), wxTRANSLATE("袖窿"),
                     wxTRANSLATE("袖山深"), wxTRANSLATE("袖壮"), wxTRANSLATE("上臂围"), wxTRANSLATE("腕围"), wxTRANSLATE("裤长"),
                     wxTRANSLATE("裤腰围"), wxTRANSLATE("腰宽"), wxTRANSLATE("腰长")});
}

void CDBM::SetDefaultPieceNames()
{
    Fill(PieceNames, {wxTRANSLATE("前衣片"), wxTRANSLATE("前左衣片"), wxTRANSLATE("前右衣片"), wxTRANSLATE("后衣片"),
                      wxTRANSLATE("后左衣片"), wxTRANSLATE("后右衣片"), wxTRANSLATE("侧片"), wxTRANSLATE("前侧片"),
                      wxTRANSLATE("后侧片"), wxTRANSLATE("门襟"), wxTRANSLATE("袖片"), wxTRANSLATE("大袖片"), wxTRANSLATE("小袖片"),
                      wxTRANSLATE("口袋"), wxTRANSLATE("裙前片"), wxTRANSLATE("裙后片"), wxTRANSLATE("裤前片"), wxTRANSLATE("裤后片"),
                      wxTRANSLATE("裤腰"), wxTRANSLATE("裤袋")});
}

void CDBM::SetDefaultMaterials()
{
    Fill(MatNames, {wxTRANSLATE("面布"), wxTRANSLATE("里布"), wxTRANSLATE("衬布")});
}

void CDBM::ParseList(const char* bytes, size_t size, wxArrayString& list)
{
    // ";" is never part of a GBK character, so the bytes are cut first and
    // each name decoded alone.
    size_t start = 0;
    // Only a ';' ends a name, so bytes after the last one are never added: "A;;B" gives "A", an
    // empty name and nothing for "B". Names are appended to what the list already holds.
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != ';')
            continue;
        list.Add(CGb18030::Decode(bytes + start, i - start));
        // The next name starts just past the separator, so the ';' itself never reaches a name.
        start = i + 1;
    }
}

std::string CDBM::ListBytes(const wxArrayString& list)
{
    std::string bytes;
    for (const wxString& name : list)
    {
        // Every name, the last one included, gets its ';', so ParseList reads each one back. An
        // empty list gives an empty stream, and the next Load fills that list with defaults.
        bytes += CGb18030::Encode(name);
        bytes += ';';
    }
    return bytes;
}

void CDBM::ReadList(CDocFile& file, const char* stream, wxArrayString& list)
{
    std::vector<char> bytes;
    // When the stream cannot be read, the list is left as it is, which is empty after Load's
    // reset.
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
    // The reset comes first because ParseList appends, so a second Load would otherwise double the
    // lists. A missing file or stream must also leave them empty for the defaults below.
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

    // Each list falls back on its own defaults; the others keep what was read.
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
    // When the file cannot be created, Save returns without writing anything and reports nothing.
    if (!CConfigFile::Create(file, FileName))
        return;
    WriteList(file, "BodyParts", BodyParts);
    WriteList(file, "PieceNames", PieceNames);
    WriteList(file, "MatNames", MatNames);
    CConfigFile::WriteColour(file, "BackColor", uint32_t(BackColor));
    file.Close();
}
