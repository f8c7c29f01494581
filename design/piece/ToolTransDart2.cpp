#include "design/piece/ToolTransDart2.h"

#include <vector>

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/OutLine.h"
#include "design/piece/TransDart2Dlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolTransDart2, CToolDartBase);

namespace {
constexpr int TransDart2Step = 32;

CPiece* PieceOf(CDataManage* store, int id)
{
    CPiece* piece = nullptr;
    return store->IsPieceObj(id, &piece) ? piece : nullptr;
}

// The ends the two legs do not share (point ids).
void FarEnds(CDataObj* leg1, CDataObj* leg2, int& far1, int& far2)
{
    const int a0 = leg1->Point(0)->GetID(), a1 = leg1->Point(leg1->NumPoints() - 1)->GetID();
    const int b0 = leg2->Point(0)->GetID(), b1 = leg2->Point(leg2->NumPoints() - 1)->GetID();
    if (a0 == b0)
        far1 = a1, far2 = b1;
    else if (a0 == b1)
        far1 = a1, far2 = b0;
    else if (a1 == b0)
        far1 = a0, far2 = b1;
    else
        far1 = a0, far2 = b0;
}

// Whether an outline object of the legs' piece runs across the dart's
// mouth, from one leg's open end to the other's. The walk round the outline
// may start at such an edge and then pass a leg's open end by.
bool OutlineCrossesMouth(CDataManage* store, int leg1, int leg2)
{
    CDataObj* first = store->GetObject(leg1);
    CDataObj* second = store->GetObject(leg2);
    CPiece* piece = PieceOf(store, leg1);
    if (!first || !second || !piece || !first->IsConnect(second))
        return false;
    int far1 = -1, far2 = -1;
    FarEnds(first, second, far1, far2);
    for (int id : piece->GetFrame())
    {
        CDataObj* object = id == leg1 || id == leg2 ? nullptr : store->GetObject(id);
        if (!object || object->NumPoints() < 2)
            continue;
        const int a = object->Point(0)->GetID(), b = object->Point(object->NumPoints() - 1)->GetID();
        if ((a == far1 && b == far2) || (a == far2 && b == far1))
            return true;
    }
    return false;
}
} // namespace

bool FindTransferObjects(int leg1, int leg2, int transferLine, wxArrayInt& set, CDesignWnd* canvas)
{
    set.Clear();
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    CDataObj* first = store ? store->GetObject(leg1) : nullptr;
    CDataObj* second = store ? store->GetObject(leg2) : nullptr;
    CPiece* piece = first ? PieceOf(store, leg1) : nullptr;
    if (!piece || !second)
        return false;
    COutLine chain(store);
    if (!first->IsConnect(second))
        return false;
    int start1 = leg1, start2 = leg2;
    if (piece->IsFrameObj(leg1))
    {
        if (!piece->IsFrameObj(leg2))
            return false;
    }
    else
    {
        if (!piece->IsInnerObj(leg2))
            return false;
        int far1 = -1, far2 = -1;
        FarEnds(first, second, far1, far2);
        wxArrayInt users1, users2;
        store->GetObjsUsePt(far1, users1);
        store->GetObjsUsePt(far2, users2);
        start1 = start2 = -1;
        for (int o1 : users1)
        {
            if (o1 == leg1)
                continue;
            for (int o2 : users2)
                if (o2 != leg2 && store->GetObject(o1)->IsConnect(store->GetObject(o2)))
                {
                    start1 = o1;
                    start2 = o2;
                    break;
                }
            if (start1 >= 0)
                break;
        }
        if (start1 < 0)
            return false;
    }
    chain.AddObject(start1);
    chain.AddObject(start2);
    for (int id : piece->GetFrame())
        if (id != start1 && id != start2)
            chain.AddObject(id);
    // Without one chain there is no "round the outline" to walk.
    if (!chain.Build())
        return false;
    CDataObj* line = store->GetObject(transferLine);
    if (!line)
        return false;
    const wxArrayInt& objects = chain.GetObjects();
    for (size_t i = 2; i < objects.GetCount(); ++i)
    {
        set.Add(objects[i]);
        CDataObj* object = store->GetObject(objects[i]);
        float x = 0, y = 0;
        if (object && line->Cross(object, x, y, false) != 0)
            break;
    }
    return true;
}

void CToolTransDart2::OnLButtonUp(wxMouseEvent& event)
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!store)
        return;
    CPiece* piece = m_picks.IsEmpty() ? nullptr : PieceOf(store, m_picks[0]);
    const int picked = PickAt(event, [this, store, piece](CDataObj* object) {
        CPiece* own = nullptr;
        return store->IsPieceObj(object, &own) && own && m_picks.Index(object->GetID()) == wxNOT_FOUND &&
               (m_picks.IsEmpty() || own == piece);
    });
    if (picked >= 0)
    {
        store->GetObject(picked)->Select(true, true);
        m_picks.Add(picked);
        m_busy = true;
    }
    m_canvas->Render(picked >= 0);
    if (picked >= 0 && m_picks.GetCount() == 3)
        RunDialog();
}

void CToolTransDart2::OnRButtonDown(wxMouseEvent& /*event*/)
{
    // The dialog opens at the third pick: picks before it are not enough.
    if (m_picks.IsEmpty())
        Reset();
    else
        ResetAndTell(wxTRANSLATE("Pick the two legs of a piece's dart, which meet at its tip, then the new dart line "
                                 "on the same piece."));
}

void CToolTransDart2::RunDialog()
{
    CDesignWnd* canvas = m_canvas;
    // The set turns only when one of its objects shares an end point with
    // a leg, as the step itself asks (the legs in pick order); what the
    // tool needs when it does not, whether no objects were found or those
    // found touch no leg, and then whether an edge across the dart's mouth
    // led the walk past the leg's open end.
    const wxArrayInt picks = m_picks;
    auto lacks = [this, canvas, &picks]() -> const char* {
        if (m_set.IsEmpty())
            return wxTRANSLATE("No objects to turn were found. Pick the two legs of a piece's dart, which meet at "
                               "its tip; the piece's outline must run on from their open ends as one chain.");
        CDataManage* store = canvas->GetDM();
        const std::vector<int> set(m_set.begin(), m_set.end());
        if (CActionList::TransferMovingLeg(store, picks[0], picks[1], set) >= 0)
            return nullptr;
        if (OutlineCrossesMouth(store, picks[0], picks[1]))
            return wxTRANSLATE("An edge of the outline runs across the dart's mouth, from one leg's open end to the "
                               "other's. Delete that edge and make the piece again, so that its outline runs on from "
                               "each leg's open end.");
        return wxTRANSLATE("The objects that turn must begin at a leg's open end. Split the edge where a leg ends on "
                           "it, or draw the outline as a chain.");
    };
    // Found none, the set is empty.
    FindTransferObjects(m_picks[0], m_picks[1], m_picks[2], m_set, canvas);
    if (const char* needs = lacks())
    {
        ResetAndTell(needs);
        return;
    }
    CTransDart2Dlg dialog(canvas, 10289, _("Translate dart 2"), wxDefaultPosition, wxSize(400, 300));
    dialog.SetData(canvas, m_picks[0], m_picks[1], m_picks[2], &m_set);
    // The legs in pick order, whichever way the dialog turned; the set it
    // found last, which "Swap trans dir" may have turned to the other side.
    RunAndRecord(
        dialog, TransDart2Step,
        [&](CMemFile& file) {
            CTransDartDlg::WriteTransDart2(file, picks[0], picks[1], picks[2], dialog.m_scale, dialog.m_centre,
                                           m_set);
        },
        lacks);
}

void CToolTransDart2::Reset()
{
    m_set.Clear();
    ResetPickList(m_picks);
}

void CToolTransDart2::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    SetupDart(id, canvas, optionBar, wxTRANSLATE("Translate dart 2 tool tip"));
}
