#include "design/canvas/MakePiece.h"

#include <cmath>
#include <vector>

#include <wx/intl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PolylineF.h"
#include "output/FloatArray.h"
#include "platform/MessageBox.h"

namespace {
// Two ends meet, and a chain is closed, at most this far apart. The slack
// lets ends typed 0.1 apart meet although floats hold them a hair further.
constexpr double JoinReach = 0.1 + 1e-6;
// How near a polyline a cut point must lie.
constexpr float CutReach = 0.001f;
// Crossing parameters closer than this are one crossing.
constexpr float SameParameter = 0.00001f;

bool Meet(float x1, float y1, float x2, float y2)
{
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return dx * dx + dy * dy <= JoinReach * JoinReach;
}

struct Crossing
{
    float t;
    float x;
    float y;
};

// One selected object: its id and the points of its path, cut back to
// between its first and last crossing.
struct Piece
{
    int id;
    CDataObj* object;
    CPolylineF path;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool boxed = false;
    // The ends of the path.
    float firstX = 0, firstY = 0, lastX = 0, lastY = 0;
};

bool BoxesApart(const Piece& a, const Piece& b)
{
    // Crossings lie on both objects; the margin covers the tolerances of
    // the crossing calculation.
    const float m = float(JoinReach);
    return a.boxed && b.boxed &&
           (a.maxX + m < b.minX || b.maxX + m < a.minX || a.maxY + m < b.minY || b.maxY + m < a.minY);
}

// Piece i's path cut to the part between its first and last crossing with
// the other objects (the objects themselves, never the paths already cut).
// An object crossed fewer than twice stays whole.
CPolylineF Trimmed(size_t i, const std::vector<Piece>& all)
{
    const Piece& a = all[i];
    CPolylineF path = a.path;
    const float length = path.Length();
    std::vector<Crossing> records;
    CFloatArray xs, ys;
    for (size_t j = 0; j < all.size(); ++j)
    {
        const Piece& b = all[j];
        if (j == i || BoxesApart(a, b))
            continue;
        const int n = a.object->Cross(b.object, xs, ys, false);
        for (int k = 0; k < n; ++k)
        {
            float x = xs[unsigned(k)], y = ys[unsigned(k)], t = 0;
            a.object->GetNearestPt(x, y, t);
            Crossing c{t, x, y};
            if (!path.GetPoint(t * length, c.x, c.y, false))
                continue;
            // Only the record just before is compared.
            if (!records.empty() && std::fabs(records.back().t - t) < SameParameter)
                continue;
            records.push_back(c);
        }
    }
    if (records.size() < 2)
        return path;
    // A stable insertion sort by parameter.
    for (size_t r = 1; r < records.size(); ++r)
        for (size_t k = r; k > 0 && records[k].t < records[k - 1].t; --k)
            std::swap(records[k], records[k - 1]);
    CPolylineF cut = path;
    cut.After(records.front().x, records.front().y, CutReach);
    cut.Before(records.back().x, records.back().y, CutReach);
    // Crossings that all fall on one spot leave nothing to join.
    return cut.GetCount() >= 2 ? cut : path;
}

// Depth-first search over the join orders of the paths, from each start in
// turn, in the order a recursive search takes them: the chain's points are
// kept in one buffer that grows and shrinks with the chain.
class ChainSearch
{
public:
    ChainSearch(const std::vector<Piece>& pieces, long budget) : m_pieces(pieces), m_budget(budget) {}

    // False when the budget ran out; the best chain found until then stays.
    bool Run()
    {
        const int n = int(m_pieces.size());
        m_used.assign(size_t(n), false);
        for (int start = 0; start < n; ++start)
            if (!Search(start))
                return false;
        return true;
    }

    const std::vector<int>& Best() const { return m_best; }

private:
    struct Frame
    {
        int piece;
        size_t points; // buffer size with this piece's points
        int next;      // the next piece to try joining
        float endX, endY;
    };

    bool Search(int start)
    {
        m_xs.clear();
        m_ys.clear();
        m_chain.assign(1, start);
        Append(start, false);
        if (Closed())
        {
            Offer();
            return true;
        }
        std::vector<Frame> stack{{start, m_xs.size(), 0, m_xs.back(), m_ys.back()}};
        m_used[size_t(start)] = true;
        bool finished = true;
        while (!stack.empty())
        {
            Frame& top = stack.back();
            int q = top.next;
            bool reversed = false;
            for (; q < int(m_pieces.size()); ++q)
            {
                if (m_used[size_t(q)])
                    continue;
                if (--m_budget < 0)
                    break;
                if (Joins(q, reversed) && !Revisits(q, reversed, stack))
                    break;
            }
            if (m_budget < 0)
            {
                finished = false;
                break;
            }
            if (q >= int(m_pieces.size()))
            {
                // Every continuation of this chain tried.
                m_used[size_t(top.piece)] = false;
                stack.pop_back();
                m_chain.pop_back();
                if (!stack.empty())
                    Shrink(stack.back().points);
                continue;
            }
            top.next = q + 1;
            Append(q, reversed);
            m_chain.push_back(q);
            if (Closed())
            {
                // A closed chain is never extended.
                Offer();
                m_chain.pop_back();
                Shrink(top.points);
                continue;
            }
            m_used[size_t(q)] = true;
            stack.push_back({q, m_xs.size(), 0, m_xs.back(), m_ys.back()});
        }
        for (const Frame& f : stack)
            m_used[size_t(f.piece)] = false;
        return finished;
    }

    // Whether q's start (else its end, then reversed) meets the chain's end.
    bool Joins(int q, bool& reversed) const
    {
        const Piece& p = m_pieces[size_t(q)];
        reversed = !Meet(m_xs.back(), m_ys.back(), p.firstX, p.firstY);
        return !reversed || Meet(m_xs.back(), m_ys.back(), p.lastX, p.lastY);
    }

    // Whether joining q would bring the chain back to an end it passed
    // through already, other than its start: an outline that touches
    // itself there, whose area would count the loops on both sides.
    bool Revisits(int q, bool reversed, const std::vector<Frame>& stack)
    {
        const Piece& p = m_pieces[size_t(q)];
        const float x = reversed ? p.firstX : p.lastX, y = reversed ? p.firstY : p.lastY;
        if (Meet(m_xs.front(), m_ys.front(), x, y))
            return false;
        m_budget -= long(stack.size());
        for (const Frame& f : stack)
            if (Meet(f.endX, f.endY, x, y))
                return true;
        return false;
    }

    void Append(int q, bool reversed)
    {
        const CPolylineF& path = m_pieces[size_t(q)].path;
        const int n = path.GetCount();
        m_budget -= n;
        for (int i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            path.GetPoint(reversed ? n - 1 - i : i, x, y);
            m_xs.push_back(x);
            m_ys.push_back(y);
        }
    }

    void Shrink(size_t points)
    {
        m_xs.resize(points);
        m_ys.resize(points);
    }

    bool Closed() const { return Meet(m_xs.front(), m_ys.front(), m_xs.back(), m_ys.back()); }

    // The first chain found sets the best; a later one replaces it only with
    // a strictly larger area.
    void Offer()
    {
        m_budget -= long(m_xs.size());
        const float area = CMathOp::PolygonArea(m_xs.data(), m_ys.data(), int(m_xs.size()));
        if (!m_best.empty() && !(area > m_bestArea))
            return;
        m_best = m_chain;
        m_bestArea = area;
    }

    const std::vector<Piece>& m_pieces;
    long m_budget;
    std::vector<bool> m_used;
    std::vector<float> m_xs;
    std::vector<float> m_ys;
    std::vector<int> m_chain;
    std::vector<int> m_best;
    float m_bestArea = 0;
};
} // namespace

CMakePiece::CMakePiece(CGarment* garment) : m_garment(garment) {}

void CMakePiece::Clear()
{
    m_ids.Clear();
    m_outline.Clear();
    m_inner.Clear();
    m_cutShort = false;
}

void CMakePiece::AddObjects(const wxArrayInt& ids)
{
    for (int id : ids)
        if (m_ids.Index(id) == wxNOT_FOUND)
            m_ids.Add(id);
}

bool CMakePiece::Make(bool innerOnly)
{
    m_outline.Clear();
    m_inner.Clear();
    m_cutShort = false;
    CDataManage* store = m_garment ? m_garment->GetActionList()->GetDM() : nullptr;
    if (!store)
        return false;

    // Ids that name no object are left out; objects without a path of two
    // points can only be inner lines.
    wxArrayInt existing;
    std::vector<Piece> pieces;
    for (int id : m_ids)
    {
        CDataObj* object = store->GetObject(id);
        if (!object)
            continue;
        existing.Add(id);
        if (innerOnly)
            continue;
        Piece piece{id, object, CPolylineF()};
        if (piece.path.FromVector(object) < 2)
            continue;
        piece.boxed = object->GetBoundBox(piece.minX, piece.minY, piece.maxX, piece.maxY);
        pieces.push_back(piece);
    }
    if (innerOnly)
    {
        m_inner = existing;
        return false;
    }
    if (pieces.size() < 2)
        return false;

    // Every object is cut against the others before any is searched.
    std::vector<CPolylineF> trimmed;
    trimmed.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        trimmed.push_back(Trimmed(i, pieces));
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        Piece& p = pieces[i];
        p.path = trimmed[i];
        p.path.GetPoint(0, p.firstX, p.firstY);
        p.path.GetPoint(p.path.GetCount() - 1, p.lastX, p.lastY);
    }

    ChainSearch search(pieces, SearchBudget);
    m_cutShort = !search.Run();
    for (int i : search.Best())
        m_outline.Add(pieces[size_t(i)].id);
    if (m_cutShort)
        ShowMessageBox(m_outline.IsEmpty()
                           ? _("The selection holds too many joined objects to try every outline, and no closed "
                               "outline was found among those tried.")
                           : _("The selection holds too many joined objects to try every outline: the largest "
                               "closed outline among those tried is taken."),
                       _("Information"), wxOK | wxICON_INFORMATION);
    if (m_outline.IsEmpty())
        return false;
    for (int id : existing)
        if (m_outline.Index(id) == wxNOT_FOUND)
            m_inner.Add(id);
    return true;
}
