/*
 * Handles the release of the inner dart tool. The base's pair picking chooses the centre line and
 * then the waist line, accepting any object as the waist. Once both are held, the dialog runs and
 * its values become the payload of step 30. WritePayload is static and depends only on the ids and
 * the dialog passed in.
 */
#include "design/piece/ToolInnerDart.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/InnerDartDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolInnerDart, CToolDartPair);

namespace {
constexpr int InnerDartStep = 30;
}

void CToolInnerDart::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    // A free line or an inner line of its piece first.
    const auto centre = [store](CDataObj* object) {
        CPiece* piece = nullptr;
        return !store->IsPieceObj(object, &piece) || (piece && !piece->IsFrameObj(object) && !piece->IsHoleObj(object));
    };
    if (!PickPair(event, centre, [](CDataObj*) { return true; }) || !HasBoth())
        return;
    CInnerDartDlg dialog(m_canvas, 10280, _("Inner dart"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(m_canvas, m_first, m_second);
    // The ids are copied into locals, so the payload lambda captures fixed values instead of
    // reading the members when it runs.
    const int first = m_first, second = m_second;
    RunAndRecord(dialog, InnerDartStep, [&](CMemFile& file) { WritePayload(file, first, second, dialog); });
}

void CToolInnerDart::WritePayload(CMemFile& file, int centreId, int waistId, const CInnerDartDlg& dialog)
{
    // Both ids go out as 32-bit integers whatever the size of int, ahead of the dialog's values in
    // this fixed order.
    file.Write(int32_t(centreId));
    file.Write(int32_t(waistId));
    file.Write(dialog.m_waist);
    dialog.m_grid.Save(&file);
    file.Write(dialog.m_up);
    file.Write(dialog.m_down);
    file.Write(dialog.m_keep);
}

void CToolInnerDart::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupPair(id, canvas, optionBar, wxTRANSLATE("Inner dart tool tip"));
}
