#pragma once

#include <atomic>
#include <vector>

#include "layrun/nest/NestModel.h"

// The first layout: the items are laid one after another, each at the free
// place farthest to the left (then lowest) that any of its shapes can take
// beside the pieces already there. The free places are the strip's band
// less the no-fit polygons of the pieces laid, so every item lands touching
// its neighbours or the margins, never overlapping them.
class CBottomLeftFill
{
public:
    explicit CBottomLeftFill(const CNestModel& model) : m_model(model) {}

    // Lays the items of order that are not laid yet (state shape -1) among
    // those that are and the kept pieces. False when stop was raised first.
    bool Fill(const std::vector<int>& order, std::vector<NESTSTATE>& state, const std::atomic<bool>* stop) const;

    // The sum of the depths of an item in this shape and place against the
    // kept pieces and the laid items other than itself.
    double Overlap(const std::vector<NESTSTATE>& state, int item, int shape, double x, double y) const;

private:
    bool Place(std::vector<NESTSTATE>& state, int item) const;

    const CNestModel& m_model;
};
