/*
 * Checks CSpatialGrid directly, then compares each store's grid-based answers with its full walk
 * on random drawings. The SearchGrid fixture builds lines, splines, circles, free points and
 * pieces from a fixed seed. It makes random queries and asks them once with the grid and once
 * without, writing every answer into a text transcript. The two transcripts must match, both for
 * each shown size and after each kind of change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/drawing/SpatialGrid.h"
#include "tests/garvel/drawing/StoreFixture.h"

// The stores answer hit tests and selections through a grid of their
// objects and points; every answer must be the one the walk over all of
// them gives, including which of several equally near objects wins and the
// order of the ids, and must stay so while the drawing changes.

TEST(SpatialGrid, GivesEveryBoxThatMeetsTheQuery)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CSpatialGrid grid;
    grid.Add(0, 0, 1, 1);       // 0
    grid.Add(10, 10, 11, 11);   // 1
    grid.Add(5, 5, 5, 5);       // 2: a single place
    // Boxes 3 and 4 have a NaN or an infinite corner, and every query below lists them.
    grid.Add(nan, 0, 1, 1);     // 3: listed with every query
    grid.Add(-inf, 0, inf, 1);  // 4: too
    grid.Add(-1e6, -1e6, 1e6, 1e6); // 5: over every cell
    // Boxes 6 to 205 form a strip: box 6 + i spans x from 20 + i to 20.5 + i.
    for (int i = 0; i < 200; ++i)
        grid.Add(20 + i, 20, 20.5 + i, 20.5);
    // Every Add comes before Build, and every Query after it.
    grid.Build();
    struct Case
    {
        double x1, y1, x2, y2;
        std::vector<int> mustHave, mustLack;
    } cases[] = {
        {1, 1, 2, 2, {0, 3, 4, 5}, {1, 2}},  // touching a corner
        {5, 5, 5, 5, {2, 3, 4, 5}, {0, 1}},  // a point on a point
        {11, 11, 10.5, 10.5, {1}, {0, 2}},   // corners the wrong way round
        {100, -5, 100.2, 30, {86}, {0, 1, 2, 85}}, // the strip from x = 100
        {nan, 0, 1, 1, {0, 1, 2, 3, 4, 5, 100}, {}},
        {-inf, -inf, inf, inf, {0, 1, 2, 3, 4, 5, 100}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> out;
        grid.Query(c.x1, c.y1, c.x2, c.y2, out);
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        // The ids come back ascending and without duplicates.
        EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
        EXPECT_EQ(std::adjacent_find(out.begin(), out.end()), out.end());
        for (int i : c.mustHave)
            EXPECT_TRUE(std::count(out.begin(), out.end(), i)) << i;
        for (int i : c.mustLack)
            EXPECT_FALSE(std::count(out.begin(), out.end(), i)) << i;
    }
    CSpatialGrid empty;
    empty.Build();
    std::vector<int> out{7};
    // Query empties the vector first, so the 7 put in beforehand is gone.
    empty.Query(0, 0, 1, 1, out);
    EXPECT_TRUE(out.empty());
}

namespace {
class SearchGrid : public StoreTest
{
protected:
    // The fixed seed makes every run build the same drawings and queries.
    SearchGrid() : rng(20261214) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Gives a whole number from 0 to n - 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A point of s: often one that exists already, so that objects share
    // points and places repeat.
    CPointF* SomePoint(CDataManage& s)
    {
        std::vector<CPointF*> pts = Points(s);
        // One time in three an existing point is reused. New points land on quarter steps, so
        // places repeat as well.
        if (!pts.empty() && Below(3) == 0)
            return pts[size_t(Below(int(pts.size())))];
        return Pt(s, std::round(Uniform(-50, 150) * 4) / 4, std::round(Uniform(-50, 150) * 4) / 4);
    }

    static std::vector<CPointF*> Points(CDataManage& s)
    {
        std::vector<CPointF*> pts;
        unsigned long cursor = 0;
        for (CPointF* p = s.GetPM()->GetFirstPoint(cursor); p; p = s.GetPM()->GetNextPoint(cursor))
            pts.push_back(p);
        return pts;
    }

    static std::vector<CDataObj*> Objects(CDataManage& s)
    {
        std::vector<CDataObj*> objs;
        unsigned long cursor = 0;
        for (CDataObj* o = s.GetFirstObject(cursor); o; o = s.GetNextObject(cursor))
            objs.push_back(o);
        return objs;
    }

    void AddObjects(CDataManage& s, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // Of seven outcomes, three make a line, two a spline, one a circle and one a free
            // point.
            switch (Below(7))
            {
            case 0:
            case 1:
            case 2:
            {
                CPointF* a = SomePoint(s);
                CPointF* b = SomePoint(s);
                // A line needs two different points.
                if (a != b)
                    s.AddLine(a, b);
                break;
            }
            case 3:
            case 4:
            {
                CSpline* sp = s.AddSpline();
                // Each spline gets 2 to 5 points.
                const int k = 2 + Below(4);
                for (int j = 0; j < k; ++j)
                    sp->AddPoint(SomePoint(s));
                // One spline in five uses only its points.
                sp->OnlyUsePts(Below(5) == 0);
                break;
            }
            case 5:
                // Negative radii are included.
                s.AddCircle(SomePoint(s), Uniform(-8, 20));
                break;
            default:
                SomePoint(s); // a free point
                break;
            }
        }
        // The same line twice: equal distances, the first must win.
        CLine* twin = Line(s, 10, 10, 30, 12);
        s.AddLine(twin->GetPt1(), twin->GetPt2());
    }

    // Pieces over some of the objects, some hidden; an object in two pieces
    // belongs to the first by name; one object is marked as a piece's
    // without any piece listing it.
    void AddPieces(CDataManage& s)
    {
        std::vector<CDataObj*> objs = Objects(s);
        for (int p = 0; p < 6; ++p)
        {
            // The names run from "piece 5" down to "piece 0", against the order of creation. p % 3
            // hides the first and the fourth piece.
            CPiece* piece = s.AddPiece(wxString::Format("piece %d", 5 - p));
            piece->Show(p % 3 != 0);
            for (int i = 0; i < 15; ++i)
                piece->AddObject(1 + Below(3), objs[size_t(Below(int(objs.size())))]);
        }
        objs[size_t(Below(int(objs.size())))]->SetPieceObj(true);
    }

    // Some with the walk, the rest with the grid, then compare.
    struct Answers
    {
        std::ostringstream text;
        template <typename T>
        Answers& operator<<(const T& v)
        {
            // Each value is followed by a space, so the transcripts compare as plain strings.
            text << v << ' ';
            return *this;
        }
    };

    static void PutIds(Answers& a, const wxArrayInt& ids)
    {
        a << "[";
        for (size_t i = 0; i < ids.GetCount(); ++i)
            a << ids[i];
        a << "]";
    }

    // No hit is written as 0.
    static int Id(const CDataObj* o) { return o ? o->GetID() : 0; }
    static int Id(const CPointF* p) { return p ? p->GetID() : 0; }

    struct Query
    {
        float x1, y1, x2, y2, tol;
        bool all;
    };

    std::vector<Query> MakeQueries(CDataManage& s, int n)
    {
        std::vector<Query> qs;
        std::vector<CPointF*> pts = Points(s);
        std::vector<CDataObj*> objs = Objects(s);
        const float tols[] = {0, 0.01f, 0.3f, 1, 4, 40, -1};
        for (int i = 0; i < n; ++i)
        {
            Query q{};
            // A third of queries start on an object, a third on a point, and the rest anywhere.
            const int where = Below(3);
            if (!objs.empty() && where == 0)
            {
                // On an object, or near it.
                objs[size_t(Below(int(objs.size())))]->GetPtByPercent(Uniform(0, 1), q.x1, q.y1);
                q.x1 += Below(2) ? 0 : Uniform(-0.5f, 0.5f);
            }
            else if (!pts.empty() && where == 1)
            {
                // Right on a point, or a hair off it.
                const CPointF* p = pts[size_t(Below(int(pts.size())))];
                q.x1 = p->x() + (Below(2) ? 0 : 1e-4f);
                q.y1 = p->y();
            }
            else
            {
                q.x1 = Uniform(-70, 170);
                q.y1 = Uniform(-70, 170);
            }
            // A quarter of rectangles span up to 400, three eighths 30, and three eighths 3.
            const float span = Below(4) == 0 ? 400 : Below(2) ? 30 : 3;
            q.x2 = q.x1 + Uniform(-span, span);
            q.y2 = q.y1 + Uniform(-span, span);
            // Tolerances include 0 and -1.
            q.tol = tols[Below(7)];
            // Three queries in four are asked with the all flag set.
            q.all = Below(4) != 0;
            qs.push_back(q);
        }
        return qs;
    }

    std::string Ask(CDataManage& s, const std::vector<Query>& qs, bool grid)
    {
        s.UseSearchGrid(grid);
        Answers a;
        for (const Query& q : qs)
        {
            CDataObj* hit = s.HitTest(q.all, q.x1, q.y1, q.tol);
            // The second answer excludes the first hit, so the next-best object is logged too.
            a << Id(hit) << Id(s.HitTestExclude(q.all, hit, q.x1, q.y1, q.tol));
            CPointF* pt = s.HitPoint(q.all, q.x1, q.y1, q.tol);
            a << Id(pt) << Id(s.HitPointExclude(q.all, pt, q.x1, q.y1, q.tol)) << "|";
            CSelObjInfoArray infos;
            s.Select(q.all, q.x1, q.y1, q.x2, q.y2, infos);
            for (unsigned i = 0; i < infos.GetCount(); ++i)
                a << infos.Item(i).id << infos.Item(i).nearStart;
            wxArrayInt ids;
            s.Select(q.all, q.x1, q.y1, q.x2, q.y2, ids);
            PutIds(a, ids);
            s.Select2(q.all, q.x1, q.y1, q.x2, q.y2, ids);
            PutIds(a, ids);
            s.SelectPts(q.all, q.x1, q.y1, q.x2, q.y2, ids);
            PutIds(a, ids);
            a << "\n";
        }
        // A click on every object, where it is now.
        std::vector<CDataObj*> objs = Objects(s);
        for (size_t i = 0; i < objs.size(); ++i)
        {
            float x = 0, y = 0;
            // The clicks fall at 0, 0.1, … 1.0 along the objects in turn.
            objs[i]->GetPtByPercent(float(i % 11) / 10, x, y);
            CDataObj* hit = s.HitTest(true, x, y, 0.05f);
            a << Id(hit) << Id(s.HitTestExclude(false, hit, x, y, 0.05f)) << Id(s.HitPoint(true, x, y, 0.05f));
        }
        for (int i = 0; i < 3 && !objs.empty(); ++i)
        {
            wxArrayInt ids;
            // 7919 spreads the three picks over the list, as i·7919 mod the count.
            a << s.GetCrossedObj(i % 2 == 0, objs[size_t(i * 7919 % objs.size())], &ids);
            PutIds(a, ids);
        }
        // The grid is left on, whichever way the answers were asked.
        s.UseSearchGrid(true);
        return a.text.str();
    }

    // The grid's answers against the walk's on fresh queries; the grid is
    // asked first so that it is the one made before the last change.
    void ExpectSameAnswers(CDataManage& s, const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<Query> qs = MakeQueries(s, 40);
        const std::string byGrid = Ask(s, qs, true);
        const std::string byWalk = Ask(s, qs, false);
        EXPECT_EQ(byGrid, byWalk);
        // Something must have been found, or the comparison proves little.
        EXPECT_GT(std::count(byWalk.begin(), byWalk.end(), ']'), 0);
    }

    std::mt19937 rng;
};
} // namespace

TEST_F(SearchGrid, AnswersAsTheWalkInEverySize)
{
    // Three stores share one garment, each shown in its own size.
    CDataManage small(&garment), large(&garment);
    small.SetSize("S");
    large.SetSize("L");
    int sizeNo = 0;
    for (CDataManage* s : {&small, &store, &large})
    {
        SCOPED_TRACE(++sizeNo);
        // The stores get 100, 200 and 300 objects.
        AddObjects(*s, 100 * sizeNo);
        AddPieces(*s);
        ExpectSameAnswers(*s, "as drawn");
    }
    // Asked in turn, as the shown size changes.
    ExpectSameAnswers(small, "back in the first size");
}

// One kind of change at a time, so that a change the grid misses is not
// hidden by another one it sees.
TEST_F(SearchGrid, AnswersAsTheWalkAfterEachKindOfChange)
{
    AddObjects(store, 200);
    AddPieces(store);
    ExpectSameAnswers(store, "as drawn");
    CMemFile before;
    // The starting drawing is saved for the last change to return to.
    ASSERT_TRUE(store.Save(&before));

    auto existing = [this]() {
        std::vector<CPointF*> pts = Points(store);
        return pts[size_t(Below(int(pts.size())))];
    };
    // Applies the change to about a third of the objects.
    auto some = [this](auto&& change) {
        for (CDataObj* o : Objects(store))
            if (Below(3) == 0)
                change(o);
    };
    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"points moved by their setters",
         [&] {
             for (CPointF* p : Points(store))
                 if (Below(4) == 0)
                 {
                     p->x(p->x() + Uniform(-20, 20));
                     p->y(p->y() + Uniform(-20, 20));
                 }
         }},
        {"points offset", [&] {
             for (CPointF* p : Points(store))
                 if (Below(6) == 0)
                     p->Offset(Uniform(-5, 5), 40);
         }},
        {"points turned", [&] {
             for (CPointF* p : Points(store))
                 if (Below(6) == 0)
                     p->Rotate(50, 50, 1.2f);
         }},
        {"points copied", [&] {
             for (CPointF* p : Points(store))
                 if (Below(6) == 0)
                     p->CopyData(existing());
         }},
        {"radii", [&] {
             some([&](CDataObj* o) {
                 if (o->IsCircle())
                     static_cast<CCircle*>(o)->SetR(Uniform(-30, 30));
             });
         }},
        {"spline forms", [&] {
             some([&](CDataObj* o) {
                 if (o->IsSpline())
                     static_cast<CSpline*>(o)->OnlyUsePts(!static_cast<CSpline*>(o)->IsOnlyUsePts());
             });
         }},
        {"spline points", [&] {
             some([&](CDataObj* o) {
                 if (o->IsSpline())
                     static_cast<CSpline*>(o)->InsertPoint(1, existing());
             });
         }},
        {"line and circle points", [&] {
             some([&](CDataObj* o) {
                 if (o->IsLine())
                     static_cast<CLine*>(o)->SetPt2(existing());
                 else if (o->IsCircle())
                     static_cast<CCircle*>(o)->SetPt(existing());
             });
         }},
        {"a point merged into another", [&] {
             // Merges one random point into another.
             CPointF* from = existing();
             CPointF* to = existing();
             if (from != to)
                 store.MovePoint(from->GetID(), to->GetID(), false);
         }},
        {"objects deleted", [&] {
             some([&](CDataObj* o) {
                 if (Below(3) == 0)
                     store.DeleteObject(o->GetID());
             });
         }},
        {"objects added", [&] { AddObjects(store, 40); }},
        {"pieces shown and hidden", [&] {
             for (const auto& entry : store.GetPieces())
                 entry.second->Show(!entry.second->IsVisible());
         }},
        {"a piece deleted", [&] { store.DeletePiece(store.GetPieces().begin()->first); }},
        {"undone to the drawing as it was", [&] {
             before.SeekToBegin();
             ASSERT_TRUE(store.Load(&before));
         }},
    };
    // The changes build on each other in order, and the answers are compared after each one.
    for (const auto& c : changes)
    {
        c.change();
        ExpectSameAnswers(store, c.name);
    }
}
