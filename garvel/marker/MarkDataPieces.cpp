// A marking task's pieces: made from the project's stored piece sets,
// handed to the markers as targets, and counted.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "platform/Gb18030.h"

namespace {
// The grain mark that turns a row's pieces against the grain.
const wxString AgainstGrain = wxString::FromUTF8("\xE9\x80\x86");

// Counts read from a record can be anything an int holds.
int Clamped(int64_t n)
{
    // Saturates instead of wrapping: 100000 sets times 50000 pieces per set is 5e9, which comes
    // back as INT32_MAX rather than a negative count.
    return int(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// A row's size without its last two bytes as the file holds it: the size
// name without its trailing grain mark.
wxString SizeOfRow(const wxString& rowSize)
{
    // The trim is done on the GB18030 bytes, not on wxString characters, so exactly two encoded
    // bytes are dropped; a row shorter than two bytes gives an empty size.
    const std::string bytes = CGb18030::Encode(rowSize);
    return bytes.size() < 2 ? wxString() : CGb18030::Decode(bytes.data(), bytes.size() - 2);
}

void AddOnce(wxArrayString* list, const wxString& item)
{
    // The search is case-sensitive, and items already in the list before the call also count as
    // present, so the first-seen order is kept.
    if (list->Index(item, true) == wxNOT_FOUND)
        list->Add(item);
}

// Linear scan returning the first piece whose file, name and size all match; null when none does.
CPieceData* Find(const CPieceDataArrayPtr& list, const wxString& file, const wxString& name, const wxString& size)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        CPieceData* p = list[i];
        if (p->GetFile() == file && p->GetName() == name && p->GetSize() == size)
            return p;
    }
    return nullptr;
}

// Compares pointers, so a different object with the same file, name and size is not held.
bool Holds(const CPieceDataArrayPtr& list, const CPieceData* piece)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == piece)
            return true;
    return false;
}

CPieceData* At(const CPieceDataArrayPtr& list, int index)
{
    // A negative or past-the-end index gives null instead of reading out of range.
    return index >= 0 && size_t(index) < list.GetCount() ? list[size_t(index)] : nullptr;
}
} // namespace

bool CMarkData::SetCurMark(COneMark* mark)
{
    // A mark that does not belong to this task is not made current; the current mark is cleared
    // instead.
    m_curMark = mark && IndexOfMark(mark) >= 0 ? mark : nullptr;
    // RefleshPieceData builds new piece objects and then calls here, so every mark, not only the
    // current one, has its stored pointers re-pointed: pieces from m_pieces with the mirrored flag
    // false, pieces from m_invPieces with it true.
    for (size_t m = 0; m < m_marks.GetCount(); ++m)
    {
        for (size_t i = 0; i < m_pieces.GetCount(); ++i)
            m_marks[m]->UpdatePiecePtr(m_pieces[i], false);
        for (size_t i = 0; i < m_invPieces.GetCount(); ++i)
            m_marks[m]->UpdatePiecePtr(m_invPieces[i], true);
    }
    // With a current mark only that mark's piece counts are refreshed, and the result is true.
    if (m_curMark)
    {
        m_curMark->UpdatePiecesMarkNum();
        return true;
    }
    // Without a current mark each piece is recounted task-wide: total is the garment-and-size sets
    // times the pieces per set (the mirrored count for m_invPieces), so 3 sets of 2 gives 6, and
    // marked counts are summed over all marks.
    for (bool mirrored : {false, true})
    {
        const CPieceDataArrayPtr& list = mirrored ? m_invPieces : m_pieces;
        for (size_t i = 0; i < list.GetCount(); ++i)
        {
            CPieceData* p = list[i];
            const int perSet = mirrored ? p->GetInvNum() : p->GetNum();
            p->SetTotal(Clamped(int64_t(GetMarkSet(p->GetFile(), p->GetSize())) * perSet));
            // Sums are kept in 64 bits and clamped only at the end, so many marks cannot overflow
            // an int while adding.
            int64_t marked = 0, willMarked = 0;
            for (size_t m = 0; m < m_marks.GetCount(); ++m)
            {
                marked += m_marks[m]->GetMarked(p);
                willMarked += m_marks[m]->GetWillMarked(p);
            }
            p->SetMarked(Clamped(marked));
            p->SetWillMarked(Clamped(willMarked));
        }
    }
    return false;
}

// An unknown cloth clears the current mark and recounts all pieces; the result is true only when a
// mark with this cloth became current.
bool CMarkData::SetCurMark(const wxString& cloth)
{
    COneMark* mark = GetMark(cloth);
    const bool found = SetCurMark(mark);
    return mark && found;
}

// Offers every plain and mirrored piece to the mark with the piece's whole total as its count;
// with material grouping on, only pieces whose material equals the mark's cloth are offered.
void CMarkData::DistributeMark(COneMark* mark)
{
    if (!mark)
        return;
    for (bool mirrored : {false, true})
    {
        const CPieceDataArrayPtr& list = mirrored ? m_invPieces : m_pieces;
        for (size_t i = 0; i < list.GetCount(); ++i)
        {
            CPieceData* p = list[i];
            if (m_materialGroup && p->GetMaterial() != mark->GetCloth())
                continue;
            mark->AddTargetPiece(p, mirrored, p->GetTotal());
        }
    }
}

CPieceData* CMarkData::GetPiece(const wxString& file, const wxString& name, const wxString& size,
                                bool mirrored) const
{
    // The same file, name and size can exist in both lists as separate objects, so the flag picks
    // which one is returned.
    return Find(mirrored ? m_invPieces : m_pieces, file, name, size);
}

CPieceData* CMarkData::GetPiece(const ONEPIECE& id) const
{
    return GetPiece(id.file, id.name, id.size, id.mirrored);
}

ONEPIECE CMarkData::GetPieceInfo(CPieceData* piece) const
{
    ONEPIECE id;
    // The mirror flag is taken from the list that holds the pointer, not from the piece; a piece
    // in neither list gives a default ONEPIECE.
    const bool plain = piece && Holds(m_pieces, piece);
    const bool mirrored = piece && !plain && Holds(m_invPieces, piece);
    if (!plain && !mirrored)
        return id;
    id.file = piece->GetFile();
    id.size = piece->GetSize();
    id.name = piece->GetName();
    id.mirrored = mirrored;
    id.piece = piece;
    return id;
}

CPieceData* CMarkData::GetPreviewPiece(const wxString& file, const wxString& name) const
{
    // Previews are keyed by file and name only, so one preview stands for a garment piece in every
    // size.
    for (size_t i = 0; i < m_previewPieces.GetCount(); ++i)
        if (m_previewPieces[i]->GetFile() == file && m_previewPieces[i]->GetName() == name)
            return m_previewPieces[i];
    return nullptr;
}

CPieceData* CMarkData::GetPieceAt(int index) const
{
    return At(m_pieces, index);
}

CPieceData* CMarkData::GetInvPieceAt(int index) const
{
    return At(m_invPieces, index);
}

CPieceData* CMarkData::GetPreviewAt(int index) const
{
    return At(m_previewPieces, index);
}

// Entries are "file\nname" and are appended to whatever the list already holds; with a current
// mark they come from its targets, otherwise from the previews.
void CMarkData::GetPieces(wxArrayString* pieces) const
{
    if (!pieces)
        return;
    if (m_curMark)
    {
        CPieceNumArray& targets = m_curMark->GetTargetPieces();
        for (size_t i = 0; i < targets.GetCount(); ++i)
            AddOnce(pieces, wxString::Format("%s\n%s", targets[i].file, targets[i].name));
        return;
    }
    for (size_t i = 0; i < m_previewPieces.GetCount(); ++i)
        AddOnce(pieces, wxString::Format("%s\n%s", m_previewPieces[i]->GetFile(), m_previewPieces[i]->GetName()));
}

void CMarkData::GetSizes(wxArrayString* sizes) const
{
    if (!sizes)
        return;
    // Without a current mark the sizes come from the table rows, whether or not any piece was
    // built for a row.
    if (m_curMark)
    {
        CPieceNumArray& targets = m_curMark->GetTargetPieces();
        for (size_t i = 0; i < targets.GetCount(); ++i)
            AddOnce(sizes, targets[i].size);
        return;
    }
    for (size_t i = 0; i < m_tables.GetCount(); ++i)
        AddOnce(sizes, m_tables[i].size);
}

void CMarkData::GetAllMaterial(wxArrayString& materials) const
{
    // Taken from previews, so each garment piece adds its material once whatever its sizes.
    for (size_t i = 0; i < m_previewPieces.GetCount(); ++i)
        AddOnce(&materials, m_previewPieces[i]->GetMaterial());
}

void CMarkData::GetGarmentMaterial(const wxString& file, wxArrayString& materials) const
{
    for (size_t i = 0; i < m_previewPieces.GetCount(); ++i)
        if (m_previewPieces[i]->GetFile() == file)
            AddOnce(&materials, m_previewPieces[i]->GetMaterial());
}

// Total minus what all marks were given; this goes negative when marks were given more, as total 6
// with 4 and 3 given returns -1.
int CMarkData::GetNoDistPieceCount(CPieceData* piece, bool mirrored) const
{
    if (!piece)
        return 0;
    int64_t given = 0;
    for (size_t m = 0; m < m_marks.GetCount(); ++m)
        given += m_marks[m]->GetDistPieceCount(piece, mirrored);
    return Clamped(int64_t(piece->GetTotal()) - given);
}

void CMarkData::RefleshPieceData(CMarkDataManage* manage, bool contours)
{
    // Rebuilds the task's plain, mirrored and preview pieces from each garment's stored piece set;
    // a garment whose set fails to load is skipped, and a null manager leaves the task with no
    // pieces.
    DestroyPieceData();
    wxArrayString garments;
    GetGarments(&garments);
    for (size_t g = 0; g < garments.GetCount() && manage; ++g)
    {
        CPieceDataManage set;
        if (!manage->LoadMarkPiece(garments[g], set, false))
            continue;
        ExtractPreview(&set);
        wxArrayString sizes;
        GetGarmentSizes(garments[g], &sizes);
        for (int k = 0; k < set.GetDataCount(); ++k)
        {
            const CPieceData* source = set.GetDataAt(k);
            int matches = 0;
            // At most the first two table rows whose size matches are used for each source piece.
            for (size_t s = 0; s < sizes.GetCount() && matches < 2; ++s)
            {
                // A matching row with zero or negative sets still uses up one of the two slots
                // before being skipped.
                if (source->GetSize() != SizeOfRow(sizes[s]))
                    continue;
                ++matches;
                const int sets = GetMarkSet(garments[g], sizes[s]);
                if (sets <= 0)
                    continue;
                // The grain mark is looked for in the full row size, while the match above used
                // the size without it.
                const bool against = sizes[s].Contains(AgainstGrain);
                for (bool mirrored : {false, true})
                {
                    const int perSet = mirrored ? source->GetInvNum() : source->GetNum();
                    if (perSet <= 0)
                        continue;
                    // The source belongs to the local set and dies with it, so the task keeps its
                    // own clone in the list chosen below.
                    CPieceData* p = source->Clone();
                    if (!m_showSew)
                        p->GetSew()->DoEmpty();
                    // The piece takes the full row size, grain mark included; GetPiece and
                    // DeleteUnUsedData then look pieces up by that row size.
                    p->SetSize(sizes[s]);
                    p->SetTotal(Clamped(int64_t(sets) * perSet));
                    p->SetMarked(0);
                    if (mirrored)
                        p->Invert();
                    if (against)
                        p->Against();
                    // Box and area are recomputed after the mirror and grain turns so they
                    // describe the final shape.
                    p->UpdateBox();
                    p->CalcuArea();
                    (mirrored ? m_invPieces : m_pieces).Add(p);
                }
            }
        }
    }
    // Runs before SetCurMark: targets naming pieces that were not rebuilt are removed first, then
    // the surviving targets are re-pointed at the new objects and the counts redone.
    DeleteUnUsedData();
    SetCurMark(m_curMark);
    m_curPieces.Empty();
    if (contours)
        for (size_t m = 0; m < m_marks.GetCount(); ++m)
            m_marks[m]->UpdateCollision();
}

// The first piece set that supplies a file and name makes its preview; later sets with the same
// pair add nothing.
void CMarkData::ExtractPreview(CPieceDataManage* set)
{
    if (!set)
        return;
    for (int k = 0; k < set->GetDataCount(); ++k)
    {
        const CPieceData* source = set->GetDataAt(k);
        if (GetPreviewPiece(source->GetFile(), source->GetName()))
            continue;
        CPieceData* p = source->Clone();
        if (!m_showSew)
            p->GetSew()->DoEmpty();
        p->ExtractPreview();
        // The preview is laid horizontal and mirrored vertically before its area and box are
        // computed.
        p->MakeHorz();
        p->VertMirror();
        p->CalcuArea();
        p->UpdateBox();
        m_previewPieces.Add(p);
    }
}

void CMarkData::DeleteUnUsedData()
{
    for (size_t m = 0; m < m_marks.GetCount(); ++m)
    {
        CPieceNumArray& targets = m_marks[m]->GetTargetPieces();
        // Walks backwards so RemoveAt does not shift a target that is still to be checked.
        for (size_t t = targets.GetCount(); t-- > 0;)
            if (!GetPiece(targets[t]))
                targets.RemoveAt(t);
        m_marks[m]->DeleteUnUsedData();
    }
}

// Makes this task match an edited copy: name, optionally tables and material grouping with a piece
// rebuild, page settings, then marks matched by cloth.
void CMarkData::UpdateTarget(CMarkDataManage* manage, CMarkData& other, bool tables)
{
    if (this == &other)
        return;
    m_name = other.m_name;
    if (tables)
    {
        m_tables = other.m_tables;
        m_materialGroup = other.m_materialGroup;
        RefleshPieceData(manage, false);
    }
    m_autoPage = other.m_autoPage;
    m_pageLength = other.m_pageLength;
    // Backwards, because DeleteMark removes from m_marks while it is being walked.
    for (size_t m = m_marks.GetCount(); m-- > 0;)
        if (!other.GetMark(m_marks[m]->GetCloth()))
            DeleteMark(m_marks[m]);
    for (size_t m = 0; m < m_marks.GetCount(); ++m)
    {
        COneMark* mark = m_marks[m];
        // Never null here: the loop above deleted every mark whose cloth the other task lacks.
        COneMark* edited = other.GetMark(mark->GetCloth());
        std::vector<CPieceData*> dropped;
        CPieceNumArray& targets = mark->GetTargetPieces();
        // Pointers are collected first and deleted afterwards, so the target array is not changed
        // while it is indexed.
        for (size_t t = 0; t < targets.GetCount(); ++t)
            if (edited->GetDistPieceCount(targets[t]) == 0)
                dropped.push_back(targets[t].piece);
        for (CPieceData* p : dropped)
            mark->DeleteTargetPiece(p);
    }
    for (size_t o = 0; o < other.m_marks.GetCount(); ++o)
    {
        COneMark* edited = other.m_marks[o];
        COneMark* mark = AddMark(edited->GetCloth());
        CPieceNumArray& targets = edited->GetTargetPieces();
        for (size_t t = 0; t < targets.GetCount(); ++t)
            mark->AddTargetPiece(GetPiece(targets[t]), targets[t].mirrored, targets[t].count);
    }
    // Every mark's collision data is rebuilt because targets and pieces may both have changed.
    for (size_t m = 0; m < m_marks.GetCount(); ++m)
        m_marks[m]->UpdateCollision();
}
