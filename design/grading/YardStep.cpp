/*
 * Every read and write goes through Row and Column, which turn a position along the line into a
 * cell, so the same step arithmetic serves a row across the columns and a column down the rows.
 * Display runs GetText, GetShown, ShowsStep; an edit runs Type, which turns the typed step into a
 * value and shifts the outer sizes by the same change.
 */
#include "design/grading/YardStep.h"

#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"

CYardStep::CYardStep(CGrid& grid, bool acrossRow, int line, int base, bool keepEmpty)
    : m_grid(grid), m_acrossRow(acrossRow), m_line(line), m_base(base < GetCount() ? base : -1),
      m_keepEmpty(keepEmpty)
{
}

int CYardStep::BaseOf(const CGrid& grid, bool acrossRow)
{
    const wxString name = grid.GetPrimary(!acrossRow);
    if (name.empty())
        return -1;
    return acrossRow ? grid.GetColumnIndex(name) : grid.GetRowIndex(name);
}

int CYardStep::GetCount() const
{
    return m_acrossRow ? m_grid.GetColumnCount() : m_grid.GetRowCount();
}

bool CYardStep::IsEmpty(int i) const
{
    return m_grid.GetAsString(Row(i), Column(i)).empty();
}

float CYardStep::GetValue(int i) const
{
    return m_grid.GetAsFloat(Row(i), Column(i));
}

bool CYardStep::ShowsStep(int i) const
{
    if (m_base < 0 || i == m_base || i < 0 || i >= GetCount())
        return false;
    return !m_keepEmpty || (!IsEmpty(i) && !IsEmpty(Inner(i)));
}

float CYardStep::GetShown(int i) const
{
    if (!ShowsStep(i))
        return GetValue(i);
    // Example: values 10, 12, 15 with base 0 show 10, 2, 3; with base 2 they show 2, 3, 15.
    return i > m_base ? GetValue(i) - GetValue(i - 1) : GetValue(i + 1) - GetValue(i);
}

wxString CYardStep::GetText(int i) const
{
    if (m_keepEmpty && IsEmpty(i))
        return wxString();
    return CUnit::GetAsString(m_grid.GetUnit(), GetShown(i));
}

wxString CYardStep::GetEditText(int i) const
{
    if (i == m_base)
        return m_grid.GetAsString(Row(i), Column(i));
    return GetText(i);
}

bool CYardStep::Type(int i, float typed)
{
    if (i < 0 || i >= GetCount())
        return false;
    const float old = GetValue(i);
    float value = typed;
    if (m_base >= 0 && i > m_base)
        value = GetValue(i - 1) + typed;
    else if (m_base >= 0 && i < m_base)
        value = GetValue(i + 1) - typed;
    // Example: base 0, values 10, 12, 15, typing 4 at position 1: value 14, delta 2, position 2
    // becomes 17, so its step stays 3.
    const float delta = value - old;
    auto move = [&](int j) {
        if (!m_keepEmpty || !IsEmpty(j))
            m_grid.SetAsFloat(Row(j), Column(j), GetValue(j) + delta);
    };
    if (m_base >= 0)
    {
        // Outwards from the edited size; the base moves everything.
        if (i <= m_base)
            for (int j = i - 1; j >= 0; --j)
                move(j);
        if (i >= m_base)
            for (int j = i + 1; j < GetCount(); ++j)
                move(j);
    }
    m_grid.SetAsString(Row(i), Column(i), CNumberText::Fixed(double(value), 6));
    return value != old;
}

float CYardStep::GetPerSize(int i) const
{
    if (m_base < 0 || i == m_base)
        return 0;
    // Example: base 2 and a value of 6 at position 4 give 3 per size.
    return GetValue(i) / float(i - m_base);
}

bool CYardStep::FillLinear(float perSize)
{
    if (m_base < 0)
        return false;
    for (int j = 0; j < GetCount(); ++j)
        m_grid.SetAsFloat(Row(j), Column(j), float(j - m_base) * perSize + 0.0f); // no -0
    return true;
}
