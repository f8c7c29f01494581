/*
 * Collects picks on objects that belong to no piece: the first two are the dart legs, the third is
 * the new dart line and the rest turn. The right button checks that the legs meet and that
 * CActionList::TransferMovingLeg accepts the turning objects. It then runs the dialog and records
 * step 31 from the dialog's scale and the picks.
 */
#include "design/piece/ToolTransDart.h"

#include <vector>

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/TransDartDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolTransDart, CToolDartBase);

namespace {
constexpr int TransDartStep = 31;
}

void CToolTransDart::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    // A pick must not belong to a piece and must not already be listed.
    const int picked = PickAt(event, [this, store](CDataObj* object) {
        return !store->IsPieceObj(object, nullptr) && m_picks.Index(object->GetID()) == wxNOT_FOUND;
    });
    if (picked >= 0)
    {
        // The legs and the transfer line stand apart from the turning objects.
        store->GetObject(picked)->Select(true, m_picks.GetCount() < 3);
        m_picks.Add(picked);
        m_busy = true;
    }
    m_canvas->Render(picked >= 0);
}

void CToolTransDart::OnRButtonDown(wxMouseEvent& /*event*/)
{
    // With no picks, a right press only resets.
    if (m_picks.IsEmpty())
    {
        Reset();
        return;
    }
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    // At least four picks are needed (two legs, a line and one turning object), and the legs must
    // share an end.
    CDataObj* leg1 = store && m_picks.GetCount() >= 4 ? store->GetObject(m_picks[0]) : nullptr;
    CDataObj* leg2 = leg1 ? store->GetObject(m_picks[1]) : nullptr;
    if (!leg1 || !leg2 || !leg1->IsConnect(leg2))
    {
        ResetAndTell(wxTRANSLATE("Pick the two legs of the dart, which meet at its tip, then the new dart line, then "
                                 "the objects that turn; then click the right button."));
        return;
    }
    wxArrayInt turning;
    // Turning objects start at index 3.
    for (size_t i = 3; i < m_picks.GetCount(); ++i)
        turning.Add(m_picks[i]);
    // The step turns the leg that a turning object shares an end point
    // with: objects that touch no leg (the sides of a rectangle drawn in
    // one drag, joined at its corners only) turn nothing.
    if (CActionList::TransferMovingLeg(store, m_picks[0], m_picks[1],
                                       std::vector<int>(turning.begin(), turning.end())) < 0)
    {
        ResetAndTell(wxTRANSLATE("The objects that turn must begin at a leg's open end. Split the edge where a leg "
                                 "ends on it, or draw the outline as a chain."));
        return;
    }
    CTransDartDlg dialog(m_canvas, 10287, _("Translate dart"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(m_canvas, m_picks[0], m_picks[1], m_picks[2], &turning);
    // The step is written from this copy of the picks and from turning, with the scale read from
    // the dialog.
    const wxArrayInt picks = m_picks;
    RunAndRecord(dialog, TransDartStep, [&](CMemFile& file) {
        CTransDartDlg::WriteTransDart(file, picks[0], picks[1], picks[2], dialog.m_scale, turning);
    });
}

void CToolTransDart::Reset()
{
    ResetPickList(m_picks);
}

void CToolTransDart::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupDart(id, canvas, optionBar, wxTRANSLATE("Translate dart tool tip"));
}
