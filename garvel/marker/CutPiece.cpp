/*
 * Holds one marker's cuts as owned pointers in a vector, each cut made with this list as its
 * owner, and answers every query by a linear scan in list order. AddCutInfo and DoCut keep a cut
 * only when its own DoCut succeeds, and removals go through RemoveAt, which erases the entry
 * before freeing the cut. Save writes a 32-bit count and then each cut; Load empties the list
 * first and stops at the first cut it cannot read. DeletePiece walks the cut tree with an explicit
 * stack, and FindRootPiece climbs it at most once per cut.
 */
#include "garvel/marker/CutPiece.h"

#include <cstdint>

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/CutInfo.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/RecordCount.h"

CCutPiece::~CCutPiece()
{
    Destroy();
}

CCutPiece& CCutPiece::operator=(const CCutPiece& other)
{
    if (this == &other)
        return *this;
    // Destroy runs only after the self check, so the source's cuts are never freed before they are
    // cloned.
    Destroy();
    m_infos.reserve(other.m_infos.size());
    for (const CCutInfo* info : other.m_infos)
        m_infos.push_back(info->Clone(this));
    return *this;
}

void CCutPiece::Destroy()
{
    for (CCutInfo* info : m_infos)
    {
        info->Destroy();
        delete info;
    }
    m_infos.clear();
}

CCutInfo* CCutPiece::GetCutInfo(int index) const
{
    // A negative or too large index gives null rather than reading past the vector.
    return index >= 0 && size_t(index) < m_infos.size() ? m_infos[size_t(index)] : nullptr;
}

void CCutPiece::RemoveAt(size_t index)
{
    // The index must be below the cut count; the entry leaves the vector before its cut is
    // destroyed, so every later entry shifts down by one.
    CCutInfo* info = m_infos[index];
    m_infos.erase(m_infos.begin() + ptrdiff_t(index));
    info->Destroy();
    delete info;
}

bool CCutPiece::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(int32_t(m_infos.size()));
    for (const CCutInfo* info : m_infos)
        info->Save(f);
    // Success is read from the file's failure state after all writes, not from each cut's Save.
    return !f->Failed();
}

bool CCutPiece::Load(CMemFile* f)
{
    // The list is emptied before f is checked, so a null file or a failed read never keeps cuts
    // from before the call.
    Destroy();
    if (!f)
        return false;
    int32_t n = 0;
    // A count that the bytes left could not hold at the minimum cut record size is rejected before
    // any cut is allocated.
    if (!ReadRecordCount(f, n, CCutInfo::MinRecordSize))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        auto* info = new CCutInfo(this);
        // A cut read in part would come back as a cut of nothing.
        if (!info->Load(f))
        {
            delete info;
            return false;
        }
        m_infos.push_back(info);
    }
    return true;
}

CCutInfo* CCutPiece::AddCutInfo(COneMark* mark, const ONEPIECE& source, const PIECEMARKMETHOD& method, float x1,
                                float y1, float x2, float y2, float seam)
{
    auto* info = new CCutInfo(this, source, method, x1, y1, x2, y2, seam);
    // A cut whose halves cannot be made is freed and never enters the list.
    if (!info->DoCut(mark))
    {
        delete info;
        return nullptr;
    }
    m_infos.push_back(info);
    return info;
}

void CCutPiece::DoCut(COneMark* mark)
{
    for (size_t i = 0; i < m_infos.size();)
    {
        // The index advances only when the cut stays, because RemoveAt shifts the next cut into
        // slot i. With cuts A, B, C where B fails: B goes, C moves to slot 1 and is tried next.
        if (m_infos[i]->DoCut(mark))
            ++i;
        else
            RemoveAt(i);
    }
}

void CCutPiece::DeleteUnusedPiece(COneMark* mark)
{
    DoCut(mark);
    // Walks from the end so that a removal never shifts an entry not yet visited.
    for (size_t i = m_infos.size(); i-- > 0;)
        if (!m_infos[i]->GetSource().piece)
            RemoveAt(i);
}

bool CCutPiece::DeletePiece(COneMark* mark, const ONEPIECE& id)
{
    CMarkData* task = mark ? mark->GetMarkData() : nullptr;
    // Depth first, the identities of each removed cut in turn (source, first,
    // second), as a recursion would take them, without the recursion's depth.
    std::vector<ONEPIECE> todo{id.Identity()};
    bool removed = false;
    while (!todo.empty())
    {
        const ONEPIECE next = todo.back();
        todo.pop_back();
        const bool isTaskPiece = task && task->GetPiece(next);
        for (size_t i = 0; i < m_infos.size(); ++i)
        {
            CCutInfo* info = m_infos[i];
            // A cut matches when it made the popped identity as a half, or when it cut that
            // identity and the identity is not a task piece.
            if (!info->IsCutPiece(next) && !(info->GetSource() == next && !isTaskPiece))
                continue;
            const ONEPIECE source = info->GetSource().Identity();
            const ONEPIECE first = info->GetFirst().Identity();
            const ONEPIECE second = info->GetSecond().Identity();
            info->Delete(mark);
            RemoveAt(i);
            // Pushed in reverse so the source pops first, then the first half, then the second.
            todo.push_back(second);
            todo.push_back(first);
            todo.push_back(source);
            removed = true;
            // Only the first matching cut goes for each popped identity; each removal pushes three
            // identities, and the loop ends once pops stop finding cuts.
            break;
        }
        // removed is never reset, so only a miss on the identity passed in returns false; later
        // misses just end their pass.
        if (!removed)
            return false;
    }
    return true;
}

bool CCutPiece::IsCutPiece(const ONEPIECE& id) const
{
    for (const CCutInfo* info : m_infos)
        if (info->IsCutPiece(id))
            return true;
    return false;
}

bool CCutPiece::IsRootPiece(const COneMark* mark, const CPieceData* piece) const
{
    for (CCutInfo* info : m_infos)
        if (info->IsRootPiece(mark, piece))
            return true;
    return false;
}

int CCutPiece::GetRootPieceCount(const COneMark* mark, const CPieceData* piece) const
{
    int n = 0;
    for (CCutInfo* info : m_infos)
        if (info->IsRootPiece(mark, piece))
            ++n;
    return n;
}

int CCutPiece::GetRootPieceCount() const
{
    int n = 0;
    for (const CCutInfo* info : m_infos)
        if (info->IsRootPiece())
            ++n;
    return n;
}

int CCutPiece::GetMarkPieceCount(const COneMark* mark) const
{
    int n = 0;
    for (const CCutInfo* info : m_infos)
        if (info->IsRootPiece() && info->IsMarked(mark))
            ++n;
    return n;
}

CPieceData* CCutPiece::FindCutPieceData(const ONEPIECE& id) const
{
    for (const CCutInfo* info : m_infos)
    {
        if (info->GetFirst() == id)
            return info->GetFirst().piece;
        if (info->GetSecond() == id)
            return info->GetSecond().piece;
    }
    return nullptr;
}

CCutInfo* CCutPiece::FindParentPiece(const ONEPIECE& id, ONEPIECE& parent) const
{
    for (CCutInfo* info : m_infos)
        if (info->IsCutPiece(id))
        {
            parent = info->GetSource();
            return info;
        }
    return nullptr;
}

CCutInfo* CCutPiece::FindRootPiece(const ONEPIECE& id, ONEPIECE& root) const
{
    CCutInfo* top = nullptr;
    ONEPIECE at = id;
    // Example: a half of cut C2, whose source is a half of C1, whose source is task piece P. top
    // becomes C2, then C1, then no parent of P is found and root is P.
    for (size_t steps = 0; steps < m_infos.size(); ++steps)
    {
        ONEPIECE parent;
        CCutInfo* info = FindParentPiece(at, parent);
        if (!info)
            break;
        top = info;
        at = parent;
    }
    // root is left untouched when the identity is no half.
    if (top)
        root = top->GetSource();
    return top;
}

CCutInfo* CCutPiece::FindNode(const ONEPIECE& id) const
{
    for (CCutInfo* info : m_infos)
        if (info->GetSource() == id)
            return info;
    return nullptr;
}

wxString CCutPiece::GenName(const COneMark* mark, ONEPIECE id, wxString suffix) const
{
    if (suffix.empty())
        suffix = wxS("@");
    CMarkData* task = mark ? mark->GetMarkData() : nullptr;
    // Every append makes a new name, and there are only so many names taken.
    const size_t taken = m_infos.size() * 2 + (task ? size_t(task->GetPieceCount() + task->GetInvPieceCount()) : 0);
    for (size_t i = 0; i <= taken; ++i)
    {
        id.name += suffix;
        if (!(task && task->GetPiece(id)) && !IsCutPiece(id))
            break;
    }
    return id.name;
}

bool CCutPiece::RenameDesignFileName(const wxString& from, const wxString& to)
{
    bool changed = false;
    for (CCutInfo* info : m_infos)
        changed = info->RenameDesignFileName(from, to) || changed;
    return changed;
}
