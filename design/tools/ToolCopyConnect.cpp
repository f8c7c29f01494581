#include "design/tools/ToolCopyConnect.h"

#include <GL/gl.h>
#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ConnectMoves.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/PointF.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolCopyConnect, CToolPressBase);

void CToolCopyConnect::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    m_state = Choosing;
    m_dragged = nullptr;
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxS("Copy connect tool tip"));
}

void CToolCopyConnect::ShowOptionBar()
{
    ShowConnectGroupBar(*this);
}

CDataManage* CToolCopyConnect::Data() const
{
    return m_canvas ? m_canvas->GetDM() : nullptr;
}

CDataObj* CToolCopyConnect::Master() const
{
    CDataManage* data = Data();
    return data && !m_chosen.IsEmpty() ? data->GetObject(m_chosen[0]) : nullptr;
}

void CToolCopyConnect::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
    if (m_state != Editing)
        return;
    CPointF* under = CConnectMoves::PointAt(m_canvas, event.GetX(), event.GetY());
    CDataObj* master = Master();
    m_dragged = under && master && master->IsObjectPt(under->GetID()) ? under : nullptr;
}

void CToolCopyConnect::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Editing)
    {
        if (m_dragged)
            m_canvas->Render(true);
        m_dragged = nullptr;
        return;
    }
    CDataObj* object = CConnectMoves::PickObject(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
    if (!object)
    {
        m_canvas->Render(false);
        return;
    }
    Choose(object->GetID());
}

void CToolCopyConnect::Choose(int id)
{
    CDataObj* object = Data()->GetObject(id);
    const int at = m_chosen.Index(id);
    if (at == wxNOT_FOUND)
    {
        CDataObj* master = Master();
        if (master && master->NumPoints() != object->NumPoints())
        {
            m_canvas->Render(false);
            ShowMessageBox(_("The selected two objects has not same points!"), _("Information"),
                           wxOK | wxICON_INFORMATION, m_canvas);
            return;
        }
        object->Select(true, true);
        m_chosen.Add(id);
    }
    else
    {
        object->Select(false, false);
        m_chosen.RemoveAt(size_t(at));
    }
    if (CDataObj* master = Master())
        master->Select(true, false);
    m_busy = !m_chosen.IsEmpty();
    m_canvas->Render(true);
}

void CToolCopyConnect::OnRButtonDown(wxMouseEvent&)
{
    if (!m_canvas)
        return;
    if (m_state == Choosing)
    {
        if (m_chosen.GetCount() < 2)
            return;
        SetToolCursor(wxS("Modify.cur"));
        m_snapshot.Destroy();
        Data()->SaveObjects(m_chosen, &m_snapshot);
        m_state = Editing;
        return;
    }
    RecordMoves();
    Reset();
}

bool CToolCopyConnect::RecordMoves()
{
    const std::vector<CConnectMoves::Move> moves = CConnectMoves::Compare(Master(), m_snapshot);
    if (moves.empty())
        return false;
    CStepPayload payload;
    payload.Int(int32_t(m_chosen.GetCount()));
    for (int id : m_chosen)
        payload.Int(id);
    CConnectMoves::Write(payload, moves);
    // The step alone moves the points: the drags are undone first.
    CConnectMoves::PutBack(Data(), m_snapshot);
    m_dragged = nullptr;
    return payload.Record(m_canvas, StepCopyConnect);
}

void CToolCopyConnect::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_state == Choosing)
    {
        DrawRubberBand(event);
        return;
    }
    CDataManage* data = Data();
    CDataObj* master = Master();
    if (!master)
        return;
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT) && m_dragged)
    {
        float x0 = float(m_pressX), y0 = float(m_pressY);
        float x = float(event.GetX()), y = float(event.GetY());
        if (!m_canvas->ScreenToModel(x0, y0) || !m_canvas->ScreenToModel(x, y))
            return;
        const float dx = x - x0, dy = y - y0;
        m_pressX = event.GetX();
        m_pressY = event.GetY();
        const int index = master->PointIndex(m_dragged);
        m_dragged->Offset(dx, dy);
        for (size_t i = 1; i < m_chosen.GetCount(); ++i)
        {
            CDataObj* other = data->GetObject(m_chosen[i]);
            CPointF* pt = other ? other->Point(index) : nullptr;
            if (pt)
                pt->Offset(dx, dy);
        }
        m_canvas->BeginTempDraw();
        if (!m_canvas->HasContext())
            return;
        const CDesignApp* app = CDesignApp::Running();
        const bool lengths = app && app->ShowLength;
        glPushAttrib(GL_LINE_BIT);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFCFC);
        for (int id : m_chosen)
            if (CDataObj* object = data->GetObject(id))
                object->Draw(lengths, data->GetColor());
        glPopAttrib();
        m_canvas->EndTempDraw();
        return;
    }
    CPointF* under = CConnectMoves::PointAt(m_canvas, event.GetX(), event.GetY());
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    if (under && master->IsObjectPt(under->GetID()))
    {
        SetGlColour(data->GetColor());
        glBegin(GL_POINTS);
        glVertex2f(under->x() * 10, under->y() * 10);
        glEnd();
    }
    m_canvas->EndTempDraw();
}

void CToolCopyConnect::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolCopyConnect::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckConnectGroupButton(*this, event);
}

bool CToolCopyConnect::HoldsPreviewObjects() const
{
    return m_snapshot.GetLength() > 0;
}

void CToolCopyConnect::Reset()
{
    CToolPressBase::Reset();
    CDataManage* data = Data();
    CConnectMoves::PutBack(data, m_snapshot);
    bool deselected = false;
    for (int id : m_chosen)
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
        {
            object->Select(false, false);
            deselected = true;
        }
    m_chosen.Clear();
    m_state = Choosing;
    m_busy = false;
    m_dragged = nullptr;
    if (!HasLiveCanvas(*this))
        return;
    SetToolCursor(wxS("Select.cur"));
    m_canvas->Render(deselected);
}
