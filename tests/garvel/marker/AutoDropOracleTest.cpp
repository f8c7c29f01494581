// The automatic drop must choose exactly the place of the plain scan: every
// try of the search builds the group's engine afresh from the moved pieces
// and asks CanDrop, as the scan was first written. Here that scan runs beside
// the marker's own on a twin marker, drop after drop, and every placement
// must come out the same to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/garvel/marker/PlacedMark.h"

namespace {
// Bounding box of a group of pieces, in the same units as the pieces' own boxes.
struct GroupBox
{
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
};

// Unites the boxes every piece reports through GetBoundBox2; the first piece sets the box and each
// later one only widens it. An empty array leaves all four sides at 0.
GroupBox BoxOf(CPieceDataArray& pieces)
{
    GroupBox b;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        float x0, y0, x1, y1;
        pieces[k].GetBoundBox2(x0, y0, x1, y1);
        if (k == 0)
            b = {x0, y0, x1, y1};
        else
            b = {std::min(b.minx, x0), std::min(b.miny, y0), std::max(b.maxx, x1), std::max(b.maxy, y1)};
    }
    return b;
}

void OffsetAll(CPieceDataArray& pieces, float dx, float dy)
{
    for (size_t k = 0; k < pieces.GetCount(); ++k)
        pieces[k].Offset(dx, dy);
}

// Rotates the vector (x, y) about the origin by the given degrees, counter-clockwise for positive
// angles, working in double and storing back as float. For example, (1, 0) turned by 90 becomes
// about (0, 1).
void Turn(float& x, float& y, float degrees)
{
    const double a = double(degrees) * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double nx = x * c - y * s, ny = x * s + y * c;
    x = float(nx);
    y = float(ny);
}

// Counts the scan positions along an extent: the whole steps that fit, plus 1 percent, capped at
// MostDropPlaces, plus 2. For example, extent 100 and step 3 give floor 33, then 33.33 truncated
// to 33, then 35. A negative or NaN ratio fails the comparison and yields 2.
long long ScanSteps(float extent, float step)
{
    constexpr double MostDropPlaces = 1e7;
    const double n = std::floor(double(extent) / double(step));
    if (!(n >= 0))
        return 2;
    return (long long)std::min(n + n / 100, MostDropPlaces) + 2;
}

// The marker with the scan as first written beside its own.
struct ReferenceMark : COneMark
{
    using COneMark::COneMark;
    using COneMark::FindFirstPos;

    // At most `tries` CanDrop calls, each followed by a move. CanDrop reports a suggested move
    // (dx, dy) and a depth. The group is shifted by that move whenever the depth improves.
    // Otherwise the last good state is restored and the last move is retried, rotated. Returns
    // false once the tries run out without a free place.
    bool PlainFindFirstPos(float W, float left, float right, CPieceDataArray* pieces, int tries, bool adjust)
    {
        // The centre of the group before any move, which SettleBack receives when adjust is set.
        const GroupBox start = BoxOf(*pieces);
        const float cx0 = (start.minx + start.maxx) / 2, cy0 = (start.miny + start.maxy) / 2;
        // turn starts at 45 degrees and changes sign after each use, so successive retries rotate
        // the stored move first one way and then back.
        float best = 0, lastX = 0, lastY = 0, turn = 45;
        CPieceDataArray saved;
        for (int t = 0;; ++t)
        {
            float dx = 0, dy = 0, depth = 0;
            if (CanDrop(W, left, right, pieces, dx, dy, depth, nullptr))
                break;
            // Checked after a failed CanDrop, so with tries 10 the tenth failure returns false and
            // no eleventh call is made.
            if (t + 1 >= tries)
                return false;
            // The first try is always taken. Later tries are taken only when their depth beats the
            // best so far. saved holds the pieces from before this move, so a later retry starts
            // from here.
            if (t == 0 || depth < best)
            {
                best = depth;
                saved = *pieces;
                OffsetAll(*pieces, dx, dy);
                lastX = dx;
                lastY = dy;
            }
            else
            {
                // Resetting best to a huge value makes the next try count as an improvement, so
                // the rotated retry is accepted as the new starting point.
                best = 999999;
                *pieces = saved;
                Turn(lastX, lastY, turn);
                OffsetAll(*pieces, lastX, lastY);
                turn = -turn;
            }
        }
        // Only when adjust is set, and only after a free place was found, is the group moved back
        // towards its starting centre.
        if (adjust)
            SettleBack(pieces, cx0, cy0, W, left, right);
        return true;
    }

    // The reference scan walks candidate places column by column, starting at x = 0 or just before
    // the marker's end. It runs PlainFindFirstPos at each place that lies in the cloth. The first
    // success is recorded as a new placement.
    bool PlainAutoDrop(ONEPIECE& id, bool fromStart)
    {
        GetMarkLength();
        // Lengths and width are taken times 100 into the units the pieces use. The scan reaches
        // 500 beyond the current marker length.
        const float L = GetMarkLength2() * 100;
        const float R = L + 500;
        const float W = GetWidth() * 100;
        CCurMarkPieces hands;
        CURMARKPIECE hand;
        // The hand holds one new piece (index -1) with a null method at the origin. The placement
        // found later is stored as an offset from this unmoved shape.
        static_cast<ONEPIECE&>(hand) = id;
        hand.NullMethod();
        hand.method.x = hand.method.y = 0;
        hand.index = -1;
        hands.Add(hand);

        // The shape is prepared as the marker prepares a piece: shrink, the hand's method, then
        // the piece spacing, before its box is taken.
        CPieceData shape;
        shape.CopyFrame(*id.piece);
        shape.SetShrink(GetWarpwise(), GetBroadwise());
        shape.DoMethod(GetShrinkType(), hand.method);
        SetPieceEdgeDelta(&shape, GetPieceSpace(), false);
        shape.UpdateBox();
        float x0, y0, x1, y1;
        shape.GetBoundBox2(x0, y0, x1, y1);
        // Half the shape's smaller side, never below 0.1. An 8 by 5 box gives a step of 2.5.
        const float step = std::max(std::min(x1 - x0, y1 - y0) / 2, 0.1f);
        CCollision& engine = GetCollisionEngine();
        engine.EnableInsideTest(true);
        engine.EnableCalcuCross(true);
        engine.EnableCalcuMeta(true);
        engine.EnableCalcuDepth(true);
        engine.EnableFastCollision(false);

        // A drop from the start searches harder (50 tries) than one appended at the end (10
        // tries). From the start, the found place is also settled back towards the candidate.
        const int tries = fromStart ? 50 : 10;
        float x = fromStart ? 0 : L - step, y = 0;
        // With W 40 and step 2.5, rows is 18. The walk below still moves to the next column once y
        // reaches 40, so each column holds 17 places, y from 0 to 40.
        const long long columns = ScanSteps(R - x, step), rows = ScanSteps(W, step);
        // The product of columns and rows is capped at 1e7 places overall, in double to avoid
        // overflow.
        const long long places = (long long)std::min(double(columns) * double(rows), 1e7);
        long long column = 0, row = 0;
        for (long long place = 0; x <= R && column < columns && place < places; ++place)
        {
            CPieceDataArray copy;
            copy.Add(shape);
            copy[0].Move(x, y);
            GroupBox box = BoxOf(copy);
            // Places where _MustInCloth fails are skipped without a search, but they still advance
            // the walk.
            if (_MustInCloth(&copy, R, W, box.minx, box.miny, box.maxx, box.maxy))
            {
                float left = 0, right = 0;
                // The left and right limits come from GetLREdge at the candidate's horizontal
                // centre.
                GetLREdge((box.minx + box.maxx) / 2, R, left, right);
                if (PlainFindFirstPos(W, left, right, &copy, tries, fromStart))
                {
                    float a0, b0, a1, b1;
                    copy[0].GetBoundBox2(a0, b0, a1, b1);
                    // The stored method is the shift of the box centre from where the prepared
                    // shape started, so it matches how the hand's method was defined.
                    hands[0].method.x = (a0 + a1) / 2 - (x0 + x1) / 2;
                    hands[0].method.y = (b0 + b1) / 2 - (y0 + y1) / 2;
                    hands[0].method.waiting = false;
                    AddMarkInfo(hands);
                    return true;
                }
            }
            // A column ends when the next row would pass the width or the row count runs out. Then
            // x advances by one step and y returns to 0.
            if (y + step > W || ++row >= rows)
            {
                x += step;
                y = 0;
                ++column;
                row = 0;
            }
            else
                y += step;
        }
        return false;
    }
};

// A closed outline of the given corners, as edges of two points.
void Outline(CPieceData& d, const char* name, const std::vector<std::pair<float, float>>& corners)
{
    d.SetFile("g.dgn");
    d.SetSize("M");
    d.SetName(name);
    // Each corner joins the next, and the modulo joins the last corner back to the first, closing
    // the outline.
    for (size_t k = 0; k < corners.size(); ++k)
    {
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % corners.size()];
        d.GetFrame()->Add(PolylineHelpers::Poly<float>({{a.first, a.second}, {b.first, b.second}}));
    }
    *d.GetDir() = PolylineHelpers::Poly<float>({{0, 1}, {4, 1}});
}

// A wavy blob of 60 points in six edges.
void Blob(CPieceData& d, float rx, float ry)
{
    d.SetFile("g.dgn");
    d.SetSize("M");
    d.SetName("Blob");
    // Six edges of 11 points each. The last point of one edge is the first point of the next, so
    // the blob has 60 distinct points.
    for (int e = 0; e < 6; ++e)
    {
        CPolylineFBase edge;
        for (int i = 0; i <= 10; ++i)
        {
            const double t = 2 * M_PI * (e * 10 + i) / 60;
            // Four waves per turn, swinging the radius between 0.88 and 1.12 of the ellipse with
            // half-axes rx and ry.
            const double r = 1 + 0.12 * std::sin(4 * t);
            edge.AddPoint(float(rx * r * std::cos(t)), float(ry * r * std::sin(t)));
        }
        d.GetFrame()->Add(edge);
    }
    *d.GetDir() = PolylineHelpers::Poly<float>({{-rx / 2, 0}, {rx / 2, 0}});
}

// A rectangle, a triangle, an L and a wavy blob.
std::vector<std::unique_ptr<CPieceData>> FourPieces()
{
    // The pieces are kept behind unique_ptr so their addresses stay fixed. The marks receive raw
    // pointers through AddTargetPiece and IdOf.
    std::vector<std::unique_ptr<CPieceData>> pieces;
    for (int k = 0; k < 4; ++k)
        pieces.push_back(std::make_unique<CPieceData>());
    MarkPieces::Rectangle(*pieces[0], "g.dgn", "M", "Rect", 8, 5);
    Outline(*pieces[1], "Tri", {{0, 0}, {9, 0}, {3, 6}});
    Outline(*pieces[2], "Ell", {{0, 0}, {10, 0}, {10, 3}, {4, 3}, {4, 8}, {0, 8}});
    Blob(*pieces[3], 6, 3.5f);
    return pieces;
}

// One marker setup. The twins of a test are both built from the same Lay.
struct Lay
{
    const char* name;
    float width;      // m
    float pieceSpace; // cm
    float clothSpace; // cm
    float warp, weft; // shrink, %
    std::vector<float> edgeLines;
    bool paged;
    float page; // m
    int placed; // pieces laid by hand before the drops
    int drops;
};

// task is declared before mark, so it is constructed first and already exists when its address is
// given to mark.
struct Twin
{
    CMarkData task;
    ReferenceMark mark{&task};
};

// Applies the same setup to a twin. Twins that share a pieces vector refer to the same piece
// objects.
void Apply(const Lay& s, Twin& t, std::vector<std::unique_ptr<CPieceData>>& pieces)
{
    t.task.EnableAutoPage(s.paged);
    t.task.SetPageLength(s.page);
    t.mark.SetWidth(s.width);
    t.mark.SetPieceSpace(s.pieceSpace);
    t.mark.SetClothSpace(s.clothSpace);
    t.mark.SetWarpwise(s.warp);
    t.mark.SetBroadwise(s.weft);
    for (float e : s.edgeLines)
        t.mark.AddEdgeLine(e);
    for (auto& p : pieces)
        t.mark.AddTargetPiece(p.get(), false, 1000);
}

// Identifies a piece by file, size and name, and points at it.
ONEPIECE IdOf(CPieceData& p)
{
    ONEPIECE id;
    id.file = p.GetFile();
    id.size = p.GetSize();
    id.name = p.GetName();
    id.piece = &p;
    return id;
}

// One line per placement: piece name, x and y, and the waiting flag. The %a format prints the
// exact bits of each float, so equal strings mean placements equal to the last bit.
std::string Placements(COneMark& mark)
{
    std::string out;
    for (int r = 0; r < mark.GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO* info = mark.GetMarkInfo(r);
        for (size_t i = 0; i < info->methods.GetCount(); ++i)
        {
            const PIECEMARKMETHOD& m = info->methods[i];
            char line[160];
            std::snprintf(line, sizeof line, "%s %a %a %d\n", info->name.utf8_str().data(), double(m.x), double(m.y),
                          int(m.waiting));
            out += line;
        }
    }
    return out;
}
} // namespace

TEST(AutoDropOracle, EveryPlacementIsThatOfThePlainScan)
{
    // The drops add up to 60 + 50 + 45 + 45 = 200, the total checked at the end.
    const Lay setups[] = {
        {"plain", 0.40f, 0.5f, 0, 0, 0, {}, false, 0, 6, 60},
        {"margins and shrink", 0.35f, 0.3f, 1, 2, -1.5f, {}, false, 0, 4, 50},
        {"edge lines", 0.45f, 0.4f, 0.5f, 0, 0, {40, 75}, false, 0, 5, 45},
        {"pages", 0.30f, 0.6f, 0, 0, 0, {}, true, 0.5f, 3, 45},
    };
    // total is counted up across setups. It also seeds each setup's generator: 0, 60, 110 and 155.
    int total = 0, placedSomewhere = 0, fromStartPlaced = 0;
    for (const Lay& s : setups)
    {
        std::vector<std::unique_ptr<CPieceData>> pieces = FourPieces();

        Twin plain, ours;
        Apply(s, plain, pieces);
        Apply(s, ours, pieces);
        // Some pieces laid by hand first, overlapping or not, as a marker
        // being worked on looks.
        std::mt19937 rng(1234 + unsigned(total));
        // Across runs from 3 to 3 below the width in cm; 0.40 m gives 3 to 37.
        std::uniform_real_distribution<float> along(5, 60), across(3, s.width * 100 - 3);
        // Both twins receive the very same hand-laid list, so they start out identical.
        for (int n = 0; n < s.placed; ++n)
        {
            const float x = along(rng), y = across(rng);
            CCurMarkPieces list = NewInHand(*pieces[size_t(n % 4)], x, y);
            plain.mark.AddMarkInfo(list);
            ours.mark.AddMarkInfo(list);
        }
        plain.mark.UpdateCollision();
        ours.mark.UpdateCollision();

        for (int n = 0; n < s.drops; ++n)
        {
            // Cycles through the four pieces in an uneven order. n = 0 to 4 pick pieces 0, 3, 2,
            // 1, 1.
            ONEPIECE id = IdOf(*pieces[size_t((n * 3 + n / 4) % 4)]);
            // Every third drop (n % 3 == 2) appends at the end; the others search from the start.
            const bool fromStart = n % 3 != 2;
            const bool want = plain.mark.PlainAutoDrop(id, fromStart);
            const bool got = ours.mark.AutoDropPiece(id, fromStart);
            ++total;
            ASSERT_EQ(got, want) << s.name << ", drop " << n;
            ASSERT_EQ(Placements(ours.mark), Placements(plain.mark)) << s.name << ", drop " << n;
            placedSomewhere += got ? 1 : 0;
            fromStartPlaced += got && fromStart ? 1 : 0;
        }
    }
    EXPECT_EQ(total, 200);
    // The drops really placed pieces, from the start too (into holes).
    EXPECT_GT(placedSomewhere, 150);
    EXPECT_GT(fromStartPlaced, 100);
}

// The marker's own scan passes over searches that failed in an earlier drop
// while nothing within their reach changed. Between the drops here pieces
// are moved, taken away and laid anew, the margin and the width change and
// the contours are built again, on both twins alike; every placement must
// still be that of the plain scan.
TEST(AutoDropOracle, PlacementsHoldWhileTheMarkerChangesBetweenDrops)
{
    // Drops are 0 here; the loop below makes 60 drops of its own.
    std::vector<std::unique_ptr<CPieceData>> pieces = FourPieces();
    const Lay lay{"changing", 0.40f, 0.5f, 0.5f, 0, 0, {}, false, 0, 8, 0};
    Twin plain, ours;
    Apply(lay, plain, pieces);
    Apply(lay, ours, pieces);
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> along(5, 70), across(3, 37);
    for (int n = 0; n < lay.placed; ++n)
    {
        CCurMarkPieces list = NewInHand(*pieces[size_t(n % 4)], along(rng), across(rng));
        plain.mark.AddMarkInfo(list);
        ours.mark.AddMarkInfo(list);
    }
    plain.mark.UpdateCollision();
    ours.mark.UpdateCollision();

    // The same edit on both twins.
    auto edit = [&](int n) {
        // Chooses a record by n and edits its last method. A record without methods makes the edit
        // do nothing.
        const int r = n % ours.mark.GetMarkInfoCount();
        const PIECEMARKINFO* info = ours.mark.GetMarkInfo(r);
        if (!info || info->methods.GetCount() == 0)
            return;
        CCurMarkPieces one;
        CURMARKPIECE p;
        static_cast<ONEPIECE&>(p) = *info;
        p.piece = info->piece;
        p.index = int32_t(info->methods.GetCount()) - 1;
        p.method = info->methods[size_t(p.index)];
        // Cases 0 to 2 change a piece through the lists below. Cases 3 to 5 change the marker
        // directly and return.
        switch (n % 6)
        {
        case 0: // moved by hand, maybe onto others
            p.method.x = along(rng);
            p.method.y = across(rng);
            break;
        case 1: // taken away
            break;
        case 2: // a new one laid by hand
            p.index = -1;
            p.method.x = along(rng);
            p.method.y = across(rng);
            break;
        // Reached for n = 3, 9, 15: the cloth space goes 1.0, 0.5, 1.0.
        case 3:
            plain.mark.SetClothSpace(n % 4 == 1 ? 0.5f : 1.0f);
            ours.mark.SetClothSpace(n % 4 == 1 ? 0.5f : 1.0f);
            return;
        // Reached for n = 4, 10, 16: the width goes 0.42, 0.40, 0.42.
        case 4:
            plain.mark.SetWidth(n % 4 == 0 ? 0.42f : 0.40f);
            ours.mark.SetWidth(n % 4 == 0 ? 0.42f : 0.40f);
            return;
        // n % 6 == 5: the collision contours are rebuilt on both twins.
        default:
            plain.mark.UpdateCollision();
            ours.mark.UpdateCollision();
            return;
        }
        one.Add(p);
        // Each twin gets its own copy of the list.
        CCurMarkPieces twin = one;
        if (n % 6 == 1)
        {
            plain.mark.DeleteMarkInfo(one, false);
            ours.mark.DeleteMarkInfo(twin, false);
        }
        else
        {
            plain.mark.AddMarkInfo(one);
            ours.mark.AddMarkInfo(twin);
        }
    };

    // The counter is read through COneMark itself rather than through one mark, so only its growth
    // during this test is compared.
    const long long skippedBefore = COneMark::GetKnownFailureCount();
    int placed = 0;
    for (int n = 0; n < 60; ++n)
    {
        // Edits happen before drops 1, 4, 7 and so on, with edit numbers 0 to 19.
        if (n % 3 == 1)
            edit(n / 3);
        ONEPIECE id = IdOf(*pieces[size_t((n * 3 + n / 4) % 4)]);
        // Every fourth drop (n % 4 == 3) appends at the end.
        const bool fromStart = n % 4 != 3;
        const bool want = plain.mark.PlainAutoDrop(id, fromStart);
        const bool got = ours.mark.AutoDropPiece(id, fromStart);
        ASSERT_EQ(got, want) << "drop " << n;
        ASSERT_EQ(Placements(ours.mark), Placements(plain.mark)) << "drop " << n;
        placed += got ? 1 : 0;
    }
    EXPECT_GT(placed, 40);
    // Searches were passed over, so the test saw the shortcut at work.
    EXPECT_GT(COneMark::GetKnownFailureCount(), skippedBefore);
}

// A click drop runs the same search: the group lands where the plain search
// puts it.
TEST(AutoDropOracle, DropSearchMatchesThePlainSearch)
{
    CMarkData task;
    ReferenceMark mark(&task);
    mark.SetWidth(0.4f);
    CPieceData rect, blob;
    MarkPieces::Rectangle(rect, "g.dgn", "M", "Rect", 8, 5);
    Blob(blob, 6, 3.5f);
    mark.AddTargetPiece(&rect, false, 100);
    mark.AddTargetPiece(&blob, false, 100);
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> along(5, 60), across(3, 37);
    for (int n = 0; n < 12; ++n)
    {
        const float x = along(rng), y = across(rng);
        CCurMarkPieces list = NewInHand(n % 2 ? blob : rect, x, y);
        mark.AddMarkInfo(list);
    }
    mark.UpdateCollision();
    mark.GetMarkLength();
    int found = 0;
    for (int n = 0; n < 40; ++n)
    {
        CPieceData shape;
        // Blob and rectangle alternate, each starting from a random place on the cloth.
        shape.CopyFrame(n % 2 ? rect : blob);
        shape.Move(along(rng), across(rng));
        mark.SetPieceEdgeDelta(&shape, 0.5f, false);
        shape.UpdateBox();
        // Two identical copies, so both searches start from the same group.
        CPieceDataArray a, b;
        a.Add(shape);
        b.Add(shape);
        const bool adjust = n % 2 == 0;
        // The bounds are fixed: width 40, limits 0 and 90, 50 tries. Settling back alternates with
        // n.
        const bool want = mark.PlainFindFirstPos(40, 0, 90, &a, 50, adjust);
        const bool got = mark.FindFirstPos(40, 0, 90, &b, 50, adjust);
        ASSERT_EQ(got, want) << n;
        float a0, a1, a2, a3, b0, b1, b2, b3;
        a[0].GetBoundBox2(a0, a1, a2, a3);
        b[0].GetBoundBox2(b0, b1, b2, b3);
        // Exact equality: both searches must leave the piece at the same float coordinates.
        EXPECT_EQ(b0, a0) << n;
        EXPECT_EQ(b1, a1) << n;
        EXPECT_EQ(b2, a2) << n;
        EXPECT_EQ(b3, a3) << n;
        found += got ? 1 : 0;
    }
    EXPECT_GT(found, 20);
}

// The searches of the automatic drop run ahead of the scan on several
// threads. The scan must still take the place the plain scan takes, whether
// its search comes early (an empty cloth), late (a marker filled in rows but
// for a gap near its end, then the gap filled) or never (a cloth cut by edge
// lines into stretches shorter than any piece), and it must count the very
// searches the scan on one thread counts.
TEST(AutoDropOracle, ThreadsKeepThePlacesOfThePlainScan)
{
    struct Case
    {
        const char* name;
        bool filled;
        int drops;
        bool placed;
    };
    // Each case gives whether the rows are filled, how many drops are made and whether every drop
    // must succeed.
    const Case cases[] = {
        {"early", false, 4, true},
        {"late", true, 5, true},
        {"never", false, 2, false},
    };
    // Edge lines every 4 from 4 to 520, used only in the "never" case.
    std::vector<float> narrow;
    for (int k = 1; k <= 130; ++k)
        narrow.push_back(4.0f * float(k));
    for (const Case& c : cases)
        for (const int threads : {2, 3, 8})
        {
            std::vector<std::unique_ptr<CPieceData>> pieces = FourPieces();
            // Cases that must place get no edge lines at all.
            const Lay lay{c.name, 0.30f, 0.4f, 0.5f, 0, 0, c.placed ? std::vector<float>() : narrow, false, 0, 0, 0};
            Twin plain, single, many;
            for (Twin* t : {&plain, &single, &many})
            {
                Apply(lay, *t, pieces);
                // Nine columns by five rows of rectangles, leaving out column 7, row 2, as the
                // gap.
                if (c.filled)
                    for (int col = 0; col < 9; ++col)
                        for (int row = 0; row < 5; ++row)
                            if (col != 7 || row != 2)
                            {
                                CCurMarkPieces list = NewInHand(*pieces[0], 6 + 9.0f * float(col), 4 + 6.0f * float(row));
                                t->mark.AddMarkInfo(list);
                            }
                t->mark.UpdateCollision();
            }
            for (int n = 0; n < c.drops; ++n)
            {
                // Drops alternate between the rectangle and the blob.
                ONEPIECE id = IdOf(*pieces[size_t(n % 2 ? 3 : 0)]);
                const bool want = plain.mark.PlainAutoDrop(id, true);
                // The counters are read around the single-threaded drop. The counts it adds become
                // the expected counts for the threaded drop that follows.
                COneMark::SetDropThreads(1);
                const long long collides1 = COneMark::GetDropCollideCount();
                const long long known1 = COneMark::GetKnownFailureCount();
                const long long repeated1 = COneMark::GetRepeatedStartCount();
                const bool one = single.mark.AutoDropPiece(id, true);
                const long long collidesN = COneMark::GetDropCollideCount();
                const long long knownN = COneMark::GetKnownFailureCount();
                const long long repeatedN = COneMark::GetRepeatedStartCount();
                COneMark::SetDropThreads(threads);
                const bool got = many.mark.AutoDropPiece(id, true);
                // Setting 0 after each drop leaves the count for the next drop to the next
                // SetDropThreads call.
                COneMark::SetDropThreads(0);
                const std::string where = std::string(c.name) + ", " + std::to_string(threads) + " threads, drop " +
                                          std::to_string(n);
                // Every drop must succeed or fail as its case says, on all three twins.
                ASSERT_EQ(want, c.placed) << where;
                ASSERT_EQ(one, want) << where;
                ASSERT_EQ(got, want) << where;
                ASSERT_EQ(Placements(single.mark), Placements(plain.mark)) << where;
                ASSERT_EQ(Placements(many.mark), Placements(plain.mark)) << where;
                // Each counter must grow by exactly as much with several threads as with one.
                EXPECT_EQ(COneMark::GetDropCollideCount() - collidesN, collidesN - collides1) << where;
                EXPECT_EQ(COneMark::GetKnownFailureCount() - knownN, knownN - known1) << where;
                EXPECT_EQ(COneMark::GetRepeatedStartCount() - repeatedN, repeatedN - repeated1) << where;
                // In the filled marker the first drop must reach the gap through many searches,
                // more than 500 collision calls.
                if (c.filled && n == 0)
                {
                    EXPECT_GT(collidesN - collides1, 500) << where;
                }
            }
        }
}
