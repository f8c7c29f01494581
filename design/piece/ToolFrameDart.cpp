/*
 * Handles the frame dart tool's release. The first pick must be a free line or curve, or a frame
 * line of its own piece; the second pick can be any object. The frame dart dialog is then opened
 * on the pair and handed to RunAndRecord, together with a writer that lays out the step's payload
 * from the two ids and the dialog's values.
 */
#include "design/piece/ToolFrameDart.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/FrameDartDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolFrameDart, CToolDartPair);

namespace {
constexpr int FrameDartStep = 28;
}

void CToolFrameDart::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    // A free line or a frame line of its piece first.
    const auto outline = [store](CDataObj* object) {
        CPiece* piece = nullptr;
        return !store->IsPieceObj(object, &piece) || (piece && piece->IsFrameObj(object));
    };
    if (!PickPair(event, outline, [](CDataObj*) { return true; }) || !HasBoth())
        return;
    CFrameDartDlg dialog(m_canvas, 10275, _("Frame dart"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(m_canvas, m_first, m_second);
    // The payload lambda captures these copies and does not read m_first and m_second when it
    // runs.
    const int first = m_first, second = m_second;
    RunAndRecord(dialog, FrameDartStep, [&](CMemFile& file) { WritePayload(file, first, second, dialog); });
}

// Field order: outline id and centre id as 32-bit ints, then the width in its own type, then the
// grid's own save, then the open method as a 32-bit int. A reader must take the fields in this
// same order.
void CToolFrameDart::WritePayload(CMemFile& file, int outlineId, int centreId, const CFrameDartDlg& dialog)
{
    file.Write(int32_t(outlineId));
    file.Write(int32_t(centreId));
    file.Write(dialog.m_width);
    dialog.m_grid.Save(&file);
    file.Write(int32_t(dialog.m_openMethod));
}

void CToolFrameDart::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupPair(id, canvas, optionBar, wxTRANSLATE("Frame dart tool tip"));
}
