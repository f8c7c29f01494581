// A marking task: its record, rows, markers and copies.
#include "garvel/marker/MarkData.h"

#include <new>

#include <wx/translation.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/RecordCount.h"
#include "platform/Translated.h"

namespace {
// What a marker's record takes at least: an empty cloth name, its numbers,
// empty lists and the grid.
constexpr int MarkerMinRecordSize = 82;

// Adds the item only when no entry equals it, with case taken into account.
void AddOnce(wxArrayString* list, const wxString& item)
{
    if (list->Index(item, true) == wxNOT_FOUND)
        list->Add(item);
}
} // namespace

wxString CMarkData::ShownSize(const wxString& size)
{
    static const wxString withGrain = wxString::FromUTF8("顺");
    static const wxString against = wxString::FromUTF8("逆");
    // base drops the last character; an empty size gives an empty base.
    const wxString base = size.Left(size.length() ? size.length() - 1 : 0);
    // A size ending in one of the two grain marks is rebuilt through a translated template, so
    // that a translation can word the mark its own way.
    if (size.EndsWith(withGrain))
        return wxString::Format(Translated("%s顺"), base);
    if (size.EndsWith(against))
        return wxString::Format(Translated("%s逆"), base);
    return size;
}

CMarkData::~CMarkData()
{
    Destroy();
}

CMarkData& CMarkData::operator=(const CMarkData& other)
{
    // The self check keeps Destroy from freeing what is about to be copied.
    if (this == &other)
        return *this;
    Destroy();
    CopyCommon(other);
    m_showSew = other.m_showSew;
    m_showFrame = other.m_showFrame;
    m_showInner = other.m_showInner;
    m_fillPiece = other.m_fillPiece;
    m_showGarment = other.m_showGarment;
    m_showMaterial = other.m_showMaterial;
    m_showName = other.m_showName;
    m_showSize = other.m_showSize;
    m_showGrain = other.m_showGrain;
    m_showShrink = other.m_showShrink;
    m_showSizeSN = other.m_showSizeSN;
    m_showSetIndex = other.m_showSetIndex;
    // Each clone is owned by this task. The other task's current marker maps to its clone, and
    // stays null when it is none of the other's markers.
    for (size_t i = 0; i < other.m_marks.GetCount(); ++i)
    {
        COneMark* mark = other.m_marks[i]->Clone(this);
        m_marks.Add(mark);
        if (other.m_marks[i] == other.m_curMark)
            m_curMark = mark;
    }
    // The pieces in hand are never copied.
    m_curPieces.Empty();
    SetCurMark(m_curMark);
    // The clones' cuts have no halves yet, and their placements of halves
    // still point at the other task's: the halves are made for this task.
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        m_marks[i]->GetCutPiece().DoCut(m_marks[i]);
    return *this;
}

void CMarkData::CopyTarget(const CMarkData& other)
{
    if (this == &other)
        return;
    Destroy();
    CopyCommon(other);
    for (size_t i = 0; i < other.m_marks.GetCount(); ++i)
    {
        // A copy of the settings and targets, re-owned by this task.
        COneMark* settings = other.m_marks[i]->CloneTarget();
        COneMark* mark = settings->Clone(this);
        delete settings;
        m_marks.Add(mark);
    }
    m_curPieces.Empty();
    // A target copy has no current marker.
    SetCurMark(static_cast<COneMark*>(nullptr));
}

void CMarkData::CopyCommon(const CMarkData& other)
{
    m_name = other.m_name;
    m_autoPage = other.m_autoPage;
    m_pageLength = other.m_pageLength;
    m_tables = other.m_tables;
    m_materialGroup = other.m_materialGroup;
    // Deep copies, so each task frees only its own pieces. Preview copies get their area and box
    // recomputed.
    for (size_t i = 0; i < other.m_pieces.GetCount(); ++i)
        m_pieces.Add(other.m_pieces[i]->Clone());
    for (size_t i = 0; i < other.m_invPieces.GetCount(); ++i)
        m_invPieces.Add(other.m_invPieces[i]->Clone());
    for (size_t i = 0; i < other.m_previewPieces.GetCount(); ++i)
    {
        CPieceData* preview = other.m_previewPieces[i]->Clone();
        preview->CalcuArea();
        preview->UpdateBox();
        m_previewPieces.Add(preview);
    }
}

// ---------------------------------------------------------------- record

bool CMarkData::Save(CMemFile* f) const
{
    if (!f)
        return false;
    try
    {
        // The write order must match Load field for field: name, rows, material group, markers,
        // twelve display flags, paging flag and page length.
        f->Write(m_name);
        f->Write(int32_t(m_tables.GetCount()));
        for (size_t i = 0; i < m_tables.GetCount(); ++i)
            m_tables[i].Save(f);
        f->Write(m_materialGroup);
        f->Write(int32_t(m_marks.GetCount()));
        for (size_t i = 0; i < m_marks.GetCount(); ++i)
            m_marks[i]->Save(f);
        // All twelve flags are always written; Load reads the last two only for version 2 or
        // later.
        for (bool flag : {m_showSew, m_showFrame, m_showInner, m_fillPiece, m_showGarment, m_showMaterial, m_showName,
                          m_showSize, m_showGrain, m_showShrink, m_showSizeSN, m_showSetIndex})
            f->Write(flag);
        f->Write(m_autoPage);
        f->Write(m_pageLength);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return !f->Failed();
}

bool CMarkData::Load(CMemFile* f, uint32_t version)
{
    // Anything read before a failure stays in the task; nothing from before the call does.
    Destroy();
    if (!f)
        return false;
    try
    {
        int32_t n = 0;
        // Each count is checked against the bytes left, at a minimum record size, before any row
        // or marker is allocated.
        if (!f->Read(m_name) || !ReadRecordCount(f, n, MARKTABLE::MinRecordSize))
            return false;
        for (int32_t i = 0; i < n; ++i)
        {
            MARKTABLE row;
            if (!row.Load(f))
                return false;
            m_tables.Add(row);
        }
        if (!f->Read(m_materialGroup) || !ReadRecordCount(f, n, MarkerMinRecordSize))
            return false;
        for (int32_t i = 0; i < n; ++i)
        {
            auto* mark = new COneMark(this);
            // Owned from here on, so that a failure frees it with the rest.
            m_marks.Add(mark);
            if (!mark->Load(f))
                return false;
        }
        for (bool* flag : {&m_showSew, &m_showFrame, &m_showInner, &m_fillPiece, &m_showGarment, &m_showMaterial,
                           &m_showName, &m_showSize, &m_showGrain, &m_showShrink})
            if (!f->Read(*flag))
                return false;
        // Older records stop after ten flags, and the last two keep whatever values they had.
        if (version >= 2 && !(f->Read(m_showSizeSN) && f->Read(m_showSetIndex)))
            return false;
        return f->Read(m_autoPage) && f->Read(m_pageLength);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// ---------------------------------------------------------------- rows

void CMarkData::AddTable(const MARKTABLE& row)
{
    // A row with the same file and size only takes the new set count, so each file and size pair
    // stays a single row.
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        if (m_tables[i].file == row.file && m_tables[i].size == row.size)
        {
            m_tables[i].sets = row.sets;
            return;
        }
    m_tables.Add(row);
}

MARKTABLE* CMarkData::GetTable(int index)
{
    return index >= 0 && size_t(index) < m_tables.GetCount() ? &m_tables[size_t(index)] : nullptr;
}

bool CMarkData::DeleteTable(int index)
{
    if (index < 0 || size_t(index) >= m_tables.GetCount())
        return false;
    m_tables.RemoveAt(size_t(index));
    return true;
}

bool CMarkData::DeleteTable(const wxString& file, const wxString& size)
{
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        if (m_tables[i].file == file && m_tables[i].size == size)
        {
            m_tables.RemoveAt(i);
            return true;
        }
    return false;
}

void CMarkData::DeleteTable(const wxString& file)
{
    // Walks from the end so that removing a row never skips the one after it.
    for (size_t i = m_tables.GetCount(); i-- > 0;)
        if (m_tables[i].file == file)
            m_tables.RemoveAt(i);
}

int CMarkData::GetMarkSet(const wxString& file, const wxString& size) const
{
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        if (m_tables[i].file == file && m_tables[i].size == size)
            return m_tables[i].sets;
    // 0 when no row matches.
    return 0;
}

bool CMarkData::SetMarkSet(const wxString& file, const wxString& size, int sets)
{
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        if (m_tables[i].file == file && m_tables[i].size == size)
        {
            m_tables[i].sets = sets;
            return true;
        }
    return false;
}

void CMarkData::GetGarments(wxArrayString* files) const
{
    if (!files)
        return;
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        AddOnce(files, m_tables[i].file);
}

void CMarkData::GetGarmentSizes(const wxString& file, wxArrayString* sizes) const
{
    if (!sizes)
        return;
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        if (m_tables[i].file == file)
            AddOnce(sizes, m_tables[i].size);
}

// ---------------------------------------------------------------- markers

COneMark* CMarkData::AddMark(const wxString& cloth)
{
    // One marker per cloth through this call: an existing one is returned as it is.
    if (COneMark* mark = GetMark(cloth))
        return mark;
    auto* mark = new COneMark(this);
    mark->SetCloth(cloth);
    m_marks.Add(mark);
    return mark;
}

COneMark* CMarkData::GetMark(const wxString& cloth) const
{
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        if (m_marks[i]->GetCloth() == cloth)
            return m_marks[i];
    return nullptr;
}

COneMark* CMarkData::GetMark(int index) const
{
    return index >= 0 && size_t(index) < m_marks.GetCount() ? m_marks[size_t(index)] : nullptr;
}

void CMarkData::GetMarksName(wxArrayString* names) const
{
    if (!names)
        return;
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        names->Add(m_marks[i]->GetCloth());
}

int CMarkData::IndexOfMark(const COneMark* mark) const
{
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        if (m_marks[i] == mark)
            return int(i);
    // -1 when the marker is none of the task's.
    return -1;
}

bool CMarkData::DeleteMark(COneMark* mark)
{
    const int index = IndexOfMark(mark);
    if (index < 0)
        return false;
    if (m_curMark == mark)
        m_curMark = nullptr;
    // Counted again while the marker is still one of the task's.
    SetCurMark(m_curMark);
    // The marker is freed before its slot is removed, using the index found first.
    delete mark;
    m_marks.RemoveAt(size_t(index));
    return true;
}

bool CMarkData::DeleteMark(int index)
{
    COneMark* mark = GetMark(index);
    return mark && DeleteMark(mark);
}

bool CMarkData::DeleteMark(const wxString& cloth)
{
    COneMark* mark = GetMark(cloth);
    return mark && DeleteMark(mark);
}

// ---------------------------------------------------------------- whole task

void CMarkData::Destroy()
{
    // Pieces go first, and DestroyPieceData clears each marker's pointers to them, before the
    // markers themselves are destroyed.
    m_tables.Empty();
    DestroyPieceData();
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
    {
        m_marks[i]->Destroy();
        delete m_marks[i];
    }
    m_marks.Empty();
    m_curMark = nullptr;
    m_curPieces.Empty();
    m_name.clear();
}

void CMarkData::DestroyPieceData()
{
    for (CPieceDataArrayPtr* list : {&m_pieces, &m_invPieces, &m_previewPieces})
    {
        for (size_t i = 0; i < list->GetCount(); ++i)
            delete (*list)[i];
        list->Empty();
    }
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        m_marks[i]->SetNullPiece();
    m_curPieces.Empty();
}

void CMarkData::DestroyTempData()
{
    // Rows and markers stay; only the pieces and each marker's own temporary data go.
    DestroyPieceData();
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        m_marks[i]->DestroyTempData();
}

void CMarkData::RenameDesignFileName(const wxString& from, const wxString& to)
{
    // Both the rows and every marker's records follow the rename.
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        if (m_tables[i].file == from)
            m_tables[i].file = to;
    for (size_t i = 0; i < m_marks.GetCount(); ++i)
        m_marks[i]->RenameDesignFileName(from, to);
}
