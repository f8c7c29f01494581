#pragma once

#include "design/grading/YardGridWnd.h"

// A table of values with one column per size (the base size's column
// primary), one row per value, as the per-size value popup and the size
// table show it. In step display every size shows and takes its step to
// the neighbouring size on the base side; in absolute display, and on a
// table without a primary column, every cell shows and takes its own value,
// and an empty entry empties the cell. Empty cells show nothing and are
// never moved.
class CValueGridWnd : public CYardGridWnd
{
    wxDECLARE_ABSTRACT_CLASS(CValueGridWnd);

public:
    // A change of the table through these redraws the window, fits its bars
    // and scrolls to the new column or row; each sets the modified flag.
    CColumn* AddColumn(const wxString& name, int width) override;
    CColumn* InsertColumn(int index, const wxString& name, int width) override;
    bool RemoveColumn(const wxString& name) override;
    CRow* AddRow(const wxString& name, int height) override;
    CRow* InsertRow(int index, const wxString& name, int height) override;
    bool RemoveRow(const wxString& name) override;

    // True (after construction) while the cells show their own values.
    bool IsAbsolute() const { return m_absolute; }
    void SetAbsolute(bool absolute);
    // Set by every edit, cleared cell and change through the operations
    // above.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // The row headers as wide as the widest row name, at least 80 pixels,
    // and 4 more; then the bars are fitted.
    void UpdateRowHeaderWidth();

protected:
    CValueGridWnd();

    wxString GetCornerText() const override;
    bool ShowsSteps() const override { return !m_absolute; }
    void Commit(int row, int column, const wxString& text) override;
    void DeleteCell(int row, int column) override;

    // What adding and inserting a column or row do to the window.
    void ColumnAdded(CColumn* column);
    void RowAdded(CRow* row);

    bool m_modified = false;

private:
    bool m_absolute = true;
};
