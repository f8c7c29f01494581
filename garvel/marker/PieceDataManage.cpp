/*
 * Keeps an owned array of marker-side pieces and fills it from one of three sources: every size
 * column of a garment's size grid (GenMarkData), a chosen set of pieces and sizes (GenData), or a
 * tagged CMemFile section written by Save. Each filling call first empties the array. Pieces are
 * then found by name and size, by position, by a cursor that GetFirstData starts and GetNextData
 * advances, or by hit-testing a point. Their boxes can also be combined into one. Returned
 * pointers refer to elements held inside the array.
 */
#include "garvel/marker/PieceDataManage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <strings.h>

#include <wx/app.h>
#include <wx/intl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/ProgressDlg.h"
#include "garvel/piece/Piece.h"

const char* const CPieceDataManage::SectionTag = "PieceDataFileFlag";

namespace {
constexpr int ProgressDlgId = 10029;

// Box union of the pieces, by the box getter given.
template <typename Getter>
void Union(const CPieceDataArray& pieces, Getter get, float& minX, float& minY, float& maxX, float& maxY)
{
    minX = minY = maxX = maxY = 0;
    for (size_t i = 0; i < pieces.GetCount(); ++i)
    {
        float a = 0, b = 0, c = 0, d = 0;
        get(pieces[i], a, b, c, d);
        if (i == 0)
        {
            minX = a, minY = b, maxX = c, maxY = d;
            continue;
        }
        minX = std::min(minX, a);
        minY = std::min(minY, b);
        maxX = std::max(maxX, c);
        maxY = std::max(maxY, d);
    }
}

// The progress dialog of a generation, when there is a display to show it.
std::unique_ptr<CProgressDlg> ProgressFor(const wxString& title)
{
    // Without a GUI app this returns null, and the generators then run without showing progress.
    if (!wxTheApp || !wxTheApp->IsGUI())
        return nullptr;
    std::unique_ptr<CProgressDlg> dlg(new CProgressDlg(wxTheApp->GetTopWindow(), ProgressDlgId, title,
                                                       wxDefaultPosition, wxSize(400, 300)));
    dlg->SetTitle(title);
    return dlg;
}
} // namespace

CPieceDataManage::~CPieceDataManage()
{
    Destroy();
}

// Each piece releases its own data before the array is emptied.
void CPieceDataManage::Destroy()
{
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        m_pieces[i].Destroy();
    m_pieces.Empty();
}

bool CPieceDataManage::Save(CMemFile* file) const
{
    if (!file)
        return false;
    // The tag is written as a fixed SectionTagSize field, padded with zero bytes after the tag
    // text, and is followed by the version, the count and the records.
    char tag[SectionTagSize] = {};
    std::memcpy(tag, SectionTag, std::strlen(SectionTag));
    file->Write(tag, SectionTagSize);
    file->Write(SectionVersion);
    file->Write(int32_t(m_pieces.GetCount()));
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        m_pieces[i].Save(file);
    return !file->Failed();
}

bool CPieceDataManage::Load(CMemFile* file, const wxString& garmentFile)
{
    Destroy();
    if (!file)
        return false;
    // The extra byte keeps the tag NUL-terminated for strcasecmp, which compares without regard to
    // case.
    char tag[SectionTagSize + 1] = {};
    int n = SectionTagSize;
    if (!file->Read(tag, n) || strcasecmp(tag, SectionTag) != 0)
        return false;
    int32_t version = 0, count = 0;
    file->Read(version);
    if (!file->Read(count) || count < 0)
        return false;
    // Each record takes some bytes: a count the rest cannot hold is damage,
    // not a list of empty pieces.
    if (int64_t(count) * MinRecordSize > int64_t(file->GetLength()) - file->GetPos())
        return false;
    m_pieces.Alloc(size_t(count));
    CPieceData scratch;
    // On a failed record false is returned, but the pieces loaded so far stay in the array. The
    // array holds its pieces by copy, so scratch is destroyed before the next record reuses it.
    for (int32_t i = 0; i < count; ++i)
    {
        if (!scratch.LoadWhole(file, garmentFile))
            return false;
        m_pieces.Add(scratch);
        scratch.Destroy();
    }
    return true;
}

void CPieceDataManage::GenMarkData(CGarment* garment, bool flagOption)
{
    Destroy();
    // The flags are reset before the null check, so a null garment still leaves an empty array
    // with these settings.
    m_exportFlag = false;
    m_sewMade = true;
    if (!garment)
        return;
    std::unique_ptr<CProgressDlg> progress = ProgressFor(_("Generate mark pieces data"));
    CGrid* table = garment->GetSizeGrid();
    CActionList* history = garment->GetActionList();
    const int columns = table->GetColumnCount();
    // The last column is the placeholder "...", not a size.
    const int sizes = columns - 1;
    if (progress)
        progress->SetMainRange(sizes, wxString());
    CPieceData scratch;
    for (int i = 0; i < sizes; ++i)
    {
        const wxString size = table->GetColumn(i)->GetName();
        CDataManage* store = history ? history->GetDM(size) : nullptr;
        if (progress)
        {
            progress->UpdateMain(i + 1, wxString::Format(_("Now is generate %s pieces ..."), size));
            progress->SetSubRange(100, wxString());
        }
        if (!store)
            continue;
        wxArrayString names;
        store->GetPiecesName(&names);
        if (progress)
            progress->SetSubRange(int(names.GetCount()), wxString());
        for (size_t j = 0; j < names.GetCount(); ++j)
        {
            CPiece* piece = store->GetPiece(names[j]);
            if (progress)
                progress->UpdateSub(int(j + 1), wxString::Format(_("Now is processed piece %s ..."), names[j]));
            if (!piece)
                continue;
            // The first argument is always true here, matching m_sewMade; GenData passes its sew
            // flag instead.
            piece->MakePieceData(true, true, true, &scratch, flagOption, true);
            m_pieces.Add(scratch);
        }
    }
}

// Pieces are added size by size in the order of sizeNames, and within a size in the order of
// pieceNames; sizes without a store and names without a piece are skipped.
void CPieceDataManage::GenData(CGarment* garment, const wxArrayString& pieceNames, const wxArrayString& sizeNames,
                               bool sew, bool exportFlag, bool flagOption)
{
    Destroy();
    m_sewMade = sew;
    m_exportFlag = exportFlag;
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    if (!history)
        return;
    CPieceData scratch;
    for (size_t s = 0; s < sizeNames.GetCount(); ++s)
    {
        CDataManage* store = history->GetDM(sizeNames[s]);
        if (!store)
            continue;
        for (size_t j = 0; j < pieceNames.GetCount(); ++j)
        {
            CPiece* piece = store->GetPiece(pieceNames[j]);
            if (!piece)
                continue;
            piece->MakePieceData(sew, true, true, &scratch, flagOption, true);
            m_pieces.Add(scratch);
        }
    }
}

// Collects distinct sizes in first-seen order, compared case-sensitively, and lists each one
// twice, once with each of two suffixes, so pieces of sizes S, M, S give four entries; the return
// value is that count.
int CPieceDataManage::GetSizes(wxArrayString* sizes) const
{
    if (!sizes)
        return 0;
    sizes->Clear();
    wxArrayString seen;
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        if (seen.Index(m_pieces[i].GetSize(), true) == wxNOT_FOUND)
            seen.Add(m_pieces[i].GetSize());
    const wxString withGrain = wxString::FromUTF8("顺");
    const wxString against = wxString::FromUTF8("逆");
    for (size_t i = 0; i < seen.GetCount(); ++i)
    {
        sizes->Add(seen[i] + withGrain);
        sizes->Add(seen[i] + against);
    }
    return int(sizes->GetCount());
}

// Distinct names are kept in first-seen order, compared case-sensitively.
int CPieceDataManage::GetNames(wxArrayString* names) const
{
    if (!names)
        return 0;
    names->Clear();
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        if (names->Index(m_pieces[i].GetName(), true) == wxNOT_FOUND)
            names->Add(m_pieces[i].GetName());
    return int(names->GetCount());
}

CPieceData* CPieceDataManage::GetFirstData()
{
    if (m_pieces.IsEmpty())
        return nullptr;
    m_cursor = 0;
    return &m_pieces[0];
}

// Only meaningful after GetFirstData; past the end it keeps returning null while the cursor still
// advances.
CPieceData* CPieceDataManage::GetNextData()
{
    ++m_cursor;
    if (m_cursor < 0 || size_t(m_cursor) >= m_pieces.GetCount())
        return nullptr;
    return &m_pieces[size_t(m_cursor)];
}

CPieceData* CPieceDataManage::GetDataAt(int index)
{
    if (index < 0 || size_t(index) >= m_pieces.GetCount())
        return nullptr;
    return &m_pieces[size_t(index)];
}

CPieceData* CPieceDataManage::GetData(const wxString& name, const wxString& size)
{
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        if (m_pieces[i].GetName() == name && m_pieces[i].GetSize() == size)
            return &m_pieces[i];
    return nullptr;
}

// An exact name match wins; only then is the TemplateName form of the name tried.
CPieceData* CPieceDataManage::GetPieceData(const wxString& pieceName, const wxString& size)
{
    if (CPieceData* piece = GetData(pieceName, size))
        return piece;
    return GetData(CPieceData::TemplateName(pieceName), size);
}

void CPieceDataManage::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    Union(
        m_pieces, [](const CPieceData& p, float& a, float& b, float& c, float& d) { p.GetBoundBox(a, b, c, d); },
        minX, minY, maxX, maxY);
}

void CPieceDataManage::GetBoundBox2(float& minX, float& minY, float& maxX, float& maxY) const
{
    Union(
        m_pieces, [](const CPieceData& p, float& a, float& b, float& c, float& d) { p.GetBoundBox2(a, b, c, d); },
        minX, minY, maxX, maxY);
}

// When pieces overlap, the first piece in array order that contains the point wins.
CPieceData* CPieceDataManage::HitPiece(float x, float y)
{
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        if (m_pieces[i].PtInPiece(x, y))
            return &m_pieces[i];
    return nullptr;
}

CPieceData* CPieceDataManage::AddPieceData(const CPieceData& piece)
{
    m_pieces.Add(piece);
    return &m_pieces.Last();
}

// Matches by address, so only a pointer into this array is found; a pointer to an equal piece held
// elsewhere returns false. The piece is destroyed before it is removed.
bool CPieceDataManage::DeletePiece(CPieceData* piece)
{
    for (size_t i = 0; i < m_pieces.GetCount(); ++i)
        if (&m_pieces[i] == piece)
        {
            m_pieces[i].Destroy();
            m_pieces.RemoveAt(i);
            return true;
        }
    return false;
}
