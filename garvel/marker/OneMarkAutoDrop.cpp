// The automatic drop of one piece: the scan of the cloth for the first
// place a search finds, the searches run ahead of it on threads of their
// own, the searches known to fail, and the counts it keeps.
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
#include "garvel/marker/OneMarkDropShared.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataArray.h"

namespace OneMarkDropShared
{
namespace {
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
} // namespace OneMarkDropShared

void COneMark::SetDropThreads(int n)
{
    OneMarkDropShared::dropThreads.store(std::max(0, n));
}

long long COneMark::GetDropCollideCount()
{
    return OneMarkDropShared::dropCollides.load();
}

long long COneMark::GetRepeatedStartCount()
{
    return OneMarkDropShared::repeatedStarts.load();
}

long long COneMark::GetKnownFailureCount()
{
    return OneMarkDropShared::knownFailures.load();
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
    const long long columns = OneMarkDropShared::ScanSteps(R - x, step), rows = OneMarkDropShared::ScanSteps(W, step);
    const long long places = (long long)std::min(double(columns) * double(rows), OneMarkDropShared::MostDropPlaces);
    long long column = 0, row = 0, place = 0;
    // The next place in the cloth whose search starts elsewhere than the
    // last one's, into job, with the places passed over for starting on the
    // same spot as the last (a search that failed from a spot fails from it
    // again); false once the scan ends.
    OneMarkDropShared::SearchStart last;
    auto next = [&](OneMarkDropShared::ScanJob& job) {
        job.repeated = 0;
        while (x <= R && column < columns && place < places)
        {
            ++place;
            job.copy.Clear();
            job.copy.Add(shape);
            job.copy[0].Move(x, y);
            OneMarkDropShared::Box box = OneMarkDropShared::GroupBox(job.copy);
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
            const OneMarkDropShared::Box at = OneMarkDropShared::GroupBox(job.copy);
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
    static thread_local OneMarkDropShared::FailedSearches known;
    known.Bind(m_collision);
    // Measured before the first search whatever the threads, so that the
    // stamps the failed searches keep are the same.
    m_collision.PrepareProbes();
    const float s = m_clothSpace;
    const int threads = OneMarkDropShared::ScanThreads();
    OneMarkDropShared::ScanCrew& crew = OneMarkDropShared::ScanCrew::Get();
    // What a search throws is thrown when the scan takes its result.
    const auto run = [this, W, tries](OneMarkDropShared::ScanJob& job) {
        static thread_local OneMarkDropShared::Prober prober;
        prober.collides = 0;
        OneMarkDropShared::probing = &prober;
        OneMarkDropShared::tracing = &job.trace;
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
        OneMarkDropShared::tracing = nullptr;
        OneMarkDropShared::probing = nullptr;
        job.collides = prober.collides;
    };
    // The crew is called once a search failed: most drops that end soon
    // end at their first search.
    bool called = false, crewed = false;
    // However the scan ends, no thread reads the marker after it.
    struct Ending
    {
        OneMarkDropShared::ScanCrew& crew;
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
    static thread_local std::vector<std::unique_ptr<OneMarkDropShared::ScanJob>> ring;
    while (ring.size() < most + 1)
        ring.push_back(std::make_unique<OneMarkDropShared::ScanJob>());
    size_t made = 0, taken = 0;
    bool ended = false;
    for (;;)
    {
        while (!ended && made - taken <= lead)
        {
            OneMarkDropShared::ScanJob& job = *ring[made % (most + 1)];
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
        OneMarkDropShared::ScanJob& job = *ring[taken++ % (most + 1)];
        OneMarkDropShared::repeatedStarts += job.repeated;
        // Whether the search is known to fail is asked anew: the searches
        // taken since the job was made may have taught more.
        if (known.Failed(job.start, W, s, tries))
        {
            if (job.searched)
                crew.Await(job, false);
            ++OneMarkDropShared::knownFailures;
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
            OneMarkDropShared::tracing = &job.trace;
            job.found = FindFirstPos(W, job.left, job.right, &job.copy, tries, false);
            OneMarkDropShared::tracing = nullptr;
            job.collides = 0;
        }
        OneMarkDropShared::dropCollides += job.collides;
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
