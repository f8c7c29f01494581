#include "garvel/piece/FlagGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <typeinfo>
#include <unordered_set>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFArray.h"

namespace {
// A grading rule names flag k by this key.
int FlagKey(int index)
{
    return index - 10000;
}

// The grading rules of the store when it is the base size, else null.
CYardManage* BaseRules(CDataManage* store)
{
    return store && store->IsBaseSize() ? store->GetYM() : nullptr;
}
} // namespace

CFlagGroup::CFlagGroup(const CFlagGroup& other)
{
    *this = other;
}

CFlagGroup::~CFlagGroup()
{
    Destroy();
}

CFlagGroup& CFlagGroup::operator=(const CFlagGroup& other)
{
    if (this == &other)
        return *this;
    Destroy();
    m_flags.reserve(other.m_flags.size());
    for (const CFlagBase* flag : other.m_flags)
        m_flags.push_back(flag->Clone());
    return *this;
}

CFlagBase* CFlagGroup::CreateFlag(int kind, CDataManage* store)
{
    switch (kind)
    {
    case FLAG_NORMAL:
        return new CFlag(store, CFlag::Unread());
    case FLAG_LABEL:
        return new CLabelFlag(store, CLabelFlag::Unread());
    case FLAG_OBJDIR:
        return new CDirFlag(store, CDirFlag::Unread());
    case FLAG_CUTTER:
        return new CCutFlag(store, CCutFlag::Unread());
    default:
        return nullptr;
    }
}

void CFlagGroup::Destroy()
{
    for (CFlagBase* flag : m_flags)
        delete flag;
    m_flags.clear();
}

int CFlagGroup::AddFlag(CFlagBase* flag)
{
    if (!flag)
        return -1;
    m_flags.push_back(flag);
    return GetCount() - 1;
}

CFlagBase* CFlagGroup::GetFlag(int i) const
{
    return i < 0 || i >= GetCount() ? nullptr : m_flags[size_t(i)];
}

int CFlagGroup::GetFlagIndex(const CFlagBase* flag) const
{
    if (!flag)
        return -1;
    for (size_t i = 0; i < m_flags.size(); ++i)
        if (m_flags[i] == flag)
            return int(i);
    return -1;
}

bool CFlagGroup::ModifyFlag(int i, const CFlagBase& flag)
{
    CFlagBase* target = GetFlag(i);
    if (!target)
        return false;
    *target = flag;
    return true;
}

bool CFlagGroup::DeleteFlag(CDataManage* store, int i)
{
    CFlagBase* flag = GetFlag(i);
    if (!flag)
        return false;
    m_flags.erase(m_flags.begin() + i);
    delete flag;
    if (CYardManage* rules = BaseRules(store))
        rules->DeleteYard(FlagKey(i), true);
    return true;
}

bool CFlagGroup::DeleteFlag(CDataManage* store, CFlagBase* flag)
{
    return DeleteFlag(store, GetFlagIndex(flag));
}

// ---------------------------------------------------------------- the flag block

bool CFlagGroup::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_flags.size()));
    for (const CFlagBase* flag : m_flags)
    {
        file->Write(int32_t(flag->GetStyle()));
        flag->Save(file);
    }
    return !file->Failed();
}

bool CFlagGroup::LoadFlags(CDataManage* store, CMemFile* file, bool older)
{
    if (!file)
        return false;
    Destroy();
    int32_t count = 0;
    file->Read(count);
    // Every flag takes at least its kind tag.
    if (int64_t(count) * 4 > int64_t(file->GetLength()) - file->GetPos())
        return false;
    try
    {
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t kind = 0;
            file->Read(kind);
            CFlagBase* flag = CreateFlag(kind, store);
            if (!flag)
                return false;
            // A record cut short reads as zeros; the flag stays. A number
            // beyond any garment makes the record damaged.
            if (!(older ? flag->LoadCad1(file) : flag->Load(file)))
            {
                delete flag;
                return false;
            }
            m_flags.push_back(flag);
        }
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool CFlagGroup::Load(CDataManage* store, CMemFile* file)
{
    return LoadFlags(store, file, false);
}

bool CFlagGroup::LoadCad1(CDataManage* store, CMemFile* file)
{
    return LoadFlags(store, file, true);
}

void CFlagGroup::ChangeUnit(UNIT from, UNIT to)
{
    for (CFlagBase* flag : m_flags)
        flag->ChangeUnit(from, to);
}

// ---------------------------------------------------------------- following the geometry

void CFlagGroup::SplitFlag(int oldEdge, int first, int second)
{
    // A split appends flags; they are visited too.
    for (size_t i = 0; i < m_flags.size(); ++i)
        m_flags[i]->Split(oldEdge, first, second);
}

void CFlagGroup::InvertDir(int object)
{
    for (CFlagBase* flag : m_flags)
        if ((flag->IsNormal() || flag->IsCutter()) && flag->GetEdge() == object)
            flag->SetFlagDir(flag->GetFlagDir() != 0 ? FLAGDIR_LEFT : FLAGDIR_RIGHT);
}

void CFlagGroup::ReplacePt(int oldPoint, int newPoint)
{
    for (CFlagBase* flag : m_flags)
        if (flag->IsNormal())
        {
            CFlag* notch = static_cast<CFlag*>(flag);
            if (notch->GetPosPtID() == oldPoint)
                notch->SetPosPt(newPoint);
        }
}

void CFlagGroup::ReplacePt(int object, int oldPoint, int newPoint, CDataManage* store)
{
    CYardManage* rules = BaseRules(store);
    for (size_t i = 0; i < m_flags.size(); ++i)
    {
        CFlagBase* flag = m_flags[i];
        if (flag->GetEdge() != object || !(flag->IsNormal() || flag->IsCutter()))
            continue;
        if (flag->IsNormal())
        {
            CFlag* notch = static_cast<CFlag*>(flag);
            if (notch->GetPosPtID() == oldPoint)
                notch->SetPosPt(newPoint);
        }
        if (rules)
            if (CYardMethod* rule = rules->GetYard(FlagKey(int(i))))
                rule->ReplacePt(oldPoint, newPoint);
    }
}

void CFlagGroup::DeletePt(int point)
{
    for (CFlagBase* flag : m_flags)
        if (flag->IsNormal())
        {
            CFlag* notch = static_cast<CFlag*>(flag);
            if (notch->GetPosPtID() == point)
                notch->SetPosPt(-1);
        }
}

void CFlagGroup::DeleteVector(CDataManage* store, int object)
{
    for (int i = 0; i < GetCount();)
    {
        const CFlagBase* flag = m_flags[size_t(i)];
        const bool onIt = !flag->IsLabel() && flag->GetEdge() == object;
        const bool alongIt = flag->IsObjDir() && flag->GetEdgeDir() == object;
        if (onIt || alongIt)
            DeleteFlag(store, i);
        else
            ++i;
    }
}

void CFlagGroup::ReplaceDirFlagEdge(CPiece* piece, int oldObject, int newObject)
{
    if (!piece)
        return;
    for (CFlagBase* flag : m_flags)
        if (flag->IsObjDir() && flag->GetEdgeDir() == oldObject && piece->IsPieceObj(flag->GetEdge()))
            flag->SetEdgeDir(newObject);
}

bool CFlagGroup::CopyFlag(int fromObject, int toObject, CDataManage* store)
{
    if (fromObject == toObject)
        return true;
    CYardManage* rules = BaseRules(store);
    for (size_t i = 0; i < m_flags.size(); ++i)
    {
        const CFlagBase* flag = m_flags[i];
        if (flag->IsLabel() || flag->GetEdge() != fromObject)
            continue;
        CFlagBase* copy = flag->Clone();
        copy->SetEdge(toObject);
        const int added = AddFlag(copy);
        if (rules)
            rules->CopyYard(FlagKey(int(i)), FlagKey(added));
    }
    return true;
}

bool CFlagGroup::CopyFlagInPlace(int fromObject, int toObject, bool reversed, CDataManage* store)
{
    if (fromObject == toObject)
        return true;
    // CopyFlag appends the copies in the order of their originals.
    std::vector<size_t> originals;
    for (size_t i = 0; i < m_flags.size(); ++i)
        if (!m_flags[i]->IsLabel() && m_flags[i]->GetEdge() == fromObject)
            originals.push_back(i);
    const size_t first = m_flags.size();
    CopyFlag(fromObject, toObject, store);
    CDataObj* to = store ? store->GetObject(toObject) : nullptr;
    if (!to || !(to->IsLine() || to->IsSpline()) || m_flags.size() != first + originals.size())
        return true;
    for (size_t k = 0; k < originals.size(); ++k)
        PlaceCopy(m_flags[originals[k]], m_flags[first + k], to, reversed);
    return true;
}

void CFlagGroup::PlaceCopy(CFlagBase* original, CFlagBase* copy, CDataObj* to, bool reversed)
{
    // A direction mark stands where its two objects meet: it goes along
    // with its edge as it is.
    if (!(original->IsNormal() || original->IsCutter()) || copy->GetStyle() != original->GetStyle())
        return;
    float x = 0, y = 0;
    if (!original->GetPos(x, y, false))
        return;
    float t = 0;
    to->GetNearestPt(x, y, t);
    const float length = to->GetLength();
    // The measuring direction stays the same along the cloth, so the side
    // (seen along it) stays too.
    const bool fromStart = (original->GetEdgeDir() != 0) != reversed;
    const float along = fromStart ? t * length : length - t * length;
    copy->SetEdgeDir(fromStart ? 1 : 0);
    if (copy->IsCutter())
    {
        CCutFlag* mark = static_cast<CCutFlag*>(copy);
        mark->SetScale(false);
        mark->SetPos(along);
        return;
    }
    CFlag* from = static_cast<CFlag*>(original);
    CFlag* notch = static_cast<CFlag*>(copy);
    if (from->m_average && from->NotchCount() > 1)
    {
        // The spread depends on the edge's length: the row keeps the
        // spacing it has now.
        float oldLength = 0, d0 = 0, spacing = 0;
        CDataObj* edge = from->GetEdgeObj(oldLength);
        from->Distances(edge, oldLength, true, d0, spacing);
        notch->m_average = false;
        notch->m_step = from->GetEdgeDir() != 0 ? spacing : -spacing;
    }
    if (CPointF* pt = notch->GetPosPt())
        notch->SetPosPt(pt); // measured again on the new edge, still attached
    else
        notch->SetPos(along);
}

// ---------------------------------------------------------------- following moved ends

namespace {
// An end that moved less than this stayed.
constexpr float StillReach = 0.001f;
// A point this near to an end of an edge that it lies beyond is still on
// the edge, at that end.
constexpr float EndReach = 0.01f;
// A point whose place on an edge comes this near (as a share of the edge)
// to one of its ends may lie beyond that end.
constexpr float EndShare = 0.0001f;

// The edge of a notch or cutter mark when it is a line or spline with both
// ends.
CDataObj* PlacedEdge(const CFlagBase* flag)
{
    if (!flag || !(flag->IsNormal() || flag->IsCutter()) || !flag->GetDM())
        return nullptr;
    CDataObj* edge = flag->GetDM()->GetObject(flag->GetEdge());
    if (!edge || !(edge->IsLine() || edge->IsSpline()) || edge->NumPoints() < 2 || !edge->Point(0) ||
        !edge->Point(edge->NumPoints() - 1))
        return nullptr;
    return edge;
}

void EndsOf(CDataObj* edge, float ends[4])
{
    const CPointF* start = edge->Point(0);
    const CPointF* end = edge->Point(edge->NumPoints() - 1);
    ends[0] = start->x();
    ends[1] = start->y();
    ends[2] = end->x();
    ends[3] = end->y();
}

// The distance of the point from the measuring end of the edge (the start
// when fromStart), false when the point no longer lies on the edge.
bool DistanceOn(CDataObj* edge, float length, bool fromStart, float x, float y, float& distance)
{
    float nx = x, ny = y, t = 0;
    edge->GetNearestPt(nx, ny, t);
    if (!std::isfinite(t))
        return false;
    if (t < 0 || t > 1)
    {
        // A line gives the foot on its prolongation: the nearest point of
        // the edge itself is its end.
        const CPointF* end = t < 0 ? edge->Point(0) : edge->Point(edge->NumPoints() - 1);
        nx = end->x();
        ny = end->y();
        t = t < 0 ? 0.0f : 1.0f;
    }
    // A point beside the middle of the edge lies on it (a curve cut back
    // is fitted again and runs a little apart from where it ran); near an
    // end it may lie beyond it.
    const bool atEnd = t <= EndShare || t >= 1 - EndShare;
    if (atEnd && !(CMathOp::Dist(x, y, nx, ny) <= EndReach))
        return false;
    const float s = t * length;
    distance = fromStart ? s : length - s;
    return true;
}
} // namespace

std::vector<CFlagGroup::EdgePlace> CFlagGroup::TakePlaces(const std::vector<int>& flags) const
{
    std::vector<EdgePlace> places;
    for (int index : flags)
    {
        CFlagBase* flag = GetFlag(index);
        CDataObj* edge = PlacedEdge(flag);
        if (!edge)
            continue;
        EdgePlace place{index, flag->GetEdge(), {}, {}};
        EndsOf(edge, place.ends);
        auto add = [&](float length, float d) {
            float x = 0, y = 0;
            edge->GetPtByPercent(d / length, x, y);
            place.points.push_back(x);
            place.points.push_back(y);
        };
        if (flag->IsNormal())
        {
            const CFlag* notch = static_cast<const CFlag*>(flag);
            float length = 0, first = 0, spacing = 0;
            notch->GetEdgeObj(length);
            notch->Distances(edge, length, true, first, spacing);
            const int count = notch->m_average ? 1 : std::max(1, notch->NotchCount());
            for (int i = 0; i < count; ++i)
                add(length, first + float(i) * spacing);
        }
        else
        {
            const CCutFlag* mark = static_cast<const CCutFlag*>(flag);
            float length = 0;
            mark->GetEdgeObj(length);
            add(length, mark->Distances(length, 0)[0]);
        }
        places.push_back(std::move(place));
    }
    return places;
}

void CFlagGroup::KeepPlaces(const std::vector<EdgePlace>& places)
{
    for (const EdgePlace& place : places)
    {
        CFlagBase* flag = GetFlag(place.flag);
        if (!flag || flag->GetEdge() != place.edge || place.points.size() < 2)
            continue;
        CDataObj* edge = PlacedEdge(flag);
        if (!edge)
            continue;
        float ends[4];
        EndsOf(edge, ends);
        if (CMathOp::Dist(ends[0], ends[1], place.ends[0], place.ends[1]) < StillReach &&
            CMathOp::Dist(ends[2], ends[3], place.ends[2], place.ends[3]) < StillReach)
            continue;
        const bool fromStart = flag->GetEdgeDir() != 0;
        if (flag->IsCutter())
        {
            CCutFlag* mark = static_cast<CCutFlag*>(flag);
            float length = 0, d = 0;
            mark->GetEdgeObj(length);
            if (!DistanceOn(edge, length, fromStart, place.points[0], place.points[1], d))
                mark->SetEdge(-1);
            else
                mark->SetPos(mark->GetScale() ? (d - mark->GetTail()) / length : d);
            continue;
        }
        CFlag* notch = static_cast<CFlag*>(flag);
        float length = 0;
        notch->GetEdgeObj(length);
        // The first run of the row's notches that are still on the edge.
        const size_t count = place.points.size() / 2;
        size_t first = count, last = count;
        float d = 0;
        for (size_t i = 0; i < count; ++i)
        {
            float di = 0;
            const bool on = DistanceOn(edge, length, fromStart, place.points[2 * i], place.points[2 * i + 1], di);
            if (on && first == count)
            {
                first = i;
                d = di;
            }
            else if (!on && first != count)
            {
                last = i;
                break;
            }
        }
        if (first == count)
        {
            notch->SetEdge(-1);
            continue;
        }
        CPointF* at = notch->GetPosPt();
        if (at && first == 0)
            notch->SetPosPt(at); // still at its point, measured on the edge as it is now
        else
            notch->SetPos(d);
        if (count > 1)
            notch->SetNum(int(last - first));
    }
}

// ---------------------------------------------------------------- following the pieces
// Only labels name a piece.

void CFlagGroup::DeletePiece(CDataManage* store, const wxString& name)
{
    for (int i = 0; i < GetCount();)
    {
        const CFlagBase* flag = m_flags[size_t(i)];
        if (flag->IsLabel() && static_cast<const CLabelFlag*>(flag)->GetPieceName() == name)
            DeleteFlag(store, i);
        else
            ++i;
    }
}

void CFlagGroup::DeletePiece(CPiece* piece)
{
    if (piece)
        DeletePiece(piece->GetDM(), piece->GetName());
}

void CFlagGroup::RenamePiece(const wxString& oldName, const wxString& newName)
{
    for (CFlagBase* flag : m_flags)
        if (flag->IsLabel())
        {
            CLabelFlag* label = static_cast<CLabelFlag*>(flag);
            if (label->GetPieceName() == oldName)
                label->SetPieceName(newName);
        }
}

void CFlagGroup::RenamePiece(CPiece* piece, const wxString& newName)
{
    if (piece)
        RenamePiece(piece->GetName(), newName);
}

void CFlagGroup::RepealPiece(CPiece* piece)
{
    if (!piece)
        return;
    const wxString name = piece->GetName();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    piece->GetBoundBox(x0, y0, x1, y1);
    for (CFlagBase* flag : m_flags)
        if (flag->IsLabel())
        {
            // Free from now on, where it stood.
            CLabelFlag* label = static_cast<CLabelFlag*>(flag);
            if (label->GetPieceName() != name)
                continue;
            label->SetPieceName(wxString());
            label->SetX(label->GetX() + (x0 + x1) / 2);
            label->SetY(label->GetY() + (y0 + y1) / 2);
        }
}

void CFlagGroup::RotateLabelFlag(const wxString& pieceName, float angle)
{
    const float turn = float(angle * 0.017453292519943295);
    for (CFlagBase* flag : m_flags)
        if (flag->IsLabel())
        {
            CLabelFlag* label = static_cast<CLabelFlag*>(flag);
            if (label->GetPieceName() != pieceName)
                continue;
            label->SetAngle(label->GetAngle() + angle);
            float x = label->GetX(), y = label->GetY();
            CMathOp::Rotate(x, y, turn, 0.0f, 0.0f);
            label->SetX(x);
            label->SetY(y);
        }
}

bool CFlagGroup::CopyFlag(const wxString& fromPiece, const wxString& toPiece)
{
    if (fromPiece == toPiece)
        return true;
    for (size_t i = 0; i < m_flags.size(); ++i)
    {
        const CFlagBase* flag = m_flags[i];
        if (!flag->IsLabel() || static_cast<const CLabelFlag*>(flag)->GetPieceName() != fromPiece)
            continue;
        CLabelFlag* copy = static_cast<CLabelFlag*>(flag->Clone());
        copy->SetPieceName(toPiece);
        AddFlag(copy);
    }
    return true;
}

// ---------------------------------------------------------------- the canvas

void CFlagGroup::SelectFlag(CFlagBase* flag, bool on)
{
    for (CFlagBase* f : m_flags)
        f->SelectFlag(false);
    if (GetFlagIndex(flag) >= 0)
        flag->SelectFlag(on);
}

std::vector<CFlagBase*> CFlagGroup::TakingPart(bool all, CDataManage* store) const
{
    std::vector<CFlagBase*> out;
    for (CFlagBase* flag : m_flags)
    {
        CDataObj* edge = store ? store->GetObject(flag->GetEdge()) : nullptr;
        if (!edge)
        {
            if (flag->IsLabel())
                out.push_back(flag);
            continue;
        }
        if ((edge->IsLine() || edge->IsSpline()) && store->IsObjVisible(all, edge))
            out.push_back(flag);
    }
    return out;
}

CFlagBase* CFlagGroup::HitTest(bool all, CDataManage* store, float x, float y, bool onSeam)
{
    for (CFlagBase* flag : TakingPart(all, store))
        if (flag->HitTest(x, y, onSeam))
            return flag;
    return nullptr;
}

int CFlagGroup::Select(bool all, CDataManage* store, float x1, float y1, float x2, float y2, bool onSeam,
                       wxArrayInt& out)
{
    out.Clear();
    for (CFlagBase* flag : TakingPart(all, store))
        if (flag->Select(x1, y1, x2, y2, onSeam))
            out.Add(GetFlagIndex(flag));
    return int(out.GetCount());
}

void CFlagGroup::Draw(bool all, CDataManage* store, bool onSeam)
{
    for (CFlagBase* flag : TakingPart(all, store))
        flag->Draw(onSeam);
}

void CFlagGroup::MakePolylines(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                               CPolylineFArray* holes, bool onSeam)
{
    if (notches)
        notches->Empty();
    // A notch or a cutter draws only on an edge of the piece: those on the
    // other pieces' edges are passed over by their edge id, without the
    // lookup of their edge and the walk of the piece's lists that each
    // would make to find out, so that the outlines of every piece of a size
    // do not cost as the square of its pieces.
    std::unordered_set<int> own;
    if (piece)
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            own.insert(list->begin(), list->end());
    for (CFlagBase* flag : m_flags)
    {
        const std::type_info& kind = typeid(*flag);
        if ((kind == typeid(CFlag) || kind == typeid(CCutFlag)) && own.count(flag->GetEdge()) == 0)
            continue;
        flag->MakePolyline(piece, notches, cutters, holes, false, onSeam);
    }
}
