#include "design/piece/ToolDartHill.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolDartHill, CToolDartBase);

namespace {
constexpr int DartHillStep = 29;
}

void CToolDartHill::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    int picked = -1;
    if (m_first < 0)
    {
        picked = PickAt(event, [](CDataObj*) { return true; });
        if (picked >= 0)
        {
            store->GetObject(picked)->Select(true, true);
            m_first = picked;
            m_busy = true;
        }
    }
    else if (m_second < 0)
    {
        CPiece* piece = nullptr;
        store->IsPieceObj(m_first, &piece);
        picked = PickAt(event, [this, piece](CDataObj* object) {
            return object->GetID() != m_first && (!piece || piece->IsPieceObj(object));
        });
        if (picked >= 0)
        {
            store->GetObject(picked)->Select(true, IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()));
            m_second = picked;
        }
    }
    if (picked < 0 || m_first < 0 || m_second < 0)
    {
        m_canvas->Render(picked >= 0);
        return;
    }
    CMemFile file;
    file.Write(int32_t(m_first));
    file.Write(int32_t(m_second));
    if (CActionList* history = m_canvas->GetActionList())
        history->AddRecord(DartHillStep, file.GetData(), file.GetLength());
    Reset();
}

void CToolDartHill::Reset()
{
    ResetDartPicks(m_first, m_second);
}

void CToolDartHill::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupDart(id, canvas, optionBar, wxS("Dart hill tool tip"));
    m_first = -1;
    m_second = -1;
}
