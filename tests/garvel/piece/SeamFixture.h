#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "garvel/piece/ObjChain.h"
#include "garvel/piece/SewEdge.h"
#include "tests/garvel/drawing/StoreFixture.h"

// Pieces with seam allowances, their seam outlines and the checks every
// seam outline must pass.
class SeamTest : public StoreTest
{
public:
    using Points = std::vector<std::pair<double, double>>;

protected:
    // A piece framed by lines through the points, closed back to the first.
    // Bit k of flipMask draws edge k (from point k to k + 1) the other way.
    CPiece* Polygon(const Points& pts, unsigned flipMask = 0, const char* name = "P")
    {
        CPiece* piece = store.AddPiece(name);
        std::vector<CPointF*> corners;
        for (const auto& p : pts)
            corners.push_back(Pt(float(p.first), float(p.second)));
        for (size_t k = 0; k < corners.size(); ++k)
        {
            CPointF* a = corners[k];
            CPointF* b = corners[(k + 1) % corners.size()];
            if (flipMask & (1u << k))
                std::swap(a, b);
            piece->AddObject(CPiece::FRAME, store.AddLine(a, b));
        }
        return piece;
    }

    // The frame edge k of a piece made by Polygon.
    CDataObj* Edge(CPiece* piece, int k) { return store.GetObject(piece->GetFrame()[size_t(k)]); }

    // The points of an edge's seam line.
    static Points SeamPoints(const CSewEdgeData* seam)
    {
        Points out;
        for (int i = 0; seam && i < seam->GetCount(); ++i)
        {
            float x = 0, y = 0;
            seam->GetData(i, x, y);
            out.emplace_back(x, y);
        }
        return out;
    }
    Points SeamPoints(CPiece* piece, int edge) { return SeamPoints(piece->GetSewEdge(Edge(piece, edge))); }

    static void ExpectPoints(const Points& got, const Points& expected, double tol = 1e-4, const std::string& what = "")
    {
        ASSERT_EQ(got.size(), expected.size()) << what << Show(got);
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].first, expected[i].first, tol) << what << " point " << i << Show(got);
            EXPECT_NEAR(got[i].second, expected[i].second, tol) << what << " point " << i << Show(got);
        }
    }

    static std::string Show(const Points& pts)
    {
        std::string s = " [";
        for (const auto& p : pts)
            s += "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ") ";
        return s + "]";
    }

    // The frame's outline as one closed run of points (the first repeated).
    Points FrameOutline(CPiece* piece)
    {
        CObjChain chain(&store);
        for (int id : piece->GetFrame())
            chain.AddObject(id);
        EXPECT_TRUE(chain.Sort());
        wxArrayDouble x, y;
        chain.GetPoints(x, y);
        Points out;
        for (size_t i = 0; i < x.GetCount(); ++i)
            out.emplace_back(x[i], y[i]);
        return out;
    }

    // The seam lines of the frame edges in chain order, each turned to
    // follow the chain, as one run of points.
    Points SeamOutline(CPiece* piece)
    {
        CObjChain chain(&store);
        for (int id : piece->GetFrame())
            chain.AddObject(id);
        EXPECT_TRUE(chain.Sort());
        const wxArrayInt& order = chain.GetCandidates();
        Points out;
        int end = -1;
        for (size_t k = 0; k < order.GetCount(); ++k)
        {
            CDataObj* obj = store.GetObject(order[k]);
            const int first = obj->Point(0)->GetID();
            const int last = obj->Point(obj->NumPoints() - 1)->GetID();
            bool reversed = false;
            if (k == 0)
                reversed = order.GetCount() > 1 && !store.GetObject(order[1])->IsObjectPt(last);
            else
                reversed = end != first;
            end = reversed ? first : last;
            Points seam = SeamPoints(piece->GetSewEdge(obj));
            if (reversed)
                std::reverse(seam.begin(), seam.end());
            out.insert(out.end(), seam.begin(), seam.end());
        }
        return out;
    }

    // Consecutive repeats dropped, and the last point when it repeats the
    // first: the vertices of the closed polygon.
    static Points Vertices(const Points& pts, double tol = 1e-4)
    {
        Points out;
        for (const auto& p : pts)
            if (out.empty() || std::hypot(p.first - out.back().first, p.second - out.back().second) > tol)
                out.push_back(p);
        while (out.size() > 1 && std::hypot(out.front().first - out.back().first,
                                            out.front().second - out.back().second) <= tol)
            out.pop_back();
        return out;
    }

    static double Area(const Points& poly)
    {
        double a = 0;
        for (size_t i = 0; i < poly.size(); ++i)
        {
            const auto& p = poly[i];
            const auto& q = poly[(i + 1) % poly.size()];
            a += p.first * q.second - q.first * p.second;
        }
        return std::fabs(a) / 2;
    }

    static double Cross(std::pair<double, double> o, std::pair<double, double> a, std::pair<double, double> b)
    {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    }

    // Whether the closed segments meet (touching counts).
    static bool SegmentsMeet(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c,
                             std::pair<double, double> d)
    {
        const double eps = 1e-9;
        const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
        if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
            return true;
        auto on = [eps](std::pair<double, double> p, std::pair<double, double> q, std::pair<double, double> r) {
            return std::fabs(Cross(p, q, r)) <= eps && std::min(p.first, q.first) - eps <= r.first &&
                   r.first <= std::max(p.first, q.first) + eps && std::min(p.second, q.second) - eps <= r.second &&
                   r.second <= std::max(p.second, q.second) + eps;
        };
        return on(c, d, a) || on(c, d, b) || on(a, b, c) || on(a, b, d);
    }

    // No two edges of the closed polygon meet except neighbours at their
    // shared vertex, and no vertex turns straight back.
    static void ExpectSimple(const Points& poly, const std::string& what)
    {
        const size_t n = poly.size();
        ASSERT_GE(n, 3u) << what;
        for (size_t i = 0; i < n; ++i)
        {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % n];
            const auto& c = poly[(i + 2) % n];
            const double dot = (b.first - a.first) * (c.first - b.first) + (b.second - a.second) * (c.second - b.second);
            EXPECT_FALSE(std::fabs(Cross(a, b, c)) < 1e-9 && dot < 0) << what << ": folds back at " << (i + 1) % n
                                                                       << Show(poly);
            for (size_t j = i + 2; j < n; ++j)
            {
                if (i == 0 && j == n - 1)
                    continue;
                EXPECT_FALSE(SegmentsMeet(a, b, poly[j], poly[(j + 1) % n]))
                    << what << ": edges " << i << " and " << j << " meet" << Show(poly);
            }
        }
    }

    // Even-odd point in polygon.
    static bool Inside(const Points& poly, double x, double y)
    {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        {
            const auto& p = poly[i];
            const auto& q = poly[j];
            if ((p.second > y) != (q.second > y) &&
                x < (q.first - p.first) * (y - p.second) / (q.second - p.second) + p.first)
                in = !in;
        }
        return in;
    }

    // The seam outline is a simple polygon around the piece: the frame lies
    // inside it and the two outlines never meet. Returns its vertices.
    Points CheckSeamOutline(CPiece* piece, const std::string& what)
    {
        const Points seam = Vertices(SeamOutline(piece));
        const Points frame = Vertices(FrameOutline(piece), 1e-7);
        ExpectSimple(seam, what);
        for (const auto& p : frame)
            EXPECT_TRUE(Inside(seam, p.first, p.second)) << what << ": frame point outside" << Show(seam);
        for (size_t i = 0; i < seam.size(); ++i)
            for (size_t j = 0; j < frame.size(); ++j)
                EXPECT_FALSE(SegmentsMeet(seam[i], seam[(i + 1) % seam.size()], frame[j], frame[(j + 1) % frame.size()]))
                    << what << ": seam edge " << i << " meets frame edge " << j;
        return seam;
    }

    // The area of the polygon offset outward by width with mitred corners,
    // as an independent polygon library makes it.
    static double ClipperOffsetArea(const Points& poly, double width)
    {
        const double scale = 1e6;
        ClipperLib::Path path;
        for (const auto& p : poly)
            path.emplace_back(ClipperLib::cInt(std::llround(p.first * scale)),
                              ClipperLib::cInt(std::llround(p.second * scale)));
        ClipperLib::ClipperOffset offset(1e6);
        offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        offset.Execute(out, width * scale);
        double area = 0;
        for (const auto& p : out)
            area += ClipperLib::Area(p);
        return std::fabs(area) / scale / scale;
    }
};
