/*
 * Holds one marker layout for one cloth within a task: its cloth settings, the target pieces with
 * their counts, the placed-piece records, per-edge deltas, a cut piece, sorted edge lines and a
 * table grid. Save writes these in a fixed order with an int32 count before each list, and Load
 * reads them back in that order, clearing the mark first and rejecting bad counts or
 * non-coordinate values. The target and placement records hold pointers into the task's piece
 * lists, which UpdatePiecePtr re-points whenever the task rebuilds them. Length and use rate are
 * measured from the bound boxes of placed pieces that are not waiting. Destroy, which the
 * destructor also runs, frees the placement records the mark owns and resets the collision engine
 * and undo history.
 */
#include "garvel/marker/OneMark.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/RecordCount.h"

// Keeps a pointer to its task; the mark never deletes it.
COneMark::COneMark(CMarkData* task) : m_markData(task)
{
}

COneMark::~COneMark()
{
    Destroy();
}

COneMark& COneMark::operator=(const COneMark& other)
{
    if (this == &other)
        return *this;
    // Frees this mark's placement records and clears its engine and undo before copying; the undo
    // history is not copied.
    Destroy();
    m_markData = other.m_markData;
    m_cloth = other.m_cloth;
    m_width = other.m_width;
    m_pieceSpace = other.m_pieceSpace;
    m_clothSpace = other.m_clothSpace;
    m_direct = other.m_direct;
    m_warpwise = other.m_warpwise;
    m_broadwise = other.m_broadwise;
    m_moveDelta = other.m_moveDelta;
    m_rotateDelta = other.m_rotateDelta;
    m_targets = other.m_targets;
    m_nextId = other.m_nextId;
    // m_markInfo holds raw pointers the mark deletes in Destroy, so each record is cloned rather
    // than shared.
    for (size_t r = 0; r < other.m_markInfo.GetCount(); ++r)
        m_markInfo.Add(other.m_markInfo[r]->Clone());
    m_collision = other.m_collision;
    m_markLength2 = other.m_markLength2;
    m_markWidth2 = other.m_markWidth2;
    m_markTop2 = other.m_markTop2;
    m_markBottom2 = other.m_markBottom2;
    m_edgeDeltas = other.m_edgeDeltas;
    m_cutPiece = other.m_cutPiece;
    m_edgeLines = other.m_edgeLines;
    m_gridType = other.m_gridType;
    m_gridSpaceX = other.m_gridSpaceX;
    m_gridSpaceY = other.m_gridSpaceY;
    m_gridOffsetX = other.m_gridOffsetX;
    m_gridOffsetY = other.m_gridOffsetY;
    m_gridMirrored = other.m_gridMirrored;
    m_gridTolerance = other.m_gridTolerance;
    m_shrinkType = other.m_shrinkType;
    return *this;
}

// The write order is the file format and must stay in step with Load; the result depends only on
// the stream's failed state afterwards.
bool COneMark::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(m_cloth);
    f->Write(m_width);
    f->Write(m_pieceSpace);
    f->Write(m_clothSpace);
    f->Write(m_direct);
    f->Write(m_warpwise);
    f->Write(m_broadwise);
    f->Write(m_moveDelta);
    f->Write(m_rotateDelta);
    f->Write(int32_t(m_targets.GetCount()));
    for (size_t i = 0; i < m_targets.GetCount(); ++i)
        m_targets[i].Save(f);
    f->Write(int32_t(m_markInfo.GetCount()));
    for (size_t i = 0; i < m_markInfo.GetCount(); ++i)
        m_markInfo[i]->Save(f);
    f->Write(int32_t(m_edgeDeltas.GetCount()));
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
        m_edgeDeltas[i].Save(f);
    m_cutPiece.Save(f);
    f->Write(int32_t(m_edgeLines.GetCount()));
    for (unsigned i = 0; i < m_edgeLines.GetCount(); ++i)
        f->Write(m_edgeLines[i]);
    f->Write(m_gridType);
    f->Write(m_gridSpaceX);
    f->Write(m_gridSpaceY);
    f->Write(m_gridOffsetX);
    f->Write(m_gridOffsetY);
    f->Write(m_gridMirrored);
    f->Write(m_gridTolerance);
    f->Write(m_shrinkType);
    return !f->Failed();
}

bool COneMark::Load(CMemFile* f)
{
    // Cleared first, so a load that fails partway leaves only what was read before the failure.
    Destroy();
    if (!f)
        return false;
    if (!(f->Read(m_cloth) && f->Read(m_width) && f->Read(m_pieceSpace) && f->Read(m_clothSpace) &&
          f->Read(m_direct) && f->Read(m_warpwise) && f->Read(m_broadwise) && f->Read(m_moveDelta) &&
          f->Read(m_rotateDelta)))
        return false;
    // Settings are checked before any list is read, so a record with non-coordinate settings stops
    // here.
    if (!SettingsAreGeometry())
        return false;
    int32_t n = 0;
    // Each list count is read through ReadRecordCount with the smallest size one record of that
    // list takes; a refused count ends the load.
    if (!ReadRecordCount(f, n, PIECENUM::MinRecordSize))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        PIECENUM target;
        if (!target.Load(f))
            return false;
        m_targets.Add(target);
    }
    if (!ReadRecordCount(f, n, PIECEMARKINFO::MinRecordSize))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        auto* info = new PIECEMARKINFO;
        // Owned from here on, so that a failure below frees it with the rest.
        m_markInfo.Add(info);
        if (!info->Load(f))
            return false;
        // Contour ids are not read from the stream; every loaded method gets a new one from GenID.
        for (size_t k = 0; k < info->methods.GetCount(); ++k)
            info->methods[k].contourId = GenID();
    }
    if (!ReadRecordCount(f, n, PIECEEDGEDELTA::MinRecordSize))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        PIECEEDGEDELTA delta;
        if (!delta.Load(f))
            return false;
        m_edgeDeltas.Add(delta);
    }
    if (!m_cutPiece.Load(f))
        return false;
    // Edge lines are stored as 4-byte floats.
    if (!ReadRecordCount(f, n, 4))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        float x = 0;
        if (!f->Read(x) || !CMathOp::IsCoordinate(x))
            return false;
        // AddEdgeLine sorts and drops exact repeats, so the stored order and duplicates do not
        // survive a load.
        AddEdgeLine(x);
    }
    // The grid values are read first and only then checked as coordinates.
    return f->Read(m_gridType) && f->Read(m_gridSpaceX) && f->Read(m_gridSpaceY) && f->Read(m_gridOffsetX) &&
           f->Read(m_gridOffsetY) && f->Read(m_gridMirrored) && f->Read(m_gridTolerance) && f->Read(m_shrinkType) &&
           CMathOp::IsCoordinate(m_gridSpaceX, m_gridSpaceY) && CMathOp::IsCoordinate(m_gridOffsetX, m_gridOffsetY) &&
           CMathOp::IsCoordinate(m_gridTolerance);
}

bool COneMark::SettingsAreGeometry() const
{
    // The width is in metres, the rest in cm, shrinks as fractions.
    return CMathOp::IsCoordinate(double(m_width) * 100) && CMathOp::IsCoordinate(m_pieceSpace, m_clothSpace) &&
           CMathOp::IsCoordinate(m_warpwise, m_broadwise) && CMathOp::IsCoordinate(m_moveDelta, m_rotateDelta);
}

COneMark* COneMark::Clone(CMarkData* task) const
{
    auto* mark = new COneMark(task);
    *mark = *this;
    // The assignment copies the owner; the clone belongs to the task given.
    mark->m_markData = task;
    return mark;
}

// Copies the settings, targets, edge lines, grid and shrink type only; no placed pieces, edge
// deltas, cut piece or collision data come across.
COneMark* COneMark::CloneTarget() const
{
    auto* mark = new COneMark(m_markData);
    mark->m_cloth = m_cloth;
    mark->m_width = m_width;
    mark->m_pieceSpace = m_pieceSpace;
    mark->m_clothSpace = m_clothSpace;
    mark->m_targets = m_targets;
    mark->m_direct = m_direct;
    mark->m_warpwise = m_warpwise;
    mark->m_broadwise = m_broadwise;
    mark->m_moveDelta = m_moveDelta;
    mark->m_rotateDelta = m_rotateDelta;
    mark->m_edgeLines = m_edgeLines;
    mark->SetTableGrid(m_gridType, m_gridSpaceX, m_gridOffsetX, m_gridSpaceY, m_gridOffsetY, m_gridMirrored,
                       m_gridTolerance);
    mark->m_shrinkType = m_shrinkType;
    return mark;
}

// Frees the owned placement records, restarts ids at 1 and zeroes the cached length and width
// along with the engine and undo history.
void COneMark::Destroy()
{
    m_targets.Empty();
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        delete m_markInfo[r];
    m_markInfo.Empty();
    m_nextId = 1;
    m_edgeDeltas.Empty();
    m_cutPiece.Destroy();
    DestroyData();
    ClearEngine();
    m_markLength2 = m_markWidth2 = m_markTop2 = m_markBottom2 = 0;
    m_edgeLines.Empty();
    m_undo.Destroy();
}

// Keeps targets, placements, deltas and edge lines; only derived data, the collision engine and
// undo history go.
void COneMark::DestroyTempData()
{
    DestroyData();
    ClearEngine();
    m_undo.Destroy();
}

void COneMark::ClearEngine()
{
    m_collision.GetContours()->clear();
    m_collision.GetCollisionInfo()->clear();
    // The radius is recalculated on the now-empty contours.
    m_collision.CalculateRadius();
}

void COneMark::UpdatePiecePtr(CPieceData* piece, bool mirrored)
{
    // A null piece clears every piece pointer in the mark, not one, and drops derived data.
    if (!piece)
    {
        SetNullPiece();
        return;
    }
    // The piece does not carry its mirror side, so the caller's flag completes the identity used
    // for lookup.
    ONEPIECE id;
    id.file = piece->GetFile();
    id.size = piece->GetSize();
    id.name = piece->GetName();
    id.mirrored = mirrored;
    // Only the first matching target and the first matching placement record are re-pointed.
    const int t = FindTarget(id);
    if (t >= 0)
        m_targets[size_t(t)].piece = piece;
    const int r = FindMarkInfo(id);
    if (r >= 0)
        m_markInfo[size_t(r)]->piece = piece;
}

void COneMark::SetNullPiece()
{
    for (size_t i = 0; i < m_targets.GetCount(); ++i)
        m_targets[i].piece = nullptr;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        m_markInfo[r]->piece = nullptr;
    DestroyData();
}

wxString COneMark::GetDirectAsString() const
{
    // Codes 0, 1 and 2 have names; any other value shows as unknown.
    switch (m_direct)
    {
    case 0:
        return _("Single direct");
    case 1:
        return _("Double direct");
    case 2:
        return _("Mirror direct");
    default:
        return _("Unknown");
    }
}

void COneMark::GetTableGrid(int& type, float& spaceX, float& offsetX, float& spaceY, float& offsetY,
                            bool& mirrored, float& tolerance) const
{
    type = m_gridType;
    spaceX = m_gridSpaceX;
    offsetX = m_gridOffsetX;
    spaceY = m_gridSpaceY;
    offsetY = m_gridOffsetY;
    mirrored = m_gridMirrored;
    tolerance = m_gridTolerance;
}

void COneMark::SetTableGrid(int type, float spaceX, float offsetX, float spaceY, float offsetY, bool mirrored,
                            float tolerance)
{
    m_gridType = type;
    m_gridSpaceX = spaceX;
    m_gridOffsetX = offsetX;
    m_gridSpaceY = spaceY;
    m_gridOffsetY = offsetY;
    m_gridMirrored = mirrored;
    m_gridTolerance = tolerance;
}

PIECEMARKINFO* COneMark::GetMarkInfo(int r) const
{
    return r >= 0 && size_t(r) < m_markInfo.GetCount() ? m_markInfo[size_t(r)] : nullptr;
}

// Measured over placed, non-waiting pieces: boxes with y from 10 to 60 and 40 to 120 and right
// edges up to 250 give length 2.5, width 1.1, top 10 and bottom 120.
float COneMark::GetMarkLength(float* usedWidth, float* top, float* bottom)
{
    // maxX starts at 0, so pieces lying wholly at negative x give length 0; minY and maxY are
    // seeded from the first piece.
    float maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            if (m_markInfo[r]->methods[i].waiting)
                continue;
            CPieceData* p = GetPieceData(int(r), int(i), true);
            if (!p)
                continue;
            float x0, y0, x1, y1;
            p->GetBoundBox2(x0, y0, x1, y1);
            maxX = std::max(maxX, x1);
            minY = any ? std::min(minY, y0) : y0;
            maxY = any ? std::max(maxY, y1) : y1;
            any = true;
        }
    // Length and width are divided by 100 while top and bottom stay in the boxes' units; all four
    // are kept in the mark's fields.
    m_markLength2 = maxX / 100;
    m_markWidth2 = any ? (maxY - minY) / 100 : 0;
    m_markTop2 = any ? minY : 0;
    m_markBottom2 = any ? maxY : 0;
    if (usedWidth)
        *usedWidth = m_markWidth2;
    if (top)
        *top = m_markTop2;
    if (bottom)
        *bottom = m_markBottom2;
    return m_markLength2;
}

float COneMark::GetUseRate()
{
    float area = 0, maxX = 0;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            if (m_markInfo[r]->methods[i].waiting)
                continue;
            CPieceData* p = GetPieceData(int(r), int(i), true);
            if (!p)
                continue;
            float x0, y0, x1, y1;
            p->GetBoundBox2(x0, y0, x1, y1);
            maxX = std::max(maxX, x1);
            area += p->GetArea();
        }
    // Width 1.5 times 100 times a right edge of 200 is 30000; placed area 24000 gives 0.8. No
    // placed piece or zero width gives 0.
    const float cloth = m_width * 100 * maxX;
    return cloth == 0 ? 0 : area / cloth;
}

// Keeps the lines ascending with no exact repeats: with 10 and 30, adding 20 inserts at index 1.
void COneMark::AddEdgeLine(float x)
{
    const unsigned n = m_edgeLines.GetCount();
    if (m_edgeLines.Index(x) >= 0)
        return;
    if (n == 0 || x <= m_edgeLines[0])
    {
        m_edgeLines.Insert(x, 0);
        return;
    }
    if (x >= m_edgeLines[n - 1])
    {
        m_edgeLines.Add(x);
        return;
    }
    for (unsigned i = 1; i < n; ++i)
        if (m_edgeLines[i - 1] < x && x < m_edgeLines[i])
        {
            m_edgeLines.Insert(x, i);
            return;
        }
}

float COneMark::GetEdgeLine(int i) const
{
    // An index outside the list gives -10 rather than failing.
    return i >= 0 && unsigned(i) < m_edgeLines.GetCount() ? m_edgeLines[unsigned(i)] : -10.0f;
}

void COneMark::DeleteEdgeLine(int i)
{
    if (i >= 0 && unsigned(i) < m_edgeLines.GetCount())
        m_edgeLines.RemoveAt(unsigned(i));
}

float COneMark::GetPieceEdgeDelta(const wxString& file, const wxString& piece, int edge) const
{
    // Returns the first matching entry; no entry means a delta of 0.
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
    {
        const PIECEEDGEDELTA& d = m_edgeDeltas[i];
        if (d.file == file && d.name == piece && d.edge == edge)
            return d.delta;
    }
    return 0;
}

void COneMark::SetPieceEdgeDelta(const wxString& file, const wxString& piece, int edge, float delta)
{
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
    {
        PIECEEDGEDELTA& d = m_edgeDeltas[i];
        if (d.file == file && d.name == piece && d.edge == edge)
        {
            // A near-zero delta removes an existing entry, but when no entry matches one is still
            // appended below whatever its size.
            if (std::fabs(delta) < 0.00001f)
                m_edgeDeltas.RemoveAt(i);
            else
                d.delta = delta;
            return;
        }
    }
    PIECEEDGEDELTA d;
    d.file = file;
    d.name = piece;
    d.edge = edge;
    d.delta = delta;
    m_edgeDeltas.Add(d);
}

void COneMark::DeletePieceEdgeDelta(const wxString& file, const wxString& piece, int edge)
{
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
    {
        const PIECEEDGEDELTA& d = m_edgeDeltas[i];
        if (d.file == file && d.name == piece && d.edge == edge)
        {
            m_edgeDeltas.RemoveAt(i);
            return;
        }
    }
}

// The file name is changed in the cut piece, edge deltas, targets and placement records; derived
// data is rebuilt only if something changed.
void COneMark::RenameDesignFileName(const wxString& oldName, const wxString& newName)
{
    bool changed = m_cutPiece.RenameDesignFileName(oldName, newName);
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
        if (m_edgeDeltas[i].file == oldName)
        {
            m_edgeDeltas[i].file = newName;
            changed = true;
        }
    for (size_t i = 0; i < m_targets.GetCount(); ++i)
        if (m_targets[i].file == oldName)
        {
            m_targets[i].file = newName;
            changed = true;
        }
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        if (m_markInfo[r]->file == oldName)
        {
            m_markInfo[r]->file = newName;
            changed = true;
        }
    if (changed)
    {
        // The snapshots hold the old path: the present state is the only one.
        DestroyData();
        m_undo.Destroy();
        SaveUndo();
    }
}

void COneMark::SetPieceEdgeDelta(CPieceData* piece, bool undo)
{
    if (!piece)
        return;
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
    {
        const PIECEEDGEDELTA& d = m_edgeDeltas[i];
        // Applies every delta recorded for the piece's file and name; undo negates each one, so a
        // true call reverses an earlier false call.
        if (d.file == piece->GetFile() && d.name == piece->GetName())
            piece->AddEdgeDelta(d.edge, undo ? -d.delta : d.delta);
    }
}

void COneMark::SetPieceEdgeDelta(CPieceData* piece, float space, bool undo)
{
    if (!piece)
        return;
    const float sign = undo ? -1.0f : 1.0f;
    bool any = false;
    for (size_t i = 0; i < m_edgeDeltas.GetCount(); ++i)
    {
        const PIECEEDGEDELTA& d = m_edgeDeltas[i];
        if (d.file == piece->GetFile() && d.name == piece->GetName())
        {
            // Each recorded edge gets the space plus its own delta; a piece with no recorded delta
            // gets the space over the whole piece instead.
            piece->AddEdgeDelta(d.edge, sign * space, sign * d.delta);
            any = true;
        }
    }
    if (!any)
        piece->AddDelta(sign * space);
}
