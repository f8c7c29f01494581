#pragma once

#include <wx/dynarray.h>

class CGarment;

// Finds the outline of a piece among selected drawing objects of the
// garment's shown size: the chain of objects, joined end to end, that
// encloses the largest area. The selected objects outside that chain are
// the piece's inner lines. Only reads the model.
//
// Ends join, and a chain closes, when they lie at most 0.1 apart. Before
// the search every object is cut back to the part between its first and
// last crossing with the other selected objects, so that lines overshooting
// the corners they form still close. The search tries every order in which
// the objects join without passing twice through one end (a figure eight
// is no outline); on a large selection it stops after SearchBudget steps,
// keeps the largest closed chain found by then (or none) and tells the user
// once.
//
// Use: construct with the garment, AddObjects (once or more), Make, then
// read GetOutline and GetInner; they stay valid until the next Make or
// Clear. GUI thread only.
class CMakePiece
{
public:
    // Joins tried and points appended or measured over which the search
    // stops.
    static constexpr long SearchBudget = 20000000;

    explicit CMakePiece(CGarment* garment);
    virtual ~CMakePiece() = default;
    CMakePiece(const CMakePiece&) = delete;
    CMakePiece& operator=(const CMakePiece&) = delete;

    // Forgets the collected ids and the results.
    void Clear();
    // Collects the ids not collected yet, in the given order.
    void AddObjects(const wxArrayInt& ids);
    // With innerOnly every collected object becomes inner and the answer is
    // false. Otherwise true when a closed chain was found: the outline holds
    // it in chain order, the inner ids the other objects in collection
    // order. Ids that name no object of the shown size are left out of
    // both.
    bool Make(bool innerOnly);

    wxArrayInt* GetOutline() { return &m_outline; }
    wxArrayInt* GetInner() { return &m_inner; }
    // Whether the last Make stopped its search at the budget.
    bool WasCutShort() const { return m_cutShort; }

private:
    CGarment* m_garment;
    wxArrayInt m_ids;
    wxArrayInt m_outline;
    wxArrayInt m_inner;
    bool m_cutShort = false;
};
