/*
 * The OpenGL canvas of the design view. Mouse and key events go to its CToolManage, which runs the
 * current tool. The garment is drawn from a cached display list, with an optional overlay list and
 * the tools' overlay on top. Conversions between window pixels and model units go through the
 * display's millimetres per pixel, the pan and the zoom: at zoom 1 one model unit spans ten
 * projection millimetres. The window also passes the panel's inputs and the garment's history and
 * data manager on to tools, and turns piece dialogs into history records. Every handler checks
 * m_tools, because after DropToolManage it is null.
 */
#include "design/canvas/DesignWnd.h"

#include <algorithm>
#include <cmath>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "design/app/DesignApp.h"
#include "design/app/DBM.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/ToolBase.h"
#include "design/canvas/ToolManage.h"
#include "design/exchange/DigitalDlg.h"
#include "design/exchange/OutputDlg.h"
#include "design/tools/ToolLineType.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "design/piece/PieceInfoDlg.h"
#include "design/piece/ToolFillPiece.h"
#include "design/piece/WaterShrinkageDlg.h"
#include "design/template/TemplateDlg.h"
#include "design/tools/StepPayload.h"
#include "garvel/piece/PointF.h"
#include "output/GlCanvas.h"
#include "output/StringPolys.h"
#include "platform/MessageBox.h"

// Registers the class with wx's type information.
wxIMPLEMENT_CLASS(CDesignWnd, wxGLCanvas);

wxBEGIN_EVENT_TABLE(CDesignWnd, wxGLCanvas)
    EVT_CLOSE(CDesignWnd::OnCloseWindow)
    EVT_PAINT(CDesignWnd::OnPaint)
    EVT_ERASE_BACKGROUND(CDesignWnd::OnEraseBackground)
    EVT_SIZE(CDesignWnd::OnSize)
    EVT_MOUSEWHEEL(CDesignWnd::OnMouseWheel)
    EVT_MOTION(CDesignWnd::OnMouseMove)
    EVT_LEFT_DOWN(CDesignWnd::OnLButtonDown)
    EVT_LEFT_UP(CDesignWnd::OnLButtonUp)
    EVT_LEFT_DCLICK(CDesignWnd::OnLButtonDClick)
    EVT_RIGHT_DOWN(CDesignWnd::OnRButtonDown)
    EVT_RIGHT_UP(CDesignWnd::OnRButtonUp)
    EVT_RIGHT_DCLICK(CDesignWnd::OnRButtonDClick)
    EVT_KEY_DOWN(CDesignWnd::OnKeyDown)
    EVT_KEY_UP(CDesignWnd::OnKeyUp)
    EVT_KILL_FOCUS(CDesignWnd::OnKillFocus)
    EVT_MOUSE_CAPTURE_LOST(CDesignWnd::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {
// Record type of the template-property step written by EditTemplateProperty.
constexpr int RenameTemplateStep = 100;

// Command id to tool class; the line-type commands also carry the line
// mode the next line-type tool applies.
struct ToolEntry
{
    int id;
    const char* toolClass;
    int lineMode;
};

// Searched in order, so for a duplicated id the first entry wins. A class name must match a class
// registered with wx type information and derived from CToolBase, or ToolClassOf yields null. The
// hole tool (50017) appears here although no bar has a button for it.
const ToolEntry kTools[] = {
    {10054, "CToolPen", 0},
    {10057, "CToolWelt", 0},
    {10058, "CToolCombineObject", 0},
    {10078, "CToolCopy", 0},
    {10079, "CToolPaste", 0},
    {10122, "CToolLineColor", 0},
    {10123, "CToolLineType", 3},
    {10126, "CToolLineType", 4},
    {10127, "CToolLineType", 5},
    {10128, "CToolLineType", 6},
    {10129, "CToolLineType", 7},
    {10130, "CToolLineType", 8},
    {10131, "CToolLineType", 9},
    {10134, "CToolLineType", 2},
    {10156, "CToolSutureSmooth", 0},
    {10310, "CToolModifyParam", 0},
    {10375, "CToolZoom", 0},
    {10422, "CToolLineType", 1},
    {10424, "CToolLabel", 0},
    {10508, "CToolCutToggle", 0},
    {50000, "CToolGetPiece", 0},
    {50001, "CToolSewEdge", 0},
    {50002, "CToolSewCorner", 0},
    {50003, "CToolSewMulEdge", 0},
    {50004, "CToolFillPiece", 0},
    {50005, "CToolSplitPiece", 0},
    {50006, "CToolCombinePiece", 0},
    {50007, "CToolAdjustPiece", 0},
    {50008, "CToolPieceInner", 0},
    {50009, "CToolGetPiece2", 0},
    {50010, "CToolSwapPieceSewEdge", 0},
    {50015, "CToolZidParallel", 0},
    {50016, "CToolZidSplit", 0},
    {50017, "CToolZidHole", 0},
    {50018, "CToolZidGenerate", 0},
    {50025, "CToolAlikeObject", 0},
    {50026, "CToolDoubleDiv", 0},
    {50027, "CToolCircle", 0},
    {50028, "CToolCirque", 0},
    {50035, "CToolSimpleFlag", 0},
    {50036, "CToolFlag", 0},
    {50037, "CToolObjFlag", 0},
    {50038, "CToolPieceLabel", 0},
    {50039, "CToolAdjustGrain", 0},
    {50040, "CToolDeleteFlag", 0},
    {50050, "CToolMeasureLength", 0},
    {50051, "CToolMeasure2PtDist", 0},
    {50052, "CToolMeasureApeak", 0},
    {50053, "CToolMeasureAngle", 0},
    {50054, "CToolMeasureArea", 0},
    {50060, "CToolPointAlign", 0},
    {50061, "CToolLineAlign", 0},
    {50062, "CToolSeeYard", 0},
    {50065, "CToolPlait", 0},
    {50066, "CToolExpandAvg", 0},
    {50067, "CToolExpandExt", 0},
    {50070, "CToolFrameDart", 0},
    {50071, "CToolInnerDart", 0},
    {50072, "CToolDartHill", 0},
    {50073, "CToolTransDart", 0},
    {50074, "CToolTransDart2", 0},
    {50080, "CToolPointYard", 0},
    {50081, "CToolCopyYard", 0},
    {50090, "CToolActionList", 0},
    {60120, "CToolCopyConnect", 0},
    {60121, "CToolMirrorConnect", 0},
    {60131, "CToolMoveObject", 0},
    {60132, "CToolMirrorObject", 0},
    {60133, "CToolRotateObject", 0},
    {60134, "CToolStretchObject", 0},
    {60135, "CToolAdjustObject", 0},
};

// Linear search; null for an id not in the table.
const ToolEntry* FindTool(int id)
{
    for (const ToolEntry& entry : kTools)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The pixel sizes used when the client area has none.
int AtLeastOne(int v)
{
    return v > 0 ? v : 1;
}

// The list is deleted only if it names a list in the current context, and the handle is zeroed
// either way. The caller must have made the context current.
void DeleteList(GLuint& list)
{
    if (list && glIsList(list))
        glDeleteLists(list, 1);
    list = 0;
}
} // namespace

// The canvas holds no GL context yet; MakeCurrent creates one on first use. wxWANTS_CHARS lets
// Enter, Tab and the arrow keys reach OnKeyDown.
CDesignWnd::CDesignWnd(wxWindow* parent, wxToolBar* optionBar)
    : wxGLCanvas(parent, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize,
                 wxCLIP_SIBLINGS | wxBORDER_STATIC | wxCLIP_CHILDREN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                 wxS("GLCanvas"))
{
    // The window owns the tool manager until DropToolManage deletes it.
    m_tools = new CToolManage(this, optionBar);
    // The fill tool's popup commands.
    Bind(wxEVT_MENU, &CToolFillPiece::OnEditGrid, CToolFillPiece::ID_EDIT_GRID);
    Bind(wxEVT_MENU, &CToolFillPiece::OnDeleteGrid, CToolFillPiece::ID_DELETE_GRID);
    Bind(wxEVT_MENU, &CToolFillPiece::OnBringGridToBack, CToolFillPiece::ID_GRID_TO_BACK);
    if (CDesignApp* app = CDesignApp::Running())
        SetFont(app->GetAppFont());
    // Starts with pan 0 and the starting zoom.
    ResetView();
}

CDesignWnd::~CDesignWnd()
{
    // A window must not be destroyed while it holds the mouse.
    if (HasCapture())
        ReleaseMouse();
    // The option bar may already be gone with the panel: the tool being
    // deleted here must not touch it.
    if (m_tools)
        m_tools->ForgetOptionBar();
    // A synthetic close runs the same teardown as a real close, dropping the tool manager if it is
    // still there.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
    OnCloseWindow(close);
    if (m_context)
    {
        // The context is made current to delete the image only while the window is on screen.
        // Otherwise only the context is deleted.
        if (IsShownOnScreen())
        {
            SetCurrent(*m_context);
            DeleteImage();
        }
        delete m_context;
        m_context = nullptr;
    }
}

void CDesignWnd::DropToolManage()
{
    // m_tools is nulled before the delete, so code reached during the deletion finds no manager.
    CToolManage* tools = m_tools;
    m_tools = nullptr;
    delete tools;
}

bool CDesignWnd::MakeCurrent()
{
    bool fresh = false;
    if (!MakeCanvasCurrent(*this, m_context, &fresh))
        return false;
    // A newly created context gets its projection once, here.
    if (fresh)
        SetupProjection();
    return true;
}

void CDesignWnd::GetMMPerPixel(double& across, double& up)
{
    const wxSize pixels = wxGetDisplaySize();
    const wxSize mm = wxGetDisplaySizeMM();
    // Example: 1920 pixels over 508 mm is 96 dpi, so 0.2646 mm per pixel. A figure outside 48 to
    // 600 dpi falls back.
    const double fallback = 25.4 / FallbackDpi;
    // A display that reports nothing sensible counts as 96 dots per inch.
    auto figure = [fallback](int px, int millimetres) {
        if (px <= 0 || millimetres <= 0)
            return fallback;
        const double dpi = px * 25.4 / millimetres;
        return dpi >= 48 && dpi <= 600 ? double(millimetres) / px : fallback;
    };
    // Each axis is judged separately, so one bad axis falls back alone.
    across = figure(pixels.x, mm.x);
    up = figure(pixels.y, mm.y);
}

// ---------------------------------------------------------------- view

void CDesignWnd::ResetView()
{
    // Lists can only be deleted with the context current. The handles are cleared below either
    // way.
    if (MakeCurrent())
    {
        DeleteList(m_garmentList);
        DeleteList(m_overlayList);
    }
    m_garmentList = 0;
    m_overlayList = 0;
    ForgetImage();
    m_panX = 0;
    m_panY = 0;
    m_zoom = StartZoom;
}

void CDesignWnd::InitView()
{
    // Focus first, so keys go to the canvas, then a full rebuild.
    SetFocus();
    if (!MakeCurrent())
        return;
    SetupProjection(nullptr, nullptr);
    Render(true);
}

// Sets an orthographic projection in display millimetres and resets the modelview to identity.
// Height is ch * up, and width is cw * height / ch, which equals cw * up. With ch 600, cw 800 and
// up 0.25 the view is 200 x 150 mm. The optional outputs receive the pixel size used.
void CDesignWnd::SetupProjection(int* w, int* h)
{
    if (!MakeCurrent())
        return;
    const wxSize client = GetClientSize();
    const int cw = AtLeastOne(client.x), ch = AtLeastOne(client.y);
    glViewport(0, 0, cw, ch);
    double across = 0, up = 0;
    GetMMPerPixel(across, up);
    const double height = ch * up;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, cw * height / ch, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (w)
        *w = cw;
    if (h)
        *h = ch;
}

// The translate comes before the scale, so the pan is in projection millimetres and is not scaled
// by the zoom.
void CDesignWnd::ApplyModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(m_panX, m_panY, 0);
    glScalef(m_zoom, m_zoom, 1);
}

void CDesignWnd::SetPan(float x, float y)
{
    // A NaN or infinite pan is ignored and the old pan kept.
    if (std::isfinite(x) && std::isfinite(y))
    {
        m_panX = x;
        m_panY = y;
    }
}

bool CDesignWnd::SetZoom(float zoom)
{
    // !(zoom > 0) also rejects NaN. Zero, negative and infinite zooms return false and leave the
    // zoom unchanged.
    if (!std::isfinite(zoom) || !(zoom > 0))
        return false;
    m_zoom = zoom;
    return true;
}

unsigned CDesignWnd::BackgroundColour() const
{
    // Black (0) when no application or no DBM is present.
    if (CDesignApp* app = CDesignApp::Running())
        if (app->GetDBM())
            return unsigned(app->GetDBM()->BackColor);
    return 0;
}

void CDesignWnd::ClearToBackground()
{
    const unsigned colour = BackgroundColour();
    // Red is the low byte, then green, then blue. 0x00FF8000 clears to red 0, green about 0.5,
    // blue 1.
    glClearColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CDesignWnd::Render(bool rebuild)
{
    if (!MakeCurrent())
        return;
    // A rebuild drops the cached garment list and image before the scene is drawn. The tools'
    // overlay then goes over the scene before flush and swap.
    if (rebuild)
    {
        DeleteList(m_garmentList);
        ForgetImage();
    }
    DrawScene(true);
    if (m_tools)
        m_tools->DrawOverlay();
    glFlush();
    SwapBuffers();
}

void CDesignWnd::BuildGarmentList()
{
    m_garmentList = 0;
    ForgetImage();
    CDesignApp* app = CDesignApp::Running();
    // With no valid garment the handle stays 0 and no list is made.
    if (!app || !app->GetGarment().IsValid())
        return;
    m_garmentList = glGenLists(1);
    if (!m_garmentList)
        return;
    // Compile-and-execute draws the garment now while recording it, so the first frame needs no
    // second pass.
    glNewList(m_garmentList, GL_COMPILE_AND_EXECUTE);
    // The view flags are baked into the list, so a changed flag shows only after a rebuild.
    app->GetGarment().Draw(m_showBase, app->ShowInnerLines, app->ShowLength, app->ShowSew, app->ShowSewWidth,
                           static_cast<unsigned long>(app->ZidSlotColor));
    // The id labels are recorded into the same list.
    if (app->ShowIds)
        DrawIds(GetDM());
    glEndList();
}

// White numbers go at the midpoint of each visible object, then red numbers at each point those
// objects use. Positions are shifted half a unit down and left and scaled by 10, the same factor
// DrawText uses.
void CDesignWnd::DrawIds(CDataManage* data)
{
    if (!data)
        return;
    wxArrayInt ids;
    glColor3f(1, 1, 1);
    unsigned long cursor = 0;
    for (CDataObj* obj = data->GetFirstObject(cursor); obj; obj = data->GetNextObject(cursor))
    {
        if (!data->IsObjVisible(m_showBase, obj))
            continue;
        float x = 0, y = 0;
        obj->GetPtByPercent(0.5f, x, y);
        DrawString((x - 0.5f) * 10, (y - 0.5f) * 10, wxString::Format(wxS("%d"), obj->GetID()), 10, 0, false, 17);
        ids.Add(obj->GetID());
    }
    wxArrayInt points;
    // Gathers the point ids of the objects that were labelled.
    data->GetObjsPts(ids, &points);
    glColor3f(1, 0, 0);
    for (int id : points)
    {
        const CPointF* p = data->GetPoint(id);
        // A point id with no point is skipped.
        if (!p)
            continue;
        DrawString((p->x() - 0.5f) * 10, (p->y() - 0.5f) * 10, wxString::Format(wxS("%d"), id), 10, 0, false, 17);
    }
}

// Pairs with EndTempDraw. The scene and tool overlay are redrawn, temporary marks are drawn by the
// caller, and EndTempDraw flushes and swaps.
void CDesignWnd::BeginTempDraw()
{
    if (!MakeCurrent())
        return;
    DrawScene(false);
    if (m_tools)
        m_tools->DrawOverlay();
}

void CDesignWnd::EndTempDraw()
{
    if (!MakeCurrent())
        return;
    glFlush();
    SwapBuffers();
}

void CDesignWnd::BeginOverlayList()
{
    if (!MakeCurrent())
        return;
    // The previous overlay list is replaced. Compile mode records without drawing, and
    // EndOverlayList must close the list.
    DeleteList(m_overlayList);
    ForgetImage();
    m_overlayList = glGenLists(1);
    // If no name could be had, no list is opened, and EndOverlayList then skips glEndList.
    if (m_overlayList)
        glNewList(m_overlayList, GL_COMPILE);
}

void CDesignWnd::EndOverlayList()
{
    if (m_overlayList && MakeCurrent())
        glEndList();
    ForgetImage();
}

void CDesignWnd::DeleteOverlayList()
{
    if (MakeCurrent())
        DeleteList(m_overlayList);
    m_overlayList = 0;
    ForgetImage();
}

// ---------------------------------------------------------------- conversions

bool CDesignWnd::ScreenToModel(float& x, float& y)
{
    // Example with ch 600, up 0.25, pan 0 and zoom 1: pixel (200, 100) gives 50 mm and 125 mm,
    // which is model (5, 12.5). Pixel y counts from the top, GL from the bottom, hence ch - y.
    if (!MakeCurrent())
        return false;
    int cw = 1, ch = 1;
    // As a side effect the GL projection and modelview are reset to the current view.
    SetupProjection(&cw, &ch);
    ApplyModelView();
    double across = 0, up = 0;
    GetMMPerPixel(across, up);
    // The projection maps one pixel to the vertical figure both ways.
    const double mmX = double(x) * up;
    const double mmY = double(ch - y) * up;
    x = float((mmX - m_panX) / (10.0 * m_zoom));
    y = float((mmY - m_panY) / (10.0 * m_zoom));
    return true;
}

bool CDesignWnd::ModelToScreen(float& x, float& y)
{
    if (!MakeCurrent())
        return false;
    int cw = 1, ch = 1;
    SetupProjection(&cw, &ch);
    ApplyModelView();
    double across = 0, up = 0;
    GetMMPerPixel(across, up);
    // The inverse of ScreenToModel: model (5, 12.5) returns to pixel (200, 100) under the same
    // view.
    const double mmX = m_panX + 10.0 * m_zoom * x;
    const double mmY = m_panY + 10.0 * m_zoom * y;
    x = float(mmX / up);
    y = float(ch - mmY / up);
    return true;
}

float CDesignWnd::PixelsToModel(float pixels) const
{
    double across = 0, up = 0;
    GetMMPerPixel(across, up);
    // Uses the horizontal figure, unlike the two conversions. 10 pixels at 0.25 mm and zoom 1 give
    // 0.25 model units.
    return float(pixels * across * 0.1 / m_zoom);
}

void CDesignWnd::DrawText(float x, float y, const wxString& text, bool immediate)
{
    // An immediate draw redraws the scene first and swaps at the end, so the text shows at once.
    if (immediate)
        BeginTempDraw();
    if (!MakeCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Model units are scaled by 10 into drawing units.
    glTranslatef(10 * x, 10 * y, 0);
    // 4.5 display millimetres to the unit whatever the zoom; the text
    // hangs below the point.
    glScalef(4.5f / m_zoom, 4.5f / m_zoom, 1);
    glTranslatef(0, -1, 0);
    const CDataManage* data = GetDM();
    // White when there is no data manager. The byte order is the same as for the background.
    const uint32_t colour = data ? data->GetColor() : 0xFFFFFF;
    glColor3f((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f);
    // Capitals 0.7 high on a baseline a quarter up the unit cell.
    DrawString(0, 0.25f, text, 0.7f, 0, false, 17);
    glPopMatrix();
    if (immediate)
        EndTempDraw();
}

void CDesignWnd::DrawTextAtPixel(int px, int py, const wxString& text, bool immediate)
{
    float x = float(px), y = float(py);
    // Nothing is drawn if the context cannot be made current.
    if (!ScreenToModel(x, y))
        return;
    DrawText(x, y, text, immediate);
}

// ---------------------------------------------------------------- services

CActionList* CDesignWnd::GetActionList() const
{
    CDesignApp* app = CDesignApp::Running();
    // The running application's garment history, or null without an application.
    return app ? app->GetGarment().GetActionList() : nullptr;
}

CDataManage* CDesignWnd::GetDM() const
{
    CActionList* history = GetActionList();
    return history ? history->GetDM() : nullptr;
}

CDataManage* CDesignWnd::GetSizeDM(const wxString& size) const
{
    CActionList* history = GetActionList();
    // The data manager of the named size from the same history.
    return history ? history->GetDM(size) : nullptr;
}

void CDesignWnd::ShowOutputDlg()
{
    COutputDlg dialog(this, COutputDlg::ID_DIALOG, _("Print pieces"), wxDefaultPosition, wxSize(400, 300),
                      COutputDlg::Style);
    dialog.ShowModal();
}

CDesignPanel* CDesignWnd::GetPanel() const
{
    // Null when the parent is not a CDesignPanel. Each forwarder below then returns its own
    // default: -1, an empty string, 0 or null.
    return dynamic_cast<CDesignPanel*>(GetParent());
}

int CDesignWnd::GetCatchMode() const
{
    const CDesignPanel* panel = GetPanel();
    return panel ? panel->GetCatchMode() : -1;
}

wxString CDesignWnd::GetCatchText() const
{
    const CDesignPanel* panel = GetPanel();
    return panel ? panel->GetCatchText() : wxString();
}

float CDesignWnd::GetCatchValue() const
{
    const CDesignPanel* panel = GetPanel();
    return panel ? panel->GetCatchValue() : 0.0f;
}

CGrid* CDesignWnd::GetCatchGrid() const
{
    CDesignPanel* panel = GetPanel();
    return panel ? panel->GetCatchGrid() : nullptr;
}

wxString CDesignWnd::GetInputText1() const
{
    const CDesignPanel* panel = GetPanel();
    return panel ? panel->GetInputText1() : wxString();
}

CGrid* CDesignWnd::GetInputGrid1() const
{
    CDesignPanel* panel = GetPanel();
    return panel ? panel->GetInputGrid1() : nullptr;
}

wxString CDesignWnd::GetInputText2() const
{
    const CDesignPanel* panel = GetPanel();
    return panel ? panel->GetInputText2() : wxString();
}

CGrid* CDesignWnd::GetInputGrid2() const
{
    CDesignPanel* panel = GetPanel();
    return panel ? panel->GetInputGrid2() : nullptr;
}

void CDesignWnd::ClearInputs()
{
    if (CDesignPanel* panel = GetPanel())
        panel->ClearInputs();
}

void CDesignWnd::ClearCatchInput()
{
    if (CDesignPanel* panel = GetPanel())
        panel->ClearCatchInput();
}

bool CDesignWnd::IsToolBusy() const
{
    return m_tools && m_tools->IsToolBusy();
}

void CDesignWnd::SelectZoomTool()
{
    // Zoom is selected as a tool through the manager, like any command.
    if (m_tools)
        m_tools->SetTool(CToolManage::ZoomToolId, CLASSINFO(CToolZoom));
}

void CDesignWnd::Undo()
{
    // Undo and Redo are tools too: the manager switches to the class found by name under ids 10009
    // and 10010.
    if (m_tools)
        m_tools->SetTool(10009, wxClassInfo::FindClass(wxS("CToolUndo")));
}

void CDesignWnd::ShowDigitalDlg()
{
    CDigitalDlg dialog(this, CDigitalDlg::ID, _("Digitizer"), wxDefaultPosition, wxSize(400, 300));
    // The dialog's input is reset against this window before it is shown.
    dialog.ResetInput(this);
    dialog.ShowModal();
}

void CDesignWnd::Redo()
{
    if (m_tools)
        m_tools->SetTool(10010, wxClassInfo::FindClass(wxS("CToolRedo")));
}

wxClassInfo* CDesignWnd::ToolClassOf(int id)
{
    const ToolEntry* entry = FindTool(id);
    if (!entry)
        return nullptr;
    wxClassInfo* info = wxClassInfo::FindClass(wxString::FromAscii(entry->toolClass));
    // Null when the id is not in the table, the class is not registered, or it does not derive
    // from CToolBase.
    return info && info->IsKindOf(CLASSINFO(CToolBase)) ? info : nullptr;
}

int CDesignWnd::LineModeOf(int id)
{
    const ToolEntry* entry = FindTool(id);
    return entry ? entry->lineMode : 0;
}

void CDesignWnd::OnToolCommand(wxCommandEvent& event)
{
    if (!m_tools)
        return;
    // A line-type command sets its mode before the tool is made.
    if (const int mode = LineModeOf(event.GetId()))
        CToolLineType::SetLineMode(mode);
    m_tools->SetTool(event.GetId(), ToolClassOf(event.GetId()));
}

void CDesignWnd::OnUpdateToolCommand(wxUpdateUIEvent& event)
{
    if (m_tools)
        m_tools->OnUpdateUI(event);
}

// ---------------------------------------------------------------- pieces

void CDesignWnd::ShowPiece(CPiece* piece)
{
    // Focus is taken even when the piece is null.
    SetFocus();
    if (!piece)
        return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The bounding box is padded by 5 units on each side, and the view zooms only when a box is
    // obtained.
    if (piece->GetBoundBox(x1, y1, x2, y2))
        CToolZoom::ZoomWindow(x1 - 5, y1 - 5, x2 + 5, y2 + 5, true, this);
    DrawPieceHighlighted(piece);
}

void CDesignWnd::DrawPieceHighlighted(CPiece* piece)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app)
        return;
    BeginTempDraw();
    // BeginTempDraw returns early without a current context, so drawing stops here too.
    if (!HasContext())
        return;
    // The selection flag is set only for this temporary frame and cleared right after, so the
    // highlight does not reach the cached list.
    piece->Select(true);
    piece->Draw(app->ShowInnerLines, app->ShowLength, app->ShowSew, app->ShowSewWidth,
                static_cast<uint32_t>(app->ZidSlotColor));
    piece->Select(false);
    EndTempDraw();
}

void CDesignWnd::EditPieceProperty(CPiece* piece)
{
    if (!piece)
        return;
    DrawPieceHighlighted(piece);
    // Anything that is not a piece is a template and goes to the template dialog.
    if (!piece->IsPiece())
    {
        EditTemplateProperty(piece);
        return;
    }
    // The dialog edits a copy, so Cancel leaves the piece untouched. A change is applied as a
    // history step, not directly.
    CPiece copy(GetDM());
    copy.SetName(piece->GetName());
    copy.SetMaterial(piece->GetMaterial());
    copy.SetEdgeData(piece->GetEdgeData());
    copy.MakeOrgPiece(piece->IsMakeOrgPiece());
    copy.MakeMirrorPiece(piece->IsMakeMirrorPiece());
    copy.SetPieceNum(piece->GetPieceNum());
    copy.SetGrainType(piece->GetGrainType());
    copy.SetGrainAngle(piece->GetGrainAngle());
    copy.SetTextHeight(piece->GetTextHeight());
    copy.SetTextAngle(piece->GetTextAngle());
    CPieceInfoDlg dialog(this, CPieceInfoDlg::ID_PIECEINFODLG, _("Piece information"), wxDefaultPosition,
                         wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS);
    dialog.SetPiece(&copy);
    // Changed means OK was pressed and a field differs. The edge data is judged only through the
    // copy's IsResetEdge.
    const bool changed = dialog.ShowModal() == wxID_OK
                         && (copy.GetName() != piece->GetName() || copy.GetMaterial() != piece->GetMaterial()
                             || copy.IsResetEdge() || copy.IsMakeOrgPiece() != piece->IsMakeOrgPiece()
                             || copy.IsMakeMirrorPiece() != piece->IsMakeMirrorPiece()
                             || copy.GetPieceNum() != piece->GetPieceNum()
                             || copy.GetGrainType() != piece->GetGrainType()
                             || copy.GetGrainAngle() != piece->GetGrainAngle()
                             || copy.GetTextHeight() != piece->GetTextHeight()
                             || copy.GetTextAngle() != piece->GetTextAngle());
    CActionList* history = GetActionList();
    // Without a change or a history only a plain render runs, with no rebuild.
    if (!changed || !history)
    {
        Render(false);
        return;
    }
    // The payload holds the old name, since the copy may carry a new one, then the copy's saved
    // state. The step is added only if Save succeeds.
    CMemFile payload;
    payload.Write(piece->GetName());
    if (copy.Save(&payload))
        history->AddRecord(33, payload.GetData(), payload.GetLength());
    UpdatePieceList();
    Render(true);
}

void CDesignWnd::EditTemplateProperty(CPiece* piece)
{
    CTemplateDlg dialog(this, CTemplateDlg::ID_TEMPLATEDLG, _("Template dialog"), wxDefaultPosition, wxSize(400, 300),
                        wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    dialog.SetPiece(piece);
    CActionList* history = GetActionList();
    // Cancel, or no history, only renders.
    if (dialog.ShowModal() != wxID_OK || !history)
    {
        Render(false);
        return;
    }
    // The payload order is old name, new template name, text height, text angle.
    CMemFile payload;
    payload.Write(piece->GetName());
    payload.Write(dialog.GetTemplateName());
    payload.Write(dialog.GetValue(CTemplateDlg::ID_TEXT_HEIGHT));
    payload.Write(dialog.GetValue(CTemplateDlg::ID_TEXT_ANGLE));
    history->AddRecord(RenameTemplateStep, payload.GetData(), payload.GetLength());
    UpdatePieceList();
    Render(true);
}

void CDesignWnd::RecordStep(int type, const wxString& name)
{
    CActionList* history = GetActionList();
    // Nothing is recorded without a history.
    if (!history)
        return;
    CMemFile payload;
    payload.Write(name);
    history->AddRecord(type, payload.GetData(), payload.GetLength());
}

void CDesignWnd::UpdatePieceList()
{
    if (CDesignPanel* panel = GetPanel())
        panel->UpdatePieceList();
}

void CDesignWnd::SendReturn()
{
    // A synthetic Enter goes through the window's own handler chain, so OnKeyDown treats it like a
    // typed Enter.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetId(GetId());
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(this);
    GetEventHandler()->ProcessEvent(key);
}

void CDesignWnd::SendEscape()
{
    if (!m_tools)
        return;
    // Escape goes straight to the tool manager, skipping the menu-letter check.
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(this);
    m_tools->OnKeyDown(escape);
}

void CDesignWnd::CopyPiece(CPiece* piece)
{
    if (!piece)
        return;
    // After the step the list is rebuilt, the piece list refreshed and the view zoomed to fit
    // everything.
    RecordStep(46, piece->GetName());
    Render(true);
    UpdatePieceList();
    CToolZoom::ZoomAll(this);
}

void CDesignWnd::DeletePiece(CPiece* piece)
{
    if (!piece)
        return;
    // Any answer but Yes cancels.
    if (ShowMessageBox(_("Be sure to delete this piece ?"), _("Information"), wxYES_NO | wxICON_QUESTION, this) !=
        wxYES)
        return;
    // The step deletes the piece: its name is taken first.
    const wxString name = piece->GetName();
    // The current tool gets Escape before the step removes the piece.
    SendEscape();
    RecordStep(34, name);
    Render(true);
    UpdatePieceList();
    CToolZoom::ZoomAll(this);
}

void CDesignWnd::DeleteAllPieces(const wxString& material)
{
    if (ShowMessageBox(_("Be sure to delete all this group pieces ?"), _("Information"), wxYES_NO | wxICON_QUESTION,
                       this) != wxYES)
        return;
    SendEscape();
    // The material string alone is the payload.
    RecordStep(65, material);
    Render(true);
    UpdatePieceList();
}

void CDesignWnd::EditWaterShrinkage(CPiece* piece)
{
    if (!piece)
        return;
    CWaterShrinkageDlg dialog(this, CWaterShrinkageDlg::ID_WATERSHRINKAGEDLG, _("Water shrinkage"),
                              wxDefaultPosition, wxSize(400, 300));
    dialog.SetShrinkage(piece->GetShrinkX(), piece->GetShrinkY());
    // Only the name is needed once the dialog has closed.
    const wxString name = piece->GetName();
    if (dialog.ShowModal() != wxID_OK)
        return;
    CStepPayload payload;
    // The payload order is name, warp, weft, then the apply-to-all flag.
    payload.Text(name).Float(dialog.GetWarp()).Float(dialog.GetWeft()).Bool(dialog.IsApplyToAll());
    payload.Record(this, 35);
    Render(true);
}

// ---------------------------------------------------------------- events

void CDesignWnd::OnCloseWindow(wxCloseEvent& event)
{
    // Skip lets the default close handling go on.
    event.Skip();
    if (m_tools)
        DropToolManage();
}

void CDesignWnd::OnPaint(wxPaintEvent&)
{
    // A paint DC must be made in a paint handler even when unused. Rendering waits for a tool
    // manager.
    wxPaintDC dc(this);
    if (m_tools)
        Render(false);
}

// Swallowing the erase stops the default from clearing the background before each paint.
void CDesignWnd::OnEraseBackground(wxEraseEvent&) {}

void CDesignWnd::OnSize(wxSizeEvent& event)
{
    // Skip keeps the default size handling. Requiring a context keeps a size event from creating
    // the first one.
    event.Skip();
    if (m_tools && m_context)
        SetupProjection(nullptr, nullptr);
}

void CDesignWnd::OnMouseWheel(wxMouseEvent& event)
{
    if (m_tools)
        CToolZoom::WheelZoom(event, this);
}

// Each mouse handler forwards the event to the manager method of the same name.
#define FORWARD_MOUSE(handler)                                                                                        \
    void CDesignWnd::handler(wxMouseEvent& event)                                                                     \
    {                                                                                                                  \
        if (m_tools)                                                                                                   \
            m_tools->handler(event);                                                                                   \
    }
FORWARD_MOUSE(OnMouseMove)
FORWARD_MOUSE(OnLButtonDown)
FORWARD_MOUSE(OnLButtonUp)
FORWARD_MOUSE(OnLButtonDClick)
FORWARD_MOUSE(OnRButtonDown)
FORWARD_MOUSE(OnRButtonUp)
FORWARD_MOUSE(OnRButtonDClick)
#undef FORWARD_MOUSE

namespace {
// Whether the key is Alt with the letter of a menu of the window's menu
// bar (the one its title underlines).
bool IsMenuLetter(wxWindow* window, const wxKeyEvent& event)
{
    // Alt alone; any other modifier held with it fails.
    if (event.GetModifiers() != wxMOD_ALT)
        return false;
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(window));
    const wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
    {
        wxString title;
        // FindAccelIndex gives the letter's position in the label with the ampersand removed.
        // "&File" gives 0 and "File", so Alt+F matches. Disabled menus do not count.
        const int at = wxControl::FindAccelIndex(bar->GetMenuLabel(i), &title);
        if (at != wxNOT_FOUND && bar->IsEnabledTop(i) &&
            wxToupper(title[size_t(at)]) == wxToupper(wxChar(event.GetKeyCode())))
            return true;
    }
    return false;
}
} // namespace

void CDesignWnd::OnKeyDown(wxKeyEvent& event)
{
    // The canvas takes every key but these: Alt with a menu's letter goes
    // on to the menu bar, which opens the menu.
    if (IsMenuLetter(this, event))
    {
        // Skipped, so the key reaches the menu bar.
        event.Skip();
        return;
    }
    if (m_tools)
        m_tools->OnKeyDown(event);
}

void CDesignWnd::OnKeyUp(wxKeyEvent& event)
{
    if (m_tools)
        m_tools->OnKeyUp(event);
}

// Losing focus leaves the current tool's state as it is.
void CDesignWnd::OnKillFocus(wxFocusEvent&) {}

// A press takes the pointer for the canvas; a dialog a tool opens from that
// press takes it away. Nothing is held that must be let go of here.
void CDesignWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {}
