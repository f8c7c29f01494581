/*
 * Toggles pieces in and out of a set with left presses, holding them by name. A right press while
 * any pieces are held opens the area and perimeter dialog with those names that still find a
 * piece, then resets. Names are looked up again on each use, so a piece that is gone is skipped.
 */
#include "design/tools/ToolMeasureArea.h"

#include <vector>

#include "design/canvas/DesignWnd.h"
#include "design/tools/MeasureAreaDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMeasureArea, CToolMeasureBase);

void CToolMeasureArea::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupTool(id, canvas, optionBar, wxS("Measure.cur"), wxTRANSLATE("Measure object area and perimeter tool tip"));
}

void CToolMeasureArea::OnLButtonDown(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    CPiece* piece = data->HitPiece(x, y);
    if (!piece)
        return;
    // Pressing a piece already held deselects it and drops its name, so a second press undoes the
    // first.
    const int at = m_pieces.Index(piece->GetName());
    if (at == wxNOT_FOUND)
    {
        piece->Select(true);
        m_pieces.Add(piece->GetName());
    }
    else
    {
        piece->Select(false);
        m_pieces.RemoveAt(size_t(at));
    }
    // The tool is busy exactly while at least one name is held.
    m_busy = !m_pieces.IsEmpty();
    m_canvas->Render(true);
}

void CToolMeasureArea::OnRButtonDown(wxMouseEvent&)
{
    // A right press with nothing held does nothing, not even a reset.
    if (!m_canvas || !m_busy)
        return;
    CDataManage* data = m_canvas->GetDM();
    std::vector<CPiece*> pieces;
    // Names that no longer find a piece are left out of the dialog's list.
    for (const wxString& name : m_pieces)
        if (CPiece* piece = data ? data->GetPiece(name) : nullptr)
            pieces.push_back(piece);
    ShowDialog<CMeasureAreaDlg>(_("Measure the object area and perimeter"), &pieces);
    Reset();
}

void CToolMeasureArea::Reset()
{
    CToolMeasureBase::Reset();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Noted before clearing, so the render below runs only if something was held.
    const bool had = !m_pieces.IsEmpty();
    for (const wxString& name : m_pieces)
        if (CPiece* piece = data ? data->GetPiece(name) : nullptr)
            piece->Select(false);
    m_pieces.Clear();
    m_busy = false;
    if (HasLiveCanvas(*this) && had)
        m_canvas->Render(true);
}
