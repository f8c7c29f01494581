/*
 * Reads and writes CDBM's settings as named streams of a compound file through CConfigFile. The
 * flags take one byte each, and the comment is stored as GB18030-encoded bytes ending in a NUL.
 * Read resets to the defaults first, so each stream it cannot read leaves its default value. Save
 * tries every write and reports success only when all writes and the final Close succeed.
 */
#include "mark/app/DBM.h"

#include <cstring>
#include <vector>

#include "platform/DocFile.h"
#include "platform/Gb18030.h"

namespace {
void ReadFlag(CDocFile& file, const char* name, bool& flag)
{
    // The byte starts at the current value, so if ReadFixed leaves it untouched, the flag keeps
    // its value.
    unsigned char byte = flag ? 1 : 0;
    CConfigFile::ReadFixed(file, name, &byte, 1);
    flag = byte != 0;
}

bool WriteFlag(CDocFile& file, const char* name, bool flag)
{
    const unsigned char byte = flag ? 1 : 0;
    return CConfigFile::WriteStream(file, name, &byte, 1);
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
    // Values whose streams are absent keep these defaults, not what an earlier read left.
    SetDefaults();
    BackColor = CConfigFile::ReadColour(file, "BackColor");
    ReadFlag(file, "PlotMarkBox", PlotMarkBox);
    ReadFlag(file, "PlotMarkInfo", PlotMarkInfo);
    ReadFlag(file, "PlotMarkBlock", PlotMarkBlock);
    ReadFlag(file, "PlotMarkComment", PlotMarkComment);
    std::vector<char> comment;
    if (CConfigFile::ReadStream(file, "MarkComment", MaxCommentStream, comment))
    {
        // Up to the first NUL, or the whole stream without one.
        size_t length = 0;
        while (length < comment.size() && comment[length] != '\0')
            ++length;
        MarkComment = CGb18030::Decode(comment.data(), length);
    }
}

void CDBM::Load()
{
    // The defaults stand even when the file cannot be opened.
    SetDefaults();
    CDocFile file;
    if (!CConfigFile::Open(file, FileName))
        return;
    Read(file);
    file.Close();
}

bool CDBM::Save()
{
    CDocFile file;
    if (!CConfigFile::Create(file, FileName))
        return false;
    bool ok = CConfigFile::WriteColour(file, "BackColor", BackColor);
    // The write comes before && ok, so it still runs after an earlier failure.
    ok = WriteFlag(file, "PlotMarkBox", PlotMarkBox) && ok;
    ok = WriteFlag(file, "PlotMarkInfo", PlotMarkInfo) && ok;
    ok = WriteFlag(file, "PlotMarkBlock", PlotMarkBlock) && ok;
    ok = WriteFlag(file, "PlotMarkComment", PlotMarkComment) && ok;
    // A NUL inside the comment would end it when read: it ends it here too.
    std::string comment = CGb18030::Encode(MarkComment);
    comment.resize(strlen(comment.c_str()));
    // The extra byte is the NUL that c_str() ends with.
    ok = CConfigFile::WriteStream(file, "MarkComment", comment.c_str(), uint32_t(comment.size() + 1)) && ok;
    // Close puts the file in place only when every write went well.
    return file.Close() && ok;
}
