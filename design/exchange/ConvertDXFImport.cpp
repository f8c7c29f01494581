// The import run of the DXF converter: the pieces read from the file become
// lines, splines, drill holes, cutter marks, pieces with grain line and
// labels, and grading rules of a new free-hand garment.
#include "design/exchange/ConvertDXF.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/window.h>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// Points of two edges closer than this in x and y are one point.
constexpr float SamePointTolerance = 0.001f;
// A notch goes to an object it lies this near to.
constexpr float NotchReach = 1.0f;
// Neighbouring edges meeting at this angle or straighter are joined.
constexpr float JoinAngle = 160.0f;
// Edges of more points than this are thinned; the least distance between
// points kept is the length over one less.
constexpr size_t DecreaseAbove = 30;
constexpr float DecreaseParts = 29.0f;
// How far into the piece the side of a cutter mark is tried.
constexpr float InsideStep = 0.3f;
// The gap around every piece laid out by AutoSort.
constexpr float SortGap = 5.0f;

// The busy message over the program's window while the import runs; none
// without the GUI (a console program or a test without display).
class BusyMessage
{
public:
    explicit BusyMessage(const wxString& text)
    {
        const wxAppConsole* app = wxAppConsole::GetInstance();
        if (app && app->IsGUI() && wxIsMainThread() && wxTheApp->GetTopWindow())
            m_info.reset(new wxBusyInfo(text, wxTheApp->GetTopWindow()));
    }

private:
    std::unique_ptr<wxBusyInfo> m_info;
};

bool IsHole(const CConvertDXF::CAEdge& edge)
{
    return !edge.points.empty() && edge.points[0].kind == CConvertDXF::KindHole;
}

// The parameter of the object at (x, y), a point on it at the fraction f of
// its length: the knot for a spline, the fraction otherwise.
float ParamAt(CDataObj* obj, float x, float y, float f)
{
    return obj->IsSpline() ? static_cast<CSpline*>(obj)->FindKnot(x, y) : f;
}

CPointF* FirstPoint(const CDataObj* obj)
{
    return obj->NumPoints() > 0 ? obj->Point(0) : nullptr;
}

CPointF* LastPoint(const CDataObj* obj)
{
    return obj->NumPoints() > 0 ? obj->Point(obj->NumPoints() - 1) : nullptr;
}

// The cutter mark on a piece's object points into the piece.
void OrientInPiece(CCutFlag* flag, CDataObj* obj, const CPiece* piece)
{
    float px = 0, py = 0;
    obj->GetPtByPercent(0.5f, px, py);
    float nx = 0, ny = 0;
    if (!obj->GetNormal(ParamAt(obj, px, py, 0.5f), nx, ny))
        return;
    if (flag->GetEdgeDir() == 0)
        nx = -nx, ny = -ny;
    const bool inside = piece->PtInPiece(px + InsideStep * nx, py + InsideStep * ny);
    flag->SetFlagDir(inside ? FLAGDIR_LEFT : FLAGDIR_RIGHT);
}

// The cutter mark on a free object points away from the object that shares
// its end.
void OrientOnFreeObject(CCutFlag* flag, CDataObj* obj, CDataManage* store)
{
    CPointF* first = FirstPoint(obj);
    CPointF* last = LastPoint(obj);
    if (!first || !last)
        return;
    wxArrayInt users;
    store->GetObjsUsePt(first->GetID(), users);
    if (users.GetCount() == 1 && users[0] == obj->GetID())
        store->GetObjsUsePt(last->GetID(), users);
    if (users.GetCount() < 2)
        return;
    CDataObj* other = nullptr;
    for (size_t i = 0; i < users.GetCount() && !other; ++i)
        if (users[i] != obj->GetID())
            other = store->GetObject(users[i]);
    if (!other)
        return;
    CPointF* far = FirstPoint(other);
    if (far && obj->IsObjectPt(far->GetID()))
        far = LastPoint(other);
    if (!far)
        return;
    float px = far->x(), py = far->y(), t = 0;
    obj->GetNearestPt(px, py, t);
    t = ParamAt(obj, px, py, t);
    float tx = 0, ty = 0;
    if (!obj->GetTangent(t, tx, ty))
        return;
    if (flag->GetEdgeDir() == 0)
        tx = -tx, ty = -ty;
    const int side = CMathOp::PtToLineDirect_New(far->x(), far->y(), px, py, px + tx, py + ty);
    flag->SetFlagDir(side > 0 ? FLAGDIR_RIGHT : FLAGDIR_LEFT);
}

// The edge's points as shared points of the piece, consecutive repeats
// once (points of a drill hole: only its centre).
std::vector<CPointF*> EdgePoints(const CConvertDXF::CAEdge& edge, std::vector<CPointF*>& shared,
                                 CPointManage* pm, std::map<int, int>& rules)
{
    std::vector<CPointF*> out;
    const size_t count = IsHole(edge) ? std::min<size_t>(1, edge.points.size()) : edge.points.size();
    for (size_t i = 0; i < count; ++i)
    {
        const CConvertDXF::EDGEPOINT& p = edge.points[i];
        CPointF* pt = FindOrNewPoint(p.x, p.y, shared, pm, SamePointTolerance);
        if (!pt)
            continue;
        if (p.rule != CConvertDXF::NoRule)
            rules[pt->GetID()] = p.rule;
        if (out.empty() || out.back() != pt)
            out.push_back(pt);
    }
    return out;
}

// A line for two points, a spline for more; null for fewer.
CDataObj* MakeObject(CDataManage* store, const std::vector<CPointF*>& points, bool smooth)
{
    if (points.size() < 2)
        return nullptr;
    if (points.size() == 2)
        return store->AddLine(points[0], points[1]);
    CSpline* spline = store->AddSpline();
    for (CPointF* pt : points)
        spline->AddPoint(pt);
    spline->OnlyUsePts(!smooth);
    return spline;
}

// The name for a new piece of the store: the name, or the name with the
// first counter from 1 that no piece of the store has. Among count + 1
// counters one is free, so the search ends.
wxString FreePieceName(const CDataManage* store, const wxString& name)
{
    if (!store->GetPiece(name))
        return name;
    const int tries = store->GetPieceCount() + 1;
    for (int counter = 1; counter <= tries; ++counter)
    {
        const wxString candidate = wxString::Format("%s%d", name, counter);
        if (!store->GetPiece(candidate))
            return candidate;
    }
    return name;
}

// The grading rule of a base-size point: the steps of the rule for every
// size but the base one, its texts from the first neighbour of the base.
void MakeYard(const CConvertDXF& converter, CGarment* garment, CYardManage* yards, CPointF* pt, int rule,
              const wxString& baseSize)
{
    float dx = 0, dy = 0;
    if (!converter.GetRuleDelta(rule, 0, dx, dy, pt->x(), pt->y()))
        return;
    CYardMethod* yard = yards->NewYard(pt);
    if (!yard)
        return;
    CGrid* table = yard->GetGrid();
    table->CleanData();
    CGrid* sizes = garment->GetSizeGrid();
    const int base = sizes->GetColumnIndex(baseSize);
    bool texts = false;
    for (int i = 0; i + 1 < sizes->GetColumnCount(); ++i)
    {
        if (i == base)
            continue;
        if (!converter.GetRuleDelta(rule, i + 1, dx, dy, pt->x(), pt->y()))
            continue;
        table->SetAsFloat(i, 0, dx);
        table->SetAsFloat(i, 1, dy);
        if (texts || base < 0 || (i != base - 1 && i != base + 1))
            continue;
        const float sign = i == base - 1 ? -1.0f : 1.0f;
        yard->SetX(wxString::Format("%.3f", sign * dx));
        yard->SetY(wxString::Format("%.3f", sign * dy));
        texts = true;
    }
}

// The first of the values that is no model coordinate, into value.
bool Beyond(std::initializer_list<float> values, float& value)
{
    for (const float v : values)
        if (!CMathOp::IsCoordinate(v))
        {
            value = v;
            return true;
        }
    return false;
}

// The first value of the size's store that a garment file cannot hold: a
// point's place, a circle's radius, a piece's grain line, a label's place,
// height or angle, a cutter mark's place.
bool StoreBeyond(const CDataManage* store, float& value)
{
    unsigned long cursor = 0;
    for (CPointF* pt = store->GetPM()->GetFirstPoint(cursor); pt; pt = store->GetPM()->GetNextPoint(cursor))
        if (Beyond({pt->x(), pt->y()}, value))
            return true;
    cursor = 0;
    for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        if (obj->IsCircle() && Beyond({static_cast<CCircle*>(obj)->GetR()}, value))
            return true;
    for (const auto& named : store->GetPieces())
    {
        float dx = 0, dy = 0;
        named.second->GetGrainPos(dx, dy);
        if (Beyond({dx, dy, named.second->GetGrainLength(), named.second->GetGrainAngle()}, value))
            return true;
    }
    const CFlagGroup& flags = store->GetFlags();
    for (int i = 0; i < flags.GetCount(); ++i)
    {
        const CFlagBase* flag = flags.GetFlag(i);
        if (flag && flag->IsLabel())
        {
            const CLabelFlag* label = static_cast<const CLabelFlag*>(flag);
            if (Beyond({label->GetX(), label->GetY(), label->GetHeight(), label->GetAngle()}, value))
                return true;
        }
        else if (flag && flag->IsCutter())
        {
            const CCutFlag* mark = static_cast<const CCutFlag*>(flag);
            if (Beyond({mark->GetPos(), mark->GetTail()}, value))
                return true;
        }
    }
    return false;
}
} // namespace

bool CConvertDXF::FindValueBeyond(CGarment* garment, float& value)
{
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    if (!history)
        return false;
    for (const auto& size : history->GetSizeData())
        if (size.second && StoreBeyond(size.second, value))
            return true;
    if (CYardManage* yards = history->GetYM())
        for (CYardMethod* yard : yards->GetAllYards())
            if (yard && yard->FindValueBeyond(value))
                return true;
    return false;
}

CPointF* FindOrNewPoint(float x, float y, std::vector<CPointF*>& points, CPointManage* store, float tolerance)
{
    for (CPointF* pt : points)
        if (std::fabs(pt->x() - x) <= tolerance && std::fabs(pt->y() - y) <= tolerance)
            return pt;
    CPointF* pt = store ? store->NewPoint() : nullptr;
    if (!pt)
        return nullptr;
    pt->x(x);
    pt->y(y);
    points.push_back(pt);
    return pt;
}

// ---------------------------------------------------------------- the run

bool CConvertDXF::ImportToGarment(CGarment* garment, bool autoSort, bool smooth, bool autoJoin, bool autoDecrease)
{
    if (!IsLoaded() || !garment || !garment->GetActionList())
        return false;
    garment->UseActList(false);
    garment->DxfFile(true);
    // The sizes may ask for the rule file: the question comes before the
    // busy message, which would lie over it.
    ReadSizes(garment);
    BusyMessage busy(_("Now is generating grid data ..."));
    CActionList* history = garment->GetActionList();
    history->GenNewData();

    CAPieceArray pieces;
    ReadPieces(pieces, garment);
    m_notchRules.clear();
    for (auto& piece : pieces)
    {
        BuildPiece(piece.get(), garment, smooth, autoJoin, autoDecrease);
        piece.reset();
    }
    if (m_ruleTable.GetRowCount() > 0)
    {
        if (!m_notchRules.empty())
            GradeNotches(garment);
        history->RefreshAllData();
    }
    m_notchRules.clear();
    m_ruleTable.Free();
    if (autoSort)
        AutoSort(garment);
    return true;
}

void CConvertDXF::BuildPiece(CAPiece* piece, CGarment* garment, bool smooth, bool autoJoin, bool autoDecrease)
{
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    if (!piece || !history)
        return;
    CDataManage* store = history->GetDM(piece->size);
    if (!store)
        store = history->GetDM();
    if (!store)
        return;

    // Counts: at least one piece, cut as drawn unless only mirrored.
    int count = std::max(piece->unmirrored, piece->mirrored);
    bool cutDrawn = piece->unmirrored > 0;
    const bool cutMirrored = piece->mirrored > 0;
    if (count < 1 || (!cutDrawn && !cutMirrored))
    {
        count = std::max(count, 1);
        cutDrawn = true;
    }

    // The centre of the box of every outline and inner point; the origin
    // for a piece without points.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const CAEdgeArray* edges : {&piece->outline, &piece->inner})
        for (const auto& edge : *edges)
            for (const EDGEPOINT& p : edge->points)
            {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
    if (minX > maxX)
        minX = minY = maxX = maxY = 0;
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;

    // The grain line through the centre, or across the middle third.
    float gx1, gy1, gx2, gy2;
    if (piece->grain)
    {
        const float mx = (piece->grainX1 + piece->grainX2) / 2, my = (piece->grainY1 + piece->grainY2) / 2;
        gx1 = piece->grainX1 - mx + cx;
        gy1 = piece->grainY1 - my + cy;
        gx2 = piece->grainX2 - mx + cx;
        gy2 = piece->grainY2 - my + cy;
    }
    else
    {
        const float w = maxX - minX;
        gx1 = minX + w / 3;
        gx2 = maxX - w / 3;
        gy1 = gy2 = cy;
    }

    for (CAEdgeArray* edges : {&piece->outline, &piece->inner})
    {
        SplitAtCorners(*edges);
        if (autoJoin)
            JoinEdges(*edges);
        if (autoDecrease)
            DecreasePoints(*edges);
    }

    // Objects over the points shared within the piece.
    std::vector<CPointF*> shared;
    // Point id to rule number, the last rule of a point winning.
    std::map<int, int> rules;
    std::vector<CDataObj*> candidates;
    wxArrayInt frame, inner;
    for (const auto& edge : piece->outline)
        if (CDataObj* obj = MakeObject(store, EdgePoints(*edge, shared, store->GetPM(), rules), smooth))
        {
            frame.Add(obj->GetID());
            candidates.push_back(obj);
        }
    for (const auto& edge : piece->inner)
    {
        const std::vector<CPointF*> points = EdgePoints(*edge, shared, store->GetPM(), rules);
        CDataObj* obj = nullptr;
        if (IsHole(*edge))
        {
            if (!points.empty() && edge->points.size() >= 2)
                obj = store->AddCircle(points[0], edge->points[1].x);
        }
        else
            obj = MakeObject(store, points, smooth);
        if (obj)
        {
            inner.Add(obj->GetID());
            candidates.push_back(obj);
        }
    }

    // Notches as cutter marks on the nearest object; those of the base size
    // with a rule of the rule table are kept for their grading rules.
    const bool baseSize = store->GetSize() == history->GetBaseSize() && history->GetYM();
    const int firstFlag = store->GetFlags().GetCount();
    for (const auto& notch : piece->notches)
    {
        if (notch->points.empty())
            continue;
        const EDGEPOINT& p = notch->points[0];
        CDataObj* obj = FindObjectAt(p.x, p.y, candidates);
        if (!obj)
            continue;
        float x = p.x, y = p.y, t = 0;
        obj->GetNearestPt(x, y, t);
        CCutFlag* flag = new CCutFlag(store);
        flag->SetSingle(true);
        flag->SetScale(true);
        flag->SetPos(std::min(std::max(t, 0.0f), 1.0f));
        flag->SetEdge(obj->GetID());
        flag->SetEdgeDir(1);
        store->GetFlags().AddFlag(flag);
        float dx = 0, dy = 0;
        if (baseSize && p.rule != NoRule && GetRuleDelta(p.rule, 0, dx, dy, p.x, p.y))
            m_notchRules.push_back({store->GetFlags().GetFlagIndex(flag), p.rule, p.x, p.y});
    }

    if (!frame.IsEmpty())
    {
        const wxString name = FreePieceName(store, piece->name);
        CPiece* made = store->AddPiece(name);
        made->SetMaterial(piece->material);
        made->SetPieceNum(count);
        made->MakeOrgPiece(cutDrawn);
        made->MakeMirrorPiece(cutMirrored);
        made->SetGrainPos(gx1 - cx, gy1 - cy);
        made->SetGrainLength(CMathOp::Dist(gx1, gy1, gx2, gy2));
        made->SetGrainAngle(CMathOp::Angle(gx1, gy1, gx2, gy2, true));
        for (size_t i = 0; i < frame.GetCount(); ++i)
            made->AddObject(CPiece::FRAME, frame[i]);
        for (size_t i = 0; i < inner.GetCount(); ++i)
            made->AddObject(CPiece::INNER, inner[i]);
        for (const LABEL& label : piece->labels)
        {
            CLabelFlag* flag = new CLabelFlag(store);
            flag->SetPieceName(name);
            flag->SetX(label.x - cx);
            flag->SetY(label.y - cy);
            flag->SetHeight(label.height);
            flag->SetAngle(label.angle);
            flag->SetLabel(label.text);
            store->GetFlags().AddFlag(flag);
        }
    }
    // The marks of earlier pieces lie on objects whose points no other
    // piece shares: they keep their sides.
    OrientCutFlags(store, firstFlag);

    // Grading rules for the points of the base size.
    if (!baseSize)
        return;
    for (const auto& entry : rules)
        if (CPointF* pt = store->GetPoint(entry.first))
            MakeYard(*this, garment, history->GetYM(), pt, entry.second, history->GetBaseSize());
}

void CConvertDXF::GradeNotches(CGarment* garment)
{
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    CYardManage* yards = history ? history->GetYM() : nullptr;
    CDataManage* base = history ? history->GetDM(history->GetBaseSize()) : nullptr;
    if (!yards || !base)
        return;
    // The sizes as the rules so far make them: the edges the marks go on
    // (as RefreshAllData makes them, without an undo step of their own).
    CGrid* sizes = garment->GetSizeGrid();
    std::vector<std::pair<int, CDataManage*>> others;
    for (int i = 0; i + 1 < sizes->GetColumnCount(); ++i)
    {
        CDataManage* store = history->GetDM(sizes->GetColumn(i)->GetName());
        if (!store || store == base)
            continue;
        store->CopyData(base);
        others.emplace_back(i, store);
    }
    yards->DoYard();

    for (const NotchRule& notch : m_notchRules)
    {
        CFlagBase* flag = base->GetFlags().GetFlag(notch.flag);
        if (!flag || !flag->IsCutter())
            continue;
        for (const auto& size : others)
        {
            CFlagBase* sized = size.second->GetFlags().GetFlag(notch.flag);
            CDataObj* edge = sized && sized->IsCutter() ? size.second->GetObject(sized->GetEdge()) : nullptr;
            float dx = 0, dy = 0;
            if (!edge || !GetRuleDelta(notch.rule, size.first + 1, dx, dy, notch.x, notch.y))
                continue;
            float x = notch.x + dx, y = notch.y + dy, t = 0;
            edge->GetNearestPt(x, y, t);
            CCutFlag* mark = static_cast<CCutFlag*>(sized);
            mark->SetScale(false);
            mark->SetPos(edge->GetLength() * std::min(std::max(t, 0.0f), 1.0f));
        }
        yards->GenYard(flag);
    }
}

// ---------------------------------------------------------------- edges

void CConvertDXF::SplitAtCorners(CAEdgeArray& edges)
{
    CAEdgeArray parts;
    for (auto& edge : edges)
    {
        std::vector<EDGEPOINT>& points = edge->points;
        const auto kinds = std::count_if(points.begin(), points.end(), [](const EDGEPOINT& p) {
            return p.kind == KindCorner || p.kind == KindCurve;
        });
        if (kinds < 2)
            for (EDGEPOINT& p : points)
                if (p.kind != KindHole)
                    p.kind = KindCorner;
        std::unique_ptr<CAEdge> part(new CAEdge);
        for (const EDGEPOINT& p : points)
        {
            part->points.push_back(p);
            if (p.kind != KindCorner || part->points.size() < 2)
                continue;
            parts.push_back(std::move(part));
            part.reset(new CAEdge);
            part->points.push_back(p);
        }
        if (part->points.size() >= 2)
            parts.push_back(std::move(part));
    }
    edges.swap(parts);
}

void CConvertDXF::JoinEdges(CAEdgeArray& edges)
{
    for (size_t i = 0; i + 1 < edges.size();)
    {
        CAEdge& first = *edges[i];
        CAEdge& second = *edges[i + 1];
        if (IsHole(first) || IsHole(second) || first.points.size() < 2 || !first.IsJoinedTo(second))
        {
            ++i;
            continue;
        }
        const EDGEPOINT& a = first.points[first.points.size() - 1];
        const EDGEPOINT& b = first.points[first.points.size() - 2];
        const EDGEPOINT& c = second.points[0];
        const EDGEPOINT& d = second.points[1];
        const float angle = CMathOp::SegSegAngle(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, true);
        if (std::fabs(angle) < JoinAngle)
        {
            ++i;
            continue;
        }
        first.points.back().kind = KindCurve;
        first.points.insert(first.points.end(), second.points.begin() + 1, second.points.end());
        edges.erase(edges.begin() + long(i) + 1);
    }
}

void CConvertDXF::DecreasePoints(CAEdgeArray& edges)
{
    for (auto& edge : edges)
    {
        std::vector<EDGEPOINT>& points = edge->points;
        if (points.size() <= DecreaseAbove)
            continue;
        const float least = edge->GetLength() / DecreaseParts;
        for (size_t i = 1; i + 1 < points.size();)
        {
            const EDGEPOINT& before = points[i - 1];
            const EDGEPOINT& p = points[i];
            const EDGEPOINT& after = points[i + 1];
            if (p.rule == NoRule && CMathOp::Dist(before.x, before.y, p.x, p.y) < least &&
                CMathOp::Dist(p.x, p.y, after.x, after.y) < least)
                points.erase(points.begin() + long(i));
            else
                ++i;
        }
    }
}

// ---------------------------------------------------------------- objects and flags

CDataObj* CConvertDXF::FindObjectAt(float x, float y, const std::vector<CDataObj*>& objects)
{
    CDataObj* best = nullptr;
    float bestDist = 0;
    for (CDataObj* obj : objects)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!obj || !obj->GetBoundBox(x1, y1, x2, y2))
            continue;
        const float reach = CMathOp::Dist(x1, y1, x2, y2) / 2 + NotchReach;
        if (CMathOp::Dist((x1 + x2) / 2, (y1 + y2) / 2, x, y) > reach)
            continue;
        float dist = 0;
        if (!obj->HitTest(x, y, NotchReach, &dist))
            continue;
        if (!best || dist < bestDist)
        {
            best = obj;
            bestDist = dist;
        }
    }
    return best;
}

void CConvertDXF::OrientCutFlags(CDataManage* store)
{
    OrientCutFlags(store, 0);
}

void CConvertDXF::OrientCutFlags(CDataManage* store, int first)
{
    if (!store)
        return;
    CFlagGroup& flags = store->GetFlags();
    // The marks of one piece come one after the other: its outline is
    // chained once for all of them.
    const CPiece* held = nullptr;
    std::unique_ptr<CPiece::FrameHold> hold;
    for (int i = std::max(first, 0); i < flags.GetCount(); ++i)
    {
        CFlagBase* base = flags.GetFlag(i);
        if (!base || !base->IsCutter())
            continue;
        CCutFlag* flag = static_cast<CCutFlag*>(base);
        CDataObj* obj = store->GetObject(flag->GetEdge());
        if (!obj)
            continue;
        CPiece* piece = nullptr;
        if (store->IsPieceObj(obj, &piece) && piece)
        {
            if (piece != held)
            {
                hold.reset();
                hold.reset(new CPiece::FrameHold(*piece));
                held = piece;
            }
            OrientInPiece(flag, obj, piece);
        }
        else
            OrientOnFreeObject(flag, obj, store);
    }
}

void CConvertDXF::AutoSort(CGarment* garment)
{
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    if (!history)
        return;
    CGrid* sizes = garment->GetSizeGrid();
    for (int s = 0; s + 1 < sizes->GetColumnCount(); ++s)
    {
        CDataManage* store = history->GetDM(sizes->GetColumn(s)->GetName());
        if (!store)
            continue;
        wxArrayString names;
        store->GetPiecesName(&names);
        struct Placed
        {
            CPiece* piece;
            float x1, y1, x2, y2;
        };
        std::vector<Placed> placed;
        float width = 0, height = 0;
        for (const wxString& name : names)
        {
            Placed p{store->GetPiece(name), 0, 0, 0, 0};
            if (!p.piece || !p.piece->GetBoundBox(p.x1, p.y1, p.x2, p.y2))
                continue;
            width = std::max(width, p.x2 - p.x1);
            height = std::max(height, p.y2 - p.y1);
            placed.push_back(p);
        }
        size_t columns = 1, rows = 1;
        while (columns * rows < placed.size())
        {
            if (columns == rows)
                ++columns;
            else
                ++rows;
        }
        width += SortGap;
        height += SortGap;
        for (size_t i = 0; i < placed.size(); ++i)
        {
            const Placed& p = placed[i];
            const float cellX = float(i % columns) * width + width / 2;
            const float cellY = -float(i / columns) * height - height / 2;
            p.piece->Offset(cellX - (p.x1 + p.x2) / 2, cellY - (p.y1 + p.y2) / 2);
        }
    }
}
