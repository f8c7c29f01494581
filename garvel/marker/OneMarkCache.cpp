// The transformed instances of a marker, their contours and the marker's
// collision engine.
#include <cmath>
#include <vector>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "output/StringPolys.h"

namespace {
// A trailing grain mark of a size name: with the grain or against it.
const wxString WithGrain = wxString::FromUTF8("\xE9\xA1\xBA");
const wxString AgainstGrain = wxString::FromUTF8("\xE9\x80\x86");
} // namespace

// Builds a new instance of method i of a record and hands it to the caller. The instance is a
// clone of the record's piece with its character polylines emptied and rebuilt from the size text.
// The method is applied after the text is laid out. The method's label is then placed at the
// method's point plus the label offsets. With cached set, characters are zoomed by 5 and the area,
// box and view list are built; otherwise FitChar runs and none of those three are built.
CPieceData* COneMark::BuildInstance(const PIECEMARKINFO& info, int i, bool cached) const
{
    const PIECEMARKMETHOD& method = info.methods[size_t(i)];
    CPieceData* p = info.piece->Clone();
    p->GetCharSize()->DoEmpty();

    // Without mark data both flags are false, so the plain size name is used.
    const bool sizeSN = m_markData && m_markData->IsShowSizeSN();
    const bool setIndex = m_markData && m_markData->IsShowSetIndex();
    wxString size = info.piece->GetSize();
    if (sizeSN)
    {
        // The size with its grain mark as the grids show it, in the user's
        // language.
        size = CMarkData::ShownSize(size);
    }
    else if (size.Contains(WithGrain) || size.Contains(AgainstGrain))
    {
        // The mark is one character in memory; strip it where it ends the
        // name, as the bytes it takes in the stream would be.
        if (size.EndsWith(WithGrain) || size.EndsWith(AgainstGrain))
            size.RemoveLast();
    }
    wxString text = size;
    if (setIndex)
    {
        // n is the count of copies per set on this side: the inverse count when mirrored. With n =
        // 2, instances 0 and 1 are set 1 and instances 2 and 3 are set 2. With n of 0 or less,
        // every instance gets its own number i + 1.
        const int n = info.mirrored ? info.piece->GetInvNum() : info.piece->GetNum();
        text = wxString::Format("%s-%d", size, n > 0 ? i / n + 1 : i + 1);
    }
    const float height = info.piece->GetTextHeight();
    GetStringPolys(0, 0, text, *p->GetCharSize(), height, info.piece->GetAngle() + info.piece->GetTextAngle(),
                   false, 17);

    const bool garment = m_markData && m_markData->IsShowGarment();
    const bool material = m_markData && m_markData->IsShowMaterial();
    const bool name = m_markData && m_markData->IsShowName();
    // Unlike the other flags, the size is shown when there is no mark data.
    const bool showSize = m_markData ? m_markData->IsShowSize() : true;
    const bool shrink = m_markData && m_markData->IsShowShrink();
    // The two paths differ in order: the cached one zooms the characters before aligning, while
    // the uncached one fits them only after the shrink is set.
    if (cached)
    {
        p->ZoomChar(5.0f);
        p->AlignString(garment, material, name, showSize, shrink);
        p->SetShrink(m_warpwise, m_broadwise);
    }
    else
    {
        p->AlignString(garment, material, name, showSize, shrink);
        p->SetShrink(m_warpwise, m_broadwise);
        p->FitChar(garment, material, name, showSize, shrink);
    }
    p->DoMethod(m_shrinkType, method);
    if (!method.label.empty())
        GetStringPolys(method.x + method.labelDx, method.y + method.labelDy, method.label, *p->GetCharLabel(), height,
                       method.labelAngle, false, 17);
    // Only cached instances get area, box and view list here; the view list also needs mark data.
    if (cached)
    {
        p->CalcuArea();
        p->UpdateBox();
        if (m_markData)
            p->CreateViewList(m_markData->IsShowSew(), m_markData->IsShowFrame(), m_markData->IsShowInner(),
                              m_markData->IsFillPiece(), garment, material, name, showSize,
                              m_markData->IsShowGrain(), shrink);
    }
    return p;
}

// With cached set, the result belongs to m_pieceCache: it is built once per (r, i) key and the
// same pointer is returned after that, so callers must not delete it. With cached clear, a fresh
// instance the caller owns is returned, or null for a waiting method. The cached path builds
// waiting methods too. An unknown record, an index out of range or a record without a piece gives
// null.
CPieceData* COneMark::GetPieceData(int r, int i, bool cached)
{
    const PIECEMARKINFO* info = GetMarkInfo(r);
    if (!info || i < 0 || size_t(i) >= info->methods.GetCount() || !info->piece)
        return nullptr;
    if (!cached)
        return info->methods[size_t(i)].waiting ? nullptr : BuildInstance(*info, i, false);
    auto it = m_pieceCache.find({r, i});
    if (it != m_pieceCache.end())
        return it->second;
    CPieceData* p = BuildInstance(*info, i, true);
    m_pieceCache[{r, i}] = p;
    return p;
}

// A negative index or a record FindMarkInfo cannot find gives null.
CPieceData* COneMark::GetPieceData(const CURMARKPIECE& p, bool cached)
{
    if (p.index < 0)
        return nullptr;
    const int r = FindMarkInfo(p);
    return r < 0 ? nullptr : GetPieceData(r, p.index, cached);
}

// Scans every record and method for the first match on contourId. It returns only an instance that
// is already cached and never builds one, so an instance not yet built gives null.
CPieceData* COneMark::GetPieceData(int contourId)
{
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
            if (m_markInfo[r]->methods[i].contourId == contourId)
            {
                auto it = m_pieceCache.find({int(r), int(i)});
                return it == m_pieceCache.end() ? nullptr : it->second;
            }
    return nullptr;
}

// Frees the cached instance (r, i), if any. With renumber set, the later instances of r move down
// one index to follow the removed method. For example, after deleting (2, 2), key (2, 3) becomes
// (2, 2) and (2, 4) becomes (2, 3), while (3, 0) stays. Nothing is overwritten: each target key
// was freed by the erase of (r, i) or by the step before it.
void COneMark::DeletePieceData(int r, int i, bool renumber)
{
    auto it = m_pieceCache.find({r, i});
    if (it != m_pieceCache.end())
    {
        delete it->second;
        m_pieceCache.erase(it);
    }
    if (!renumber)
        return;
    // Keys are ordered, so the later instances of record r follow in turn.
    for (auto next = m_pieceCache.upper_bound({r, i}); next != m_pieceCache.end() && next->first.first == r;)
    {
        CPieceData* p = next->second;
        const int k = next->first.second;
        next = m_pieceCache.erase(next);
        m_pieceCache[{r, k - 1}] = p;
    }
}

// Frees every instance of record r and moves the instances of later records down one record. For
// example, after deleting record 1, key (2, 5) becomes (1, 5). The new keys are gathered in a
// fresh map that is then swapped in.
void COneMark::DeletePieceData(int r)
{
    std::map<Key, CPieceData*> kept;
    for (auto& [key, p] : m_pieceCache)
    {
        if (key.first == r)
            delete p;
        else
            kept[{key.first > r ? key.first - 1 : key.first, key.second}] = p;
    }
    m_pieceCache.swap(kept);
}

void COneMark::DestroyData()
{
    for (auto& entry : m_pieceCache)
        delete entry.second;
    m_pieceCache.clear();
}

// Every cached view list is dropped. It is rebuilt only when mark data exists, using its current
// display flags.
void COneMark::RefreshViewList()
{
    for (auto& entry : m_pieceCache)
        entry.second->DeleteViewList();
    if (!m_markData)
        return;
    const CMarkData& t = *m_markData;
    for (auto& entry : m_pieceCache)
        entry.second->CreateViewList(t.IsShowSew(), t.IsShowFrame(), t.IsShowInner(), t.IsFillPiece(),
                                     t.IsShowGarment(), t.IsShowMaterial(), t.IsShowName(), t.IsShowSize(),
                                     t.IsShowGrain(), t.IsShowShrink());
}

namespace
{
// Whether polyline k of an outline ends where the next one begins (the
// first one after the last), within the outline's point tolerance.
bool EndsWhereNextStarts(const CPolylineFArray& outline, unsigned k)
{
    // Past the last polyline, this wraps to outline[0]. An empty next polyline counts as meeting.
    // The caller must pass a non-empty polyline k, since its last index is read.
    const CPolylineFBase& next = outline[(k + 1) % outline.GetCount()];
    if (next.GetCount() == 0)
        return true;
    float lx = 0, ly = 0, fx = 0, fy = 0;
    outline[k].GetPoint(outline[k].GetCount() - 1, lx, ly);
    next.GetPoint(0, fx, fy);
    // Each axis must agree to within 0.00001.
    return std::fabs(lx - fx) < 0.00001f && std::fabs(ly - fy) < 0.00001f;
}
} // namespace

void COneMark::AppendOutline(const CPieceData* piece, CPolylineFBase& poly, bool dropLast)
{
    if (!piece)
        return;
    // Sew lines are used when there are any; otherwise the frame is used.
    const CPolylineFArray& outline = piece->GetSew()->GetCount() > 0 ? *piece->GetSew() : *piece->GetFrame();
    const unsigned count = outline.GetCount();
    for (unsigned k = 0; k < count; ++k)
    {
        poly.Append(outline[k]);
        // A polyline's last point is left out where the next one (the first,
        // after the last) starts on it, so that no joint is doubled. Where
        // they do not meet, as after an edge delta moved one of them, the
        // point is a corner of the outline and stays.
        if (dropLast && outline[k].GetCount() > 0 && EndsWhereNextStarts(outline, k))
            poly.RemovePoint(poly.GetCount() - 1);
    }
}

// Any outline with positive orientation is inverted, so every result has the same winding.
CPolylineFBase COneMark::GetPiecePoly(const CPieceData* piece, bool dropLast)
{
    CPolylineFBase poly;
    if (!piece)
        return poly;
    AppendOutline(piece, poly, dropLast);
    if (poly.Orientation() > 0)
        poly.Invert();
    return poly;
}

CContour COneMark::GetPieceContour(CPieceData* piece, int id, bool withDeltas)
{
    CPolylineFBase poly;
    // Edge deltas are applied to a stack copy, so the cached instance keeps its own outline.
    if (withDeltas && piece)
    {
        CPieceData copy(*piece);
        SetPieceEdgeDelta(&copy, false);
        poly = GetPiecePoly(&copy);
    }
    else
        poly = GetPiecePoly(piece);
    CContour contour;
    contour.id = id;
    if (poly.GetCount() == 0)
        return contour;
    // A closed outline repeats its first point at the end. Edge deltas move
    // each edge out on its own, so a grown outline need not come back to its
    // first point: that point is a corner then, and is kept.
    float fx = 0, fy = 0, lx = 0, ly = 0;
    poly.GetPoint(0, fx, fy);
    poly.GetPoint(poly.GetCount() - 1, lx, ly);
    const bool closed = std::fabs(fx - lx) < 0.00001f && std::fabs(fy - ly) < 0.00001f;
    // For a closed square stored as five points ending on (0,0), the contour gets the four
    // corners, starting from the second point.
    for (int k = closed ? 1 : 0; k < poly.GetCount(); ++k)
    {
        float x = 0, y = 0;
        poly.GetPoint(k, x, y);
        contour.vertices.emplace_back(x, y);
    }
    return contour;
}

// UpdateCollision and GetCollision both use this, so their engines test alike.
void COneMark::SetEngineOptions(CCollision& engine) const
{
    engine.EnableInsideTest(true);
    engine.EnableCalcuCross(true);
    engine.EnableCalcuMeta(true);
    engine.EnableCalcuDepth(true);
    engine.EnableFastCollision(false);
}

// Rebuilds m_collision from every non-waiting instance, with edge deltas applied. It builds cached
// instances as it goes. PrepareCollide runs only once all contours are in.
void COneMark::UpdateCollision()
{
    ClearEngine();
    SetEngineOptions(m_collision);
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            const PIECEMARKMETHOD& m = m_markInfo[r]->methods[i];
            if (m.waiting)
                continue;
            CPieceData* p = GetPieceData(int(r), int(i), true);
            if (!p)
                continue;
            CContour c = GetPieceContour(p, m.contourId, true);
            m_collision.AddContour(c);
        }
    m_collision.PrepareCollide();
}

// Returns an engine of its own, which the caller may extend. When edge deltas exist, contours are
// rebuilt without them and the cross-normal setting of m_collision is carried over. Otherwise
// m_collision is copied as it stands. Either way, a border contour around the sheet is added.
CCollision COneMark::GetCollision()
{
    CCollision engine;
    if (m_edgeDeltas.GetCount() > 0)
    {
        SetEngineOptions(engine);
        engine.EnableCalcuCrossNormal(m_collision.IsCalcuCrossNormal());
        for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
            for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
            {
                const PIECEMARKMETHOD& m = m_markInfo[r]->methods[i];
                if (m.waiting)
                    continue;
                CPieceData* p = GetPieceData(int(r), int(i), true);
                if (!p)
                    continue;
                CContour c = GetPieceContour(p, m.contourId, false);
                engine.AddContour(c);
            }
        engine.PrepareCollide();
    }
    else
        engine = m_collision;
    // A length of 2.5 and a width of 1.5 give a border from (-0.1, -0.1) to (250.1, 150.1).
    const float l = GetMarkLength() * 100 + 0.1f;
    const float w = m_width * 100 + 0.1f;
    CContour border;
    border.id = BorderId;
    border.noInside = true;
    border.vertices = {_PointF(-0.1f, -0.1f), _PointF(l, -0.1f), _PointF(l, w), _PointF(-0.1f, w)};
    engine.AddContour(border);
    return engine;
}

// Reports the first instance, in record and method order, whose CanSplit accepts the line. Cached
// instances are built on the way, waiting ones included.
bool COneMark::FindSplit(float x1, float y1, float x2, float y2, CURMARKPIECE& out)
{
    out.Empty();
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            CPieceData* p = GetPieceData(int(r), int(i), true);
            if (!p || !p->CanSplit(x1, y1, x2, y2))
                continue;
            const PIECEMARKINFO& info = *m_markInfo[r];
            out.file = info.file;
            out.size = info.size;
            out.name = info.name;
            out.mirrored = info.mirrored;
            out.piece = info.piece;
            out.method = info.methods[i];
            out.index = int32_t(i);
            return true;
        }
    return false;
}
