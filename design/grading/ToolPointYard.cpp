/*
 * A grading editor for points, notches and cut flags, driven by a small state machine. In
 * Selecting, SelectAt copies the garment's rules for the picked targets into the working set
 * m_working, and PickReference stores reference objects in those copies for the dialog's method. A
 * Ctrl-click on one point enters TurnPending; the next press turns its axes and leads to EditAxes,
 * where dragging an axis handle gives DragX or DragY until release. The grading dialog calls back
 * through CYardHost: ApplyYard appends the working set to the garment's rules in one history step.
 * Insert mode adds new gradable points on piece lines or splines.
 */
#include "design/grading/ToolPointYard.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/toolbar.h>

#include "design/app/DesignApp.h"
#include "design/app/MainFrame.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/YardDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPointYard, CToolYardBase);

namespace {
// Axis and handle lengths in screen pixels, converted with PixelsToModel at each use so the hit
// areas keep their screen size when zoomed.
constexpr float AxisPixels = 60.0f;
constexpr float HandlePixels = 12.0f;
// Insert positions within this distance of either end of the curve parameter are refused: t =
// 0.9995 gives |1 - t| = 0.0005, which is below 0.001, so no point is made there.
constexpr float InsertEndTolerance = 0.001f;
// 0x00BBGGRR
constexpr uint32_t ReferenceColour = 0x3EDE21;
} // namespace

CToolPointYard::CToolPointYard()
{
    Setup(-1, nullptr, nullptr);
}

CToolPointYard::~CToolPointYard()
{
    // The working rules are destroyed before the manager itself is deleted.
    if (m_working)
        m_working->Destroy();
    delete m_working;
    if (m_dialog)
        m_dialog->Destroy();
}

void CToolPointYard::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolYardBase::Setup(id, canvas, optionBar);
    // The state is reset on every Setup, including the canvas-less call from the constructor.
    m_state = Selecting;
    m_inserting = false;
    m_distancePhase = 1;
    if (!canvas)
        return;
    SetToolCursor(wxS("Select.cur"));
    SetHelpText(wxTRANSLATE("Point yard tool tip"));
    CGarment* garment = CDesignApp::GetOpenGarment();
    // The working set and the dialog are created on the first Setup that has a canvas, and then
    // kept. The dialog reports back to this tool through SetTool.
    if (!m_working)
        m_working = new CYardManage(garment);
    if (!m_dialog)
    {
        m_dialog = new CYardDlg(canvas, CYardDlg::ID_DIALOG, _("Grading"), wxDefaultPosition, wxSize(400, 300),
                                CYardDlg::DefaultStyle);
        m_dialog->SetTool(this);
    }
    ShowBaseView();
}

void CToolPointYard::Begin(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolYardBase::Begin(id, canvas, optionBar);
    CGarment* garment = CDesignApp::GetOpenGarment();
    // Only garments that use an action list need converting; all others start straight away.
    if (!garment || !garment->IsUseActList())
        return;
    const int answer =
        ShowMessageBox(_("This garment is param design mode!\n System will convert this to freehand design mode!"),
                       _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION);
    if (answer != wxYES)
    {
        // If the user declines, the tool switches the canvas to the zoom tool instead of staying
        // active.
        if (m_canvas)
            m_canvas->SelectZoomTool();
        return;
    }
    CActionList* history = garment->GetActionList();
    if (!history->ConvertToFreehand())
        return;
    if (CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr)
        if (wxToolBar* bar = panel->GetDesignBar())
            bar->EnableTool(CDesignPanel::ID_PARAM, false);
    history->ShowAllSize(false);
    // The catch strip rebuilt and left in Length mode.
    if (wxWindow* top = wxTheApp->GetTopWindow())
        for (int selection : {1, 0})
        {
            wxCommandEvent event(wxEVT_CHOICE, CMainFrame::ID_CATCH_MODE);
            event.SetInt(selection);
            top->GetEventHandler()->ProcessEvent(event);
        }
}

void CToolPointYard::OnLButtonDown(wxMouseEvent& event)
{
    ShowBaseView();
    RememberPressPoint(event);
    // In Selecting the press only records the point; the release does the work.
    if (m_state == Selecting)
        return;
    float angle = 0;
    CYardMethod* rule = AxisRule(event, angle);
    if (!rule)
        return;
    if (m_state == TurnPending)
    {
        rule->AngleAxis(angle);
        m_state = EditAxes;
        m_canvas->Render(false);
        return;
    }
    float x = 0, y = 0;
    if (!ModelAt(event, x, y))
        return;
    // HitAxis returns 1 for the X handle and 2 for the Y handle. Any other result keeps EditAxes,
    // so a press away from the handles drags nothing.
    const int handle = rule->HitAxis(x, y, m_canvas->PixelsToModel(AxisPixels), m_canvas->PixelsToModel(HandlePixels));
    m_state = handle == 1 ? DragX : handle == 2 ? DragY : EditAxes;
}

void CToolPointYard::OnLButtonUp(wxMouseEvent& event)
{
    // In insert mode every release tries an insertion, whatever the axis state.
    if (m_inserting)
    {
        InsertAt(event);
        return;
    }
    switch (m_state)
    {
    case Selecting:
        // A reference pick uses up the click, so while a reference method is chosen, a click that
        // hits something does not change the selection.
        if (!PickReference(event))
            SelectAt(event);
        break;
    case DragX:
    case DragY:
    {
        float angle = 0;
        if (CYardMethod* rule = AxisRule(event, angle))
        {
            // The final angle is written to the working rule only on release; mouse moves just
            // preview it. If AxisRule finds no rule, the state still returns to EditAxes.
            if (m_state == DragX)
                rule->AngleX(angle);
            else
                rule->AngleY(angle);
        }
        m_state = EditAxes;
        m_canvas->Render(false);
        break;
    }
    default:
        m_canvas->Render(false);
    }
}

void CToolPointYard::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (m_inserting)
    {
        CDataObj* object = nullptr;
        CPtGenMethod method;
        float x = 0, y = 0;
        // Insert mode shows the caught point's marker. When nothing is caught, a full render
        // clears any marker left from before.
        if (CatchInsert(event, object, method, x, y))
        {
            m_canvas->BeginTempDraw();
            CCatchPoint::DrawCatchMarker(&method, false, m_canvas);
            m_canvas->EndTempDraw();
        }
        else
            m_canvas->Render(false);
        return;
    }
    switch (m_state)
    {
    case Selecting:
        // Moves made with only other buttons held draw nothing.
        if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
            DrawRubberBand(event);
        else if (!event.ButtonIsDown(wxMOUSE_BTN_ANY))
            DrawHover(event);
        break;
    case EditAxes:
    {
        float x = 0, y = 0;
        CYardMethod* rule = FirstWorkingRule();
        if (rule && ModelAt(event, x, y))
        {
            m_canvas->BeginTempDraw();
            // Only what HitAxis draws between BeginTempDraw and EndTempDraw is used here; its
            // return value is ignored.
            rule->HitAxis(x, y, m_canvas->PixelsToModel(AxisPixels), m_canvas->PixelsToModel(HandlePixels));
            m_canvas->EndTempDraw();
        }
        break;
    }
    default:
        // TurnPending, DragX and DragY preview the turned axes as the mouse moves.
        PreviewAxes(event);
    }
}

CYardMethod* CToolPointYard::FirstWorkingRule() const
{
    return m_working && m_working->GetCount() > 0 ? m_working->FromIndex(0) : nullptr;
}

bool CToolPointYard::ModelAt(const wxMouseEvent& event, float& x, float& y) const
{
    // Starts from screen pixels and converts them in place. It returns false when there is no
    // canvas or the conversion fails.
    x = float(event.GetX());
    y = float(event.GetY());
    return m_canvas && m_canvas->ScreenToModel(x, y);
}

CYardMethod* CToolPointYard::AxisRule(const wxMouseEvent& event, float& angle) const
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    CYardMethod* rule = FirstWorkingRule();
    float px = 0, py = 0, x = 0, y = 0;
    // Flag rules and rules whose point has left the store have no axes to turn.
    if (!store || !rule || rule->IsFlagYard() || !store->GetPoint(rule->GetPoint(), px, py) || !ModelAt(event, x, y))
        return nullptr;
    rule->CatchHelper(x, y, m_canvas->PixelsToModel(HandlePixels));
    // The angle is measured from the rule's point to the mouse position, after the mouse has been
    // snapped to a nearby helper line.
    angle = CMathOp::Angle(px, py, x, y, false);
    return rule;
}

void CToolPointYard::PreviewAxes(const wxMouseEvent& event)
{
    float angle = 0;
    CYardMethod* rule = AxisRule(event, angle);
    if (!rule)
        return;
    // The axes are saved, turned for a single render, then restored, so the working rule only
    // changes when the button is released.
    rule->SaveAxis();
    if (m_state == DragX)
        rule->AngleX(angle);
    else if (m_state == DragY)
        rule->AngleY(angle);
    else
        rule->AngleAxis(angle);
    m_canvas->Render(false);
    rule->RestoreAxis();
}

bool CToolPointYard::PickReference(const wxMouseEvent& event)
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    if (m_selection.IsEmpty() || !m_dialog || !m_working || !store)
        return false;
    const int method = m_dialog->GetMethod();
    // Only methods after NORMAL, up to EXTEND_COLLIDE, take a reference; NORMAL and anything
    // outside that range fall through to selection.
    if (method <= CYardMethod::NORMAL || method > CYardMethod::EXTEND_COLLIDE)
        return false;
    float x = 0, y = 0;
    if (!ModelAt(event, x, y))
        return false;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    // BETWEEN, SEGMENT_LENGTH and the first half of POINT_DISTANCE need a point. Every other case
    // accepts any object, from a box or from a click.
    const bool wantsPoint = method == CYardMethod::BETWEEN || method == CYardMethod::SEGMENT_LENGTH ||
                            (method == CYardMethod::POINT_DISTANCE && m_distancePhase == 1);
    int id = -1;
    if (wantsPoint)
    {
        if (CPointF* point = store->HitPoint(false, x, y, tol))
            id = point->GetID();
    }
    else if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        float ax = float(m_pressX), ay = float(m_pressY);
        m_canvas->ScreenToModel(ax, ay);
        wxArrayInt objects;
        // A box gives the first object found in the rectangle; the two corners are sorted into
        // minimum and maximum.
        if (store->Select(false, std::min(ax, x), std::min(ay, y), std::max(ax, x), std::max(ay, y), objects) > 0)
            id = objects[0];
    }
    else if (CDataObj* object = store->HitTest(false, x, y, tol))
        id = object->GetID();
    if (id < 0)
        return false;
    // The same reference goes into the working rule of every selected target.
    for (int key : m_selection)
        if (CYardMethod* rule = m_working->NewYard(key))
        {
            if (method == CYardMethod::POINT_DISTANCE)
                rule->SetParam(m_distancePhase - 1, id);
            else
                rule->SetParam(id);
        }
    // POINT_DISTANCE alternates between two slots. Phase 1 stores point 12 with SetParam(0, 12)
    // and moves to phase 2; the next pick, say object 30, is stored with SetParam(1, 30) and moves
    // back to phase 1.
    if (method == CYardMethod::POINT_DISTANCE)
        m_distancePhase = m_distancePhase == 1 ? 2 : 1;
    m_canvas->Render(false);
    return true;
}

void CToolPointYard::DrawHover(const wxMouseEvent& event)
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    float x = 0, y = 0;
    if (!store || !ModelAt(event, x, y))
        return;
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    const int method = m_selection.IsEmpty() || !m_dialog ? CYardMethod::NORMAL : m_dialog->GetMethod();
    m_canvas->BeginTempDraw();
    CPointF* point = nullptr;
    // With nothing selected, the gradable point under the mouse is highlighted. Point-reference
    // methods highlight any point in green, other reference methods draw the object under the
    // mouse, and NORMAL draws nothing.
    if (m_selection.IsEmpty())
    {
        point = HitYardPoint(event.GetX(), event.GetY());
        if (point)
            SetGlColour(store->GetColor());
    }
    else if (method == CYardMethod::BETWEEN || method == CYardMethod::POINT_DISTANCE ||
             method == CYardMethod::SEGMENT_LENGTH)
    {
        point = store->HitPoint(false, x, y, tol);
        glColor3f(0, 1, 0);
    }
    else if (method != CYardMethod::NORMAL)
    {
        if (CDataObj* object = store->HitTest(false, x, y, tol))
            object->Draw(ReferenceColour, SlotColour());
    }
    if (point)
    {
        glBegin(GL_POINTS);
        glVertex2f(point->x() * 10, point->y() * 10);
        glEnd();
    }
    m_canvas->EndTempDraw();
}

bool CToolPointYard::CatchInsert(const wxMouseEvent& event, CDataObj*& object, CPtGenMethod& method, float& x,
                                 float& y) const
{
    CActionList* history = History();
    CDataManage* store = history ? history->GetDM() : nullptr;
    float mx = 0, my = 0;
    if (!store || !ModelAt(event, mx, my))
        return false;
    // Only lines or splines that belong to a piece can take a new point.
    object = store->HitTest(m_canvas->IsShowBase(), mx, my, CCatchPoint::GetCatchDist(m_canvas));
    if (!object || !(object->IsLine() || object->IsSpline()) || !store->IsPieceObj(object, nullptr))
        return false;
    // Catches of kind 0 or 1 are refused.
    if (!CCatchPoint::Catch(mx, my, &method, m_canvas, nullptr, nullptr, nullptr, -1, -1, wxS("InsertYard.cur")) ||
        method.GetKind() == 0 || method.GetKind() == 1)
        return false;
    // The computed point must lie on the hit object itself, not merely near it.
    return CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, nullptr) && object->PtOnObject(x, y);
}

void CToolPointYard::InsertAt(const wxMouseEvent& event)
{
    CActionList* history = History();
    CDataObj* object = nullptr;
    CPtGenMethod method;
    float x = 0, y = 0, t = 0;
    if (!history || !CatchInsert(event, object, method, x, y))
    {
        m_canvas->Render(false);
        return;
    }
    // GetNearestPt yields the curve parameter t that is used for the end test below.
    object->GetNearestPt(x, y, t);
    CPointF* point = nullptr;
    if (std::fabs(t) < InsertEndTolerance || std::fabs(1 - t) < InsertEndTolerance ||
        !(point = history->NewPoint(method, nullptr)))
    {
        m_canvas->Render(false);
        return;
    }
    // A line is turned into a spline so that the new point can be inserted into it.
    if (object->IsLine())
        object = static_cast<CLine*>(object)->ConvertToSpline();
    // A point that is already one of the object's points is only made gradable. Otherwise it is
    // inserted at its place on the spline.
    if (object && object->IsObjectPt(point->GetID()))
        point->EnableYard(1);
    else if (CSpline* spline = dynamic_cast<CSpline*>(object))
    {
        spline->InsertPoint(spline->FindInsertPos(x, y), point);
        point->EnableYard(2);
    }
    // Reset ends insert mode, so the BeginInsert below does not return early and re-enters insert
    // mode for the next point.
    Reset();
    history->RefreshAllData();
    m_canvas->Render(true);
    BeginInsert();
}

void CToolPointYard::SelectAt(const wxMouseEvent& event)
{
    CActionList* history = History();
    if (!history || !m_working)
        return;
    wxArrayInt hits;
    if (IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        SelectYardTargets(m_pressX, m_pressY, event.GetX(), event.GetY(), hits);
    else if (CPointF* point = HitYardPoint(event.GetX(), event.GetY()))
        hits.Add(point->GetID());
    // A pick that hits nothing leaves the selection and the working rules as they were.
    if (hits.IsEmpty())
        return;
    // Without Shift the pick replaces the selection; with Shift it is added to it.
    if (!event.ShiftDown())
    {
        m_working->Destroy();
        m_selection.Clear();
    }
    if (event.ControlDown())
    {
        // Ctrl keeps only the first hit for axis turning: a box hitting {4, 9, -3} is cut down to
        // {4}.
        hits.RemoveAt(1, hits.GetCount() - 1);
        m_state = TurnPending;
    }
    CYardMethod* shown = nullptr;
    for (int key : hits)
    {
        if (CYardMethod* rule = history->GetYM()->GetYard(key))
        {
            *m_working->NewYard(key) = *rule;
            shown = rule;
        }
        else
            shown = m_working->GenYard(key, -1, -1);
    }
    // A flag target, with a negative key, has no axes, so axis turning is cancelled for it.
    if (m_state == TurnPending && hits.Last() < 0)
        m_state = Selecting;
    if (m_state == Selecting && m_dialog)
    {
        // The dialog shows the rule of the last hit, and only outside axis editing.
        m_dialog->SetYard(shown);
        m_dialog->Show(true);
    }
    for (int key : hits)
        if (m_selection.Index(key) == wxNOT_FOUND)
            m_selection.Add(key);
    m_busy = true;
    m_canvas->Render(false);
}

void CToolPointYard::OnRButtonDown(wxMouseEvent&)
{
    // A right click backs out one level at a time: it leaves insert mode, then axis editing, then
    // clears the selection, and with nothing selected it toggles the dialog.
    if (m_inserting)
    {
        Reset();
        return;
    }
    if (m_state != Selecting)
    {
        m_state = Selecting;
        if (m_dialog)
        {
            m_dialog->SetYard(FirstWorkingRule());
            m_dialog->Show(true);
        }
        m_canvas->Render(false);
        return;
    }
    if (!m_selection.IsEmpty())
    {
        Reset();
        return;
    }
    if (m_dialog)
    {
        m_dialog->SetYard(nullptr);
        m_dialog->Show(!m_dialog->IsShown());
    }
}

void CToolPointYard::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolPointYard::DrawOverlay()
{
    if (m_selection.IsEmpty() || !m_working || !m_canvas)
        return;
    const float size = m_canvas->PixelsToModel(AxisPixels);
    const uint32_t slot = SlotColour();
    for (int key : m_selection)
    {
        CYardMethod* rule = m_working->NewYard(key);
        if (!rule)
            continue;
        // Helper lines are drawn only while the axes are being edited, at thirty times the axis
        // length.
        if (m_state != Selecting)
            rule->DrawHelper(m_canvas->PixelsToModel(30 * AxisPixels));
        rule->Draw(size, slot);
    }
}

void CToolPointYard::Reset()
{
    // Everything is cleared and the dialog closed; the garment's own rules are not touched.
    if (m_working)
        m_working->Destroy();
    m_selection.Clear();
    if (m_dialog)
        m_dialog->Close();
    m_state = Selecting;
    m_inserting = false;
    m_busy = false;
    m_distancePhase = 1;
    if (m_canvas)
    {
        m_canvas->ClearCatchInput();
        SetToolCursor(wxS("Select.cur"));
        m_canvas->Render(false);
    }
}

void CToolPointYard::SetMethod(int method)
{
    if (!m_working)
        return;
    for (int key : m_selection)
        if (CYardMethod* rule = m_working->NewYard(key))
            rule->SetMethod(static_cast<unsigned char>(method));
}

void CToolPointYard::MirrorHorz()
{
    if (m_working)
        for (int key : m_selection)
            if (CYardMethod* rule = m_working->NewYard(key))
                rule->MirrorX();
    m_canvas->Render(false);
    FocusCanvas();
}

void CToolPointYard::MirrorVert()
{
    if (m_working)
        for (int key : m_selection)
            if (CYardMethod* rule = m_working->NewYard(key))
                rule->MirrorY();
    m_canvas->Render(false);
    FocusCanvas();
}

void CToolPointYard::FocusCanvas()
{
    if (m_canvas)
        m_canvas->SetFocus();
}

void CToolPointYard::ApplyYard(bool horzChanged, bool vertChanged, const wxString& x, const wxString& y,
                               const CGrid& table)
{
    CActionList* history = History();
    if (m_selection.IsEmpty() || !history || !m_working)
    {
        FocusCanvas();
        return;
    }
    wxBusyCursor busy;
    for (int key : m_selection)
    {
        CYardMethod* rule = m_working->NewYard(key);
        if (!rule)
            continue;
        // Only the rows both tables have: the rule may lag a size added
        // since it was made.
        const int rows = std::min(rule->GetGrid()->GetRowCount(), table.GetRowCount());
        // Only a changed axis is written, so applying one direction keeps the other's formula and
        // values.
        if (horzChanged)
        {
            rule->SetX(x);
            for (int i = 0; i < rows; ++i)
                rule->GetGrid()->SetAsFloat(i, 0, table.GetAsFloat(i, 0));
        }
        if (vertChanged)
        {
            rule->SetY(y);
            for (int i = 0; i < rows; ++i)
                rule->GetGrid()->SetAsFloat(i, 1, table.GetAsFloat(i, 1));
        }
    }
    // The edited working rules are added to the garment's rules, and then the selected targets are
    // regraded in one history step.
    history->GetYM()->Append(m_working);
    history->DoYard(m_selection);
    history->ShowAllSize(true);
    m_canvas->Render(true);
    FocusCanvas();
}

void CToolPointYard::DeleteSelectedYards()
{
    FocusCanvas();
    if (m_selection.IsEmpty())
        return;
    const int answer = ShowMessageBox(_("Are you sure to delete yard ?"), _("Information"),
                                      wxYES_NO | wxCENTRE | wxICON_QUESTION, m_canvas);
    if (answer != wxYES)
    {
        Reset();
        return;
    }
    // The keys are copied first because Reset clears m_selection. Declining also resets the tool.
    const wxArrayInt keys = m_selection;
    Reset();
    if (CActionList* history = History())
        history->DoDeleteYard(keys);
    m_canvas->Render(true);
}

void CToolPointYard::UpdateDeleteUI(wxUpdateUIEvent& event)
{
    // Deleting is possible only while something is selected.
    event.Enable(!m_selection.IsEmpty());
}

void CToolPointYard::BeginInsert()
{
    FocusCanvas();
    // Calling this again while already inserting only refocuses the canvas.
    if (m_inserting)
        return;
    if (m_working)
        m_working->Destroy();
    m_selection.Clear();
    m_state = Selecting;
    m_busy = false;
    if (m_canvas)
    {
        m_canvas->ClearCatchInput();
        m_canvas->Render(false);
    }
    if (m_dialog)
        m_dialog->Close();
    m_inserting = true;
    SetToolCursor(wxS("InsertYard.cur"));
    ShowBaseView();
}

void CToolPointYard::UpdateInsertUI(wxUpdateUIEvent& event)
{
    event.Check(m_inserting);
}
