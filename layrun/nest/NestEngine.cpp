#include "layrun/nest/NestEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <thread>

#include "layrun/nest/BottomLeftFill.h"
#include "layrun/nest/InfeasiblePool.h"
#include "layrun/nest/OverlapSearch.h"

namespace {
// Exploring: the layout a thread goes on from is cut shorter by a share of
// its length and its items are separated at that length. The first cuts
// are large and give back half of themselves at a time while they fail.
// Later most cuts are small, between the two figures (evenly on a log
// scale), some of them made after two large items have swapped places; the
// others are large, from the first figure early on to the second at the end
// of exploring.
constexpr double FirstCut = 0.02;
constexpr double SmallestCut = 0.001;
constexpr double LargeCutEarly = 0.01;
constexpr double LargeCutLate = 0.0025;
constexpr double SmallCutMin = 0.0002;
constexpr double SmallCutMax = 0.002;
constexpr double SmallCutShare = 0.8;
constexpr double DisruptShare = 0.3;
// After this many failures in a row the thread shakes its layout: cut far
// shorter, then separated at a length a little over the one cut from, it
// is a layout of the thread's own, partly laid anew, that it goes on from
// (or, half of the time when it is on one of its own already, the best).
// The first thread keeps to the best layout far longer than the others.
constexpr int Failures = 4;
constexpr int FirstThreadFailures = 16;
constexpr double ShakeCut = 0.03;
constexpr double ShakeSlack = 0.003;
constexpr double ShakeFromOwn = 0.5;
// While exploring, the threads other than the first keep to a line of their
// own: they take over the best layout only once it is this share shorter
// than theirs, so that the two lines stay apart.
constexpr double OwnLineLead = 0.004;
// The share of the time spent exploring; the rest compresses the best
// layout by small cuts falling from the first figure to the second.
constexpr double ExploreShare = 0.85;
constexpr double CompressCutFirst = 0.003;
constexpr double CompressCutLast = 0.0003;
// How long one separation goes on: rounds without a smaller overlap before
// it starts again from the least overlapped layout, and how often.
constexpr int Rounds = 200;
constexpr int Strikes = 3;

// After a separation fails at a length while exploring, the thread goes on
// at that length from the least overlapped layouts met there (a few kept,
// the less overlapped drawn more often), each with two large items swapped
// and separated again, keeping the pair weights, up to this many times
// before it backs off to another cut of its layout.
constexpr int PersistAttempts = 30;
constexpr size_t PersistPool = 5;

double LogBetween(double first, double last, double share)
{
    return first * std::pow(last / first, std::clamp(share, 0.0, 1.0));
}
} // namespace

bool CNestEngine::Run(const CNestProblem& problem, const NESTOPTIONS& options, const std::atomic<bool>* stop,
                      const Callback& better, std::string& error)
{
    m_start = Clock::now();
    const double seconds = std::isfinite(options.seconds) ? std::max(0.0, options.seconds) : 0.0;
    m_seconds = std::min(seconds, 1e7);
    m_clock = options.clock;
    // A clock of the caller's ends the run by itself.
    m_deadline = m_start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(m_clock ? 1e7 : m_seconds));
    m_better = better;
    m_hasBest = false;
    m_done = false;
    m_progress = 0;
    m_moves = 0;
    m_shortest = std::numeric_limits<double>::infinity();
    const int threads = std::max(1, options.threads);
    m_startKept = false;
    if (!m_model.Prepare(problem, threads, stop, error, options.keptTolerance))
        return false;

    std::vector<NESTSTATE> first;
    if (!FirstLayout(options, stop, first))
    {
        error = "stopped";
        return false;
    }
    COverlapSearch measure(m_model, options.seed);
    measure.Load(first);
    if (!Offer(first, measure.UsedLength()))
    {
        error = "the first layout failed its check";
        return false;
    }

    if (options.improve && !m_model.Items().empty())
    {
        std::atomic<int> running{threads};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
        {
            pool.emplace_back([this, t, &options, &running]() {
                Worker(t, options, &m_done);
                --running;
            });
        }
        while (running.load() > 0)
        {
            const double spent = Spent();
            if ((stop && stop->load()) || Clock::now() >= m_deadline || spent >= 1)
                m_done = true;
            m_progress = std::min(1.0, spent);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (std::thread& t : pool)
            t.join();
    }
    m_progress = 1;
    return true;
}

double CNestEngine::Progress() const
{
    return m_progress.load();
}

double CNestEngine::Spent() const
{
    if (!(m_seconds > 0))
        return 1;
    const double spent =
        m_clock ? m_clock() : std::chrono::duration<double>(Clock::now() - m_start).count();
    return spent / m_seconds;
}

bool CNestEngine::Catch(std::vector<NESTSTATE>& state, double& length) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!state.empty() && !(m_bestLength < length))
        return false;
    state = m_bestState;
    length = m_bestLength;
    return true;
}

bool CNestEngine::HasBest() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_hasBest;
}

CNestLayout CNestEngine::Best() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_hasBest)
        return CNestLayout();
    return MakeLayout(m_bestState, m_bestLength);
}

CNestLayout CNestEngine::MakeLayout(const std::vector<NESTSTATE>& state, double length) const
{
    CNestLayout layout;
    for (const NESTFIXED& f : m_model.Fixed())
    {
        const CNestShape& s = m_model.Shape(f.shape);
        layout.placed.push_back({f.piece, s.angle, s.flip, f.x, f.y});
    }
    for (size_t i = 0; i < state.size(); ++i)
    {
        const CNestShape& s = m_model.Shape(state[i].shape);
        layout.placed.push_back({m_model.Items()[i].piece, s.angle, s.flip, state[i].x, state[i].y});
    }
    layout.length = length;
    layout.area = m_model.TotalArea();
    return layout;
}

bool CNestEngine::Offer(const std::vector<NESTSTATE>& state, double length)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_hasBest && !(length < m_bestLength - 1e-12))
            return true;
    }
    std::string fault;
    if (!m_model.Verify(state, fault))
    {
        ++m_refused;
        return false;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_hasBest && !(length < m_bestLength - 1e-12))
        return true;
    m_bestState = state;
    m_bestLength = length;
    m_shortest = length;
    m_hasBest = true;
    if (length <= m_model.LowerBound() + m_model.Tolerance())
        m_done = true;
    if (m_better)
        m_better(MakeLayout(state, length));
    return true;
}

bool CNestEngine::FirstLayout(const NESTOPTIONS& options, const std::atomic<bool>* stop,
                              std::vector<NESTSTATE>& state)
{
    const std::vector<NESTITEM>& items = m_model.Items();
    CBottomLeftFill fill(m_model);

    // Largest first, then other keys: the quick action keeps the best of
    // several orders, each laid on a thread of its own.
    auto area = [&](int i) { return m_model.Shape(items[size_t(i)].shapes.front()).Area(); };
    auto longest = [&](int i) {
        double w = 0;
        for (int s : items[size_t(i)].shapes)
            w = std::max(w, m_model.Shape(s).Width());
        return w;
    };
    auto tallest = [&](int i) {
        double h = 0;
        for (int s : items[size_t(i)].shapes)
            h = std::max(h, m_model.Shape(s).Height());
        return h;
    };
    std::vector<int> base(items.size());
    std::iota(base.begin(), base.end(), 0);

    // Starting places, when given, are kept if they overlap nothing;
    // otherwise the search tries to free them before anything else.
    bool anyStart = false;
    std::vector<NESTSTATE> given(items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].hasStart)
        {
            given[i] = {items[i].startShape, items[i].startX, items[i].startY};
            anyStart = true;
        }
    }
    if (anyStart)
    {
        std::vector<int> order = base;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) > area(b); });
        if (!fill.Fill(order, given, stop))
            return false;
        COverlapSearch search(m_model, options.seed);
        search.Load(given);
        const bool everyStart = std::all_of(items.begin(), items.end(), [](const NESTITEM& i) { return i.hasStart; });
        std::string fault;
        if (everyStart && m_model.Verify(given, fault))
        {
            m_startKept = true;
            state = given;
            return true;
        }
        const double length = search.UsedLength();
        const auto now = Clock::now();
        const auto limit = m_clock ? std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(m_seconds / 10))
                                   : (m_deadline - now) / 10;
        search.SetStop(stop, now + limit);
        if (search.Separate(length, Rounds, Strikes))
        {
            state = search.State();
            return true;
        }
        if (stop && stop->load())
            return false;
    }

    std::vector<std::vector<int>> orders;
    auto sorted = [&](auto key) {
        std::vector<int> order = base;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
        return order;
    };
    orders.push_back(sorted(area));
    if (!options.improve)
    {
        orders.push_back(sorted(longest));
        orders.push_back(sorted(tallest));
        std::mt19937_64 random(options.seed);
        const int extra = std::max(1, options.threads) + 1;
        for (int k = 0; k < extra; ++k)
        {
            // The area order with neighbours swapped at random.
            std::vector<int> order = orders.front();
            for (size_t i = 0; i + 1 < order.size(); ++i)
            {
                if (random() % 4 == 0)
                    std::swap(order[i], order[i + 1]);
            }
            orders.push_back(order);
        }
    }
    std::vector<std::vector<NESTSTATE>> results(orders.size(), std::vector<NESTSTATE>(items.size()));
    std::vector<double> lengths(orders.size(), std::numeric_limits<double>::infinity());
    std::atomic<size_t> next{0};
    bool stopped = false;
    auto work = [&]() {
        for (size_t k = next++; k < orders.size(); k = next++)
        {
            if (!fill.Fill(orders[k], results[k], stop))
                return;
            COverlapSearch measure(m_model, 0);
            measure.Load(results[k]);
            lengths[k] = measure.UsedLength();
        }
    };
    std::vector<std::thread> pool;
    const int count = std::max(1, std::min<int>(options.threads, int(orders.size())));
    for (int t = 1; t < count; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    stopped = stop && stop->load();
    const size_t best = size_t(std::min_element(lengths.begin(), lengths.end()) - lengths.begin());
    if (!std::isfinite(lengths[best]))
        return !stopped && items.empty();
    state = results[best];
    return true;
}

void CNestEngine::Worker(int index, const NESTOPTIONS& options, const std::atomic<bool>* stop)
{
    const uint64_t seed = options.seed * 7919 + uint64_t(index) * 104729 + 1;
    COverlapSearch search(m_model, seed);
    search.SetStop(stop, m_deadline);
    search.SetCounter(&m_moves);
    CInfeasiblePool pool(PersistPool);
    std::mt19937_64 random(seed ^ 0x9e3779b97f4a7c15ull);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double bound = m_model.LowerBound();
    // The layout this thread goes on from: the best one, or after a shake
    // one of its own, longer than the best. Seen is the length of the best
    // when last taken over.
    std::vector<NESTSTATE> local;
    double localLength = 0;
    Catch(local, localLength);
    double seen = localLength;
    double cut = FirstCut;
    bool small = false;
    bool caught = false;
    int failures = 0;
    while (!search.Stopped())
    {
        const double spent = Spent();
        const bool compress = spent >= ExploreShare;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            bool take = compress && m_bestLength < localLength;
            if (m_bestLength < seen)
            {
                // Another thread got further: the first thread goes on from
                // there, the others only once their own line has fallen
                // well behind.
                if (index == 0 || m_bestLength < localLength * (1 - OwnLineLead))
                    take = true;
                else
                    seen = m_bestLength;
            }
            if (take)
            {
                local = m_bestState;
                localLength = m_bestLength;
                seen = m_bestLength;
                failures = 0;
                caught = true;
            }
        }
        if (localLength <= bound + m_model.Tolerance())
            break;
        // On a layout of its own the separation goes on although the best
        // is shorter than the length tried.
        const bool own = localLength > seen;
        search.SetRival(own ? nullptr : &m_shortest);
        if (!compress && failures >= (index == 0 ? FirstThreadFailures : Failures))
        {
            failures = 0;
            if (!own || unit(random) >= ShakeFromOwn)
            {
                Catch(local, localLength);
                seen = localLength;
            }
            search.SetRival(nullptr);
            search.Shrink(local, std::max(bound, localLength * (1 - ShakeCut)));
            search.Disrupt();
            if (search.Separate(localLength * (1 + ShakeSlack), Rounds, Strikes))
            {
                const double length = search.UsedLength();
                if (length >= seen || Offer(search.State(), length))
                {
                    local = search.State();
                    localLength = length;
                    seen = std::min(seen, length);
                    small = false;
                    cut = LogBetween(LargeCutEarly, LargeCutLate, spent / ExploreShare);
                }
            }
            continue;
        }
        if (compress)
        {
            small = true;
            cut = LogBetween(CompressCutFirst, CompressCutLast, (spent - ExploreShare) / (1 - ExploreShare));
        }
        double target = std::max(bound, localLength * (1 - cut));
        search.Shrink(local, target);
        // Threads that took over the same layout go on from it differently.
        if ((caught && index > 0) || (small && !compress && unit(random) < DisruptShare))
            search.Disrupt();
        caught = false;
        bool free = search.Separate(target, Rounds, Strikes);
        // A large cut that fails gives back half of itself at a time, going
        // on from the least overlapped layout met.
        while (!free && !small && !search.Stopped() && !search.Beaten() && cut > SmallestCut)
        {
            cut *= 0.5;
            target = std::max(bound, localLength * (1 - cut));
            free = search.Separate(target, Rounds, Strikes);
        }
        // Before backing off, more tries at the length that failed.
        if (!free && !compress && !search.Stopped() && !search.Beaten())
            free = Persist(index, search, pool, target, localLength, seen, random);
        const double length = search.UsedLength();
        // A layout of the thread's own is handed out only when it is the
        // best; it is checked then.
        if (free && (length >= seen || Offer(search.State(), length)))
        {
            // The same cut again from there.
            local = search.State();
            localLength = length;
            seen = std::min(seen, length);
            failures = 0;
            continue;
        }
        if (search.Stopped())
            break;
        if (search.Beaten())
            continue;
        ++failures;
        small = unit(random) < SmallCutShare;
        if (small)
            cut = SmallCutMin * std::pow(SmallCutMax / SmallCutMin, unit(random));
        else
            cut = LogBetween(LargeCutEarly, LargeCutLate, spent / ExploreShare);
    }
}

bool CNestEngine::Persist(int index, COverlapSearch& search, CInfeasiblePool& pool, double target,
                          double localLength, double seen, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    pool.Clear();
    pool.Add(search.State(), search.TotalOverlap());
    for (int attempt = 0; attempt < PersistAttempts; ++attempt)
    {
        // Back to the loop when the thread would take over the best layout
        // there, or exploring is over.
        const double best = m_shortest.load();
        if (index == 0 ? best < seen : best < localLength * (1 - OwnLineLead))
            return false;
        if (Spent() >= ExploreShare)
            return false;
        search.Load(pool.Pick(unit(random)));
        search.Disrupt();
        if (search.Separate(target, Rounds, Strikes))
            return true;
        if (search.Stopped() || search.Beaten())
            return false;
        pool.Add(search.State(), search.TotalOverlap());
    }
    return false;
}
