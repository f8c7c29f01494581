// The key commands of the digitiser dialog: what each puck button does with
// its report, on the GUI thread.
#include <cmath>

#include <GL/gl.h>
#include <wx/checkbox.h>
#include <wx/intl.h>

#include "bspline/BSpline.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/MakePiece.h"
#include "design/exchange/DigitalDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolPen.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "platform/MessageBox.h"

namespace {
// The steps the keys record.
enum
{
    // The step kinds the keys record in the canvas history, through CStepPayload::Record or, for a
    // generated piece, AddRecord.
    StepSegment = 2,
    StepGeneratePiece = 16,
    StepPieceInner = 38,
    StepCircle = 41,
    StepGrain = 59,
    StepCutFlag = 90
};

// The cursor file handed to CatchWithDist whenever a key catches a point.
const wxString CatchCursor = wxS("Select.cur");
} // namespace

// Every report moves the screen cursor first, even for a key the switch ignores. Any state a key
// changed before an exception stays as it was left, and the message box is the only trace.
void CDigitalDlg::OnKey(float x, float y, char key)
{
    if (!m_canvas)
        return;
    try
    {
        MoveCursorTo(x, y);
        switch (key)
        {
        case '1':
            KeyCorner(x, y);
            break;
        case '3':
            KeyInner(x, y);
            break;
        case '*':
            KeyPen(x, y);
            break;
        case '0':
            KeyHole(x, y);
            break;
        case '4':
            RecordCutFlag(x, y);
            break;
        case 'F':
            KeyGeneratePiece();
            break;
        case '9':
            RecordGrain(x, y);
            break;
        case '5':
            KeyBeginGrading(x, y);
            break;
        case '2':
            KeyGradeSize(x, y);
            break;
        // The offset moves past everything drawn so far, so the next piece is traced beside the
        // last one. Clearing the name lets F build a new piece. Unlike C, this keeps the grain
        // points and drops the raw points.
        case 'A':
            PlaceNextPiece();
            m_pieceName.clear();
            m_stroke.DoEmpty();
            m_rawPoints.Destroy();
            ClearGrading();
            break;
        // C starts the current stroke over but keeps the raw points and the piece name, so F still
        // sees the whole outline traced so far.
        case 'C':
            m_stroke.DoEmpty();
            m_grainPoints.Destroy();
            ClearGrading();
            m_canvas->Render(false);
            break;
        // An undo may remove objects the stroke's methods refer to, so the stroke is dropped and
        // the grading target cleared; redo keeps the target.
        case 'D':
            m_canvas->Undo();
            m_stroke.DoEmpty();
            ClearGrading();
            break;
        case 'E':
            m_canvas->Redo();
            m_stroke.DoEmpty();
            break;
        default:
            break;
        }
    }
    catch (...)
    {
        ShowMessageBox(_("Run error!\nUnhandled exception caught!"), _("Information"), wxOK | wxICON_ERROR, this);
    }
}

// The canvas is stored before PlaceNextPiece because that method reads it; without a canvas the
// offset ends at (0, 0). The base size is shown so that traced points and grading work against it.
void CDigitalDlg::ResetInput(CDesignWnd* canvas)
{
    m_canvas = canvas;
    m_stroke.DoEmpty();
    m_rawPoints.Destroy();
    m_grainPoints.Destroy();
    SetOffset(0, 0);
    m_pieceName.clear();
    PlaceNextPiece();
    if (!m_canvas)
        return;
    if (CActionList* history = m_canvas->GetActionList())
        history->ShowSize(history->GetBaseSize());
    m_canvas->SetShowBase(true);
    m_canvas->SelectZoomTool();
}

// For example, with the drawing's box reaching x2 = 50 cm in a centimetre garment, the offset is
// (52, y1); in inches the 2 cm becomes about 0.79. The reader thread reads this offset under the
// lock that SetOffset takes.
void CDigitalDlg::PlaceNextPiece()
{
    float x = 0, y = 0;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (data && data->GetObjectCount() > 0 && data->GetBoundBox(true, x1, y1, x2, y2))
    {
        x = x2 + CUnit::CMTo(2.0f, UNIT(Unit()));
        y = y1;
    }
    SetOffset(x, y);
}

// The margin of 1 is in the garment unit, like the raw points. With no raw points GetBoundBox
// fails and the view stays as it is.
void CDigitalDlg::ZoomToStroke()
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!m_canvas || !m_rawPoints.GetBoundBox(x1, y1, x2, y2))
        return;
    CToolZoom::ZoomWindow(x1 - 1, y1 - 1, x2 + 1, y2 + 1, false, m_canvas);
}

// Drawn over the canvas between BeginTempDraw and EndTempDraw; nothing is recorded. Fewer than two
// methods draw nothing.
void CDigitalDlg::DrawStroke()
{
    const size_t n = m_stroke.GetCount();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data || n < 2)
        return;
    const uint32_t colour = data->GetColor();
    m_canvas->BeginTempDraw();
    if (n == 2)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Each method is resolved with the stroke as its context, since a method may refer to
        // other points of the stroke.
        CCatchPoint::CalcPoint(&m_stroke.Item(0), &x1, &y1, m_canvas, &m_stroke);
        CCatchPoint::CalcPoint(&m_stroke.Item(1), &x2, &y2, m_canvas, &m_stroke);
        // The colour's low byte is red, the next byte green and the third blue. Vertices are model
        // coordinates times 10, the same factor the curve's Draw gets.
        glColor3ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF), GLubyte((colour >> 16) & 0xFF));
        glBegin(GL_LINES);
        glVertex2f(x1 * 10, y1 * 10);
        glVertex2f(x2 * 10, y2 * 10);
        glEnd();
    }
    else
    {
        CBSpline curve;
        for (size_t i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            CCatchPoint::CalcPoint(&m_stroke.Item(i), &x, &y, m_canvas, &m_stroke);
            curve.AddPoint(x, y);
        }
        curve.Generate();
        curve.Draw(colour, 10.0f);
    }
    m_canvas->EndTempDraw();
}

// An empty name gives null without a lookup, so clearing m_pieceName detaches the dialog from any
// piece.
CPiece* CDigitalDlg::GetCurrentPiece() const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    return data && !m_pieceName.empty() ? data->GetPiece(m_pieceName) : nullptr;
}

// ModelToScreen converts x and y in place; when it fails, the pointer stays where it is.
void CDigitalDlg::MoveCursorTo(float x, float y)
{
    if (!m_canvas->ModelToScreen(x, y))
        return;
    // Halves away from zero.
    m_canvas->WarpPointer(int(std::lround(x)), int(std::lround(y)));
}

// The result depends only on the method's kind after the catch: kind 0 means nothing was caught,
// so callers pass a fresh method.
bool CDigitalDlg::CatchAt(float x, float y, CPtGenMethod& out)
{
    CCatchPoint::CatchWithDist(x, y, &out, GetCatchDist(), m_canvas, CatchCursor);
    return out.GetKind() != 0;
}

// An exact float comparison: two different methods count as the same point when they give
// identical coordinates.
bool CDigitalDlg::SamePoint(const CPtGenMethod& a, const CPtGenMethod& b)
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    CCatchPoint::CalcPoint(&a, &ax, &ay, m_canvas, &m_stroke);
    CCatchPoint::CalcPoint(&b, &bx, &by, m_canvas, &m_stroke);
    return ax == bx && ay == by;
}

// The payload holds the piece name, 1 and the object id. Without a current piece the object stays
// a free line.
void CDigitalDlg::AddToCurrentPiece(int id)
{
    if (!GetCurrentPiece())
        return;
    CStepPayload payload;
    payload.Text(m_pieceName).Int(1).Int(id);
    payload.Record(m_canvas, StepPieceInner);
}

void CDigitalDlg::ClearGrading()
{
    m_gradeTarget = 0;
    m_gradeCount = 0;
}

// For example, a 1 at A gives the stroke [A] and nothing is recorded. A 3 at B makes it [A, B]. A
// 1 at C makes [A, B, C], which is recorded as a spline. A second 1 at A replaces the duplicate
// end, so the stroke stays [A].
void CDigitalDlg::KeyCorner(float x, float y)
{
    m_rawPoints.AddPoint(x, y);
    ZoomToStroke();
    CPtGenMethod caught;
    if (!CatchAt(x, y, caught))
        return;
    if (!m_stroke.IsEmpty() && SamePoint(m_stroke.Item(m_stroke.GetCount() - 1), caught))
        m_stroke.RemoveAt(m_stroke.GetCount() - 1);
    m_stroke.Add(caught);
    const size_t n = m_stroke.GetCount();
    if (n < 2)
        return;
    // The id is read before the step is recorded, and that id is what joins the current piece when
    // the record succeeds.
    CDataManage* data = m_canvas->GetDM();
    const int id = data ? data->GenID() : -1;
    bool recorded = false;
    if (n == 2)
    {
        CStepPayload payload;
        payload.Method(m_stroke.Item(0)).Method(m_stroke.Item(1));
        recorded = payload.Record(m_canvas, StepSegment);
    }
    else
        recorded = RecordDrawSpline(m_stroke, m_canvas);
    if (recorded)
        AddToCurrentPiece(id);
    m_canvas->Render(true);
    // The stroke restarts from the history's last point, so the next line continues from this
    // corner.
    m_stroke.DoEmpty();
    const CPtGenMethod last = GetLastPointMethod(m_canvas);
    if (last.GetKind() != 0)
        m_stroke.Add(last);
}

// Unlike a corner, a repeated point is ignored rather than replaced, and nothing is recorded until
// a 1 closes the stroke.
void CDigitalDlg::KeyInner(float x, float y)
{
    m_rawPoints.AddPoint(x, y);
    ZoomToStroke();
    CPtGenMethod caught;
    if (!CatchAt(x, y, caught))
        return;
    if (!m_stroke.IsEmpty() && SamePoint(m_stroke.Item(m_stroke.GetCount() - 1), caught))
        return;
    m_stroke.Add(caught);
    DrawStroke();
}

// A pen press only previews: the caught point is added to draw the stroke and then taken out, and
// its raw point frames the view and is removed.
void CDigitalDlg::KeyPen(float x, float y)
{
    if (m_stroke.IsEmpty())
        return;
    // The pen's place frames the view without being kept.
    m_rawPoints.AddPoint(x, y);
    ZoomToStroke();
    m_rawPoints.RemovePoint(m_rawPoints.GetCount() - 1);
    CPtGenMethod caught;
    if (!CatchAt(x, y, caught))
        return;
    m_stroke.Add(caught);
    DrawStroke();
    m_stroke.RemoveAt(m_stroke.GetCount() - 1);
}

// A hole ends any stroke being traced. The radius is 0.3 cm in the size grid's unit, written with
// 3 decimals, and it goes with a grid made from the size grid.
void CDigitalDlg::KeyHole(float x, float y)
{
    m_stroke.DoEmpty();
    CPtGenMethod centre;
    if (!CatchAt(x, y, centre))
        return;
    CDesignApp* app = CDesignApp::Running();
    CDataManage* data = m_canvas->GetDM();
    if (!app || !data)
        return;
    const CGrid& sizes = *app->GetGarment().GetSizeGrid();
    CGrid radius;
    MakeSizeGrid(radius, sizes);
    radius.CleanData();
    const int id = data->GenID();
    CStepPayload payload;
    payload.Method(centre).Number(CNumberText::Fixed(double(CUnit::CMTo(0.3f, sizes.GetUnit())), 3), &radius);
    if (payload.Record(m_canvas, StepCircle))
        AddToCurrentPiece(id);
    m_canvas->Render(true);
}

// The object is the one hit within the catch distance; GetNearestPt moves nx and ny onto it and
// gives t, its place along the object, written with 6 decimals together with the object's id.
void CDigitalDlg::RecordCutFlag(float x, float y)
{
    m_stroke.DoEmpty();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* object = data ? data->HitTest(true, x, y, GetCatchDist()) : nullptr;
    if (!object)
        return;
    float nx = x, ny = y, t = 0;
    object->GetNearestPt(nx, ny, t);
    // The flag always stands on the side recorded as true, whichever side
    // of the line the pen was on.
    CStepPayload payload;
    const wxString along = CNumberText::Fixed(double(t), 6);
    payload.Bool(true).Bool(true).Text(along).Float(0.0f).Int(1).Int(object->GetID()).Bool(true);
    payload.Record(m_canvas, StepCutFlag);
    m_canvas->Render(true);
}

// A piece name is built only once; A clears the name so that the next outline can become a piece.
// A failed build leaves the name empty.
void CDigitalDlg::KeyGeneratePiece()
{
    if (GetCurrentPiece())
    {
        ShowMessageBox(_("You has already generator a piece with current data!"), _("Information"),
                       wxOK | wxICON_INFORMATION, this);
        return;
    }
    m_stroke.DoEmpty();
    m_pieceName = GeneratePiece();
    ClearGrading();
}

// The objects selected lie in the raw points' box grown by 1 cm in the garment unit; an empty name
// is returned when there are no raw points or no outline.
wxString CDigitalDlg::GeneratePiece()
{
    CDesignApp* app = CDesignApp::Running();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!app || !data || !m_rawPoints.GetBoundBox(x1, y1, x2, y2))
        return wxString();
    const float grow = CUnit::CMTo(1.0f, UNIT(Unit()));
    wxArrayInt ids;
    data->Select(true, x1 - grow, y1 - grow, x2 + grow, y2 + grow, ids);
    CMakePiece maker(&app->GetGarment());
    maker.AddObjects(ids);
    if (!maker.Make(false))
        return wxString();

    CPiece piece(data);
    piece.GetFrame() = *maker.GetOutline();
    piece.GetInner() = *maker.GetInner();
    piece.SetMaterial(_("Outside material"));
    wxString name;
    // The first free number is taken: with Piece-1 and Piece-2 present, the name is Piece-3.
    for (int number = 1;; ++number)
    {
        name = wxString::Format(wxS("%s-%d"), _("Piece"), number);
        if (!data->GetPiece(name))
            break;
    }
    piece.SetName(name);
    piece.SetEdgeData(0);
    piece.ResetEdge(false);
    piece.MakeOrgPiece(true);
    piece.MakeMirrorPiece(true);
    piece.SetPieceNum(1);
    piece.SetGrainType(1);
    piece.SetGrainAngle(0);
    piece.SaveOldObj(false);
    // The piece is saved to memory and its bytes become the history step; a failed save or record
    // returns an empty name, and nothing is rendered.
    CMemFile file;
    piece.Save(&file);
    CActionList* history = m_canvas->GetActionList();
    if (file.Failed() || !history || !history->AddRecord(StepGeneratePiece, file.GetData(), int(file.GetLength())))
        return wxString();
    m_canvas->Render(true);
    if (CDesignPanel* panel = m_canvas->GetPanel())
    {
        // A checked-box event is sent as if the user ticked the show-panel box, so the panel
        // appears before its piece list is refreshed.
        wxCommandEvent show(wxEVT_CHECKBOX, CDesignPanel::ID_SHOW_PANEL);
        show.SetInt(1);
        show.SetEventObject(panel->GetShowPanelBox());
        panel->GetEventHandler()->ProcessEvent(show);
        panel->UpdatePieceList();
    }
    return name;
}

// The first press only stores its point. The second takes both points and empties the pair even
// when there is no current piece, so a pair pressed without a piece is lost.
void CDigitalDlg::RecordGrain(float x, float y)
{
    m_stroke.DoEmpty();
    m_grainPoints.AddPoint(x, y);
    if (m_grainPoints.GetCount() < 2)
        return;
    CPiece* piece = GetCurrentPiece();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_grainPoints.GetPoint(0, x1, y1);
    m_grainPoints.GetPoint(1, x2, y2);
    m_grainPoints.Destroy();
    if (!piece)
        return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    piece->GetBoundBox(minX, minY, maxX, maxY);
    CStepPayload payload;
    // The grain starts at its offset from the piece's box centre. With a box from (0, 0) to (20,
    // 40) and points (10, 5) and (10, 35), the offset is (0, -15) and the length is 30.
    payload.Text(m_pieceName)
        .Float(x1 - (minX + maxX) / 2)
        .Float(y1 - (minY + maxY) / 2)
        .Float(CMathOp::Dist(x1, y1, x2, y2))
        .Float(CMathOp::Angle(x1, y1, x2, y2, true));
    payload.Record(m_canvas, StepGrain);
    if (CActionList* history = m_canvas->GetActionList())
        history->RefreshAllData();
    m_canvas->Render(true);
}

// A point within the catch distance wins over a flag. Only cutter flags are taken, stored as their
// index minus FlagKeyBase. When nothing is hit the target stays 0, and 2 then does nothing.
void CDigitalDlg::KeyBeginGrading(float x, float y)
{
    ClearGrading();
    CDataManage* data = m_canvas->GetDM();
    if (data)
    {
        const float dist = GetCatchDist();
        if (CPointF* point = data->HitPoint(true, x, y, dist))
            m_gradeTarget = point->GetID();
        else
        {
            CDesignApp* app = CDesignApp::Running();
            CFlagBase* flag = data->GetFlags().HitTest(true, data, x, y, app && app->ShowSew);
            if (flag && flag->GetStyle() == FLAG_CUTTER)
                m_gradeTarget = data->GetFlags().GetFlagIndex(flag) - CYardMethod::FlagKeyBase;
        }
    }
    if (CActionList* history = m_canvas->GetActionList())
        history->RefreshAllData();
    m_canvas->Render(true);
}

void CDigitalDlg::KeyGradeSize(float x, float y)
{
    CDesignApp* app = CDesignApp::Running();
    CActionList* history = m_canvas->GetActionList();
    if (!app || !history || m_gradeTarget == 0)
        return;
    CGrid* sizes = app->GetGarment().GetSizeGrid();
    const wxString baseName = sizes->GetPrimary(false);
    const CColumn* baseColumn = baseName.empty() ? nullptr : sizes->GetColumn(baseName);
    // Grading stops once the count reaches the column count less two; with 5 columns, at most 3
    // sizes are graded.
    if (!baseColumn || m_gradeCount >= sizes->GetColumnCount() - 2)
        return;
    // The target is looked up in the base size every time: rebuilds, undo
    // and redo replace the points and flags.
    CDataManage* base = history->GetDM(history->GetBaseSize());
    CYardManage* rules = history->GetYM();
    if (!base || !rules)
        return;
    float baseX = 0, baseY = 0;
    CYardMethod* rule = nullptr;
    if (m_gradeTarget > 0)
    {
        CPointF* point = base->GetPoint(m_gradeTarget);
        if (!point)
            return;
        baseX = point->x();
        baseY = point->y();
        rule = rules->NewYard(point);
    }
    else
    {
        CFlagBase* flag = base->GetFlags().GetFlag(m_gradeTarget + CYardMethod::FlagKeyBase);
        if (!flag || !flag->GetPos(baseX, baseY, false))
            return;
        rule = rules->NewYard(m_gradeTarget);
    }
    if (!rule)
        return;

    // The raw point is added only once a rule exists, so rejected presses do not widen the view.
    m_rawPoints.AddPoint(x, y);
    ZoomToStroke();
    const int baseIndex = baseColumn->GetIndex();
    // The base column is skipped. With the base at index 2, the counts 0, 1 and 2 give columns 0,
    // 1 and 3.
    const int index = m_gradeCount < baseIndex ? m_gradeCount : m_gradeCount + 1;
    ++m_gradeCount;
    const wxString size = sizes->GetColumn(index)->GetName();
    // The size's row gets the press's offset from the base position in its columns 0 and 1.
    const float dx = x - baseX, dy = y - baseY;
    if (CRow* row = rule->GetGrid()->GetRow(size))
    {
        row->SetAsFloat(0, dx);
        row->SetAsFloat(1, dy);
    }
    // Only a size next to the base sets the rule's X and Y, negated below the base. With the base
    // at 2, size 1 and dx = 0.5 give X = -0.500.
    if (std::abs(index - baseIndex) == 1)
    {
        const float sign = index < baseIndex ? -1.0f : 1.0f;
        rule->SetX(CNumberText::Fixed(double(sign * dx), 3));
        rule->SetY(CNumberText::Fixed(double(sign * dy), 3));
    }
    // The rule is applied, every size is shown and redrawn, and then the undo state is saved, so
    // this step can be undone.
    rules->DoYard();
    history->ShowAllSize(true);
    m_canvas->Render(true);
    history->SaveUndo();
}
