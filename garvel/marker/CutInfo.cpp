/*
 * Records one straight cut of a placed piece instance and makes its two halves again on demand.
 * DoCut finds the source piece in the marker's task, or through the owner's cut pieces. It lays a
 * copy out as the instance was, splits it along the line, takes each half back to the piece's own
 * orientation, then names and counts the halves and passes them to the marker. Save and Load
 * stream the source, placement, seam, line and both half identities in one fixed order. Only the
 * halves' pieces are deleted here; the source's pointer is just forgotten.
 */
#include "garvel/marker/CutInfo.h"

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"

namespace {
// Every placement field goes to zero, contourId to -1; Destroy uses this before each Load.
void ResetMethod(PIECEMARKMETHOD& m)
{
    m.waiting = false;
    m.flags = 0;
    m.angle = 0;
    m.x = 0;
    m.y = 0;
    m.contourId = -1;
}

// Only the design file name is compared and replaced; size, mirroring and name stay.
bool Rename(ONEPIECE& id, const wxString& from, const wxString& to)
{
    if (id.file != from)
        return false;
    id.file = to;
    return true;
}
} // namespace

CCutInfo::CCutInfo(CCutPiece* owner) : m_owner(owner)
{
    m_method.contourId = -1;
}

CCutInfo::CCutInfo(CCutPiece* owner, const ONEPIECE& source, const PIECEMARKMETHOD& method, float x1, float y1,
                   float x2, float y2, float seam)
    : m_owner(owner), m_source(source.Identity()), m_method(method), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2),
      m_seam(seam)
{
}

CCutInfo::~CCutInfo()
{
    Destroy();
}

// The source pointer is cleared, not freed: it refers to a task piece or to another cut's half.
void CCutInfo::DeleteHalves()
{
    delete m_first.piece;
    delete m_second.piece;
    m_first.piece = nullptr;
    m_second.piece = nullptr;
    m_source.piece = nullptr;
}

void CCutInfo::Destroy()
{
    // Load starts from here, so fields after a failed read hold these defaults rather than the old
    // record's.
    m_x1 = m_y1 = m_x2 = m_y2 = 0;
    m_seam = 1.0f;
    ResetMethod(m_method);
    DeleteHalves();
}

CCutInfo* CCutInfo::Clone(CCutPiece* owner) const
{
    // Identity() drops the halves' piece pointers, so the clone shares no piece that either
    // destructor would delete.
    auto* info = new CCutInfo(owner, m_source, m_method, m_x1, m_y1, m_x2, m_y2, m_seam);
    info->m_first = m_first.Identity();
    info->m_second = m_second.Identity();
    return info;
}

void CCutInfo::GetLine(float& x1, float& y1, float& x2, float& y2) const
{
    x1 = m_x1;
    y1 = m_y1;
    x2 = m_x2;
    y2 = m_y2;
}

bool CCutInfo::Save(CMemFile* f) const
{
    if (!f)
        return false;
    // Load reads in exactly this order, so the two must change together.
    m_source.Save(f);
    m_method.Save(f);
    f->Write(m_seam);
    f->Write(m_x1);
    f->Write(m_y1);
    f->Write(m_x2);
    f->Write(m_y2);
    m_first.Save(f);
    m_second.Save(f);
    return true;
}

bool CCutInfo::Load(CMemFile* f)
{
    Destroy();
    if (!f)
        return false;
    // && stops at the first failed read, leaving every later field at its Destroy value.
    return m_source.Load(f) && m_method.Load(f) && f->Read(m_seam) && f->Read(m_x1) && f->Read(m_y1) &&
           f->Read(m_x2) && f->Read(m_y2) && m_first.Load(f) && m_second.Load(f);
}

bool CCutInfo::DoCut(COneMark* mark)
{
    // Old halves go first, so every false return below leaves the cut without halves.
    DeleteHalves();
    if (!mark)
        return false;
    CMarkData* task = mark->GetMarkData();
    // The task's piece is tried first; a source that is itself a half of another cut is found
    // through the owner.
    CPieceData* source = task ? task->GetPiece(m_source) : nullptr;
    if (!source && m_owner)
        source = m_owner->FindCutPieceData(m_source);
    if (!source)
        return false;
    m_source.piece = source;

    // The copy is laid out as the instance was, so the line, in marker coordinates, meets it where
    // it lay; the source itself is untouched.
    CPieceData placed(*source);
    placed.DoMethod(mark->GetShrinkType(), m_method);
    // Halves that already have names, from Load or an earlier DoCut, keep them; unnamed ones get
    // the source identity and a name ending in @ or $.
    for (ONEPIECE* half : {&m_first, &m_second})
        if (half->name.empty() && m_owner)
        {
            const ONEPIECE id = m_source.Identity();
            half->file = id.file;
            half->size = id.size;
            half->mirrored = id.mirrored;
            half->name = m_owner->GenName(mark, id, half == &m_first ? wxS("@") : wxS("$"));
        }

    CPieceData* a = nullptr;
    CPieceData* b = nullptr;
    if (!placed.Split(m_x1, m_y1, m_x2, m_y2, m_seam, &a, &b))
    {
        // Names are cleared on failure, loaded ones too, so the next DoCut names the halves
        // afresh.
        m_first.name.clear();
        m_second.name.clear();
        return false;
    }
    for (CPieceData* h : {a, b})
    {
        // Back into the piece's own orientation, where the instance's box
        // centre was.
        float cx = 0, cy = 0;
        h->GetCircleCenter(cx, cy);
        if (m_method.flags & PIECEMARKMETHOD::TurnFlag)
            h->Rotate(-m_method.angle);
        if (m_method.flags & PIECEMARKMETHOD::VertMirrorFlag)
            h->VertMirror();
        if (m_method.flags & PIECEMARKMETHOD::HorzMirrorFlag)
            h->HorzMirror();
        h->Move(cx, cy);
    }
    m_first.piece = a;
    m_second.piece = b;
    for (ONEPIECE* half : {&m_first, &m_second})
    {
        CPieceData* p = half->piece;
        p->SetName(half->name);
        // A half of a mirrored source counts as one inverse copy, otherwise one plain copy; one in
        // total, one marked, none still to mark.
        p->SetNum(m_source.mirrored ? 0 : 1);
        p->SetInvNum(m_source.mirrored ? 1 : 0);
        p->SetTotal(1);
        p->SetMarked(1);
        p->SetWillMarked(0);
    }
    mark->UpdatePiecePtr(a, m_first.mirrored);
    mark->UpdatePiecePtr(b, m_second.mirrored);
    return true;
}

bool CCutInfo::IsCutPiece(const ONEPIECE& id) const
{
    return id == m_first || id == m_second;
}

bool CCutInfo::IsRootPiece(const COneMark* mark, const CPieceData* piece)
{
    // The task's piece of that identity, looked up afresh: the one cached
    // may have been freed with the task's pieces since.
    CMarkData* task = mark ? mark->GetMarkData() : nullptr;
    if (CPieceData* found = task ? task->GetPiece(m_source) : nullptr)
        m_source.piece = found;
    // When the task has no such piece the cached pointer stays, so with no cache the answer is
    // false.
    return m_source.piece && m_source.piece == piece;
}

bool CCutInfo::IsRootPiece() const
{
    ONEPIECE parent;
    // Without an owner no other cut can be the parent, so the cut counts as being of a task piece.
    return !m_owner || !m_owner->FindParentPiece(m_source, parent);
}

bool CCutInfo::IsMarked(const COneMark* mark) const
{
    // One step per node visited, budget the owner's cut count; with 3 cuts, a fourth visit finds 0
    // steps and answers true, which bounds the walk even through cycles.
    int steps = m_owner ? m_owner->GetCutInfoCount() : 1;
    return IsMarked(mark, steps);
}

bool CCutInfo::IsMarked(const COneMark* mark, int& steps) const
{
    if (steps-- <= 0 || !mark)
        return true;
    const CPieceMarkInfoArrayPtr& placements = const_cast<COneMark*>(mark)->GetMarkInfo();
    for (size_t r = 0; r < placements.GetCount(); ++r)
    {
        const PIECEMARKINFO& info = *placements[r];
        // One waiting instance in any placement of a half makes the whole cut unmarked.
        if (!IsCutPiece(info))
            continue;
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
            if (info.methods[i].waiting)
                return false;
    }
    for (const ONEPIECE* half : {&m_first, &m_second})
    {
        // Cuts made from either half are checked with the same shared budget.
        const CCutInfo* below = m_owner ? m_owner->FindNode(*half) : nullptr;
        if (below && !below->IsMarked(mark, steps))
            return false;
    }
    return true;
}

void CCutInfo::Delete(COneMark* mark)
{
    if (!mark)
        return;
    CMarkData* task = mark->GetMarkData();
    // A source that is a half is not in the task, so only a task piece's marked count drops.
    if (CPieceData* root = task ? task->GetPiece(m_source) : nullptr)
        root->SetMarked(root->GetMarked() - 1);
    CPieceMarkInfoArrayPtr& placements = mark->GetMarkInfo();
    // Runs backwards because RemoveAt shifts later entries and DeletePieceData takes the index r.
    for (size_t r = placements.GetCount(); r-- > 0;)
    {
        PIECEMARKINFO* info = placements[r];
        if (!IsCutPiece(*info))
            continue;
        for (size_t i = 0; i < info->methods.GetCount(); ++i)
            mark->DeleteContour(info->methods[i].contourId);
        mark->DeletePieceData(int(r));
        // The array holds raw pointers: the placement is deleted before its slot is removed.
        delete info;
        placements.RemoveAt(r);
    }
}

void CCutInfo::CreateMarkInfo(CCurMarkPieces* pieces, bool waiting) const
{
    if (!pieces)
        return;
    // Emptied first, so the list holds only this cut's halves; a half without a piece is skipped.
    pieces->Empty();
    for (const ONEPIECE* half : {&m_first, &m_second})
    {
        if (!half->piece)
            continue;
        CURMARKPIECE hand;
        // Only the ONEPIECE part is copied; the placement is the source's, with x and y replaced
        // below.
        static_cast<ONEPIECE&>(hand) = *half;
        hand.method = m_method;
        hand.method.waiting = waiting;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        half->piece->GetBoundBox(x0, y0, x1, y1);
        // A box from 10 to 30 across and 5 to 15 up gives x 20 and y 10.
        hand.method.x = (x0 + x1) / 2;
        hand.method.y = (y0 + y1) / 2;
        hand.index = -1;
        pieces->Add(hand);
    }
}

bool CCutInfo::RenameDesignFileName(const wxString& from, const wxString& to)
{
    // Each Rename runs before the ||, so all three identities are renamed even after one has
    // matched.
    bool changed = Rename(m_source, from, to);
    changed = Rename(m_first, from, to) || changed;
    changed = Rename(m_second, from, to) || changed;
    return changed;
}
