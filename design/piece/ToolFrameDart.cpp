#include "design/piece/ToolFrameDart.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/FrameDartDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolFrameDart, CToolDartBase);

namespace {
constexpr int FrameDartStep = 28;
}

void CToolFrameDart::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    int picked = -1;
    if (m_first < 0)
    {
        // A free line or a frame line of its piece.
        picked = PickAt(event, [store](CDataObj* object) {
            CPiece* piece = nullptr;
            return !store->IsPieceObj(object, &piece) || (piece && piece->IsFrameObj(object));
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

void CToolFrameDart::WritePayload(CMemFile& file, int outlineId, int centreId, const CFrameDartDlg& dialog)
{
    file.Write(int32_t(outlineId));
    file.Write(int32_t(centreId));
    file.Write(dialog.m_width);
    dialog.m_grid.Save(&file);
    file.Write(int32_t(dialog.m_openMethod));
}

void CToolFrameDart::RunDialog()
{
    CDesignWnd* canvas = m_canvas;
    CFrameDartDlg dialog(canvas, 10275, _("CFrameDartDlg"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(canvas, m_first, m_second);
    const bool ok = dialog.ShowModal() == wxID_OK;
    if (ok)
    {
        CMemFile file;
        WritePayload(file, m_first, m_second, dialog);
        Reset();
        if (CActionList* history = canvas->GetActionList())
            history->AddRecord(FrameDartStep, file.GetData(), file.GetLength());
    }
    else
        Reset();
    canvas->DeleteOverlayList();
    canvas->Render(ok);
}

void CToolFrameDart::Reset()
{
    ResetDartPicks(m_first, m_second);
}

void CToolFrameDart::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupDart(id, canvas, optionBar, wxS("Frame dart tool tip"));
    m_first = -1;
    m_second = -1;
}
