#include "design/piece/ToolInnerDart.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/InnerDartDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolInnerDart, CToolDartBase);

namespace {
constexpr int InnerDartStep = 30;
}

void CToolInnerDart::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    int picked = -1;
    if (m_first < 0)
    {
        // A free line or an inner line of its piece.
        picked = PickAt(event, [store](CDataObj* object) {
            CPiece* piece = nullptr;
            return !store->IsPieceObj(object, &piece) ||
                   (piece && !piece->IsFrameObj(object) && !piece->IsHoleObj(object));
        });
        if (picked >= 0)
        {
            store->GetObject(picked)->Select(true, true);
            m_first = picked;
            m_busy = true;
        }
    }
    else if (m_second < 0)
    {
        picked = PickAt(event, [this](CDataObj* object) { return object->GetID() != m_first; });
        if (picked >= 0)
        {
            store->GetObject(picked)->Select(true, false);
            m_second = picked;
        }
    }
    m_canvas->Render(picked >= 0);
    if (m_first >= 0 && m_second >= 0)
        RunDialog();
}

void CToolInnerDart::WritePayload(CMemFile& file, int centreId, int waistId, const CInnerDartDlg& dialog)
{
    file.Write(int32_t(centreId));
    file.Write(int32_t(waistId));
    file.Write(dialog.m_waist);
    dialog.m_grid.Save(&file);
    file.Write(dialog.m_up);
    file.Write(dialog.m_down);
    file.Write(dialog.m_keep);
}

void CToolInnerDart::RunDialog()
{
    CDesignWnd* canvas = m_canvas;
    CInnerDartDlg dialog(canvas, 10280, _("CInnerDartDlg"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(canvas, m_first, m_second);
    const bool ok = dialog.ShowModal() == wxID_OK;
    if (ok)
    {
        CMemFile file;
        WritePayload(file, m_first, m_second, dialog);
        Reset();
        if (CActionList* history = canvas->GetActionList())
            history->AddRecord(InnerDartStep, file.GetData(), file.GetLength());
    }
    else
        Reset();
    canvas->DeleteOverlayList();
    canvas->Render(ok);
}

void CToolInnerDart::Reset()
{
    ResetDartPicks(m_first, m_second);
}

void CToolInnerDart::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupDart(id, canvas, optionBar, wxS("Inner dart tool tip"));
    m_first = -1;
    m_second = -1;
}
