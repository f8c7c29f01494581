#include "garvel/piece/SewEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/ObjChain.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"

namespace {
constexpr float kTol = 0.00001f;
// The most vertices and edges the cutting of an outline's loops looks at:
// some tenths of a second.
constexpr double MaxLoopWork = 5e7;

int64_t Remaining(const CMemFile* file)
{
    return int64_t(file->GetLength()) - file->GetPos();
}

// Puts the element under the key, deleting one that stood there.
template <typename Map, typename Element> void Put(Map& map, int key, Element* element)
{
    auto found = map.find(key);
    if (found != map.end())
    {
        if (found->second != element)
            delete found->second;
        found->second = element;
    }
    else
        map[key] = element;
}

// A point of the seam outline and the frame edge (its place in the chain)
// whose line it belongs to.
struct Vertex
{
    double x;
    double y;
    int run;
};

// One frame edge along the chain: its seam, turned to follow the chain or
// not; an edge without seam stands in the outline with its own outline and
// is never changed.
struct Run
{
    CSewEdgeData* seam;
    bool reversed;
};

// Where two closed segments meet, their ends included.
bool Meet(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, Vertex& at)
{
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    double t = 0, s = 0;
    if (!CMathOp::SegSegCross(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &at.x, &at.y, &t, &s))
        return false;
    return t >= 0 && t <= 1 && s >= 0 && s <= 1 && std::isfinite(at.x) && std::isfinite(at.y);
}

// Whether the ray from (x, y) towards +x crosses the edge that runs from a
// to b, b being the vertex the sum of Inside stands on.
bool Crosses(const Vertex& a, const Vertex& b, double x, double y)
{
    return (b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x;
}

// A polygon is anything with size() vertices that [] gives, closed back to
// the first.
template <typename Polygon> bool Inside(const Polygon& poly, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if (Crosses(poly[j], poly[i], x, y))
            in = !in;
    return in;
}

// Inside, or within the model's tolerance of the boundary.
template <typename Polygon> bool InsideOrOn(const Polygon& poly, double x, double y)
{
    if (Inside(poly, x, y))
        return true;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % poly.size()];
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - p.x) * dx + (y - p.y) * dy) / len2 : 0;
        t = std::max(0.0, std::min(1.0, t));
        if (std::hypot(p.x + t * dx - x, p.y + t * dy - y) < CMathOp::Tolerance)
            return true;
    }
    return false;
}

template <typename Polygon> double Area(const Polygon& poly)
{
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

// One of the two loops an outline splits into at a crossing, without a
// copy: the crossing point, then `count` vertices of the outline from
// `first` on (around its end).
class Loop
{
public:
    Loop(const std::vector<Vertex>& v, const Vertex& at, size_t first, size_t count)
        : m_v(v), m_at(at), m_first(first), m_count(count)
    {
    }
    size_t size() const { return m_count + 1; }
    const Vertex& operator[](size_t i) const { return i == 0 ? m_at : m_v[(m_first + i - 1) % m_v.size()]; }

private:
    const std::vector<Vertex>& m_v;
    const Vertex& m_at;
    size_t m_first, m_count;
};

// Edges of the outline, `count` of them from edge `first` (the edge k runs
// from vertex k to the next), with the box of their ends: the parity of
// their crossings for a point, without looking at them when the point lies
// where none can be crossed.
class EdgeRun
{
public:
    EdgeRun(const std::vector<Vertex>& v, size_t first, size_t count) : m_v(v), m_first(first), m_count(count)
    {
        const size_t n = v.size();
        m_minY = m_maxY = v[first % n].y;
        double maxX = v[first % n].x, minX = maxX;
        for (size_t k = 1; k <= count; ++k)
        {
            const Vertex& p = v[(first + k) % n];
            m_minY = std::min(m_minY, p.y);
            m_maxY = std::max(m_maxY, p.y);
            maxX = std::max(maxX, p.x);
            minX = std::min(minX, p.x);
        }
        // Beyond the box by more than any rounding of a crossing's x.
        m_beyondX = maxX + 1e-9 * (std::fabs(maxX) + std::fabs(minX) + 1);
    }

    size_t Count() const { return m_count; }

    bool Parity(double x, double y) const
    {
        // A crossed edge has one end above y and one not, and meets the
        // ray at no more than its greater x.
        if (m_count == 0 || y < m_minY || y >= m_maxY || x >= m_beyondX)
            return false;
        const size_t n = m_v.size();
        bool odd = false;
        for (size_t k = 0; k < m_count; ++k)
            odd ^= Crosses(m_v[(m_first + k) % n], m_v[(m_first + k + 1) % n], x, y);
        return odd;
    }

private:
    const std::vector<Vertex>& m_v;
    size_t m_first, m_count;
    double m_minY, m_maxY, m_beyondX;
};

struct Crossing
{
    size_t a; // the segment from vertex a to a + 1
    size_t b; // the later segment from vertex b to b + 1
    Vertex at;
};

// Every place where two segments of the closed outline meet that are not
// neighbours (segments of no length left out), by a, then by b from the
// last.
std::vector<Crossing> Crossings(const std::vector<Vertex>& v)
{
    const size_t n = v.size();
    std::vector<size_t> segs;
    for (size_t k = 0; k < n; ++k)
    {
        const Vertex& p = v[k];
        const Vertex& q = v[(k + 1) % n];
        if (p.x != q.x || p.y != q.y)
            segs.push_back(k);
    }
    std::vector<Crossing> found;
    const size_t m = segs.size();
    if (m < 4)
        return found;
    // Sweep by x: only segments whose x ranges overlap are tested.
    std::vector<size_t> byX(m);
    for (size_t i = 0; i < m; ++i)
        byX[i] = i;
    auto minX = [&](size_t i) { return std::min(v[segs[i]].x, v[(segs[i] + 1) % n].x); };
    auto maxX = [&](size_t i) { return std::max(v[segs[i]].x, v[(segs[i] + 1) % n].x); };
    std::sort(byX.begin(), byX.end(), [&](size_t i, size_t j) { return minX(i) < minX(j); });
    for (size_t u = 0; u < m; ++u)
        for (size_t w = u + 1; w < m && minX(byX[w]) <= maxX(byX[u]); ++w)
        {
            const size_t p = std::min(byX[u], byX[w]), q = std::max(byX[u], byX[w]);
            if (q == p + 1 || (p == 0 && q == m - 1))
                continue;
            Crossing c{segs[p], segs[q], {0, 0, -1}};
            if (Meet(v[c.a], v[(c.a + 1) % n], v[c.b], v[(c.b + 1) % n], c.at))
                found.push_back(c);
        }
    std::sort(found.begin(), found.end(),
              [](const Crossing& l, const Crossing& r) { return l.a != r.a ? l.a < r.a : l.b > r.b; });
    return found;
}

// Splits the outline at the crossing into two loops: the one around the
// frame stays; the other goes when it lies inside the first, covering again
// what is covered already. A loop outside (as the box of a solid corner) is
// part of the cut and stays. False, nothing changed, when nothing goes or
// the loop holds part of an edge without seam.
// inside holds, for each frame point, whether it lies inside the outline,
// and is kept so for the outline the cut leaves. Which loop holds a frame
// point is told from that and the edges between the crossing's segments
// alone: every other edge belongs to the outer loop as it did to the
// outline, crossed by the point's ray or not as it was.
// work grows by the vertices and edges the cut may look at.
bool CutAt(std::vector<Vertex>& v, const Crossing& c, const std::vector<Run>& runs,
           const std::vector<Vertex>& frame, std::vector<char>& inside, double& work)
{
    const size_t n = v.size();
    const Loop inner(v, c.at, c.a + 1, c.b - c.a), outer(v, c.at, c.b + 1, n - (c.b - c.a));
    // The edges a to b, or those outside them, whichever are fewer.
    const size_t between = c.b - c.a + 1;
    const bool direct = between <= n / 2;
    const EdgeRun edges = direct ? EdgeRun(v, c.a, between) : EdgeRun(v, c.b + 1, n - between);
    const Vertex& atA = v[c.a];
    const Vertex& afterA = v[c.a + 1];
    const Vertex& atB = v[c.b];
    const Vertex& afterB = v[(c.b + 1) % n];
    std::vector<char> inInnerOf(frame.size()), inOuterOf(frame.size());
    int inInner = 0, inOuter = 0;
    for (size_t f = 0; f < frame.size(); ++f)
    {
        const double x = frame[f].x, y = frame[f].y;
        // Parities, added as bits: the edges a to b, those between them.
        const int ab = direct ? edges.Parity(x, y) : inside[f] ^ edges.Parity(x, y);
        const int within = ab ^ Crosses(atA, afterA, x, y) ^ Crosses(atB, afterB, x, y);
        inInnerOf[f] = char(within ^ Crosses(c.at, afterA, x, y) ^ Crosses(atB, c.at, x, y));
        inOuterOf[f] = char(inside[f] ^ ab ^ Crosses(c.at, afterB, x, y) ^ Crosses(atA, c.at, x, y));
        inInner += inInnerOf[f];
        inOuter += inOuterOf[f];
    }
    const bool keepInner = inInner > inOuter || (inInner == inOuter && Area(inner) > Area(outer));
    const Loop& dropped = keepInner ? outer : inner;
    const Loop& main = keepInner ? inner : outer;
    work += double(frame.size()) * double(edges.Count() + 1) + double(dropped.size()) * double(main.size());
    for (size_t k = 1; k < dropped.size(); ++k)
        if (!runs[size_t(dropped[k].run)].seam || !InsideOrOn(main, dropped[k].x, dropped[k].y))
            return false;
    std::vector<Vertex> kept;
    auto add = [&kept](Vertex p, int run) {
        p.run = run;
        if (kept.empty() || kept.back().run != run || kept.back().x != p.x || kept.back().y != p.y)
            kept.push_back(p);
    };
    if (keepInner)
    {
        add(c.at, v[c.a + 1].run);
        for (size_t k = 1; k < inner.size(); ++k)
            kept.push_back(inner[k]);
        add(c.at, v[c.b].run);
    }
    else
    {
        for (size_t k = 0; k <= c.a; ++k)
            kept.push_back(v[k]);
        add(c.at, v[c.a].run);
        add(c.at, v[(c.b + 1) % n].run);
        for (size_t k = c.b + 1; k < n; ++k)
            kept.push_back(v[k]);
    }
    // The outline left is the kept loop, with at most a repeated crossing
    // point, an edge no ray crosses.
    inside.swap(keepInner ? inInnerOf : inOuterOf);
    v.swap(kept);
    return true;
}
} // namespace

CSewEdge::CSewEdge(const CSewEdge& other) : m_piece(other.m_piece)
{
    *this = other;
}

CSewEdge& CSewEdge::operator=(const CSewEdge& other)
{
    // Emptying first would lose the very elements to be copied.
    if (this == &other)
        return *this;
    Destroy();
    for (const auto& entry : other.m_edges)
        m_edges[entry.first] = entry.second->Clone(m_piece);
    for (const auto& entry : other.m_corners)
        m_corners[entry.first] = entry.second->Clone(m_piece);
    return *this;
}

CSewEdge::~CSewEdge()
{
    Destroy();
}

void CSewEdge::Destroy()
{
    for (auto& entry : m_edges)
        delete entry.second;
    m_edges.clear();
    for (auto& entry : m_corners)
        delete entry.second;
    m_corners.clear();
}

void CSewEdge::SetPiece(CPiece* piece)
{
    m_piece = piece;
    for (auto& entry : m_edges)
        entry.second->SetPiece(piece);
    for (auto& entry : m_corners)
        entry.second->SetPiece(piece);
}

// ---------------------------------------------------------------- elements

bool CSewEdge::SetSewEdgeData(int id, float start, float end)
{
    if (std::fabs(start) < kTol && std::fabs(end) < kTol)
    {
        DeleteSewEdgeInfo(id);
        return true;
    }
    CSewEdgeData*& data = m_edges[id];
    if (!data)
        data = new CSewEdgeData(m_piece);
    data->SetSewData(id, start, end);
    return true;
}

bool CSewEdge::GetSewEdgeData(int id, float& start, float& end) const
{
    const CSewEdgeData* data = GetSewEdgeData(id);
    if (!data)
        return false;
    data->GetSewData(start, end);
    return true;
}

CSewEdgeData* CSewEdge::GetSewEdgeData(int id) const
{
    auto found = m_edges.find(id);
    return found != m_edges.end() ? found->second : nullptr;
}

bool CSewEdge::SetSewEdgeCornerType(int pointId, unsigned long type, int flagEdge, float length)
{
    CSewEdgeCorner*& corner = m_corners[pointId];
    if (!corner)
        corner = new CSewEdgeCorner(m_piece);
    corner->SetType(pointId, type, flagEdge, length);
    return true;
}

bool CSewEdge::GetSewEdgeCornerType(int pointId, unsigned long& type, int& flagEdge, float& length) const
{
    type = CSewEdgeCorner::NOANGLE;
    flagEdge = -1;
    length = 1.0f;
    const CSewEdgeCorner* corner = GetSewEdgeCorner(pointId);
    if (!corner)
        return false;
    type = corner->GetType();
    flagEdge = corner->GetFlagEdge();
    length = corner->GetLength();
    return true;
}

CSewEdgeCorner* CSewEdge::GetSewEdgeCorner(int pointId) const
{
    auto found = m_corners.find(pointId);
    return found != m_corners.end() ? found->second : nullptr;
}

bool CSewEdge::GetMulEdge(int id, MULEDGE* out) const
{
    const CSewEdgeData* data = GetSewEdgeData(id);
    if (!data)
    {
        if (out)
            out->Init();
        return false;
    }
    return data->GetMulEdge(out);
}

bool CSewEdge::SetMulEdge(int id, const MULEDGE* edge)
{
    CSewEdgeData* data = GetSewEdgeData(id);
    if (!data || !edge)
        return false;
    data->SetMulEdge(edge);
    return true;
}

bool CSewEdge::RemoveMulEdge(int id)
{
    CSewEdgeData* data = GetSewEdgeData(id);
    if (!data)
        return false;
    data->RemoveMulEdge();
    return true;
}

void CSewEdge::DeleteCorner(int pointId)
{
    auto found = m_corners.find(pointId);
    if (found == m_corners.end())
        return;
    delete found->second;
    m_corners.erase(found);
}

void CSewEdge::DeleteSewEdgeInfo(int id)
{
    CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    DeleteSewEdgeInfo(store ? store->GetObject(id) : nullptr);
}

void CSewEdge::DeleteSewEdgeInfo(CDataObj* obj)
{
    if (!obj)
        return;
    const int id = obj->GetID();
    for (auto it = m_corners.begin(); it != m_corners.end();)
    {
        if (obj->IsObjectPt(it->first) || it->second->GetFlagEdge() == id)
        {
            delete it->second;
            it = m_corners.erase(it);
        }
        else
            ++it;
    }
    auto found = m_edges.find(id);
    if (found != m_edges.end())
    {
        delete found->second;
        m_edges.erase(found);
    }
}

// ---------------------------------------------------------------- generation

void CSewEdge::InitCorners()
{
    CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    for (auto it = m_corners.begin(); it != m_corners.end();)
    {
        if (!store || !store->GetPoint(it->first) || !m_piece->IsPiecePt(it->first))
        {
            delete it->second;
            it = m_corners.erase(it);
        }
        else
            ++it;
    }
    std::set<int> ends;
    for (auto it = m_edges.begin(); it != m_edges.end();)
    {
        CDataObj* obj = store ? store->GetObject(it->first) : nullptr;
        if (!obj)
        {
            const int gone = it->first;
            delete it->second;
            it = m_edges.erase(it);
            for (auto c = m_corners.begin(); c != m_corners.end();)
            {
                if (c->second->GetFlagEdge() == gone)
                {
                    delete c->second;
                    c = m_corners.erase(c);
                }
                else
                    ++c;
            }
            continue;
        }
        if ((obj->IsLine() || obj->IsSpline()) && obj->NumPoints() > 0)
            for (int k : {0, obj->NumPoints() - 1})
                if (const CPointF* p = obj->Point(k))
                    ends.insert(p->GetID());
        ++it;
    }
    for (int id : ends)
        if (!GetSewEdgeCorner(id))
            SetSewEdgeCornerType(id, CSewEdgeCorner::NOANGLE, -1, 0);
}

bool CSewEdge::GenData()
{
    InitCorners();
    {
        // Every edge asks on which side the piece lies and every corner for
        // its two edges; the frame does not move meanwhile, so it is
        // chained and indexed once for all of them.
        std::optional<CPiece::FrameHold> frame;
        if (m_piece)
            frame.emplace(*m_piece);
        for (auto& entry : m_edges)
            entry.second->GenData();
        for (auto& entry : m_corners)
            entry.second->GenData(this);
    }
    // Widths so large that the geometry overflows leave no line, rather
    // than one that could not be read back.
    for (auto& entry : m_edges)
        entry.second->DropIfNotCoordinates();
    CutOutlineLoops();
    for (auto& entry : m_edges)
        entry.second->DropIfNotCoordinates();
    return true;
}

void CSewEdge::CutOutlineLoops()
{
    CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    const wxArrayInt& frame = m_piece ? m_piece->GetFrame() : wxArrayInt();
    if (!store || frame.GetCount() < 2 || m_edges.empty())
        return;
    CObjChain chain(store);
    for (int id : frame)
        chain.AddObject(id);
    if (!chain.Sort())
        return;
    const wxArrayInt& order = chain.GetCandidates();

    // Each edge turned to continue the one before, the first either way;
    // only a closed chain of lines and splines has an outline to clean.
    std::vector<CDataObj*> objs;
    for (int id : order)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj || !(obj->IsLine() || obj->IsSpline()) || obj->NumPoints() < 2)
            return;
        objs.push_back(obj);
    }
    std::vector<Run> runs;
    for (bool firstReversed : {false, true})
    {
        runs.clear();
        const CPointF* end = nullptr;
        for (CDataObj* obj : objs)
        {
            const CPointF* p = obj->Point(0);
            const CPointF* q = obj->Point(obj->NumPoints() - 1);
            bool reversed = firstReversed;
            if (end)
            {
                if (end != p && end != q)
                    break;
                reversed = end == q;
            }
            end = reversed ? p : q;
            runs.push_back({GetSewEdgeData(obj->GetID()), reversed});
        }
        if (runs.size() == objs.size() && end == (runs[0].reversed ? objs[0]->Point(objs[0]->NumPoints() - 1)
                                                                   : objs[0]->Point(0)))
            break;
        runs.clear();
    }
    if (runs.empty())
        return;

    std::vector<Vertex> v;
    bool seamed = false;
    for (size_t r = 0; r < runs.size(); ++r)
    {
        CPolylineF line;
        if (runs[r].seam)
        {
            if (runs[r].seam->GetCount() < 2)
                return;
            runs[r].seam->GetPolyline(line);
            seamed = true;
        }
        else
            line.FromVector(objs[r]);
        if (runs[r].reversed)
            line.Invert();
        for (int k = 0; k < line.GetCount(); ++k)
        {
            float x = 0, y = 0;
            line.GetPoint(k, x, y);
            v.push_back({x, y, int(r)});
        }
    }
    if (!seamed)
        return;
    std::vector<Vertex> outline;
    {
        wxArrayDouble fx, fy;
        chain.GetPoints(fx, fy);
        for (size_t i = 0; i < fx.GetCount(); ++i)
            outline.push_back({fx[i], fy[i], -1});
    }

    std::vector<char> inside(outline.size());
    for (size_t f = 0; f < outline.size(); ++f)
        inside[f] = Inside(v, outline[f].x, outline[f].y);
    bool changed = false;
    // Crossings that cannot be cut are tried again after every cut; on an
    // outline crossing itself hundreds of times that would go on for
    // minutes, so the cutting stops once it has looked at this much, and
    // the loops left stay.
    double work = 0;
    for (size_t pass = 0, limit = v.size(); pass < limit && work < MaxLoopWork; ++pass)
    {
        bool cut = false;
        for (const Crossing& c : Crossings(v))
        {
            if (work >= MaxLoopWork)
                break;
            if (CutAt(v, c, runs, outline, inside, work))
            {
                cut = true;
                break;
            }
        }
        if (!cut)
            break;
        changed = true;
    }
    if (!changed)
        return;

    // Back into the edges' lines, starting where the first edge's points
    // start; an edge left without points sits where the cut passed.
    const size_t n = v.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
        if (v[i].run == 0 && v[(i + n - 1) % n].run != 0)
        {
            start = i;
            break;
        }
    size_t at = 0;
    Vertex last = v[(start + n - 1) % n];
    for (size_t r = 0; r < runs.size(); ++r)
    {
        std::vector<Vertex> pts;
        while (at < n && v[(start + at) % n].run == int(r))
            pts.push_back(v[(start + at++) % n]);
        if (!runs[r].seam)
        {
            if (!pts.empty())
                last = pts.back();
            continue;
        }
        if (pts.empty())
            pts.push_back(last);
        if (pts.size() == 1)
            pts.push_back(pts[0]);
        last = pts.back();
        if (runs[r].reversed)
            std::reverse(pts.begin(), pts.end());
        CSewEdgeData* seam = runs[r].seam;
        seam->Destroy();
        for (const Vertex& p : pts)
            seam->AddData(float(p.x), float(p.y));
    }
}

void CSewEdge::Draw() const
{
    for (const auto& entry : m_edges)
        entry.second->Draw();
}

void CSewEdge::Offset(float dx, float dy)
{
    for (auto& entry : m_edges)
        entry.second->Offset(dx, dy);
}

void CSewEdge::ChangeUnit(UNIT from, UNIT to)
{
    for (auto& entry : m_edges)
        entry.second->ChangeUnit(from, to);
    for (auto& entry : m_corners)
        entry.second->ChangeUnit(from, to);
}

// ---------------------------------------------------------------- renaming

void CSewEdge::ReplacePt(int a, int b)
{
    auto found = m_corners.find(a);
    if (a == b || found == m_corners.end())
        return;
    CSewEdgeCorner* corner = found->second;
    m_corners.erase(found);
    corner->SetPointID(b);
    Put(m_corners, b, corner);
}

void CSewEdge::ReplaceEdge(int a, int b, bool replaceExisting)
{
    // An edge put in its own place keeps its information.
    if (a == b)
        return;
    if (replaceExisting)
        DeleteSewEdgeInfo(b);
    auto found = m_edges.find(a);
    if (found != m_edges.end())
    {
        CSewEdgeData* data = found->second;
        m_edges.erase(found);
        data->SetID(b);
        Put(m_edges, b, data);
    }
    ReplaceFlagEdge(a, b);
}

void CSewEdge::ReplaceFlagEdge(int a, int b)
{
    for (auto& entry : m_corners)
        if (entry.second->GetFlagEdge() == a)
            entry.second->SetFlagEdge(b);
}

// ---------------------------------------------------------------- records

bool CSewEdge::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_edges.size()));
    for (const auto& entry : m_edges)
    {
        file->Write(int32_t(entry.first));
        entry.second->Save(file);
    }
    file->Write(int32_t(m_corners.size()));
    for (const auto& entry : m_corners)
    {
        file->Write(int32_t(entry.first));
        entry.second->Save(file);
    }
    return true;
}

bool CSewEdge::LoadRecords(CMemFile* file, bool older)
{
    // The smallest element records: a key and the fixed fields.
    const int64_t minEdge = 4 + 17, minCorner = 4 + 16;
    int32_t count = 0;
    if (!file->Read(count) || count < 0 || count * minEdge > Remaining(file))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t key = 0;
        CSewEdgeData* data = new CSewEdgeData(m_piece);
        if (!file->Read(key) || !(older ? data->LoadCad1(file) : data->Load(file)))
        {
            delete data;
            return false;
        }
        // The key names the edge.
        data->SetID(key);
        Put(m_edges, key, data);
    }
    if (!file->Read(count) || count < 0 || count * minCorner > Remaining(file))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t key = 0;
        CSewEdgeCorner* corner = new CSewEdgeCorner(m_piece);
        if (!file->Read(key) || !(older ? corner->LoadCad1(file) : corner->Load(file)))
        {
            delete corner;
            return false;
        }
        corner->SetPointID(key);
        Put(m_corners, key, corner);
    }
    return true;
}

bool CSewEdge::Load(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    if (LoadRecords(file, false))
        return true;
    Destroy();
    return false;
}

bool CSewEdge::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    if (LoadRecords(file, true))
        return true;
    Destroy();
    return false;
}
