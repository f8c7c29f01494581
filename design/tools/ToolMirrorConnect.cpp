#include "design/tools/ToolMirrorConnect.h"

#include <GL/gl.h>
#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ConnectMoves.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolMirrorConnect, CToolPressBase);

void CToolMirrorConnect::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPressBase::Setup(id, canvas, optionBar);
    m_first = m_second = -1;
    m_dragged = nullptr;
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxS("Mirror connect tool tip"));
}

void CToolMirrorConnect::ShowOptionBar()
{
    ShowConnectGroupBar(*this);
}

CDataManage* CToolMirrorConnect::Data() const
{
    return m_canvas ? m_canvas->GetDM() : nullptr;
}

CDataObj* CToolMirrorConnect::Object(int id) const
{
    CDataManage* data = Data();
    return data && id >= 0 ? data->GetObject(id) : nullptr;
}

void CToolMirrorConnect::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
    if (m_first < 0 || m_second < 0)
        return;
    CPointF* under = CConnectMoves::PointAt(m_canvas, event.GetX(), event.GetY());
    CDataObj* b = Object(m_second);
    m_dragged = under && b && b->IsObjectPt(under->GetID()) ? under : nullptr;
}

void CToolMirrorConnect::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_first < 0 || m_second < 0)
    {
        CDataObj* object = CConnectMoves::PickObject(m_canvas, m_pressX, m_pressY, event.GetX(), event.GetY());
        if (!object || object->GetID() == m_first || object->GetID() == m_second)
        {
            m_canvas->Render(false);
            return;
        }
        Choose(object);
        return;
    }
    if (m_axis.GetCount() < 2)
    {
        TakeAxisPoint(event.GetX(), event.GetY());
        return;
    }
    if (m_dragged)
        m_canvas->Render(true);
    m_dragged = nullptr;
}

void CToolMirrorConnect::Choose(CDataObj* object)
{
    if (m_first < 0)
    {
        object->Select(true, true);
        m_first = object->GetID();
    }
    else
    {
        CDataObj* a = Object(m_first);
        if (!a || a->NumPoints() != object->NumPoints())
        {
            m_canvas->Render(false);
            ShowMessageBox(_("The selected two objects has not same points!"), _("Information"),
                           wxOK | wxICON_INFORMATION, m_canvas);
            return;
        }
        object->Select(true, false);
        m_second = object->GetID();
    }
    m_busy = true;
    m_canvas->Render(true);
}

void CToolMirrorConnect::TakeAxisPoint(int px, int py)
{
    CPointF* first = m_axis.IsEmpty() ? nullptr : Data()->GetPoint(m_axis[0]);
    if (!m_axis.IsEmpty() && !first)
        return;
    CPointF* point = CConnectMoves::PointAt(m_canvas, px, py, first);
    if (!point)
        return;
    m_axis.Add(point->GetID());
    if (m_axis.GetCount() < 2)
        return;
    SetToolCursor(wxS("Modify.cur"));
    wxArrayInt objects;
    objects.Add(m_first);
    objects.Add(m_second);
    m_snapshot.Destroy();
    Data()->SaveObjects(objects, &m_snapshot);
}

void CToolMirrorConnect::OnRButtonDown(wxMouseEvent&)
{
    if (!m_canvas)
        return;
    if (m_first > 0 && m_second > 0 && m_axis.GetCount() == 2)
    {
        const std::vector<CConnectMoves::Move> moves = CConnectMoves::Compare(Object(m_second), m_snapshot);
        if (!moves.empty())
        {
            CStepPayload payload;
            payload.Int(m_first).Int(m_second).Int(m_axis[0]).Int(m_axis[1]);
            CConnectMoves::Write(payload, moves);
            // The step alone moves the points: the drags are undone first.
            CConnectMoves::PutBack(Data(), m_snapshot);
            m_dragged = nullptr;
            payload.Record(m_canvas, StepMirrorConnect);
        }
    }
    Reset();
}

void CToolMirrorConnect::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_first < 0 || m_second < 0)
        DrawRubberBand(event);
    else if (m_axis.GetCount() == 2 && event.ButtonIsDown(wxMOUSE_BTN_LEFT) && m_dragged)
        Drag(event);
    else
        DrawHover(event);
}

void CToolMirrorConnect::Drag(const wxMouseEvent& event)
{
    CDataManage* data = Data();
    CDataObj* a = Object(m_first);
    CDataObj* b = Object(m_second);
    const CPointF* p1 = data->GetPoint(m_axis[0]);
    const CPointF* p2 = data->GetPoint(m_axis[1]);
    float x0 = float(m_pressX), y0 = float(m_pressY);
    float x = float(event.GetX()), y = float(event.GetY());
    if (!a || !b || !p1 || !p2 || !m_canvas->ScreenToModel(x0, y0) || !m_canvas->ScreenToModel(x, y))
        return;
    float dx = x - x0, dy = y - y0;
    CPointF* mate = a->Point(b->PointIndex(m_dragged));
    if (mate == m_dragged)
    {
        dx /= 2;
        dy /= 2;
    }
    m_dragged->Offset(dx, dy);
    if (mate)
    {
        float ux = 0, uy = 0;
        CMathOp::GetVector(p1->x(), p1->y(), p2->x(), p2->y(), ux, uy);
        float mx = dx, my = dy;
        CMathOp::SymmetryPt(mx, my, 0, 0, ux, uy);
        mate->Offset(mx, my);
    }
    m_pressX = event.GetX();
    m_pressY = event.GetY();
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    const CDesignApp* app = CDesignApp::Running();
    const bool lengths = app && app->ShowLength;
    glPushAttrib(GL_LINE_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFCFC);
    b->Draw(lengths, data->GetColor());
    a->Draw(lengths, data->GetColor());
    glPopAttrib();
    m_canvas->EndTempDraw();
}

void CToolMirrorConnect::DrawHover(const wxMouseEvent& event)
{
    CDataManage* data = Data();
    CPointF* under = CConnectMoves::PointAt(m_canvas, event.GetX(), event.GetY());
    const bool axisDone = m_axis.GetCount() == 2;
    CDataObj* b = Object(m_second);
    // With the axis complete only B's points are offered for dragging.
    if (axisDone && under && !(b && b->IsObjectPt(under->GetID())))
        under = nullptr;
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    SetGlColour(data->GetColor());
    if (under)
    {
        glBegin(GL_POINTS);
        glVertex2f(under->x() * 10, under->y() * 10);
        glEnd();
    }
    const CPointF* p1 = m_axis.IsEmpty() ? nullptr : data->GetPoint(m_axis[0]);
    const CPointF* p2 = axisDone ? data->GetPoint(m_axis[1]) : nullptr;
    float ex = 0, ey = 0;
    if (p2)
    {
        ex = p2->x();
        ey = p2->y();
    }
    else if (under)
    {
        ex = under->x();
        ey = under->y();
    }
    else
    {
        ex = float(event.GetX());
        ey = float(event.GetY());
        m_canvas->ScreenToModel(ex, ey);
    }
    if (p1)
    {
        BeginStippledLines(data->GetColor());
        glBegin(GL_LINES);
        glVertex2f(p1->x() * 10, p1->y() * 10);
        glVertex2f(ex * 10, ey * 10);
        glEnd();
        EndGuideLines();
    }
    m_canvas->EndTempDraw();
}

void CToolMirrorConnect::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolMirrorConnect::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckConnectGroupButton(*this, event);
}

bool CToolMirrorConnect::HoldsPreviewObjects() const
{
    return m_snapshot.GetLength() > 0;
}

void CToolMirrorConnect::Reset()
{
    CToolPressBase::Reset();
    CDataManage* data = Data();
    CConnectMoves::PutBack(data, m_snapshot);
    bool deselected = false;
    for (int id : {m_first, m_second})
        if (CDataObj* object = Object(id))
        {
            object->Select(false, false);
            deselected = true;
        }
    m_first = m_second = -1;
    m_axis.Clear();
    m_busy = false;
    m_dragged = nullptr;
    if (!HasLiveCanvas(*this))
        return;
    SetToolCursor(wxS("Select.cur"));
    m_canvas->Render(deselected);
}
