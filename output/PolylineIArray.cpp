/*
 * Holds an owned list of integer polylines and works on them as one drawing. It offers transforms
 * that keep coordinates within int, selection by rectangle, dash and knife rewrites chosen by pen,
 * and output to a plotter, a wxWidgets device context or OpenGL. Tiling lays a grid of blocks from
 * the origin out to the drawing's largest coordinates: Count and BlockRect shape the grid,
 * ClipSegment gives each block the part of a segment it owns, and BlockSink joins the consecutive
 * parts of one source polyline. Trim builds one block, and SplitBlocks builds all of them in one
 * pass over the segments with the same clipping.
 */
#include "output/PolylineIArray.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

#include <wx/dc.h>
#include <wx/pen.h>

#include "output/HpglReader.h"
#include "output/Plotter.h"
#include "output/PlotterConfig.h"

namespace {
const double Inf = std::numeric_limits<double>::infinity();

int ClampToInt(long long v)
{
    // Sums and differences are done in long long before this call, so a result beyond int
    // saturates at the limits instead of wrapping.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// A block of the grid: half-open [x0, x1) x [y0, y1), open to infinity at
// the grid's outer edges.
struct Rect
{
    double x0, x1, y0, y1;

    bool Holds(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The number of blocks of size `step` that reach `extent` from 0, at least
// one; 0 for a step that is not positive.
long long Count(long long extent, double step)
{
    // Example: an extent of 2500 with a step of 1000 gives ceil(2.5) = 3 blocks. An extent of 0 or
    // less still gives one block, and the count is capped at INT_MAX.
    if (!(step > 0))
        return 0;
    if (extent <= 0)
        return 1;
    const double n = std::ceil(double(extent) / step);
    return n < 1 ? 1 : n > double(INT_MAX) ? INT_MAX : (long long)n;
}

Rect BlockRect(long long row, long long col, long long rows, long long cols, double length, double width)
{
    Rect r;
    // The first and last rows and columns reach to infinity, so points below 0 fall in the first
    // block and points past the last edge stay in the last one.
    r.x0 = col == 0 ? -Inf : double(col) * length;
    r.x1 = col >= cols - 1 ? Inf : double(col + 1) * length;
    r.y0 = row == 0 ? -Inf : double(row) * width;
    r.y1 = row >= rows - 1 ? Inf : double(row + 1) * width;
    return r;
}

// Where segment a-b crosses the line x = c (or y = c when !alongX), rounded;
// the same segment and line give the same point in every block.
void CrossAt(double ax, double ay, double bx, double by, double c, bool alongX, int& x, int& y)
{
    if (alongX)
    {
        // Only called for an edge the segment crosses, where p[k] was not zero, so the divisor bx
        // - ax (or by - ay) is not zero.
        x = RoundToInt(c);
        y = RoundToInt(ay + (c - ax) * (by - ay) / (bx - ax));
    }
    else
    {
        y = RoundToInt(c);
        x = RoundToInt(ax + (c - ay) * (bx - ax) / (by - ay));
    }
}

// The part of segment a-b that the block owns, from (sx, sy) to (ex, ey).
// A part belongs to the block that holds its midpoint, so a part lying on
// the edge between two blocks goes to one of them only. A segment of no
// length belongs to the block that holds its point.
bool ClipSegment(int ax, int ay, int bx, int by, const Rect& r, int& sx, int& sy, int& ex, int& ey)
{
    // A segment of zero length would divide by zero below, so it is decided by its point alone.
    if (ax == bx && ay == by)
    {
        if (!r.Holds(ax, ay))
            return false;
        sx = ex = ax;
        sy = ey = ay;
        return true;
    }
    const double dx = double(bx) - ax;
    const double dy = double(by) - ay;
    double t0 = 0;
    double t1 = 1;
    int enter = -1; // 0: x edge, 1: y edge
    int leave = -1;
    double enterC = 0;
    double leaveC = 0;
    // Liang-Barsky over the closed block.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(ax) - r.x0, r.x1 - double(ax), double(ay) - r.y0, r.y1 - double(ay)};
    const double edge[4] = {r.x0, r.x1, r.y0, r.y1};
    // Each edge narrows [t0, t1], the range of the segment's parameter that lies inside the block.
    // Edges at infinity are skipped. enter and leave record which kind of edge last set each end,
    // so that CrossAt can compute that crossing from the edge's coordinate.
    for (int k = 0; k < 4; ++k)
    {
        if (std::isinf(edge[k]))
            continue;
        // A segment parallel to this edge and outside it misses the block; one inside it is not
        // limited by this edge.
        if (p[k] == 0)
        {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
        {
            // Ties go to the x edge, so that every block computes a corner
            // crossing the same way.
            if (t > t0 || (t == t0 && enter == 1 && k < 2))
            {
                t0 = t;
                enter = k < 2 ? 0 : 1;
                enterC = edge[k];
            }
        }
        else if (t < t1 || (t == t1 && leave == 1 && k < 2))
        {
            t1 = t;
            leave = k < 2 ? 0 : 1;
            leaveC = edge[k];
        }
    }
    // An empty or single-valued range means the segment misses the block or only touches it.
    if (t0 >= t1)
        return false;
    // The midpoint is tested against the half-open block. A part running along the shared edge x =
    // 1000 has its midpoint at x = 1000, which the right block holds and the left one does not.
    const double tm = (t0 + t1) / 2;
    if (!r.Holds(ax + dx * tm, ay + dy * tm))
        return false;
    // An end that no edge cut keeps its original vertex exactly.
    if (enter < 0)
    {
        sx = ax;
        sy = ay;
    }
    else
        CrossAt(ax, ay, bx, by, enterC, enter == 0, sx, sy);
    if (leave < 0)
    {
        ex = bx;
        ey = by;
    }
    else
        CrossAt(ax, ay, bx, by, leaveC, leave == 0, ex, ey);
    // A mere touch of the block, rounded to one point, is no part of it.
    return !(sx == ex && sy == ey);
}

// Collects the parts of one source polyline in one block: a part that
// starts where the last one ended continues it.
struct BlockSink
{
    CPolylineIArray* out = nullptr;
    // open points into out's list. The items are held by unique_ptr, so this pointer stays valid
    // as more polylines are appended.
    CPolylineI* open = nullptr;
    int source = -1;

    void Add(int src, const CPolylineI& from, int sx, int sy, int ex, int ey, bool single)
    {
        int lx = 0;
        int ly = 0;
        // A part continues the open polyline only when it comes from the same source and starts
        // exactly where that polyline ends. Any other part starts a new polyline.
        if (open && source == src && open->GetPoint(open->GetCount() - 1, lx, ly) && lx == sx && ly == sy)
        {
            if (!single)
                open->AddPoint(ex, ey);
            return;
        }
        // A new part takes the pen and the selected mark of its source polyline.
        CPolylineI p;
        p.SetPenNo(from.GetPenNo());
        p.Select(from.IsSelected());
        p.AddPoint(sx, sy);
        if (!single)
            p.AddPoint(ex, ey);
        out->AddPolyline(std::move(p));
        open = out->GetPolyline(out->GetCount() - 1);
        source = src;
    }
};

// Only the upper corner matters: the grid always starts at 0, and lower coordinates only decide
// what lies in the first row or column.
void Extent(const CPolylineIArray& lines, long long& maxX, long long& maxY)
{
    int x1, y1, x2, y2;
    lines.GetBoundRect(x1, y1, x2, y2);
    maxX = x2;
    maxY = y2;
}

// Colours of the pens on a device context.
wxColour PenColour(int pen)
{
    static const unsigned char table[][3] = {{0, 0, 0},     {0, 0, 0},     {255, 0, 0},   {0, 160, 0},
                                             {0, 0, 255},   {255, 0, 255}, {0, 160, 160}, {160, 120, 0},
                                             {128, 128, 128}};
    const int n = int(sizeof table / sizeof table[0]);
    // A pen inside the table takes its own row. Any other pen folds into rows 1 to n - 1 by its
    // value modulo 100, so outside the table, pens 100 apart share a colour. Example with 9 rows:
    // pen 105 gives 5 % 8 + 1 = 6, and pen -3 gives 97 % 8 + 1 = 2.
    const int i = pen >= 0 && pen < n ? pen : (pen % 100 + 100) % 100 % (n - 1) + 1;
    return wxColour(table[i][0], table[i][1], table[i][2]);
}
} // namespace

CPolylineIArray::CPolylineIArray(const CPolylineIArray& other)
{
    *this = other;
}

CPolylineIArray& CPolylineIArray::operator=(const CPolylineIArray& other)
{
    if (this == &other)
        return *this;
    // The copies go into a fresh list that is then swapped in, so if a copy throws, the target
    // keeps its old items.
    std::vector<std::unique_ptr<CPolylineI>> items;
    items.reserve(other.m_items.size());
    for (const auto& p : other.m_items)
        items.emplace_back(new CPolylineI(*p));
    m_items.swap(items);
    return *this;
}

CPolylineIArray::~CPolylineIArray() = default;

void CPolylineIArray::AddPolyline(const CPolylineI& polyline)
{
    // The polyline is copied into a heap object of its own, which the array owns from here on.
    m_items.emplace_back(new CPolylineI(polyline));
}

void CPolylineIArray::AddPolyline(CPolylineI&& polyline)
{
    m_items.emplace_back(new CPolylineI(std::move(polyline)));
}

void CPolylineIArray::InsertPolyline(int index, const CPolylineI& polyline)
{
    // The index is clamped like CPolylineI::InsertPoint: a negative index inserts at the front,
    // and one past the end appends.
    if (index < 0)
        index = 0;
    if (index > GetCount())
        index = GetCount();
    m_items.emplace(m_items.begin() + index, new CPolylineI(polyline));
}

CPolylineI* CPolylineIArray::GetPolyline(int index)
{
    // nullptr for an index out of range; the pointer stays valid only until that item is removed
    // or the array is cleared or reassigned.
    return index >= 0 && index < GetCount() ? m_items[size_t(index)].get() : nullptr;
}

const CPolylineI* CPolylineIArray::GetPolyline(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[size_t(index)].get() : nullptr;
}

void CPolylineIArray::RemovePolyline(int index)
{
    if (index >= 0 && index < GetCount())
        m_items.erase(m_items.begin() + index);
}

void CPolylineIArray::Append(const CPolylineIArray& other)
{
    // Appending to itself would walk the list while it grows, so the loop runs over a copy
    // instead.
    if (this == &other)
    {
        const CPolylineIArray copy(other);
        Append(copy);
        return;
    }
    for (const auto& p : other.m_items)
        AddPolyline(*p);
}

bool CPolylineIArray::LoadFromHPGL(const wxString& path)
{
    // Clearing first means every failing return leaves the array empty.
    Destroy();
    if (path.empty())
        return false;
    try
    {
        std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
        if (!in)
            return false;
        // The whole file is read into memory in binary mode, byte for byte.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return false;
        if (!CHpglReader::Read(bytes.data(), bytes.size(), *this))
        {
            // A parse that fails may already have added lines; they are dropped.
            Destroy();
            return false;
        }
        return true;
    }
    catch (const std::exception&)
    {
        // Out of memory, or a read error (a folder, a device that fails).
        Destroy();
        return false;
    }
}

bool CPolylineIArray::GetBoundRect(int& x1, int& y1, int& x2, int& y2) const
{
    // Starts inverted, like CPolylineI::GetBoundRect. Empty polylines are skipped, so they neither
    // widen the box nor make it valid.
    x1 = y1 = INT_MAX;
    x2 = y2 = INT_MIN;
    bool any = false;
    for (const auto& p : m_items)
    {
        int a, b, c, d;
        if (!p->GetBoundRect(a, b, c, d))
            continue;
        any = true;
        x1 = std::min(x1, a);
        y1 = std::min(y1, b);
        x2 = std::max(x2, c);
        y2 = std::max(y2, d);
    }
    return any;
}

int CPolylineIArray::GetPointCount() const
{
    // The sum is taken in long long, so many large polylines cannot overflow it before the clamp.
    long long n = 0;
    for (const auto& p : m_items)
        n += p->GetCount();
    return ClampToInt(n);
}

void CPolylineIArray::SetPenNo(int pen)
{
    for (auto& p : m_items)
        p->SetPenNo(pen);
}

void CPolylineIArray::Offset(int dx, int dy)
{
    for (auto& p : m_items)
        for (int i = 0; i < p->GetCount(); ++i)
        {
            int x = 0, y = 0;
            p->GetPoint(i, x, y);
            // Each coordinate saturates at the int limits instead of wrapping.
            p->SetPoint(i, ClampToInt((long long)x + dx), ClampToInt((long long)y + dy));
        }
}

bool CPolylineIArray::AlignZero()
{
    int x1, y1, x2, y2;
    // An empty drawing has nothing to move and counts as success.
    if (!GetBoundRect(x1, y1, x2, y2))
        return true;
    // A drawing wider or higher than the int range cannot start at 0.
    if ((long long)x2 - x1 > INT_MAX || (long long)y2 - y1 > INT_MAX)
        return false;
    for (auto& p : m_items)
        for (int i = 0; i < p->GetCount(); ++i)
        {
            int x = 0, y = 0;
            p->GetPoint(i, x, y);
            // Moves the box's lower-left corner to (0, 0); the span check above keeps every
            // difference within int.
            p->SetPoint(i, int((long long)x - x1), int((long long)y - y1));
        }
    return true;
}

void CPolylineIArray::Scale(float sx, float sy)
{
    for (auto& p : m_items)
        for (int i = 0; i < p->GetCount(); ++i)
        {
            int x = 0, y = 0;
            p->GetPoint(i, x, y);
            // Scales about the origin, not about the box, and rounds each product with RoundToInt.
            p->SetPoint(i, RoundToInt(double(x) * sx), RoundToInt(double(y) * sy));
        }
}

bool CPolylineIArray::Rotate(float degrees)
{
    int x1, y1, x2, y2;
    // An empty drawing has nothing to turn and counts as success.
    if (!GetBoundRect(x1, y1, x2, y2))
        return true;
    // Quarter turns are exact; other angles are rounded.
    const double turns = double(degrees) / 90.0;
    const bool quarter = std::isfinite(turns) && turns == std::floor(turns);
    // q brings the quarter count into 0..3. Example: -90 degrees gives turns = -1, fmod gives -1,
    // adding 4 gives 3, so q = 3.
    const int q = quarter ? int(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0)) : 0;
    const double rad = double(degrees) * M_PI / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    if (!quarter && !(std::isfinite(c) && std::isfinite(s)))
        return false;
    std::vector<std::pair<long long, long long>> turned;
    long long minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
    for (auto& p : m_items)
        for (int i = 0; i < p->GetCount(); ++i)
        {
            int xi = 0, yi = 0;
            p->GetPoint(i, xi, yi);
            // Points turn about the box's lower-left corner.
            const long long x = (long long)xi - x1;
            const long long y = (long long)yi - y1;
            long long tx, ty;
            if (quarter)
            {
                // Example for q = 1 (90 degrees): (x, y) becomes (-y, x), so a box 100 wide and 50
                // high turns into x from -50 to 0 and y from 0 to 100.
                tx = q == 0 ? x : q == 1 ? -y : q == 2 ? -x : y;
                ty = q == 0 ? y : q == 1 ? x : q == 2 ? -y : -x;
            }
            else
            {
                // Both within a few times the int range: exact in a long long.
                tx = std::llround(double(x) * c - double(y) * s);
                ty = std::llround(double(x) * s + double(y) * c);
            }
            // turned holds every point in list order, so the second pass can pair them back up by
            // one running index k.
            turned.emplace_back(tx, ty);
            minX = std::min(minX, tx);
            minY = std::min(minY, ty);
            maxX = std::max(maxX, tx);
            maxY = std::max(maxY, ty);
        }
    // The turned box keeps the old lower-left corner; a drawing whose far
    // side would then leave the int range is refused, not squashed.
    if (maxX - minX + x1 > INT_MAX || maxY - minY + y1 > INT_MAX)
        return false;
    // Nothing is written until the range check has passed, so a refused rotation leaves the
    // drawing unchanged.
    size_t k = 0;
    for (auto& p : m_items)
        for (int i = 0; i < p->GetCount(); ++i, ++k)
            p->SetPoint(i, int(turned[k].first - minX + x1), int(turned[k].second - minY + y1));
    return true;
}

void CPolylineIArray::Mirror(bool vertical)
{
    int x1, y1, x2, y2;
    if (!GetBoundRect(x1, y1, x2, y2))
        return;
    // Reflects within the drawing's own bounding box, so the box stays in place: with y1 = 0 and
    // y2 = 100, y = 30 becomes 70. vertical flips y; otherwise x is flipped.
    for (auto& p : m_items)
        for (int i = 0; i < p->GetCount(); ++i)
        {
            int x = 0, y = 0;
            p->GetPoint(i, x, y);
            if (vertical)
                p->SetPoint(i, x, ClampToInt((long long)y1 + y2 - y));
            else
                p->SetPoint(i, ClampToInt((long long)x1 + x2 - x), y);
        }
}

void CPolylineIArray::Select(int x1, int y1, int x2, int y2, wxArrayInt& indices) const
{
    indices.clear();
    // The rectangle's corners may be given in any order.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    for (int i = 0; i < GetCount(); ++i)
    {
        int a, b, c, d;
        // Only polylines lying wholly inside the rectangle are picked, edges included. An empty
        // polyline has no box, so it is never picked.
        if (m_items[size_t(i)]->GetBoundRect(a, b, c, d) && a >= x1 && c <= x2 && b >= y1 && d <= y2)
            indices.push_back(i);
    }
}

int CPolylineIArray::CalcuBlocks(int width, int length, int* rows, int* columns, int* sizeA, int* sizeB) const
{
    int x1, y1, x2, y2;
    const bool any = GetBoundRect(x1, y1, x2, y2);
    long long r = 0;
    long long c = 0;
    // Rows come from the largest y and width, columns from the largest x and length. Example: a
    // largest x of 2500 with length 1000 gives 3 columns. The sizes give the box's full span.
    if (any && width > 0 && length > 0)
    {
        r = Count(y2, width);
        c = Count(x2, length);
    }
    if (rows)
        *rows = int(r);
    if (columns)
        *columns = int(c);
    if (sizeA)
        *sizeA = any ? ClampToInt((long long)x2 - x1) : 0;
    if (sizeB)
        *sizeB = any ? ClampToInt((long long)y2 - y1) : 0;
    // The block count saturates at INT_MAX.
    return ClampToInt(r * c);
}

void CPolylineIArray::Trim(int row, int column, CPolylineIArray* out, float length, float width,
                           const PLOTTERCONFIG*) const
{
    // out == this is refused because out is emptied first, which would destroy the source.
    if (!out || out == this)
        return;
    out->Destroy();
    long long maxX = 0, maxY = 0;
    Extent(*this, maxX, maxY);
    const long long rows = Count(maxY, width);
    const long long cols = Count(maxX, length);
    // A row or column outside the grid leaves out empty.
    if (IsEmpty() || rows == 0 || cols == 0 || row < 0 || column < 0 || row >= rows || column >= cols)
        return;
    const Rect r = BlockRect(row, column, rows, cols, length, width);
    BlockSink sink;
    sink.out = out;
    for (int i = 0; i < GetCount(); ++i)
    {
        const CPolylineI& p = *m_items[size_t(i)];
        int ax = 0, ay = 0;
        // A one-point polyline goes only to the block that holds its point.
        if (p.GetCount() == 1)
        {
            p.GetPoint(0, ax, ay);
            if (r.Holds(ax, ay))
                sink.Add(i, p, ax, ay, ax, ay, true);
            continue;
        }
        for (int k = 1; k < p.GetCount(); ++k)
        {
            int bx = 0, by = 0;
            p.GetPoint(k - 1, ax, ay);
            p.GetPoint(k, bx, by);
            int sx, sy, ex, ey;
            // Parts arrive in segment order, so BlockSink joins a run of segments inside the block
            // into one polyline and starts a new one where the line leaves the block and comes
            // back.
            if (ClipSegment(ax, ay, bx, by, r, sx, sy, ex, ey))
                sink.Add(i, p, sx, sy, ex, ey, false);
        }
    }
}

void CPolylineIArray::Trim(int index, CPolylineIArray* out, float length, float width, int columns,
                           const PLOTTERCONFIG* config) const
{
    if (!out)
        return;
    if (columns <= 0 || index < 0)
    {
        if (out != this)
            out->Destroy();
        return;
    }
    // Blocks are numbered row by row: with 3 columns, index 7 is row 2, column 1.
    Trim(index / columns, index % columns, out, length, width, config);
}

bool CPolylineIArray::SplitBlocks(int length, int width, int rows, int columns,
                                  std::vector<CPolylineIArray>& blocks) const
{
    blocks.clear();
    long long maxX = 0, maxY = 0;
    Extent(*this, maxX, maxY);
    const long long gridRows = IsEmpty() ? 0 : Count(maxY, width);
    const long long gridCols = IsEmpty() ? 0 : Count(maxX, length);
    // Refuses a grid with no rows or columns, or one of more than a million blocks; blocks has
    // been cleared either way.
    if (rows <= 0 || columns <= 0 || (long long)rows * columns > 1000000)
        return false;
    // Block (r, c) of the caller's grid is blocks[r * columns + c]. The caller's column count sets
    // the stride even where it differs from the lines' own grid.
    blocks.resize(size_t(rows) * size_t(columns));
    if (gridRows == 0 || gridCols == 0)
        return true;
    // The blocks that exist in the lines' own grid get parts; any others
    // the caller asked for stay empty, as Trim leaves them.
    const long long useRows = std::min<long long>(rows, gridRows);
    const long long useCols = std::min<long long>(columns, gridCols);
    // sinks[b].out stays null for blocks outside the lines' own grid, and the loops below never
    // reach those blocks.
    std::vector<BlockSink> sinks(blocks.size());
    std::vector<Rect> rects(blocks.size());
    for (long long r = 0; r < useRows; ++r)
        for (long long c = 0; c < useCols; ++c)
        {
            const size_t b = size_t(r * columns + c);
            sinks[b].out = &blocks[b];
            rects[b] = BlockRect(r, c, gridRows, gridCols, length, width);
        }
    // Clamped to the grid, to match the outer blocks that are open to infinity.
    auto colOf = [&](double x) {
        const double c = std::floor(x / length);
        return (long long)std::max(0.0, std::min(c, double(gridCols - 1)));
    };
    auto rowOf = [&](double y) {
        const double r = std::floor(y / width);
        return (long long)std::max(0.0, std::min(r, double(gridRows - 1)));
    };
    for (int i = 0; i < GetCount(); ++i)
    {
        const CPolylineI& p = *m_items[size_t(i)];
        int ax = 0, ay = 0;
        if (p.GetCount() == 1)
        {
            p.GetPoint(0, ax, ay);
            const long long r = rowOf(ay);
            const long long c = colOf(ax);
            if (r < useRows && c < useCols)
            {
                const size_t b = size_t(r * columns + c);
                sinks[b].Add(i, p, ax, ay, ax, ay, true);
            }
            continue;
        }
        for (int k = 1; k < p.GetCount(); ++k)
        {
            int bx = 0, by = 0;
            p.GetPoint(k - 1, ax, ay);
            p.GetPoint(k, bx, by);
            // One unit wider, so that rounding at a block edge never
            // leaves out the block that owns the part.
            const long long c0 = colOf(double(std::min(ax, bx)) - 1);
            const long long c1 = std::min(colOf(double(std::max(ax, bx)) + 1), useCols - 1);
            const long long r0 = rowOf(double(std::min(ay, by)) - 1);
            const long long r1 = std::min(rowOf(double(std::max(ay, by)) + 1), useRows - 1);
            // Only the blocks that the segment's box can touch are tried, each with the same
            // rectangle and ClipSegment as Trim. When c0 or r0 lies past the usable range, the
            // loop does not run.
            for (long long r = r0; r <= r1; ++r)
                for (long long c = c0; c <= c1; ++c)
                {
                    const size_t b = size_t(r * columns + c);
                    int sx, sy, ex, ey;
                    if (ClipSegment(ax, ay, bx, by, rects[b], sx, sy, ex, ey))
                        sinks[b].Add(i, p, sx, sy, ex, ey, false);
                }
        }
    }
    return true;
}

void CPolylineIArray::ExtendKnife(int pen, int length)
{
    if (length <= 0)
        return;
    for (auto& p : m_items)
    {
        // Both pen and pen + 100 are extended, with the sum taken in long long so a pen near
        // INT_MAX cannot overflow. A line with fewer than two points has no direction and is
        // skipped.
        if ((p->GetPenNo() != pen && (long long)p->GetPenNo() != (long long)pen + 100) || p->GetCount() < 2)
            continue;
        const int n = p->GetCount();
        int fx = 0, fy = 0, lx = 0, ly = 0;
        p->GetPoint(0, fx, fy);
        p->GetPoint(n - 1, lx, ly);
        if (fx == lx && fy == ly)
        {
            // Closed: the knife runs on over the start along the outline.
            double left = length;
            // Follows the outline from its start again, appending vertices until length is used
            // up; the last point is cut partway along a segment. Example: a length of 15 over
            // segments of 10 and 20 appends the second vertex, then a point 5 along the next
            // segment.
            for (int i = 1; i < n && left > 0; ++i)
            {
                int ax = 0, ay = 0, bx = 0, by = 0;
                p->GetPoint(i - 1, ax, ay);
                p->GetPoint(i, bx, by);
                const double len = std::hypot(double(bx) - ax, double(by) - ay);
                if (len <= 0)
                    continue;
                if (len >= left)
                {
                    p->AddPoint(RoundToInt(ax + (double(bx) - ax) * left / len),
                                RoundToInt(ay + (double(by) - ay) * left / len));
                    left = 0;
                }
                else
                {
                    p->AddPoint(bx, by);
                    left -= len;
                }
            }
            continue;
        }
        // Open: both ends reach further along their end segments.
        auto extend = [&](int endIndex, int step) {
            int ex = 0, ey = 0;
            p->GetPoint(endIndex, ex, ey);
            // Steps inward from the end to the first point that differs from it, and pushes the
            // end outward along that direction by length. If every point coincides with the end,
            // the end stays where it is.
            for (int i = endIndex + step; i >= 0 && i < p->GetCount(); i += step)
            {
                int ox = 0, oy = 0;
                p->GetPoint(i, ox, oy);
                const double len = std::hypot(double(ex) - ox, double(ey) - oy);
                if (len <= 0)
                    continue;
                return std::make_pair(RoundToInt(ex + (double(ex) - ox) * length / len),
                                      RoundToInt(ey + (double(ey) - oy) * length / len));
            }
            return std::make_pair(ex, ey);
        };
        const auto head = extend(0, 1);
        const auto tail = extend(n - 1, -1);
        // A point is added only if the extension moved the end after rounding.
        if (head.first != fx || head.second != fy)
            p->InsertPoint(0, head.first, head.second);
        if (tail.first != lx || tail.second != ly)
            p->AddPoint(tail.first, tail.second);
    }
}

void CPolylineIArray::ConvertToDashWithPen(int pen, int newPen, int dash, int gap)
{
    std::vector<std::unique_ptr<CPolylineI>> items;
    items.reserve(m_items.size());
    // Builds a new list by moving items across. Dashes take the place of their source in the
    // order, and lines of other pens keep their positions.
    for (auto& p : m_items)
    {
        if (p->GetPenNo() != pen)
        {
            items.push_back(std::move(p));
            continue;
        }
        // With no usable pattern, the line is only given the new pen.
        if (dash <= 0 || gap <= 0)
        {
            p->SetPenNo(newPen);
            items.push_back(std::move(p));
            continue;
        }
        CPolylineIArray dashes;
        p->MakeDash(newPen, &dashes, dash, gap);
        // Moving the dashes out of the local array hands their ownership to items; the local array
        // then holds only empty pointers.
        for (auto& d : dashes.m_items)
            items.push_back(std::move(d));
    }
    m_items.swap(items);
}

void CPolylineIArray::SortDrawCut(int drawPen)
{
    // Lines of drawPen come first and all others after, each group in its old order; only the
    // owning pointers move.
    std::stable_partition(m_items.begin(), m_items.end(),
                          [drawPen](const std::unique_ptr<CPolylineI>& p) { return p->GetPenNo() == drawPen; });
}

bool CPolylineIArray::Draw(CPlotter* plotter, const std::atomic<bool>* cancel) const
{
    if (!plotter)
        return false;
    // first forces a SelectPen before the first drawn polyline, whatever pen holds.
    bool first = true;
    int pen = 0;
    for (const auto& p : m_items)
    {
        // Cancel is checked once per polyline, and a false return from any plotter call stops the
        // drawing at once.
        if (cancel && cancel->load())
            return false;
        const int n = p->GetCount();
        if (n == 0)
            continue;
        if (first || p->GetPenNo() != pen)
        {
            pen = p->GetPenNo();
            first = false;
            if (!plotter->SelectPen(pen, cancel))
                return false;
        }
        int x = 0, y = 0;
        p->GetPoint(0, x, y);
        if (!plotter->MoveToDPI(x, y, cancel))
            return false;
        for (int i = 1; i < n; ++i)
        {
            p->GetPoint(i, x, y);
            if (!plotter->LineToDPI(x, y, cancel))
                return false;
        }
    }
    // Once every line has been sent, the result is the plotter's own failure state.
    return !plotter->Failed();
}

void CPolylineIArray::Draw(wxDC* dc) const
{
    if (!dc)
        return;
    // The context's pen is saved so lines of pen -1000 can use it, and so it can be put back at
    // the end.
    const wxPen own = dc->GetPen();
    std::vector<wxPoint> points;
    for (const auto& p : m_items)
    {
        const int n = p->GetCount();
        if (n == 0)
            continue;
        // Selected lines are drawn red whatever their pen. Pen -1000 keeps the context's own pen,
        // and every other pen gets its colour from PenColour.
        if (p->IsSelected())
            dc->SetPen(wxPen(*wxRED, 1));
        else if (p->GetPenNo() == -1000)
            dc->SetPen(own);
        else
            dc->SetPen(wxPen(PenColour(p->GetPenNo()), 1));
        // One point buffer is reused for every polyline.
        points.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            p->GetPoint(i, points[size_t(i)].x, points[size_t(i)].y);
        if (n == 1)
            dc->DrawPoint(points[0]);
        else
            dc->DrawLines(n, points.data());
    }
    dc->SetPen(own);
}

void CPolylineIArray::Draw() const
{
    for (const auto& p : m_items)
    {
        const int n = p->GetCount();
        if (n == 0)
            continue;
        // A one-point polyline is drawn as a GL point, others as a line strip. Coordinates are
        // sent as integers in the units of the current GL transform.
        glBegin(n == 1 ? GL_POINTS : GL_LINE_STRIP);
        for (int i = 0; i < n; ++i)
        {
            int x = 0, y = 0;
            p->GetPoint(i, x, y);
            glVertex2i(x, y);
        }
        glEnd();
    }
}
