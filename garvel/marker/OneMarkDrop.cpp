// Placing the pieces in hand on a marker: the drop with its search for a
// free place, the slide after it, the automatic drop of one piece, putting
// the pieces in hand back, and picking.
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <sched.h>
#include <thread>
#include <unordered_map>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace {
std::atomic<long long> dropCollides{0};

// A drag shorter than this is a click.
constexpr float ClickLength = 0.1f;
// A group whose left edge lies this far beyond the marker's end is parked.
constexpr float ParkBeyond = 10;
// The automatic drop looks at no more places than this, about those of a
// 100 m marker 2 m wide at half-centimetre steps; a finer scan of a larger
// cloth would not end in any time a user waits.
constexpr double MostDropPlaces = 1e7;

// How many steps of the scan an extent holds, with some to spare for the
// rounding of the float sums that walk it; never more than the places looked
// at in all.
long long ScanSteps(float extent, float step)
{
    const double n = std::floor(double(extent) / double(step));
    if (!(n >= 0))
        return 2;
    return (long long)std::min(n + n / 100, MostDropPlaces) + 2;
}

struct Box
{
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
};

Box GroupBox(CPieceDataArray& pieces)
{
    Box b;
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

// Counter-clockwise by degrees about the origin.
void Turn(float& x, float& y, float degrees)
{
    const double a = double(degrees) * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double nx = x * c - y * s, ny = x * s + y * c;
    x = float(nx);
    y = float(ny);
}

// A component with 0.00001 <= |v| < floor becomes floor with its sign.
float AtLeast(float v, float floor)
{
    if (std::fabs(v) >= 0.00001f && std::fabs(v) < floor)
        return v < 0 ? -floor : floor;
    return v;
}

// The first of the pages of length page (cm) that holds x, counted from 0;
// false without paging (no task, paging off, or a page of no length).
bool PageOf(const CMarkData* task, float x, float& left, float& right)
{
    if (!task || !task->IsAutoPage())
        return false;
    const double page = double(task->GetPageLength()) * 100;
    if (!(page > 0) || !std::isfinite(page))
        return false;
    if (x < 0)
        return false;
    const double k = std::max(0.0, std::ceil(double(x) / page) - 1);
    left = float(k * page);
    right = float((k + 1) * page);
    return true;
}

std::atomic<long long> repeatedStarts{0};
std::atomic<long long> knownFailures{0};

// Where the search of a place starts, bit for bit: the outline, the box and
// the stretch of the marker.
class SearchStart
{
public:
    void Take(const CPieceData& piece, float left, float right)
    {
        m_bits.clear();
        static thread_local CPolylineFBase outline;
        outline.Destroy();
        COneMark::AppendOutline(&piece, outline, false);
        float b[4];
        piece.GetBoundBox2(b[0], b[1], b[2], b[3]);
        for (float v : {b[0], b[1], b[2], b[3], left})
            Add(v);
        for (int k = 0; k < outline.GetCount(); ++k)
        {
            float px = 0, py = 0;
            outline.GetPoint(k, px, py);
            Add(px);
            Add(py);
        }
        m_right = right;
        m_taken = true;
    }

    bool Same(const SearchStart& other) const
    {
        return m_taken && other.m_taken && m_bits == other.m_bits && Bits(m_right) == Bits(other.m_right);
    }
    // The same but for the right end of the stretch.
    bool SameButRight(const SearchStart& other) const { return m_taken && other.m_taken && m_bits == other.m_bits; }
    float Right() const { return m_right; }

    uint64_t Hash() const
    {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t v : m_bits)
            h = (h ^ v) * 1099511628211ull;
        return h;
    }

private:
    static uint32_t Bits(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    void Add(float v) { m_bits.push_back(Bits(v)); }

    std::vector<uint32_t> m_bits;
    float m_right = 0;
    bool m_taken = false;
};

// What a search met on its way: the box of every try (around the group's
// contours and boxes) and around them all, and whether a try ran past the
// right end of the stretch. Filled by FindFirstPos while one is given; the
// pieces of a search that fails are then left unmoved, for the automatic
// drop throws them away.
struct SearchTrace
{
    std::vector<Box> tries;
    Box reach;
    bool finite = true;
    bool pastRight = false;

    void Clear()
    {
        tries.clear();
        reach = Box();
        finite = true;
        pastRight = false;
    }

    void Add(const Box& piece, const Box& contours)
    {
        const Box b{std::min(piece.minx, contours.minx), std::min(piece.miny, contours.miny),
                    std::max(piece.maxx, contours.maxx), std::max(piece.maxy, contours.maxy)};
        if (!std::isfinite(b.minx) || !std::isfinite(b.miny) || !std::isfinite(b.maxx) || !std::isfinite(b.maxy))
            finite = false;
        if (tries.empty())
            reach = b;
        else
            reach = {std::min(reach.minx, b.minx), std::min(reach.miny, b.miny), std::max(reach.maxx, b.maxx),
                     std::max(reach.maxy, b.maxy)};
        tries.push_back(b);
    }
};
thread_local SearchTrace* tracing = nullptr;

// The searches of the automatic drop that found no place, kept from drop to
// drop. A search is a function of its start, the cloth's stretch, width and
// margin, and of the placed contours that its tries reach: its tries ask
// the marker's engine only about contours whose boxes meet the group's, and
// read the right end of the stretch only when the group runs past it. So a
// search that failed fails again, try for try, as long as the engine has
// changed nothing within its reach and the right end, if it moved, still
// lies beyond every try.
class FailedSearches
{
public:
    // Forgets everything learnt on another engine.
    void Bind(const CCollision& engine)
    {
        if (&engine != m_engine)
        {
            m_engine = &engine;
            m_entries.clear();
            m_byHash.clear();
        }
    }

    bool Failed(const SearchStart& start, float W, float s, int tries) const
    {
        const Entry* e = Find(start, W, s);
        if (!e || e->tries < tries)
            return false;
        // The right end moved: no try may have met it, nor meet it now.
        if (!SameFloat(e->right, start.Right()) && (e->pastRight || !(e->reach.maxx <= start.Right() - s)))
            return false;
        if (m_engine->UnchangedWithin(e->stamp, e->reach.minx, e->reach.miny, e->reach.maxx, e->reach.maxy))
            return true;
        // Something changed near: the tries one by one.
        for (const Box& b : e->boxes)
            if (!m_engine->UnchangedWithin(e->stamp, b.minx, b.miny, b.maxx, b.maxy))
                return false;
        return true;
    }

    void Add(const SearchStart& start, float W, float s, int tries, SearchTrace& trace)
    {
        if (trace.tries.empty() || !trace.finite)
            return;
        Entry* e = Find(start, W, s);
        if (!e)
        {
            // Full: the searches of the places scanned first, those most
            // often passed again, are kept.
            if (m_entries.size() >= MostEntries)
                return;
            m_byHash.emplace(start.Hash(), m_entries.size());
            m_entries.emplace_back();
            e = &m_entries.back();
            e->start = start;
            e->W = W;
            e->s = s;
        }
        e->right = start.Right();
        e->tries = tries;
        e->reach = trace.reach;
        std::swap(e->boxes, trace.tries);
        e->pastRight = trace.pastRight;
        e->stamp = m_engine->GetChangeStamp();
    }

private:
    // About 3 KB each for pieces of 250 points.
    static constexpr size_t MostEntries = 8192;

    static bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    struct Entry
    {
        SearchStart start;
        float W = 0, s = 0, right = 0;
        int tries = 0;
        Box reach;
        std::vector<Box> boxes;
        bool pastRight = false;
        uint64_t stamp = 0;
    };

    Entry* Find(const SearchStart& start, float W, float s)
    {
        const auto range = m_byHash.equal_range(start.Hash());
        for (auto it = range.first; it != range.second; ++it)
        {
            Entry& e = m_entries[it->second];
            if (SameFloat(e.W, W) && SameFloat(e.s, s) && e.start.SameButRight(start))
                return &e;
        }
        return nullptr;
    }
    const Entry* Find(const SearchStart& start, float W, float s) const
    {
        return const_cast<FailedSearches*>(this)->Find(start, W, s);
    }
    const CCollision* m_engine = nullptr;
    std::vector<Entry> m_entries;
    std::unordered_multimap<uint64_t, size_t> m_byHash;
};

// Twice the signed area of a closed outline by the shoelace formula, the
// points taken relative to the first as the orientation tests take them,
// with the size of the outline: its perimeter in |dx| + |dy| and the largest
// side of its box.
struct OutlineMeasure
{
    double area = 0;
    double perimeter = 0;
    double extent = 0;

    template <typename P> void Take(size_t n, P point)
    {
        area = perimeter = extent = 0;
        if (n == 0)
            return;
        float x0, y0;
        point(0, x0, y0);
        float minx = x0, maxx = x0, miny = y0, maxy = y0;
        for (size_t i = 0; i < n; ++i)
        {
            float ax, ay, bx, by;
            point(i, ax, ay);
            point((i + 1) % n, bx, by);
            area += (double(ax) - x0) * (double(by) - y0) - (double(bx) - x0) * (double(ay) - y0);
            perimeter += std::fabs(double(bx) - ax) + std::fabs(double(by) - ay);
            minx = std::min(minx, ax);
            maxx = std::max(maxx, ax);
            miny = std::min(miny, ay);
            maxy = std::max(maxy, ay);
        }
        extent = std::max(double(maxx) - minx, double(maxy) - miny);
        area = std::fabs(area);
    }

    // Whether the sign of the area, as either orientation test computes
    // it, stays what it is while every point lies at most drift from where
    // an exact move would put it, n points in all: moving the points by
    // d changes twice the area by at most 2 drift perimeter + 2 n drift^2,
    // and the sums in double err by far less than the last term allows.
    bool Keeps(double drift, size_t n) const
    {
        const double rounding = 1e-12 * double(n) * double(n) * (extent * extent + 1);
        return std::isfinite(area) && area > 2 * drift * perimeter + 2 * double(n) * drift * drift + 2 * rounding;
    }
};

// The group of a search as it moves: each piece's cutting outline strung as
// GetPiecePoly strings it (before it is turned) and the piece's box, moved by
// the very float sums CPieceData::Offset makes. The contours built from them
// are then those GetPieceContour builds from the moved pieces, and the box
// is theirs; the moves themselves are kept and made on the pieces at the
// end. One is kept from search to search, so that a search allocates
// nothing once it has seen its largest group.
//
// The engine is built from the outlines once a search. After that the
// group's engine moves along with the outlines: its vertices take the very
// float sums the outlines take, and its boxes, circles and bound are made
// from the moved boxes as preparing would make them, so it is the engine a
// build from the moved outlines gives, to the bit, as long as that build
// would turn no contour otherwise than the first. It would only for an
// outline whose area is about as small as the rounding of the moves; the
// rounding is bounded as the group moves, and where it could matter the
// group goes back to building its engine at every try.
class DropGroup
{
public:
    void Load(CPieceDataArray& pieces)
    {
        m_count = pieces.GetCount();
        if (m_outlines.size() < m_count)
        {
            m_outlines.resize(m_count);
            m_savedOutlines.resize(m_count);
            m_boxes.resize(m_count);
            m_savedBoxes.resize(m_count);
            m_measures.resize(m_count);
        }
        for (size_t k = 0; k < m_count; ++k)
        {
            m_outlines[k].Destroy();
            COneMark::AppendOutline(&pieces[k], m_outlines[k], false);
            Box& b = m_boxes[k];
            pieces[k].GetBoundBox2(b.minx, b.miny, b.maxx, b.maxy);
        }
        m_path.clear();
        m_savedPath.clear();
        m_built = false;
        Build();
        // Moving the engine stands for building it while every outline
        // keeps its sense and its end point stays as it is.
        m_moving = true;
        m_drift = m_savedDrift = 0;
        m_openGap = FLT_MAX;
        for (size_t k = 0; k < m_count && m_moving; ++k)
        {
            const CPolylineFBase& poly = m_outlines[k];
            const int n = poly.GetCount();
            if (n == 0)
            {
                m_moving = false;
                break;
            }
            // The outline is closed or open for good: its ends are the
            // same floats, which the same moves keep the same, or they lie
            // apart by more than the closing tolerance and the drift.
            float fx, fy, lx, ly;
            poly.GetPoint(0, fx, fy);
            poly.GetPoint(n - 1, lx, ly);
            if (fx != lx || fy != ly)
                m_openGap = std::min(m_openGap, std::max(std::fabs(double(fx) - lx), std::fabs(double(fy) - ly)));
            m_measures[k].Take(size_t(n), [&](size_t i, float& x, float& y) { poly.GetPoint(int(i), x, y); });
            if (!m_measures[k].Keeps(0, size_t(n)))
                m_moving = false;
        }
        float x0, y0, x1, y1;
        if (!m_engine.GetVertexBox(x0, y0, x1, y1) || !Open())
            m_moving = false;
    }

    // CPieceData::Offset on every piece.
    void Offset(float dx, float dy)
    {
        if (dx == 0 && dy == 0)
            return;
        for (size_t k = 0; k < m_count; ++k)
        {
            Box& b = m_boxes[k];
            b.minx += dx;
            b.maxx += dx;
            b.miny += dy;
            b.maxy += dy;
        }
        m_path.emplace_back(dx, dy);
        if (m_moving)
        {
            m_engine.OffsetPrepared(dx, dy);
            float x0, y0, x1, y1;
            bool keeps = m_engine.GetVertexBox(x0, y0, x1, y1);
            if (keeps)
            {
                // Each float sum errs by at most half a unit in the last
                // place of its result, less than |result| 2^-24.
                const double largest = std::max({std::fabs(double(x0)), std::fabs(double(x1)),
                                                  std::fabs(double(y0)), std::fabs(double(y1))});
                m_drift += largest * 0x1p-23;
                keeps = Open();
                for (size_t k = 0; k < m_count && keeps; ++k)
                    keeps = m_measures[k].Keeps(m_drift, size_t(m_outlines[k].GetCount()));
            }
            if (keeps)
                return;
            // From here on the engine is built at every try, from the
            // outlines, which stood still so far: they take the moves now.
            m_moving = false;
            m_built = false;
            for (size_t k = 0; k < m_count; ++k)
            {
                m_savedOutlines[k] = m_outlines[k];
                for (const _PointF& d : m_savedPath)
                    m_savedOutlines[k].Offset(d.x, d.y);
                for (const _PointF& d : m_path)
                    m_outlines[k].Offset(d.x, d.y);
            }
            return;
        }
        for (size_t k = 0; k < m_count; ++k)
            m_outlines[k].Offset(dx, dy);
        m_built = false;
    }

    void Save()
    {
        for (size_t k = 0; k < m_count; ++k)
            m_savedBoxes[k] = m_boxes[k];
        m_savedPath = m_path;
        if (m_moving)
        {
            m_savedEngine = m_engine;
            m_savedDrift = m_drift;
        }
        else
            for (size_t k = 0; k < m_count; ++k)
                m_savedOutlines[k] = m_outlines[k];
    }

    void Restore()
    {
        for (size_t k = 0; k < m_count; ++k)
            m_boxes[k] = m_savedBoxes[k];
        m_path = m_savedPath;
        if (m_moving)
        {
            m_engine = m_savedEngine;
            m_drift = m_savedDrift;
        }
        else
        {
            for (size_t k = 0; k < m_count; ++k)
                m_outlines[k] = m_savedOutlines[k];
            m_built = false;
        }
    }

    // GroupBox of the moved pieces.
    Box GetBox() const
    {
        Box b = m_boxes[0];
        for (size_t k = 1; k < m_count; ++k)
        {
            const Box& o = m_boxes[k];
            b = {std::min(b.minx, o.minx), std::min(b.miny, o.miny), std::max(b.maxx, o.maxx),
                 std::max(b.maxy, o.maxy)};
        }
        return b;
    }

    // The engine DropEngine builds from the moved pieces.
    const CCollision& Engine()
    {
        if (!m_built)
            Build();
        return m_engine;
    }

    // The moves made since Load, made on the pieces.
    void MoveAlong(CPieceDataArray& pieces) const
    {
        for (const _PointF& d : m_path)
            OffsetAll(pieces, d.x, d.y);
    }

private:
    // One contour a piece, taken from its outline as GetPieceContour takes
    // it, given its circle and turned as AddContour does, then prepared.
    void Build()
    {
        std::deque<CContour>& contours = *m_engine.GetContours();
        if (contours.size() != m_count)
            contours.resize(m_count);
        for (size_t k = 0; k < m_count; ++k)
        {
            const CPolylineFBase& poly = m_outlines[k];
            CContour& c = contours[k];
            c.id = 0;
            c.noInside = false;
            c.enabled = true;
            c.circles.clear();
            c.vertices.clear();
            const int n = poly.GetCount();
            if (n == 0)
                continue;
            const bool turned = poly.Orientation() > 0;
            auto point = [&](int i) {
                float x = 0, y = 0;
                poly.GetPoint(turned ? n - 1 - i : i, x, y);
                return _PointF(x, y);
            };
            const _PointF first = point(0), last = point(n - 1);
            const bool closed = std::fabs(first.x - last.x) < 0.00001f && std::fabs(first.y - last.y) < 0.00001f;
            for (int i = closed ? 1 : 0; i < n; ++i)
                c.vertices.push_back(point(i));
        }
        m_engine.PrepareAsAdded();
        m_built = true;
    }

    // The open outlines stay open: their ends, apart by m_openGap when
    // loaded, are more than the closing tolerance apart whatever the drift.
    bool Open() const { return m_openGap - 2 * m_drift > 2e-5; }

    size_t m_count = 0;
    // While the engine moves, the outlines stay where they were loaded.
    std::vector<CPolylineFBase> m_outlines, m_savedOutlines;
    std::vector<Box> m_boxes, m_savedBoxes;
    std::vector<_PointF> m_path, m_savedPath;
    std::vector<OutlineMeasure> m_measures;
    CCollision m_engine, m_savedEngine;
    bool m_built = false;
    bool m_moving = false;
    // How far a vertex may lie from where exact moves would put it.
    double m_drift = 0, m_savedDrift = 0;
    double m_openGap = FLT_MAX;
};

// A search run on a thread of its own tests against the marker's engine
// through a probe, which keeps its records; the marker's engine is only
// read meanwhile. Its collision tests are counted here and added to the
// marker's count when the scan takes its result.
struct Prober
{
    CCollision::CProbe probe;
    long long collides = 0;
};
thread_local Prober* probing = nullptr;
// Set while the searches of a scan may be called off: a search stops at its
// next try once it is.
thread_local const std::atomic<bool>* calledOff = nullptr;

// The threads of the automatic drop's scan besides the caller's: as many as
// the process may run on, at most eight in all, or as many as set.
std::atomic<int> dropThreads{0};

int ScanThreads()
{
    const int set = dropThreads.load();
    if (set > 0)
        return std::min(set, 8);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int n = 0;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        n = CPU_COUNT(&cpus);
    if (n <= 0)
        n = int(std::thread::hardware_concurrency());
    return std::max(1, std::min(n, 8));
}

// One search of the scan: the place it starts from, and what it found.
struct ScanJob
{
    CPieceDataArray copy;
    SearchStart start;
    float left = 0, right = 0, cx0 = 0, cy0 = 0;
    SearchTrace trace;
    // Places passed over before it for starting where the last search did.
    long long repeated = 0;
    // Given to the crew.
    bool searched = false;
    long long collides = 0;
    bool found = false;
    std::exception_ptr error;
    // Waiting, taken by a thread, done.
    enum State { Waiting, Taken, Done } state = Done;
};

// The threads that run the searches of the scan ahead of it, kept from
// drop to drop. A job is run by whichever thread takes it first, the scan's
// own thread included when it needs a result that no other has begun.
class ScanCrew
{
public:
    using Run = std::function<void(ScanJob&)>;

    static ScanCrew& Get()
    {
        static ScanCrew crew;
        return crew;
    }

    ~ScanCrew()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_idle.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // One scan at a time: false while another thread's scan holds the crew.
    bool Begin(int threads, Run run)
    {
        if (!m_owner.try_lock())
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_run = std::move(run);
        m_stop = false;
        m_active = size_t(std::max(0, threads - 1));
        while (m_threads.size() < m_active)
            m_threads.emplace_back([this, k = m_threads.size()] { Work(k); });
        m_idle.notify_all();
        m_wake.notify_all();
        return true;
    }

    void Submit(ScanJob& job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            job.state = ScanJob::Waiting;
            m_queue.push_back(&job);
        }
        m_wake.notify_one();
    }

    // Until the job is done; if no thread has taken it, run here when
    // wanted, else dropped. While another thread runs it, this one runs
    // the jobs waiting after it.
    void Await(ScanJob& job, bool wanted)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (job.state == ScanJob::Waiting)
        {
            m_queue.erase(std::find(m_queue.begin(), m_queue.end(), &job));
            job.state = ScanJob::Done;
            if (!wanted)
                return;
            job.state = ScanJob::Taken;
            lock.unlock();
            m_run(job);
            lock.lock();
            job.state = ScanJob::Done;
            return;
        }
        // Meanwhile the jobs after it that no thread has taken yet.
        while (job.state != ScanJob::Done)
        {
            if (m_queue.empty())
            {
                m_done.wait(lock);
                continue;
            }
            ScanJob* other = m_queue.front();
            m_queue.pop_front();
            other->state = ScanJob::Taken;
            lock.unlock();
            m_run(*other);
            lock.lock();
            other->state = ScanJob::Done;
        }
    }

    // Drops the jobs not taken, calls off those running and waits for them:
    // the marker may change after this.
    void End()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            for (ScanJob* job : m_queue)
                job->state = ScanJob::Done;
            m_queue.clear();
            m_stop = true;
            m_done.wait(lock, [&] { return m_busy == 0; });
            m_run = nullptr;
        }
        m_owner.unlock();
    }

private:
    // The k-th thread takes jobs only while the scan asks for more than k
    // threads besides its own.
    void Work(size_t k)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            // Threads beyond those asked for wait apart, so that a job
            // given to the crew wakes one thread that may take it.
            if (k >= m_active)
            {
                m_idle.wait(lock, [&] { return m_quit || k < m_active; });
                if (m_quit)
                    return;
                continue;
            }
            m_wake.wait(lock, [&] { return m_quit || !m_queue.empty() || k >= m_active; });
            if (m_quit)
                return;
            if (m_queue.empty())
                continue;
            ScanJob* job = m_queue.front();
            m_queue.pop_front();
            job->state = ScanJob::Taken;
            ++m_busy;
            lock.unlock();
            calledOff = &m_stop;
            m_run(*job);
            calledOff = nullptr;
            lock.lock();
            job->state = ScanJob::Done;
            --m_busy;
            m_done.notify_all();
        }
    }

    std::mutex m_owner;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle, m_done;
    std::deque<ScanJob*> m_queue;
    std::vector<std::thread> m_threads;
    Run m_run;
    std::atomic<bool> m_stop{false};
    int m_busy = 0;
    size_t m_active = 0;
    bool m_quit = false;
};
} // namespace

void COneMark::SetDropThreads(int n)
{
    dropThreads.store(std::max(0, n));
}

long long COneMark::GetDropCollideCount()
{
    return dropCollides.load();
}

long long COneMark::GetRepeatedStartCount()
{
    return repeatedStarts.load();
}

long long COneMark::GetKnownFailureCount()
{
    return knownFailures.load();
}

bool COneMark::CollideDrop(const CCollision& group)
{
    if (probing)
    {
        ++probing->collides;
        return m_collision.Probe(group, probing->probe);
    }
    ++dropCollides;
    return m_collision.Collide(group, true);
}

bool COneMark::MakeDropShape(const CURMARKPIECE& hand, CPieceData& shape) const
{
    if (!hand.piece)
        return false;
    shape.CopyFrame(*hand.piece);
    shape.SetShrink(m_warpwise, m_broadwise);
    shape.DoMethod(m_shrinkType, hand.method);
    const_cast<COneMark*>(this)->SetPieceEdgeDelta(&shape, m_pieceSpace, false);
    shape.UpdateBox();
    return true;
}

CCollision COneMark::DropEngine(CPieceDataArray& pieces)
{
    CCollision engine;
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        // Grown outlines need not come back to their first point; the
        // contour keeps it as a corner then.
        CContour c = GetPieceContour(&pieces[k], 0, false);
        engine.AddContour(c);
    }
    engine.PrepareCollide();
    return engine;
}

void COneMark::PlaceDropped(CCurMarkPieces& pieces, CPieceDataArray& shapes, bool waiting)
{
    MoveWaitingCounts(pieces, waiting);
    // Each piece goes where its method puts it, moved as far as its shape
    // was. Taking the growth back and reading the box would do the same for
    // outlines the growth keeps in shape, but not for every outline.
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        CPieceData start;
        MakeDropShape(pieces[k], start);
        float a0, b0, a1, b1, x0, y0, x1, y1;
        start.GetBoundBox2(a0, b0, a1, b1);
        shapes[k].GetBoundBox2(x0, y0, x1, y1);
        pieces[k].method.waiting = waiting;
        pieces[k].method.x += (x0 + x1) / 2 - (a0 + a1) / 2;
        pieces[k].method.y += (y0 + y1) / 2 - (b0 + b1) / 2;
    }
    AddMarkInfo(pieces);
    if (m_markData)
        m_markData->NullCurPieces();
}

bool COneMark::DropPiece(CCurMarkPieces* pieces, float x1, float y1, float x2, float y2)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    for (size_t k = 0; k < pieces->GetCount(); ++k)
        if (!(*pieces)[k].piece)
            return false;
    // The search reads the pair records of the engine: it runs as the
    // marker keeps it, whatever a caller left it in.
    SetEngineOptions(m_collision);
    for (size_t k = 0; k < pieces->GetCount(); ++k)
        m_collision.EnableContour((*pieces)[k].method.contourId, false);
    const bool drag = CMathOp::Dist(x1, y1, x2, y2) >= ClickLength;
    const bool placed = drag ? Nest(pieces, x1, y1, x2, y2) : Nest_NoRot(pieces);
    for (size_t k = 0; k < pieces->GetCount(); ++k)
        m_collision.EnableContour((*pieces)[k].method.contourId, true);
    if (placed)
        SaveUndo();
    return placed;
}

bool COneMark::Nest_NoRot(CCurMarkPieces* pieces)
{
    return Nest(pieces, 0, 0, 0, 0);
}

bool COneMark::Nest(CCurMarkPieces* pieces, float x1, float y1, float x2, float y2)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    CPieceDataArray shapes;
    for (size_t k = 0; k < pieces->GetCount(); ++k)
    {
        CPieceData shape;
        if (!MakeDropShape((*pieces)[k], shape))
            return false;
        shapes.Add(shape);
    }
    const Box box = GroupBox(shapes);
    const float length = m_markLength2 > 0 ? m_markLength2 * 100 : 0;
    if (box.minx > length + ParkBeyond)
    {
        PlaceDropped(*pieces, shapes, true);
        return true;
    }
    const float W = m_width * 100;
    const float R = length + (box.maxx - box.minx) + ParkBeyond;
    float left = 0, right = 0;
    GetLREdge((*pieces)[0].method.x, R, left, right);
    const bool drag = CMathOp::Dist(x1, y1, x2, y2) >= ClickLength;
    if (!FindFirstPos(W, left, right, &shapes, 50, !drag))
        return false;
    if (drag)
    {
        float vx = x2 - x1, vy = y2 - y1;
        const float d = std::hypot(vx, vy);
        if (d >= 0.00001f)
        {
            vx /= d;
            vy /= d;
        }
        AutoAdjust(&shapes, vx, vy, left + m_clothSpace, m_clothSpace, right - m_clothSpace, W - m_clothSpace,
                   false);
    }
    PlaceDropped(*pieces, shapes, false);
    return true;
}

void COneMark::GetLREdge(float x, float length, float& left, float& right)
{
    left = 0;
    right = length;
    PageOf(m_markData, x, left, right);
    const float left0 = left, right0 = right;
    const bool skipBeyond = !m_markData || m_markData->IsAutoPage();
    for (size_t k = 0; k < m_edgeLines.GetCount(); ++k)
    {
        const float e = m_edgeLines[k];
        if (e <= x && e >= left)
            left = e;
        else if (e < x)
            continue;
        else if (e > right && skipBeyond)
            continue;
        else
        {
            right = e;
            break;
        }
    }
    if (right <= left)
        right = left + (right0 - left0);
}

bool COneMark::FindFirstPos(float W, float left, float right, CPieceDataArray* pieces, int tries, bool adjust)
{
    if (!pieces || pieces->GetCount() == 0)
        return false;
    const Box start = GroupBox(*pieces);
    const float cx0 = (start.minx + start.maxx) / 2, cy0 = (start.miny + start.maxy) / 2;

    // The group is moved as a copy of its outlines and boxes, which gives
    // every try the very contours and box that moving the pieces and
    // building their engine afresh would; the pieces follow at the end.
    static thread_local DropGroup group;
    group.Load(*pieces);
    float best = 0, lastX = 0, lastY = 0, turn = 45;
    bool found = false;
    for (int t = 0;; ++t)
    {
        if (calledOff && calledOff->load(std::memory_order_relaxed))
            break;
        float dx = 0, dy = 0, depth = 0;
        const Box box = group.GetBox();
        const CCollision& engine = group.Engine();
        if (tracing)
        {
            Box contours;
            if (engine.GetVertexBox(contours.minx, contours.miny, contours.maxx, contours.maxy))
                tracing->Add(box, contours);
            else
                tracing->finite = false;
            if (box.maxx > right - m_clothSpace)
                tracing->pastRight = true;
        }
        if (JudgeDrop(engine, box.minx, box.miny, box.maxx, box.maxy, W, left, right, dx, dy, depth, nullptr))
        {
            found = true;
            break;
        }
        if (t + 1 >= tries)
            break;
        if (t == 0 || depth < best)
        {
            best = depth;
            group.Save();
            group.Offset(dx, dy);
            lastX = dx;
            lastY = dy;
        }
        else
        {
            // The last move made things no better: back, and try it turned.
            best = 999999;
            group.Restore();
            Turn(lastX, lastY, turn);
            group.Offset(lastX, lastY);
            turn = -turn;
        }
    }
    // The automatic drop, which traces its searches, throws a group that
    // found no place away: only a found place is worth the moves.
    if (found || !tracing)
        group.MoveAlong(*pieces);
    if (!found)
        return false;
    if (adjust)
        SettleBack(pieces, cx0, cy0, W, left, right);
    return true;
}

void COneMark::SettleBack(CPieceDataArray* pieces, float cx0, float cy0, float W, float left, float right)
{
    const Box now = GroupBox(*pieces);
    float vx = 0, vy = 0;
    CMathOp::GetVector((now.minx + now.maxx) / 2, (now.miny + now.maxy) / 2, cx0, cy0, vx, vy);
    // Back towards the start, but never past it on either axis.
    const float tx = cx0 - (now.minx + now.maxx) / 2, ty = cy0 - (now.miny + now.maxy) / 2;
    const float limit = 5;
    Slide(pieces, vx, vy, left + m_clothSpace, m_clothSpace, right - m_clothSpace, W - m_clothSpace, true,
          std::min(0.0f, std::max(tx, -limit)), std::max(0.0f, std::min(tx, limit)),
          std::min(0.0f, std::max(ty, -limit)), std::max(0.0f, std::min(ty, limit)));
}

bool COneMark::CanDrop(float W, float left, float right, CPieceDataArray* pieces, float& dx, float& dy,
                       float& depth, wxArrayInt* ids)
{
    dx = dy = depth = 0;
    if (ids)
        ids->Empty();
    if (!pieces || pieces->GetCount() == 0)
        return false;
    const Box box = GroupBox(*pieces);
    return JudgeDrop(DropEngine(*pieces), box.minx, box.miny, box.maxx, box.maxy, W, left, right, dx, dy, depth,
                     ids);
}

bool COneMark::JudgeDrop(const CCollision& group, float minx, float miny, float maxx, float maxy, float W,
                         float left, float right, float& dx, float& dy, float& depth, wxArrayInt* ids)
{
    dx = dy = depth = 0;
    if (ids)
        ids->Empty();
    CollideDrop(group);
    const std::vector<CCollidingContours>& pairs =
        probing ? probing->probe.GetCollisionInfo() : *m_collision.GetCollisionInfo();
    for (const CCollidingContours& pair : pairs)
    {
        depth += pair.depth;
        if (std::fabs(pair.depth) >= 0.00001f)
        {
            dx += pair.normal.x * pair.depth;
            dy += pair.normal.y * pair.depth;
            if (ids)
                ids->Add(pair.contourA ? pair.contourA->id : 0);
        }
    }
    if (!pairs.empty() && depth == 0)
    {
        // Only pairs without depth (one inside the other): move the group's
        // contour out through the other's outline, along the line between
        // their centres.
        const CContour* a = pairs.front().contourA;
        const CContour* b = pairs.front().contourB;
        float ax = 0, ay = 0, bx = 0, by = 0;
        if (a && !a->vertices.empty())
            a->GetCenter(ax, ay);
        if (b && !b->vertices.empty())
            b->GetCenter(bx, by);
        float ux = 0, uy = 0;
        CMathOp::GetVector(ax, ay, bx, by, ux, uy);
        if (ux == 0 && uy == 0)
            ux = 1;
        float ex = ax, ey = ay;
        if (a)
        {
            CPolylineFBase outline;
            for (const _PointF& p : a->vertices)
                outline.AddPoint(p.x, p.y);
            if (!a->vertices.empty())
                outline.AddPoint(a->vertices.front().x, a->vertices.front().y);
            outline.Ray(ax, ay, ux, uy, ex, ey);
        }
        depth = CMathOp::Dist(ex, ey, bx, by);
        if (depth < 0.01f)
            depth = 0.1f;
        dx = ex - bx;
        dy = ey - by;
    }
    bool ok = depth < 0.01f;

    const Box box{minx, miny, maxx, maxy};
    const float s = m_clothSpace;
    float cx = 0, cy = 0;
    if (box.minx < left + s)
        cx = (left + s) - box.minx;
    if (box.maxx > right - s)
        cx += (right - s) - box.maxx;
    if (box.miny < s)
        cy = s - box.miny;
    if (box.maxy > W - s)
        cy += (W - s) - box.maxy;
    if (box.minx < left + s || box.maxx > right - s || box.miny < s || box.maxy > W - s)
        ok = false;
    if (std::fabs(cx) >= 0.00001f || std::fabs(cy) >= 0.00001f)
    {
        dx += cx;
        dy += cy;
        depth += std::hypot(dx, dy);
        if (ids)
            ids->Add(BorderId);
    }
    return ok;
}

void COneMark::AutoAdjust(CPieceDataArray* pieces, float dx, float dy, float minX, float minY, float maxX,
                          float maxY, bool nearOnly)
{
    Slide(pieces, dx, dy, minX, minY, maxX, maxY, nearOnly, -5, 5, -5, 5);
}

void COneMark::Slide(CPieceDataArray* pieces, float dx, float dy, float minX, float minY, float maxX, float maxY,
                     bool nearOnly, float loX, float hiX, float loY, float hiY)
{
    if (!pieces || pieces->GetCount() == 0)
        return;
    if (std::fabs(dx) < 0.001f && std::fabs(dy) < 0.001f)
        return;
    dx = AtLeast(dx, 0.1f);
    dy = AtLeast(dy, 0.1f);
    const float dragLimit = 20.0f;
    const bool fast = m_collision.IsFastCollision();
    m_collision.EnableFastCollision(true);

    CCollision temp = DropEngine(*pieces);
    Box box = GroupBox(*pieces);
    const float refX0 = (box.minx + box.maxx) / 2, refY0 = (box.miny + box.maxy) / 2;
    float refX = refX0, refY = refY0;
    float totalX = 0, totalY = 0;
    int diagonals = 0;
    float sign = 1;
    for (;;)
    {
        bool moved = false;
        // The settle after a click stays within its bounds on each axis,
        // diagonal steps included; the slide along a drag is limited only
        // towards greater x.
        auto past = [&](float tx, float ty) {
            constexpr float slack = 0.0001f;
            return nearOnly && (tx < loX - slack || tx > hiX + slack || ty < loY - slack || ty > hiY + slack);
        };
        const bool blockedX = nearOnly ? past(totalX + dx, 0) : totalX >= dragLimit;
        if (!blockedX && DoMoved(temp, dx, 0, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX,
                                 maxY))
        {
            totalX += dx;
            moved = true;
        }
        const bool blockedY = past(0, totalY + dy);
        if (!blockedY && DoMoved(temp, 0, dy, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX,
                                 maxY))
        {
            totalY += dy;
            moved = true;
        }
        if (moved)
            continue;

        float ax = dx, ay = dy;
        Turn(ax, ay, 45 * sign);
        bool slid = !past(totalX + ax, totalY + ay) &&
                    DoMoved(temp, ax, ay, refX, refY, box.minx, box.miny, box.maxx, box.maxy, minX, minY, maxX, maxY);
        if (!slid)
        {
            ax = dx;
            ay = dy;
            Turn(ax, ay, -45 * sign);
            slid = !past(totalX + ax, totalY + ay) && DoMoved(temp, ax, ay, refX, refY, box.minx, box.miny, box.maxx,
                                                              box.maxy, minX, minY, maxX, maxY);
        }
        if (slid)
        {
            sign = -sign;
            totalX += ax;
            totalY += ay;
            if (++diagonals >= 10)
                break;
        }
        else
        {
            diagonals = 0;
            dx = AtLeast(dx / 2, 0.01f);
            dy = AtLeast(dy / 2, 0.01f);
        }
        if (std::fabs(dx) <= 0.01f && std::fabs(dy) <= 0.01f)
            break;
    }
    OffsetAll(*pieces, refX - refX0, refY - refY0);
    m_collision.EnableFastCollision(fast);
}

bool COneMark::DoMoved(CCollision& temp, float dx, float dy, float& refX, float& refY, float& minx, float& miny,
                       float& maxx, float& maxy, float minX, float minY, float maxX, float maxY)
{
    if (std::fabs(dx) < 0.001f && std::fabs(dy) < 0.001f)
        return false;
    temp.Offset(dx, dy);
    refX += dx;
    refY += dy;
    minx += dx;
    maxx += dx;
    miny += dy;
    maxy += dy;
    if (!CollideDrop(temp) && minx >= minX && maxx <= maxX && miny >= minY && maxy <= maxY)
        return true;
    temp.Offset(-dx, -dy);
    refX -= dx;
    refY -= dy;
    minx -= dx;
    maxx -= dx;
    miny -= dy;
    maxy -= dy;
    return false;
}

bool COneMark::_MustInCloth(CPieceDataArray* pieces, float maxX, float maxY, float& minx, float& miny, float& maxx,
                            float& maxy)
{
    const float s = m_clothSpace;
    auto shift = [&](float ddx, float ddy) {
        if (pieces)
            OffsetAll(*pieces, ddx, ddy);
        minx += ddx;
        maxx += ddx;
        miny += ddy;
        maxy += ddy;
    };
    if (minx < s)
        shift(s - minx, 0);
    if (maxx > maxX)
        shift(maxX - maxx, 0);
    if (miny < s)
        shift(0, s - miny);
    if (maxy > maxY - s)
        shift(0, (maxY - s) - maxy);
    return minx >= s && maxx <= maxX && miny >= s && maxy <= maxY - s;
}

bool COneMark::AutoDropPiece(ONEPIECE& id, bool fromStart)
{
    if (!id.piece)
        return false;
    GetMarkLength();
    const float L = m_markLength2 * 100;
    const float R = L + 500;
    const float W = m_width * 100;
    // A cloth beyond any model number is damage: the scan has no end there.
    if (!(W >= 0) || !CMathOp::IsCoordinate(R) || !CMathOp::IsCoordinate(W))
        return false;
    CCurMarkPieces hands;
    CURMARKPIECE hand;
    static_cast<ONEPIECE&>(hand) = id;
    hand.NullMethod();
    hand.method.x = hand.method.y = 0;
    hand.index = -1;
    hands.Add(hand);

    CPieceData shape;
    MakeDropShape(hands[0], shape);
    float x0, y0, x1, y1;
    shape.GetBoundBox2(x0, y0, x1, y1);
    // A piece without width or height gives no step to scan with.
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0))
        return false;
    const float step = std::max(std::min(x1 - x0, y1 - y0) / 2, 0.1f);
    SetEngineOptions(m_collision);

    const int tries = fromStart ? 50 : 10;
    float x = fromStart ? 0 : L - step, y = 0;
    // The places are counted against limits fixed before the scan, so that
    // it ends whatever the float sums do; they never cut short the scan of
    // a cloth the sums walk as they should.
    const long long columns = ScanSteps(R - x, step), rows = ScanSteps(W, step);
    const long long places = (long long)std::min(double(columns) * double(rows), MostDropPlaces);
    long long column = 0, row = 0, place = 0;
    // The next place in the cloth whose search starts elsewhere than the
    // last one's, into job, with the places passed over for starting on the
    // same spot as the last (a search that failed from a spot fails from it
    // again); false once the scan ends.
    SearchStart last;
    auto next = [&](ScanJob& job) {
        job.repeated = 0;
        while (x <= R && column < columns && place < places)
        {
            ++place;
            job.copy.Clear();
            job.copy.Add(shape);
            job.copy[0].Move(x, y);
            Box box = GroupBox(job.copy);
            const bool inCloth = _MustInCloth(&job.copy, R, W, box.minx, box.miny, box.maxx, box.maxy);
            if (inCloth)
            {
                GetLREdge((box.minx + box.maxx) / 2, R, job.left, job.right);
                job.start.Take(job.copy[0], job.left, job.right);
            }
            if (y + step > W || ++row >= rows)
            {
                x += step;
                y = 0;
                ++column;
                row = 0;
            }
            else
                y += step;
            if (!inCloth)
                continue;
            if (job.start.Same(last))
            {
                ++job.repeated;
                continue;
            }
            last = job.start;
            const Box at = GroupBox(job.copy);
            job.cx0 = (at.minx + at.maxx) / 2;
            job.cy0 = (at.miny + at.maxy) / 2;
            job.trace.Clear();
            return true;
        }
        return false;
    };

    // A search that failed in an earlier drop fails again while nothing
    // changed within its reach: it is passed over. The others run ahead of
    // the scan on the crew's threads, each against the marker's engine as it
    // stands, which nothing changes until the scan ends; the scan takes their
    // results in its own order, so the first place that a search finds wins
    // as if the searches had run one after another, and the searches after
    // it are called off.
    static thread_local FailedSearches known;
    known.Bind(m_collision);
    // Measured before the first search whatever the threads, so that the
    // stamps the failed searches keep are the same.
    m_collision.PrepareProbes();
    const float s = m_clothSpace;
    const int threads = ScanThreads();
    ScanCrew& crew = ScanCrew::Get();
    // What a search throws is thrown when the scan takes its result.
    const auto run = [this, W, tries](ScanJob& job) {
        static thread_local Prober prober;
        prober.collides = 0;
        probing = &prober;
        tracing = &job.trace;
        job.error = nullptr;
        try
        {
            job.found = FindFirstPos(W, job.left, job.right, &job.copy, tries, false);
        }
        catch (...)
        {
            job.found = false;
            job.error = std::current_exception();
        }
        tracing = nullptr;
        probing = nullptr;
        job.collides = prober.collides;
    };
    // The crew is called once a search failed: most drops that end soon
    // end at their first search.
    bool called = false, crewed = false;
    // However the scan ends, no thread reads the marker after it.
    struct Ending
    {
        ScanCrew& crew;
        bool& crewed;
        ~Ending()
        {
            if (crewed)
                crew.End();
        }
    } ending{crew, crewed};
    // The jobs from the one the scan takes next on, in a ring; how many run
    // ahead grows as searches fail.
    const size_t most = threads > 1 ? size_t(4 * threads) : 0;
    size_t lead = 0;
    static thread_local std::vector<std::unique_ptr<ScanJob>> ring;
    while (ring.size() < most + 1)
        ring.push_back(std::make_unique<ScanJob>());
    size_t made = 0, taken = 0;
    bool ended = false;
    for (;;)
    {
        while (!ended && made - taken <= lead)
        {
            ScanJob& job = *ring[made % (most + 1)];
            if (!next(job))
            {
                ended = true;
                break;
            }
            job.searched = crewed && !known.Failed(job.start, W, s, tries);
            if (job.searched)
                crew.Submit(job);
            ++made;
        }
        if (taken == made)
            break;
        ScanJob& job = *ring[taken++ % (most + 1)];
        repeatedStarts += job.repeated;
        // Whether the search is known to fail is asked anew: the searches
        // taken since the job was made may have taught more.
        if (known.Failed(job.start, W, s, tries))
        {
            if (job.searched)
                crew.Await(job, false);
            ++knownFailures;
            continue;
        }
        if (job.searched)
        {
            crew.Await(job, true);
            if (job.error)
                std::rethrow_exception(job.error);
        }
        else
        {
            tracing = &job.trace;
            job.found = FindFirstPos(W, job.left, job.right, &job.copy, tries, false);
            tracing = nullptr;
            job.collides = 0;
        }
        dropCollides += job.collides;
        if (job.found)
        {
            if (crewed)
            {
                crewed = false;
                crew.End();
            }
            if (fromStart)
                SettleBack(&job.copy, job.cx0, job.cy0, W, job.left, job.right);
            float a0, b0, a1, b1;
            job.copy[0].GetBoundBox2(a0, b0, a1, b1);
            hands[0].method.x = (a0 + a1) / 2 - (x0 + x1) / 2;
            hands[0].method.y = (b0 + b1) / 2 - (y0 + y1) / 2;
            hands[0].method.waiting = false;
            AddMarkInfo(hands);
            return true;
        }
        known.Add(job.start, W, s, tries, job.trace);
        if (most > 0 && !called)
        {
            // Another thread's drop holds the crew: this one runs alone.
            called = true;
            crewed = crew.Begin(threads, run);
        }
        if (crewed)
            lead = std::min(most, 2 * lead + 1);
    }
    return false;
}

void COneMark::ResetCurPieces(float x, float y)
{
    if (!m_markData)
        return;
    CCurMarkPieces& hands = *m_markData->GetCurPieces();
    const size_t n = hands.GetCount();
    if (n == 0)
        return;
    if (n == 1)
    {
        hands[0].method.flags = 0;
        hands[0].method.angle = 0;
        hands[0].method.x = x;
        hands[0].method.y = y;
        return;
    }
    double sx = 0, sy = 0;
    for (size_t k = 0; k < n; ++k)
    {
        CURMARKPIECE& hand = hands[k];
        const int r = hand.index >= 0 ? FindMarkInfo(hand) : -1;
        if (r >= 0 && size_t(hand.index) < m_markInfo[size_t(r)]->methods.GetCount())
        {
            const PIECEMARKMETHOD& m = m_markInfo[size_t(r)]->methods[size_t(hand.index)];
            hand.method.waiting = m.waiting;
            hand.method.flags = m.flags;
            hand.method.angle = m.angle;
            hand.method.x = m.x;
            hand.method.y = m.y;
            hand.method.contourId = m.contourId;
            hand.method.label = m.label;
        }
        sx += hand.method.x;
        sy += hand.method.y;
    }
    const float dx = x - float(sx / double(n)), dy = y - float(sy / double(n));
    for (size_t k = 0; k < n; ++k)
    {
        hands[k].method.x += dx;
        hands[k].method.y += dy;
    }
}

bool COneMark::HitTest(float x, float y, CCurMarkPieces& out)
{
    CMarkAction action(this);
    return action.HitTest(x, y, out);
}

bool COneMark::HitTest(float x1, float y1, float x2, float y2, CCurMarkPieces& out)
{
    CMarkAction action(this);
    return action.HitTest(x1, y1, x2, y2, out);
}
