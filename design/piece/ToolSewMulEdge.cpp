/*
 * Edits the mul edge of one frame edge through a modal dialog. A left-button release picks the
 * edge: with a rubber band, the first frame edge the rectangle touches; with a click, the frame
 * edge under the cursor. Each pick keeps the end it was nearer. EditMulEdge loads the piece's
 * current MULEDGE and a per-size table, shows the dialog, then records step 20 with the table,
 * piece name and edge, or step 21 to remove an edge that existed. The edge stays highlighted only
 * while the dialog is open.
 */
#include "design/piece/ToolSewMulEdge.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/MulEdgeDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/history/StepSpacing.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolSewMulEdge, CToolSewPickBase);

bool CToolSewMulEdge::PrepareTable(const RECORD* record, const CGrid& sizeTable, CGrid& table)
{
    // The step's table is used only when ReadStepTables accepts it; otherwise the grid is built
    // for the garment's sizes and cleared, so every size starts empty.
    if (ReadStepTables(record, {SetMulEdgeStep}, {&table}, true))
        return true;
    MakeSizeGrid(table, sizeTable);
    table.CleanData();
    return false;
}

void CToolSewMulEdge::OnLButtonUp(wxMouseEvent& event)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!ReleaseInModel(event, x1, y1, x2, y2))
        return;
    // IsBoxPick is given screen pixels, so a drag is judged on the screen while the pick itself
    // uses the model points.
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        const CSelObjInfoArray edges = FrameEdgesTouched(x1, y1, x2, y2);
        // Only the first frame edge in the selection's order is edited; any other edges the
        // rectangle touched are ignored, and touching none only repaints.
        if (edges.GetCount() > 0)
            EditMulEdge(edges.Item(0).id, edges.Item(0).nearStart);
        else
            Redraw(false);
        return;
    }
    CDataObj* object = HitAt(x2, y2);
    // A click on empty space, or on an object outside a piece's frame, repaints without rebuilding
    // and opens nothing.
    if (!FramePiece(Data(), object))
    {
        Redraw(false);
        return;
    }
    EditMulEdge(object->GetID(), PickedNearStart(object, x2, y2));
}

void CToolSewMulEdge::EditMulEdge(int id, bool fromStart)
{
    CDesignWnd* canvas = m_canvas;
    CDataManage* data = Data();
    CDataObj* object = data->GetObject(id);
    CPiece* piece = FramePiece(data, object);
    CActionList* history = canvas->GetActionList();
    CGarment* garment = history ? history->GetGarment() : nullptr;
    // Both the piece and the garment are needed, the garment for its size grid; without either, no
    // dialog opens and nothing is selected.
    if (!piece || !garment)
        return;
    // The edge is highlighted and the display list rebuilt so the highlight shows behind the modal
    // dialog.
    object->Select(true, false);
    canvas->Render(true);

    MULEDGE edge;
    // had records whether the piece already carries a mul edge here; it decides whether an empty
    // length later records a removal. edgeId and fromStart are then overwritten with this pick.
    const bool had = piece->GetMulEdge(object, &edge);
    edge.edgeId = id;
    edge.fromStart = fromStart;
    CGrid table;
    const bool tableFromStep = PrepareTable(history->GetRecord(edge.stepIndex), *garment->GetSizeGrid(), table);

    CMulEdgeDlg dialog(canvas, 10204, _("Free edge"), wxDefaultPosition, wxSize(400, 300),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    const UNIT unit = garment->GetSizeGrid()->GetUnit();
    // The title gets the edge's length in the size grid's unit, so the user sees the full length
    // while entering values.
    dialog.SetTitle(wxString::Format(wxS("%s  Edge Length : %s %s"), dialog.GetTitle(),
                                     CUnit::GetAsString(unit, object->GetLength()), CUnit::GetUnitName(unit)));
    dialog.SetData(canvas, &edge, &table, tableFromStep);
    const wxString name = piece->GetName();
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The object is looked up again by id, and deselected only when the data and the object still
    // exist.
    if (CDataObj* still = Data() ? Data()->GetObject(id) : nullptr)
        still->Select(false, false);
    // A positive length records step 20 with the table, then the piece name, then the edge, in
    // that order; if any write fails, nothing is recorded.
    if (ok && edge.edgeLength > 0)
    {
        CMemFile file;
        table.Save(&file);
        file.Write(name);
        edge.Save(&file);
        if (!file.Failed())
            history->AddRecord(SetMulEdgeStep, file.GetData(), file.GetLength());
    }
    else if (ok && had)
    {
        // Step 21 needs only the piece name and the edge id. Cancel, or an empty length on an edge
        // that had none, records nothing.
        CStepPayload payload;
        payload.Text(name).Int(id);
        payload.Record(canvas, RemoveMulEdgeStep);
    }
    // Every path that reaches the dialog ends with a rebuilding render, whether or not a step was
    // recorded.
    Redraw(true);
}

void CToolSewMulEdge::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupSewTool(id, canvas, optionBar, wxS("MulEdge.cur"), wxTRANSLATE("Free edge tool tip"));
}
