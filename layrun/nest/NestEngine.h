#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "layrun/nest/NestLayout.h"
#include "layrun/nest/NestModel.h"
#include "layrun/nest/NestProblem.h"

class CInfeasiblePool;
class COverlapSearch;

struct NESTOPTIONS
{
    // Time for the whole run, preparation included.
    double seconds = 60;
    int threads = 1;
    // False: only the first layout (the best of a few orders).
    bool improve = true;
    uint64_t seed = 1;
    // Kept instances may overlap each other (or leave the cloth) by at most
    // this depth; more refuses the problem. Negative: not checked.
    double keptTolerance = -1;
    // The time spent so far, in the unit of seconds, as the caller counts it
    // (say, CPU time on a busy machine): the run ends when it reaches
    // seconds, and the search plans its phases by it. Empty: the wall clock
    // since the run began.
    std::function<double()> clock;
};

// Nests a problem: a first layout laid bottom-left, then shorter ones by
// overlap minimisation on every thread given, until the time is up, the
// stop flag is raised or the length reaches its lower bound. The threads
// share the best layout: the first goes on from the shortest one known, the
// others keep to lines of their own until they fall well behind it. Most of
// the time goes to exploring (the strip cut by a share that shrinks with
// the time spent, and after failures in a row a shake: the layout cut
// deeper and two large items swapped); the last part to compressing the
// best layout by ever smaller cuts. Every layout shorter than all before is
// handed to the callback as soon as it is found (on a worker thread, under
// the engine's lock: it should only copy). While exploring, a cut that
// cannot be made free of overlaps is tried again at the same length, from
// the least overlapped layouts met there, disrupted, before the thread
// backs off to another cut.
class CNestEngine
{
public:
    using Callback = std::function<void(const CNestLayout&)>;

    // False with a reason when the problem cannot be nested or the run was
    // stopped before any layout was made.
    bool Run(const CNestProblem& problem, const NESTOPTIONS& options, const std::atomic<bool>* stop,
             const Callback& better, std::string& error);

    // The shortest layout found (empty before the first).
    CNestLayout Best() const;
    bool HasBest() const;
    // Instances left out (no orientation fits across the strip), by piece.
    const std::vector<int>& Dropped() const { return m_model.Dropped(); }
    // Layouts the search believed free that the check on the pieces'
    // bodies refused (none, unless the no-fit polygons are wrong).
    int Refused() const { return m_refused.load(); }
    // The problem was refused because kept instances overlap or leave the
    // cloth.
    bool KeptConflict() const { return m_model.KeptConflict(); }
    // The first layout is the given start, unchanged (every instance had a
    // start and none overlapped).
    bool StartKept() const { return m_startKept; }
    // How far the run has come, 0 to 1.
    double Progress() const;
    // Places of items the search has weighed so far, over all threads.
    uint64_t Moves() const { return m_moves.load(); }
    const CNestModel& Model() const { return m_model; }

private:
    using Clock = std::chrono::steady_clock;

    bool FirstLayout(const NESTOPTIONS& options, const std::atomic<bool>* stop, std::vector<NESTSTATE>& state);
    // Keeps the layout when it is shorter than the best and sound; true
    // when it is sound.
    bool Offer(const std::vector<NESTSTATE>& state, double length);
    CNestLayout MakeLayout(const std::vector<NESTSTATE>& state, double length) const;
    void Worker(int index, const NESTOPTIONS& options, const std::atomic<bool>* stop);
    // After a separation failed at the given length, goes on at that length
    // from the least overlapped layouts met (the search holds the last),
    // each disrupted and separated again, for a number of attempts or until
    // the thread would take over the best layout; true when one came free
    // (the search holds it). The pool is the thread's, kept from call to
    // call for its storage.
    bool Persist(int index, COverlapSearch& search, CInfeasiblePool& pool, double target, double localLength,
                 double seen, std::mt19937_64& random);
    // The time spent, as a share of the time given.
    double Spent() const;
    // Copies the best layout when it is shorter than the given one; true
    // when it did.
    bool Catch(std::vector<NESTSTATE>& state, double& length) const;

    CNestModel m_model;
    mutable std::mutex m_lock;
    Callback m_better;
    std::vector<NESTSTATE> m_bestState;
    double m_bestLength = 0;
    bool m_hasBest = false;
    std::atomic<bool> m_done{false};
    Clock::time_point m_start;
    Clock::time_point m_deadline;
    std::function<double()> m_clock;
    double m_seconds = 0;
    std::atomic<double> m_progress{0};
    std::atomic<int> m_refused{0};
    std::atomic<uint64_t> m_moves{0};
    // The length of the best layout, for the searches to read at any time.
    std::atomic<double> m_shortest{0};
    bool m_startKept = false;
};
