// The garment document and its ".zid" file.
#include "garvel/garment/Garment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/GarmentFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/marker/ProgressDlg.h"
#include "output/PlotterConfig.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "platform/Translated.h"

using namespace GarmentFile;

namespace {
// Where the header keeps its fields.
constexpr int VersionAt = 4;
// The mode byte is 1 for a parametric document (steps recorded) and 0 for a free-hand one.
constexpr int ModeAt = 9;
// The section table starts here with 8 bytes per section, the offset and then the length, in
// SectionIndex order. Section i sits at 12 + 8i, so the piece data (3) takes bytes 36..43, just
// before the password field at 44..93; the DXF byte at 94 follows it.
constexpr int SectionsAt = 12;
constexpr int DxfAt = 94;
// The order of the header's table, which is also the order in which WriteDocument appends the
// sections to the file.
enum SectionIndex
{
    SizeTableSection,
    HistorySection,
    PreviewSection,
    PieceDataSection,
    SectionCount
};

// Holds back the message boxes of the readers it wraps, so that a damaged
// file is answered with one message that says what happened.
class QuietMessages
{
public:
    // Answers every box at once: No to a yes/no question, OK to anything else. The previous
    // handler is kept and put back by the destructor, so it returns even when the wrapped reader
    // throws or returns early.
    QuietMessages()
        : m_previous(SetMessageBoxHandler([](const wxString&, const wxString&, long style, wxWindow*) {
              return int((style & wxYES_NO) ? wxNO : wxOK);
          }))
    {
    }
    ~QuietMessages() { SetMessageBoxHandler(m_previous); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    MessageBoxHandler m_previous;
};

// The one message shown for a file that passed the magic and size checks but could not be read.
void Damaged(const wxString& path)
{
    ShowInformation(
        wxString::Format(_("The file \"%s\" is damaged and cannot be opened!"), path));
}

// A section's place as the header stores it: a signed byte offset from the file's start and a byte
// length.
struct Section
{
    int32_t offset = 0;
    int32_t length = 0;
};

// The header must hold at least SectionsAt + 8 * SectionCount bytes. For index 2 (the preview) the
// offset is read at 28 and the length at 32.
Section SectionOf(const char* header, int index)
{
    Section s;
    s.offset = GetInt32(header + SectionsAt + 8 * index);
    s.length = GetInt32(header + SectionsAt + 8 * index + 4);
    return s;
}

// The section lies after the header and inside the file; an empty one
// may stand anywhere.
bool Inside(const Section& s, int64_t fileSize)
{
    // A zero length is accepted whatever its offset says.
    if (s.length == 0)
        return true;
    // A negative length is refused, and a section may not overlap the header. The end is summed in
    // 64 bits, so an offset near the int32 maximum plus a length cannot wrap round and pass the
    // check.
    return s.length > 0 && s.offset >= CGarment::HeaderSize && int64_t(s.offset) + s.length <= fileSize;
}

// A stream over a copy of the section's bytes.
void OpenSection(CMemFile& stream, const std::string& bytes, const Section& s)
{
    // At least one byte is allocated, so an empty section still gives the stream a buffer. The
    // caller must have checked the section with Inside before the copy.
    char* copy = static_cast<char*>(malloc(size_t(s.length > 0 ? s.length : 1)));
    if (!copy)
        throw std::bad_alloc();
    if (s.length > 0)
        std::memcpy(copy, bytes.data() + s.offset, size_t(s.length));
    stream.Attach(copy, s.length);
}

// The piece data section of the file on disk, read straight into the
// stream; the stream stays empty when the file has none or cannot be read.
void PieceDataOnDisk(const wxString& path, CMemFile& into)
{
    // Emptied first, so every early return below leaves an empty stream.
    into.Destroy();
    wxLogNull quiet;
    wxFile file;
    if (path.empty() || !wxFileName::FileExists(path) || !file.Open(path, wxFile::read))
        return;
    const wxFileOffset size = file.Length();
    char header[CGarment::HeaderSize];
    if (size < CGarment::HeaderSize || file.Read(header, sizeof header) != ssize_t(sizeof header) ||
        !IsGarmentMagic(GetInt32(header)))
        return;
    const Section s = SectionOf(header, PieceDataSection);
    // An empty section ends here exactly like a missing one.
    if (s.length <= 0 || !Inside(s, size) || file.Seek(s.offset) != s.offset)
        return;
    char* bytes = static_cast<char*>(std::malloc(size_t(s.length)));
    if (!bytes)
        return;
    if (file.Read(bytes, size_t(s.length)) != ssize_t(s.length))
    {
        std::free(bytes);
        return;
    }
    into.Attach(bytes, int(s.length));
}

// Whether the file holds exactly these bytes, compared a piece at a time.
bool FileHolds(const wxString& path, const char* data, size_t size)
{
    wxLogNull quiet;
    wxFile file;
    // Files of different lengths differ; they are told apart without reading a byte.
    if (!file.Open(path, wxFile::read) || file.Length() != wxFileOffset(size))
        return false;
    // One 1 MiB buffer is reused for each piece. With size 0 the loop does not run and an empty
    // file counts as a match.
    std::string piece(size_t(1) << 20, '\0');
    for (size_t done = 0; done < size;)
    {
        const size_t n = std::min(piece.size(), size - done);
        if (file.Read(&piece[0], n) != ssize_t(n) || std::memcmp(piece.data(), data + done, n) != 0)
            return false;
        done += n;
    }
    return true;
}
} // namespace

// The history is given the garment it belongs to.
CGarment::CGarment() : m_history(new CActionList(this))
{
}

CGarment::~CGarment()
{
    Destroy();
}

void CGarment::Destroy()
{
    m_preview.Destroy();
    m_sizeGrid.Free();
    m_history->Destroy();
    // Back to the parametric default, as for a new document.
    m_useHistory = true;
    m_file.clear();
    m_readOnly = false;
    m_password.clear();
    m_dxf = false;
}

bool CGarment::CanUndo() const
{
    return m_history->CanUndo();
}

bool CGarment::CanRedo() const
{
    return m_history->CanRedo();
}

void CGarment::Undo()
{
    m_history->Undo();
}

void CGarment::Redo()
{
    m_history->Redo();
}

void CGarment::Draw(bool all, bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, unsigned long colour)
{
    m_history->Draw(all, withInner, lengthLabels, withSeam, seamWidths, colour);
}

void CGarment::ChangeSizeGrid()
{
    // Regrading the history can take a while, so a busy cursor is shown.
    BusyCursor busy;
    m_history->ChangeSizeGrid();
}

void CGarment::ChangeUnit(UNIT from, UNIT to)
{
    // Only a free-hand document converts its geometry, and only between two different units.
    if (!m_useHistory && from != to)
        m_history->ChangeUnit(from, to);
}

bool CGarment::New(const wxString& path)
{
    if (path.empty())
        return false;
    Destroy();
    m_file = path;
    const struct
    {
        const char* name;
        uint32_t colour;
    } sizes[] = {{"S", 0x0000FF}, {"M", 0x00FF00}, {"L", 0xFF0000}, {"...", 0}};
    // Four columns in all, the last being the "..." placeholder.
    for (const auto& size : sizes)
        m_sizeGrid.AddColumn(size.name, 60)->SetColor(size.colour);
    m_sizeGrid.SetPrimary(false, "M");
    m_readOnly = false;
    m_password.clear();
    // Save runs without regenerate, so the piece data comes from whatever ".zid" file already lies
    // at the path; with no such file the section is written empty.
    m_history->GenNewData();
    if (!Save(false, false))
    {
        // Clearing the path makes IsValid report no document.
        m_file.clear();
        return false;
    }
    return true;
}

bool CGarment::WriteDocument(CMemFile& out, bool regenerate, bool option)
{
    // Zeroed, so unused bytes and the section slots start at 0.
    char header[HeaderSize] = {};
    PutInt32(header, Magic);
    PutInt32(header + VersionAt, Version);
    header[ModeAt] = m_useHistory ? 1 : 0;
    SetFieldText(header + PasswordOffset, PasswordFieldSize, m_password);
    header[DxfAt] = m_dxf ? 1 : 0;
    out.Destroy();
    // The header goes out first to reserve its place. Its section table is only complete once
    // every section has been appended, and it is copied over the start at the end.
    out.Write(header, HeaderSize);

    // Each section is made in a stream of its own and appended, its place
    // noted in the header.
    CMemFile scratch;
    int slot = 0;
    // Each call records the section's offset (the length of out so far) and its length in the next
    // slot. The call order therefore fixes the section index and must follow SectionIndex.
    // Example: with a 96-byte header and a 200-byte size table, slot 0 gets (96, 200) and the
    // history starts at 296.
    auto append = [&](bool made) {
        if (!made || scratch.Failed())
            return false;
        PutInt32(header + SectionsAt + 8 * slot, out.GetLength());
        PutInt32(header + SectionsAt + 8 * slot + 4, scratch.GetLength());
        ++slot;
        out.Write(scratch.GetData(), scratch.GetLength());
        scratch.Destroy();
        return !out.Failed();
    };
    // A size table that fails to save stops the write before the history is made.
    if (!append(m_sizeGrid.Save(&scratch)) || !append(m_history->Save(&scratch)))
        return false;

    // Preview layout: int32 width, int32 height, then width * height * 3 RGB bytes. An empty
    // preview still writes its 8 bytes, which ReadDocument requires. For example, 150 by 103
    // pixels gives 8 + 46350 bytes.
    const int width = m_preview.IsOk() ? m_preview.GetWidth() : 0;
    const int height = m_preview.IsOk() ? m_preview.GetHeight() : 0;
    scratch.Write(int32_t(width));
    scratch.Write(int32_t(height));
    if (width > 0 && height > 0)
        scratch.Write(m_preview.GetData(), width * height * 3);
    if (!append(true))
        return false;

    if (regenerate)
    {
        CPieceDataManage pieces;
        pieces.GenMarkData(this, option);
        if (!append(pieces.Save(&scratch)))
            return false;
    }
    else
    {
        // This reads the file at m_file before it is replaced, so the marker pieces already stored
        // there carry over.
        PieceDataOnDisk(m_file, scratch);
        if (!append(true))
            return false;
    }

    // The finished header, with its section table, replaces the placeholder written first.
    std::memcpy(out.GetData(), header, HeaderSize);
    return !out.Failed();
}

bool CGarment::Save(bool regenerate, bool option)
{
    // These refusals come before any message or work, so they stay silent.
    if (!IsValid() || m_readOnly || CProgressDlg::IsBusy())
        return false;
    // The preview is drawn before writing so that the file stores the current drawing.
    MakePreviewImage();
    CMemFile out;
    bool saved = false;
    try
    {
        // A file the user made read-only is not replaced behind its back.
        saved = (!wxFileName::FileExists(m_file) || wxFileName::IsFileWritable(m_file)) &&
                WriteDocument(out, regenerate, option);
        // A file that holds the document already is left as it is: an
        // unchanged document is not written again at every automatic save.
        if (saved)
        {
            const bool same = FileHolds(m_file, out.GetData(), size_t(out.GetLength()));
            if (!same)
                saved = CSafeFile::Replace(m_file, out.GetData(), size_t(out.GetLength()));
        }
    }
    catch (const std::exception&)
    {
        // Anything a section writer throws counts as a failed save, and the file on disk is not
        // replaced.
        saved = false;
    }
    if (!saved)
        ShowInformation(wxString::Format(_("Cannot save the file \"%s\"!\nThe file on disk is as it was."), m_file));
    return saved;
}

bool CGarment::Load(const wxString& path)
{
    wxLogNull quiet;
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    // From here on an early return leaves no document, while a missing file above leaves the open
    // one as it was.
    Destroy();
    std::string bytes;
    // An unreadable or empty file is refused without a message.
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    if (bytes.size() < 4 || !IsGarmentMagic(GetInt32(bytes.data())))
    {
        ShowInformation(_("Not correct file format!"));
        return false;
    }
    if (bytes.size() < size_t(HeaderSize))
    {
        Damaged(path);
        return false;
    }
    // Compared unsigned, so a version with its top bit set counts as newer instead of as a
    // negative number below Version.
    if (uint32_t(GetInt32(bytes.data() + VersionAt)) > uint32_t(Version))
    {
        ShowInformation(Translated("无法打开高版本数据！"));
        return false;
    }
    bool read = false;
    try
    {
        read = ReadDocument(bytes);
    }
    catch (const std::exception&)
    {
        read = false;
    }
    if (!read)
    {
        // Nothing of a damaged file stays, so nothing of it can be saved
        // over the file later.
        Destroy();
        Damaged(path);
        return false;
    }
    // The path is taken only once the whole file has read.
    m_file = path;
    return true;
}

bool CGarment::ReadDocument(const std::string& bytes)
{
    const char* header = bytes.data();
    const int64_t size = int64_t(bytes.size());
    Section sections[SectionCount];
    // All four sections are checked, the piece data included, even though it is not read here.
    for (int i = 0; i < SectionCount; ++i)
    {
        sections[i] = SectionOf(header, i);
        if (!Inside(sections[i], size))
            return false;
    }
    // The preview section must hold at least its width and height.
    if (sections[PreviewSection].length < 8)
        return false;

    m_useHistory = header[ModeAt] != 0;
    m_password = FieldText(header + PasswordOffset, PasswordFieldSize);
    // Any stored password locks the document against saving.
    m_readOnly = !m_password.empty();
    m_dxf = header[DxfAt] != 0;

    // Each reader must take its section whole and stop at its end.
    CMemFile table;
    OpenSection(table, bytes, sections[SizeTableSection]);
    // A reader that stops short of its section's end, or reads past it, means the file does not
    // match what was written.
    if (!m_sizeGrid.Load(&table) || table.GetPos() != table.GetLength())
        return false;
    CMemFile history;
    OpenSection(history, bytes, sections[HistorySection]);
    {
        // The history reader's own boxes are answered silently; the one Damaged message covers
        // them.
        QuietMessages quiet;
        if (!m_history->Load(&history) || history.GetPos() != history.GetLength())
            return false;
    }

    CMemFile preview;
    OpenSection(preview, bytes, sections[PreviewSection]);
    int32_t width = 0, height = 0;
    preview.Read(width);
    preview.Read(height);
    // The bytes after the 8-byte dimensions must be exactly what PixelBytes gives for the width
    // and height, so a mismatch rejects the whole file.
    if (PixelBytes(width, height) != int64_t(preview.GetLength()) - 8)
        return false;
    if (width > 0 && height > 0)
        m_preview = ImageFromPixels(width, height, preview.GetData() + 8);
    return true;
}

bool CGarment::IsValidData(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    if (path.empty() || !wxFileName::FileExists(path) || !file.Open(path, wxFile::read))
        return false;
    char magic[4];
    // Only the first 4 bytes are checked; the rest of the file is not read.
    return file.Read(magic, 4) == 4 && IsGarmentMagic(GetInt32(magic));
}

bool CGarment::LoadPieceData(const wxString& path, CPieceDataManage& pieces)
{
    // Emptied first, so every false return leaves no pieces.
    pieces.Destroy();
    wxLogNull quiet;
    wxFile file;
    if (path.empty() || !wxFileName::FileExists(path) || !file.Open(path, wxFile::read))
        return false;
    const wxFileOffset size = file.Length();
    char header[HeaderSize];
    // The magic is checked before the rest of the header, so a non-garment file gives false after
    // reading only 4 bytes.
    if (size < 4 || file.Read(header, 4) != 4 || !IsGarmentMagic(GetInt32(header)))
        return false;
    if (size < HeaderSize || file.Read(header + 4, HeaderSize - 4) != HeaderSize - 4)
        return false;
    const Section s = SectionOf(header, PieceDataSection);
    // An empty section is a success with no pieces.
    if (s.length <= 0)
        return true;
    if (!Inside(s, size) || file.Seek(s.offset) != s.offset)
        return false;
    char* bytes = static_cast<char*>(malloc(size_t(s.length)));
    if (!bytes)
        return false;
    CMemFile stream;
    stream.Attach(bytes, s.length);
    if (file.Read(bytes, size_t(s.length)) != ssize_t(s.length))
        return false;
    bool read = false;
    try
    {
        // The path goes to the reader, which stamps each piece with it.
        read = pieces.Load(&stream, path);
    }
    catch (const std::exception&)
    {
        read = false;
    }
    if (!read)
        pieces.Destroy();
    return read;
}
