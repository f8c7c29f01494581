#include "design/piece/ToolDartHill.h"

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolDartHill, CToolDartPair);

namespace {
constexpr int DartHillStep = 29;
}

void CToolDartHill::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    CPiece* piece = nullptr;
    if (m_first >= 0)
        store->IsPieceObj(m_first, &piece);
    // The second leg of the first's piece, when it has one; taken from a
    // rubber band, it stands out as the first does.
    const bool band = IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY());
    if (!PickPair(event, [](CDataObj*) { return true; },
                  [piece](CDataObj* object) { return !piece || piece->IsPieceObj(object); }, band) ||
        !HasBoth())
        return;
    // The step closes the dart against the outline beyond its open ends:
    // legs that end on the middle of an edge have none to close against.
    if (!CActionList::DartHillMeetsOutline(store, m_first, m_second))
    {
        ResetAndTell(wxTRANSLATE("The legs' open ends must be end points of the outline. Split the edge where a "
                                 "leg ends on it, or draw the outline as a chain."));
        return;
    }
    CMemFile file;
    file.Write(int32_t(m_first));
    file.Write(int32_t(m_second));
    if (CActionList* history = m_canvas->GetActionList())
        history->AddRecord(DartHillStep, file.GetData(), file.GetLength());
    Reset();
}

void CToolDartHill::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupPair(id, canvas, optionBar, wxTRANSLATE("Dart hill tool tip"));
}
