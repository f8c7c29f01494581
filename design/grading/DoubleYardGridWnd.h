#pragma once

#include <wx/panel.h>

#include "design/grading/YardGridWnd.h"

// The per-size offsets of one grading rule as a window: one row per size of
// the open garment (the base size's row primary) and the columns "Horz"
// and "Vert", each a size's offset from the base size along the rule's
// axes. Every row but the base row shows and takes its step to the row on
// the base side; the base row takes no keys or double clicks. A double
// click on a row header makes both columns straight lines from the base
// through that size. The changed flags tell the grading dialog which
// columns changed since it last cleared them.
class CDoubleYardGridWnd : public CYardGridWnd
{
    wxDECLARE_DYNAMIC_CLASS(CDoubleYardGridWnd);

public:
    // No window (for creation from the class information).
    CDoubleYardGridWnd();
    // The table of the open garment's sizes, every cell 0, no flag set.
    CDoubleYardGridWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);

    using CGrid::operator=;

    // One row per size of the open garment again (the base size's row
    // primary), every cell 0, no flag set.
    void LoadSizes();

    // Every cell of the column becomes 0, the base row's too; the column's
    // flag is set.
    void ClearHorz();
    void ClearVert();
    bool IsHorzChanged() const { return m_horzChanged; }
    bool IsVertChanged() const { return m_vertChanged; }
    void SetHorzChanged(bool changed) { m_horzChanged = changed; }
    void SetVertChanged(bool changed) { m_vertChanged = changed; }
    // The primary row's name; empty when none is primary.
    wxString GetBaseSizeName() const { return GetPrimary(true); }

protected:
    wxString GetCornerText() const override;
    bool IsLocked(int row) const override;
    void Commit(int row, int column, const wxString& text) override;
    void DeleteCell(int row, int column) override;
    void OnRowHeaderDClick(int row) override;
    // The columns share the width.
    void OnResized(int width) override;
    wxColour GetColumnNameColour(int column) const override;

private:
    void SetChanged(int column);
    void ClearColumn(int column);

    bool m_horzChanged = false;
    bool m_vertChanged = false;
};
