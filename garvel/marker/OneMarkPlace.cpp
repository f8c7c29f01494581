// Targets, placements and the piece counts of a marker.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "garvel/marker/CutInfo.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"

namespace {
ONEPIECE IdentityOf(const CPieceData* piece, bool mirrored)
{
    ONEPIECE id;
    id.file = piece->GetFile();
    id.size = piece->GetSize();
    id.name = piece->GetName();
    id.mirrored = mirrored;
    return id;
}

// Counts read from a record can be anything an int holds: sums are taken
// wide and brought back into the int range.
int Clamped(int64_t n)
{
    // Wide sums are pinned to the int range rather than wrapped: for example, 3,000,000,000 comes
    // back as 2,147,483,647.
    return int(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// With parked true this counts the methods that wait off the marker; with false it counts those
// placed on it. A record with no methods gives 0.
int Placed(const PIECEMARKINFO& info, bool parked)
{
    int n = 0;
    for (size_t i = 0; i < info.methods.GetCount(); ++i)
        if (info.methods[i].waiting == parked)
            ++n;
    return n;
}
} // namespace

// A linear scan that returns the first record comparing equal to the identity of file, size, name
// and mirror, or -1 when there is none.
int COneMark::FindMarkInfo(const ONEPIECE& id) const
{
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        if (*m_markInfo[r] == id)
            return int(r);
    return -1;
}

int COneMark::FindTarget(const ONEPIECE& id) const
{
    for (size_t t = 0; t < m_targets.GetCount(); ++t)
        if (m_targets[t] == id)
            return int(t);
    return -1;
}

// The piece data is dropped while r still names this record; removing the record first would shift
// every later index and let r point at its neighbour.
void COneMark::DeleteMarkInfoAt(int r)
{
    DeletePieceData(r);
    delete m_markInfo[size_t(r)];
    m_markInfo.RemoveAt(size_t(r));
}

// Targets are keyed by file, size, name and mirror. A second call with the same identity
// overwrites the count and piece pointer instead of adding a duplicate. A null piece is ignored.
void COneMark::AddTargetPiece(CPieceData* piece, bool mirrored, int count)
{
    if (!piece)
        return;
    const ONEPIECE id = IdentityOf(piece, mirrored);
    const int t = FindTarget(id);
    if (t >= 0)
    {
        m_targets[size_t(t)].count = count;
        m_targets[size_t(t)].piece = piece;
        return;
    }
    PIECENUM target;
    static_cast<ONEPIECE&>(target) = id;
    target.piece = piece;
    target.count = count;
    m_targets.Add(target);
}

// Only the first target holding this pointer is removed, together with its placement record if one
// exists. Returns false when no target holds it or the piece is null.
bool COneMark::DeleteTargetPiece(CPieceData* piece)
{
    if (!piece)
        return false;
    for (size_t t = 0; t < m_targets.GetCount(); ++t)
    {
        if (m_targets[t].piece != piece)
            continue;
        const int r = FindMarkInfo(m_targets[t]);
        if (r >= 0)
            DeleteMarkInfoAt(r);
        m_targets.RemoveAt(t);
        return true;
    }
    return false;
}

PIECENUM* COneMark::GetPieceInfo(int i)
{
    return i >= 0 && size_t(i) < m_targets.GetCount() ? &m_targets[size_t(i)] : nullptr;
}

// Targets without a piece pointer are skipped. The others get their totals and marked counts
// recomputed from the records.
void COneMark::UpdatePiecesMarkNum()
{
    for (size_t t = 0; t < m_targets.GetCount(); ++t)
    {
        CPieceData* p = m_targets[t].piece;
        if (!p)
            continue;
        p->SetTotal(m_targets[t].count);
        p->SetMarked(GetMarked(p));
        p->SetWillMarked(GetWillMarked(p));
    }
}

// Cut pieces are pruned first. Records and edge deltas are then walked from the end so each
// RemoveAt shifts only entries already visited. A record stays while it has a target or is a cut
// piece. An edge delta stays while any target shares its file and name, whatever the size or
// mirror.
void COneMark::DeleteUnUsedData()
{
    m_cutPiece.DeleteUnusedPiece(this);
    for (size_t r = m_markInfo.GetCount(); r-- > 0;)
        if (FindTarget(*m_markInfo[r]) < 0 && !m_cutPiece.IsCutPiece(*m_markInfo[r]))
            DeleteMarkInfoAt(int(r));
    for (size_t d = m_edgeDeltas.GetCount(); d-- > 0;)
    {
        bool used = false;
        for (size_t t = 0; t < m_targets.GetCount() && !used; ++t)
            used = m_targets[t].file == m_edgeDeltas[d].file && m_targets[t].name == m_edgeDeltas[d].name;
        if (!used)
            m_edgeDeltas.RemoveAt(d);
    }
}

void COneMark::AddMarkInfo(CCurMarkPieces& pieces)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        CURMARKPIECE& hand = pieces[k];
        // Hands without a piece, or with neither a target nor a cut-piece entry, are ignored.
        if (!hand.piece || (FindTarget(hand) < 0 && !m_cutPiece.IsCutPiece(hand)))
            continue;
        int r = FindMarkInfo(hand);
        // A hand whose index names an existing method is updated in place. The cached piece is
        // rebuilt and its collision contour is replaced under the hand's contour id.
        if (r >= 0 && hand.index >= 0 && size_t(hand.index) < m_markInfo[size_t(r)]->methods.GetCount())
        {
            PIECEMARKMETHOD& m = m_markInfo[size_t(r)]->methods[size_t(hand.index)];
            m.waiting = hand.method.waiting;
            m.flags = hand.method.flags;
            m.angle = hand.method.angle;
            m.x = hand.method.x;
            m.y = hand.method.y;
            m.contourId = hand.method.contourId;
            m.label = hand.method.label;
            DeletePieceData(r, hand.index, false);
            m_collision.DeleteContour(m.contourId);
            CPieceData* p = GetPieceData(r, hand.index, true);
            if (p)
            {
                CContour c = GetPieceContour(p, m.contourId, true);
                m_collision.AddContour(c);
            }
            continue;
        }
        // Any other hand gets a fresh contour id and is appended to its record. The record is
        // created first when the identity has none.
        hand.method.contourId = GenID();
        if (r < 0)
        {
            auto* info = new PIECEMARKINFO;
            static_cast<ONEPIECE&>(*info) = hand.Identity();
            info->piece = hand.piece;
            m_markInfo.Add(info);
            r = int(m_markInfo.GetCount()) - 1;
        }
        PIECEMARKINFO& info = *m_markInfo[size_t(r)];
        info.methods.Add(hand.method);
        CPieceData* p = GetPieceData(r, int(info.methods.GetCount()) - 1, true);
        if (p)
        {
            CContour c = GetPieceContour(p, hand.method.contourId, true);
            m_collision.AddContour(c);
        }
    }
}

void COneMark::MoveWaitingCounts(const CCurMarkPieces& pieces, bool waiting)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const CURMARKPIECE& hand = pieces[k];
        CPieceData* p = hand.piece;
        // The halves of a split piece count for the piece they came from.
        if (!p || FindTarget(hand) < 0)
            continue;
        bool was = false;
        // A hand without an index counts as not waiting. A hand whose index lies outside its
        // record is skipped.
        if (hand.index >= 0)
        {
            const int r = FindMarkInfo(hand);
            if (r < 0 || size_t(hand.index) >= m_markInfo[size_t(r)]->methods.GetCount())
                continue;
            was = m_markInfo[size_t(r)]->methods[size_t(hand.index)].waiting;
        }
        if (was == waiting)
            continue;
        // For example, marked 3 and will-marked 0, moved to waiting, become 2 and 1. A hand
        // already in the wanted state changes nothing.
        const int step = waiting ? 1 : -1;
        p->SetMarked(p->GetMarked() - step);
        p->SetWillMarked(p->GetWillMarked() + step);
    }
}

void COneMark::DeleteMarkInfo(CCurMarkPieces& pieces, bool viaCut)
{
    // Largest index first, so that removing one method shifts none of the
    // others still to be removed.
    std::vector<CURMARKPIECE> order;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
        order.push_back(pieces[k]);
    // This insertion sort orders by index, descending; hands with equal indices keep their
    // relative order.
    for (size_t a = 1; a < order.size(); ++a)
        for (size_t b = a; b > 0 && order[b - 1].index < order[b].index; --b)
            std::swap(order[b - 1], order[b]);
    pieces.Empty();
    for (const CURMARKPIECE& p : order)
        pieces.Add(p);

    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        CURMARKPIECE& hand = pieces[k];
        if (!hand.piece || hand.index < 0)
            continue;
        // When deleting through the cut and the cut-piece store takes the hand, the record is not
        // touched here.
        if (viaCut && m_cutPiece.DeletePiece(this, hand))
            continue;
        const int r = FindMarkInfo(hand);
        if (r < 0)
            continue;
        PIECEMARKINFO& info = *m_markInfo[size_t(r)];
        if (size_t(hand.index) >= info.methods.GetCount())
            continue;
        m_collision.DeleteContour(hand.method.contourId);
        info.methods.RemoveAt(size_t(hand.index));
        DeletePieceData(r, hand.index, true);
        // A record whose last method is gone is removed entirely. Undo is saved once, after all
        // hands.
        if (info.methods.GetCount() == 0)
            DeleteMarkInfoAt(r);
    }
    SaveUndo();
}

void COneMark::Clear(bool undo)
{
    // An empty marker returns without saving undo.
    if (m_markInfo.GetCount() == 0)
        return;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
    {
        CPieceData* p = m_markInfo[r]->piece;
        // A cut half counts for the task piece at the root of its cut.
        ONEPIECE root;
        // Counts are reset before the records and cut data are destroyed, because both the root
        // lookup and the piece pointers are read through them.
        if (m_cutPiece.FindRootPiece(*m_markInfo[r], root))
            p = m_markData ? m_markData->GetPiece(root) : nullptr;
        if (p)
        {
            p->SetMarked(0);
            p->SetWillMarked(0);
        }
    }
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        delete m_markInfo[r];
    m_markInfo.Empty();
    m_cutPiece.Destroy();
    DestroyData();
    ClearEngine();
    if (undo)
        SaveUndo();
}

bool COneMark::ClearWillMark()
{
    bool removed = false;
    for (size_t r = 0; r < m_markInfo.GetCount();)
    {
        PIECEMARKINFO& info = *m_markInfo[r];
        bool restart = false;
        // Methods are walked from the end so RemoveAt keeps the lower indices valid.
        for (size_t i = info.methods.GetCount(); i-- > 0;)
        {
            if (!info.methods[i].waiting)
                continue;
            removed = true;
            if (m_cutPiece.IsCutPiece(info))
            {
                // Deleting a cut piece and pruning unused data can remove records anywhere in the
                // list, so the scan restarts from the first record.
                m_cutPiece.DeletePiece(this, info);
                DeleteUnUsedData();
                restart = true;
                break;
            }
            if (info.piece)
                info.piece->SetWillMarked(info.piece->GetWillMarked() - 1);
            info.methods.RemoveAt(i);
            DeletePieceData(int(r), int(i), true);
        }
        if (restart)
        {
            r = 0;
            continue;
        }
        if (info.methods.GetCount() == 0)
            DeleteMarkInfoAt(int(r));
        else
            ++r;
    }
    // True when any waiting method was found, whether it was removed directly or through the cut.
    return removed;
}

void COneMark::Copy(int)
{
    if (m_markInfo.GetCount() > 0)
    {
        // Waiting methods go first, so that only placed ones are copied.
        ClearWillMark();
        const float length = GetMarkLength() * 100;
        CCurMarkPieces copies;
        for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        {
            const PIECEMARKINFO& info = *m_markInfo[r];
            for (size_t i = 0; i < info.methods.GetCount(); ++i)
            {
                CPieceData* p = info.piece;
                // Copies stop once marked reaches total. For example, with marked 2 and total 3,
                // only the first of two placed methods is copied, and marked becomes 3.
                if (info.methods[i].waiting || !p || p->GetMarked() >= p->GetTotal())
                    continue;
                p->SetMarked(p->GetMarked() + 1);
                CURMARKPIECE hand;
                static_cast<ONEPIECE&>(hand) = info;
                hand.method = info.methods[i];
                // Each copy is shifted right by the marker length times 100. Its index of -1 makes
                // AddMarkInfo append it under a new contour id. The copies are gathered first, so
                // they are never copied again within the same pass.
                hand.method.x += length;
                hand.index = -1;
                copies.Add(hand);
            }
        }
        AddMarkInfo(copies);
    }
    SaveUndo();
}

bool COneMark::Copy(CCurMarkPieces* pieces)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    CCurMarkPieces copies;
    for (size_t k = 0; k < pieces->GetCount(); ++k)
    {
        const CURMARKPIECE& hand = (*pieces)[k];
        CPieceData* p = hand.piece;
        // Only placed hands with an index and a piece below its total are copied. Each copy bumps
        // marked by 1.
        if (!p || hand.index < 0 || hand.method.waiting || p->GetMarked() >= p->GetTotal())
            continue;
        p->SetMarked(p->GetMarked() + 1);
        CURMARKPIECE copy = hand;
        copy.index = -1;
        copy.method.contourId = 0;
        copies.Add(copy);
    }
    // When nothing qualifies, the caller's list is left unchanged and false is returned.
    if (copies.GetCount() == 0)
        return false;
    if (m_markData)
        m_markData->NullCurPieces();
    *pieces = copies;
    return true;
}

void COneMark::AddPieceLabel(CCurMarkPieces& pieces, const wxString& text, float angle, float dx, float dy)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const CURMARKPIECE& hand = pieces[k];
        const int r = hand.index >= 0 ? FindMarkInfo(hand) : -1;
        if (r < 0 || size_t(hand.index) >= m_markInfo[size_t(r)]->methods.GetCount())
            continue;
        PIECEMARKMETHOD& m = m_markInfo[size_t(r)]->methods[size_t(hand.index)];
        m.label = text;
        m.labelAngle = angle;
        m.labelDx = dx;
        m.labelDy = dy;
        // Only the cached piece is dropped, so it is redrawn with the label. The method keeps its
        // contour.
        DeletePieceData(r, hand.index, false);
    }
    SaveUndo();
}

void COneMark::DeletePieceLabel(CCurMarkPieces& pieces)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const CURMARKPIECE& hand = pieces[k];
        const int r = hand.index >= 0 ? FindMarkInfo(hand) : -1;
        if (r < 0 || size_t(hand.index) >= m_markInfo[size_t(r)]->methods.GetCount())
            continue;
        m_markInfo[size_t(r)]->methods[size_t(hand.index)].label.clear();
        DeletePieceData(r, hand.index, false);
    }
    SaveUndo();
}

int COneMark::GetMarked(const CPieceData* piece) const
{
    if (!piece)
        return 0;
    // The count from cut roots plus the placed methods of the first record holding this piece.
    int n = m_cutPiece.GetRootPieceCount(this, piece);
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        if (m_markInfo[r]->piece == piece)
            return n + Placed(*m_markInfo[r], false);
    return n;
}

int COneMark::GetWillMarked(const CPieceData* piece) const
{
    if (!piece)
        return 0;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        if (m_markInfo[r]->piece == piece)
            return Placed(*m_markInfo[r], true);
    return 0;
}

int COneMark::GetDistPieceCount(const CPieceData* piece, bool mirrored) const
{
    return piece ? GetDistPieceCount(IdentityOf(piece, mirrored)) : 0;
}

int COneMark::GetDistPieceCount(const ONEPIECE& id) const
{
    const int t = FindTarget(id);
    return t < 0 ? 0 : m_targets[size_t(t)].count;
}

int COneMark::GetDistPieceCount() const
{
    // Summed in 64 bits, so large target counts cannot overflow before clamping.
    int64_t n = 0;
    for (size_t t = 0; t < m_targets.GetCount(); ++t)
        n += m_targets[t].count;
    return Clamped(n);
}

int COneMark::GetDistSizeCount() const
{
    // Distinct sizes among the targets; 0 when there are no targets.
    std::set<wxString> sizes;
    for (size_t t = 0; t < m_targets.GetCount(); ++t)
        sizes.insert(m_targets[t].size);
    return int(sizes.size());
}

int COneMark::GetMarkPieceCount() const
{
    // Placed methods of cut pieces are counted only through the cut store, never a second time
    // here.
    int n = m_cutPiece.GetMarkPieceCount(this);
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        if (!m_cutPiece.IsCutPiece(*m_markInfo[r]))
            n += Placed(*m_markInfo[r], false);
    return n;
}

int COneMark::GetDirtyPieceCount() const
{
    // Parked cut halves count once per root cut they come from.
    int n = 0;
    std::set<const CCutInfo*> roots;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
    {
        if (!m_cutPiece.IsCutPiece(*m_markInfo[r]))
            n += Placed(*m_markInfo[r], true);
        else if (Placed(*m_markInfo[r], true) > 0)
        {
            ONEPIECE root;
            // Distinct pointers returned by the root lookup are collected, so parked halves
            // sharing a root add one.
            roots.insert(m_cutPiece.FindRootPiece(*m_markInfo[r], root));
        }
    }
    return n + int(roots.size());
}

int COneMark::GetExtMarkPieceCount() const
{
    // Instances and target per source piece; a later record of the same
    // piece replaces both.
    std::map<const CPieceData*, std::pair<int, int>> perPiece;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
    {
        const PIECEMARKINFO& info = *m_markInfo[r];
        if (m_cutPiece.IsCutPiece(info))
            continue;
        perPiece[info.piece] = {int(info.methods.GetCount()), GetDistPieceCount(info)};
    }
    int64_t n = 0;
    for (auto& [piece, counts] : perPiece)
    {
        const int64_t instances = int64_t(counts.first) + m_cutPiece.GetRootPieceCount(this, piece);
        // For example, 5 methods plus 1 cut root against a target of 4 gives 2 extra. A shortfall
        // gives 0, never a negative.
        n += std::max<int64_t>(0, instances - counts.second);
    }
    return Clamped(n);
}

int COneMark::GetLeavePieceCount() const
{
    // Unlike the extra count, this sums the methods of every record for a piece.
    std::map<const CPieceData*, int> perPiece;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
    {
        const PIECEMARKINFO& info = *m_markInfo[r];
        if (!m_cutPiece.IsCutPiece(info))
            perPiece[info.piece] += int(info.methods.GetCount());
    }
    int64_t placed = 0;
    for (auto& [piece, count] : perPiece)
        placed += int64_t(count) + m_cutPiece.GetRootPieceCount(this, piece);
    // For example, a target of 4 with 2 methods and no root gives 4 + 0 - 2 = 2 left; with 5
    // methods and 1 root it gives 4 + 2 - 6 = 0.
    return Clamped(int64_t(GetDistPieceCount()) + GetExtMarkPieceCount() - placed);
}
