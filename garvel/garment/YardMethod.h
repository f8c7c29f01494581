#pragma once

#include <vector>

#include "garvel/GarvelExport.h"

// One grading rule: the point (or, below 0, the flag) it moves, how, and
// by how much along two axes. So far only what the geometry of a size
// needs of a rule: its target, reference ids and offset axes.
class GARVEL_API CYardMethod
{
public:
    // Alignment rules are skipped when a point's rule is looked up.
    static constexpr int AlignMethod = 100;

    CYardMethod(int key = 0, int method = 1) : m_key(key), m_method(method) {}
    virtual ~CYardMethod() = default;

    // The target: a point id, or flag k as k - 10000.
    int m_key;

    int GetMethod() const { return m_method; }
    void SetMethod(int method) { m_method = method; }
    std::vector<int>& GetRefIds() { return m_refIds; }
    void GetAxes(float& x1, float& y1, float& x2, float& y2) const;
    void SetAxes(float x1, float y1, float x2, float y2);

    // With part 1, every setting of the other rule.
    CYardMethod* Copy(const CYardMethod& from, int part);
    bool ReplacePt(int oldId, int newId);
    void ReplaceEdge(int oldId, int newId);
    // Turns both axes about the origin by degrees.
    void Rotate(float degrees);
    // Mirrors both axes across the line through the origin along (vx, vy).
    void Mirror(float vx, float vy);

private:
    int m_method;
    std::vector<int> m_refIds;
    float m_ax1 = 1, m_ay1 = 0, m_ax2 = 0, m_ay2 = 1;
};
