#pragma once

#include <wx/string.h>

class CGrid;

// The step arithmetic of the per-size tables, on one line of a table: one
// row across the columns (a per-size value: one column per size) or one
// column down the rows (a grading rule's "Horz" or "Vert": one row per
// size). Positions are the sizes' indexes along the line; the base is the
// position of the base size, -1 for none.
//
// In step display every size but the base shows its step to the
// neighbouring size on the base side (after the base: its value minus the
// previous one; before it: the next value minus its own), and a typed
// number is taken as such a step: the size and every size beyond it move
// together, so that the other steps stay. The base shows and takes its own
// value, and moving it moves every size. Without a base every size shows
// and takes its own value.
//
// With keepEmpty an empty cell shows nothing, shows no step and is never
// moved, and a size whose neighbour on the base side is empty shows its own
// value. Without it an empty cell counts as 0 everywhere.
class CYardStep
{
public:
    CYardStep(CGrid& grid, bool acrossRow, int line, int base, bool keepEmpty);

    // The position of the primary column (across a row) or row; -1 for none.
    static int BaseOf(const CGrid& grid, bool acrossRow);

    int GetCount() const;
    int GetBase() const { return m_base; }
    bool IsEmpty(int i) const;
    // 0 for an empty cell.
    float GetValue(int i) const;

    // Whether the size shows its step rather than its value.
    bool ShowsStep(int i) const;
    // The step or the value, whichever the size shows.
    float GetShown(int i) const;
    // The number shown in the table's unit (CUnit::GetAsString); empty for
    // an empty cell with keepEmpty.
    wxString GetText(int i) const;
    // What an edit of the size starts from: the shown text, but the base's
    // own stored text as it stands.
    wxString GetEditText(int i) const;

    // Takes the number as what the size shows (step or value), moves the
    // sizes beyond it by the same change and stores the size as "%f" text,
    // the sizes moved along as floats. True when the size's value changed.
    bool Type(int i, float typed);

    // The step per size that makes the size's value a straight line from
    // the base: its value divided by its distance from the base; 0 for the
    // base itself or without a base.
    float GetPerSize(int i) const;
    // Every size takes perSize × (its position - the base) as a float, the
    // base 0; false, with nothing changed, without a base.
    bool FillLinear(float perSize);

private:
    int Row(int i) const { return m_acrossRow ? m_line : i; }
    int Column(int i) const { return m_acrossRow ? i : m_line; }
    // The neighbour on the base side.
    int Inner(int i) const { return i > m_base ? i - 1 : i + 1; }

    CGrid& m_grid;
    bool m_acrossRow;
    int m_line;
    int m_base;
    bool m_keepEmpty;
};
