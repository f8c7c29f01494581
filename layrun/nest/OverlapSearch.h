#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "layrun/nest/NestModel.h"
#include "layrun/nest/PieceGrid.h"

// Shortens a layout by overlap minimisation. The strip is cut shorter than
// the best layout known, the items beyond the cut are brought inside, and
// the items are moved one at a time to where they overlap their neighbours
// least, until no overlap is left (a shorter layout) or the search gives up.
// Overlaps are measured by the depth in the no-fit polygons, small ones
// counted a little deeper than they are, scaled up for large pieces and
// down for small ones, and weighted: pairs that stay overlapped grow
// heavier, up to a cap (guided local search), which drives the search out
// of local minima.
class COverlapSearch
{
public:
    using Clock = std::chrono::steady_clock;

    COverlapSearch(const CNestModel& model, uint64_t seed);

    // A layout in which every item is laid; it need not be free of overlaps.
    void Load(const std::vector<NESTSTATE>& state);
    const std::vector<NESTSTATE>& State() const { return m_state; }
    // The largest x reached by a laid or kept piece.
    double UsedLength() const;

    // Tries to make the layout free of overlaps inside the given length.
    // True when it is; otherwise the layout is the least overlapped one met.
    // After the given rounds without a smaller overlap the search goes back
    // to the least overlapped layout, and gives up when that has happened
    // the given number of times.
    bool Separate(double length, int rounds, int strikes);

    // Loads the layout cut to the given length: the items beyond the cut
    // are brought back inside, wherever they overlap least.
    void Shrink(const std::vector<NESTSTATE>& from, double length);
    // Two large items of different pieces trade places.
    void Disrupt();

    void SetStop(const std::atomic<bool>* stop, Clock::time_point deadline)
    {
        m_stop = stop;
        m_deadline = deadline;
    }
    // Another search may publish the length of the shortest layout known: a
    // separation gives up once that is no longer than its own length.
    void SetRival(const std::atomic<double>* shortest) { m_rival = shortest; }
    // Every place of an item weighed is added here (now and then).
    void SetCounter(std::atomic<uint64_t>* moves) { m_moves = moves; }
    bool Stopped();
    bool Beaten() const;

    // The sum of the overlaps of all overlapping pairs (unweighted).
    double TotalOverlap() const;

private:
    // A small, fast generator (xoshiro256**): the search draws a great many
    // numbers, and their quality matters little.
    class Random
    {
    public:
        using result_type = uint64_t;
        explicit Random(uint64_t seed);
        static constexpr uint64_t min() { return 0; }
        static constexpr uint64_t max() { return ~uint64_t(0); }
        uint64_t operator()();
        // Uniform in [0, 1).
        double Unit() { return double((*this)() >> 11) * 0x1.0p-53; }

    private:
        uint64_t m_s[4];
    };

    struct Candidate
    {
        int shape;
        double x;
        double y;
        double cost;
    };

    // The overlap counted for a depth in the no-fit polygon.
    double Overlap(double depth) const;
    // The weighted overlap of an item in a shape and place with the others;
    // stops early once it reaches bound. Only the neighbours gathered by
    // Gather are looked at while the place lies in their window.
    double Evaluate(int item, int shape, double x, double y, double bound);
    // Gathers the pieces an item in the given shape can meet while its place
    // lies in the window.
    void Gather(int item, int shape, double x0, double y0, double x1, double y1);
    void Move(int item, int shape, double x, double y);
    void Refresh(int item);
    bool Improve(int item, bool wide);
    bool Swap(int a, int b);
    double Weighted(int item) const;
    void Descend(int item, Candidate& c);
    void Polish(int item, Candidate& c);
    void UpdateWeights();
    bool Fits(int shape) const;
    double MaxX(int shape) const;
    double MaxY(int shape) const;
    void ClampInside(int item);
    bool IsOverlapped(int item) const;
    void SetBox(int k);
    void RebuildGrid();

    const CNestModel& m_model;
    Random m_random;
    const std::atomic<bool>* m_stop = nullptr;
    const std::atomic<double>* m_rival = nullptr;
    std::atomic<uint64_t>* m_moves = nullptr;
    Clock::time_point m_deadline = Clock::time_point::max();
    unsigned m_checks = 0;
    uint64_t m_evaluations = 0;
    bool m_stopped = false;
    // Depths below this count more than they are.
    double m_small = 0;
    // For each shape, the factor of its overlaps for its size (both pieces'
    // factors count).
    std::vector<double> m_factor;

    int m_items = 0;
    int m_all = 0;
    double m_length = 0;
    std::vector<NESTSTATE> m_state;
    // Shapes and places of items and kept pieces together (kept ones after
    // the items).
    std::vector<int> m_shape;
    std::vector<double> m_x;
    std::vector<double> m_y;
    // The overlap of each item with every item and kept piece, and the
    // weights of those pairs (rows of m_all).
    std::vector<double> m_overlap;
    std::vector<double> m_weight;
    // For each item the items and kept pieces it overlaps (both ways
    // between items), and the pairs (i * m_all + k, i < k) whose weight is
    // above 1: the bookkeeping looks only at those, not at whole rows.
    std::vector<std::vector<int>> m_partners;
    std::vector<size_t> m_heavy;
    // Boxes of the regions where they lie, widened by a few units of the
    // integer arithmetic: only pieces whose boxes meet can overlap.
    struct BOX
    {
        double minX;
        double minY;
        double maxX;
        double maxY;
    };
    std::vector<BOX> m_box;
    double m_boxSlack = 0;
    CPieceGrid m_grid;
    // The neighbours gathered for one item and shape, and the window of
    // places they serve.
    std::vector<int> m_near;
    int m_nearItem = -1;
    int m_nearShape = -1;
    double m_window[4] = {0, 0, -1, -1};
    // The neighbours of a place weighed against a bound still to be
    // queried, with the least their overlaps can cost and the least of
    // those after them.
    struct PENDING
    {
        const CNoFitPolygon* nfp;
        double x;
        double y;
        double scale;
        double part;
    };
    std::vector<PENDING> m_pending;
    // Working space, kept between calls.
    std::vector<Candidate> m_top;
    std::vector<std::pair<double, double>> m_escapes;
    std::vector<int> m_order;
    std::vector<NESTSTATE> m_least;
};
