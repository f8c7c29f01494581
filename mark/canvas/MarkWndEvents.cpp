// The marker canvas: its modes, the routing of mouse and keys to them, the
// navigation, and the zoom and measure modes.
#include <algorithm>

#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"
#include "platform/SupportFiles.h"

// Routes window events to the handlers below, which in turn pass mouse and key events on to the
// current mode's own handler.
wxBEGIN_EVENT_TABLE(CMarkWnd, wxGLCanvas)
    EVT_PAINT(CMarkWnd::OnPaint)
    EVT_ERASE_BACKGROUND(CMarkWnd::OnEraseBackground)
    EVT_SIZE(CMarkWnd::OnSize)
    EVT_MOUSEWHEEL(CMarkWnd::OnMouseWheel)
    EVT_MOTION(CMarkWnd::OnMouseMove)
    EVT_LEFT_DCLICK(CMarkWnd::OnLButtonDClick)
    EVT_RIGHT_DCLICK(CMarkWnd::OnRButtonDClick)
    EVT_KEY_DOWN(CMarkWnd::OnKeyDown)
    EVT_KEY_UP(CMarkWnd::OnKeyUp)
    EVT_CHAR(CMarkWnd::OnChar)
    EVT_MOUSE_CAPTURE_LOST(CMarkWnd::OnMouseCaptureLost)
    EVT_LEFT_DOWN(CMarkWnd::OnLButtonDown)
    EVT_LEFT_UP(CMarkWnd::OnLButtonUp)
    EVT_RIGHT_DOWN(CMarkWnd::OnRButtonDown)
    EVT_RIGHT_UP(CMarkWnd::OnRButtonUp)
wxEND_EVENT_TABLE()

namespace {
// The modes: their cursor file and the message id of their help text.
struct Mode
{
    int id;
    const char* cursor;
    const char* help;
};

// Holds one row per mode, looked up by command id. The help strings are only marked for
// translation here; they are translated when a mode begins.
const Mode kModes[] = {
    {CMarkWnd::ID_HAND_MARK, "Select.cur", wxTRANSLATE("Handmark tool tip")},
    {CMarkWnd::ID_MINIM_MOVE, "Select.cur", wxTRANSLATE("Minum move tool tip")},
    {CMarkWnd::ID_ZOOM, "Select.cur", wxTRANSLATE("Zoom tool tip")},
    {CMarkWnd::ID_CUT_PIECE, "CutPiece.cur", wxTRANSLATE("Split piece tool tip")},
    {CMarkWnd::ID_TEXT_LABEL, "LabelFlag.cur", wxTRANSLATE("Text label tool tip")},
    {CMarkWnd::ID_EDGE_LINE, "EdgeLine.cur", wxTRANSLATE("Edge line tool tip")},
    {CMarkWnd::ID_MEASURE, "Measure.cur", wxTRANSLATE("Measure tool tip")},
};

// Returns the row of a mode id, or nullptr for the panel's plain commands, which do not change the
// mode.
const Mode* FindMode(int id)
{
    for (const Mode& mode : kModes)
        if (mode.id == id)
            return &mode;
    return nullptr;
}

// Wheel zoom: a notch in or out, and the bounds.
constexpr float WheelIn = 1.3333334f;
// A notch in from zoom 3 gives 4, and a notch out from 3 gives 2.
constexpr float WheelOut = 0.6666667f;
constexpr float LeastZoom = 0.01f;
constexpr float MostZoom = 20;
// A wheel notch outside the navigation scrolls sideways so far.
constexpr float WheelScroll = 10;
// Pixels the mouse must travel before a drag counts.
constexpr float PanSlack = 3;
// A left release closer than these distances counts as a click: 10 pixels for the zoom band, 3 for
// a measure line.
constexpr float BandSlack = 10;
constexpr float MeasureSlack = 3;
} // namespace

// ---------------------------------------------------------------- modes

void CMarkWnd::SetToolCursor(const wxString& name)
{
    // An empty name gives the system arrow without looking for a file.
    if (name.empty())
    {
        SetCursor(wxCursor(wxCURSOR_ARROW));
        return;
    }
    // The cursor is reset first so that a file that fails to load cannot leave the previous mode's
    // cursor in place.
    s_cursor = wxNullCursor;
    const wxString relative = wxS("Cursor/") + name;
    const wxString path = CSupportFiles::Find(relative);
    if (!path.empty())
    {
        // The .cur reader is registered once, when the first cursor is loaded.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
            wxImage::AddHandler(new wxCURHandler);
        // Stops wx from reporting a load failure on screen; a file that was found but not read is
        // recorded through the support files instead.
        wxLogNull quiet;
        wxImage image;
        if (image.LoadFile(path, wxBITMAP_TYPE_CUR) && image.IsOk())
            s_cursor = wxCursor(image);
        if (!s_cursor.IsOk())
            CSupportFiles::RecordUnreadable(relative);
    }
    // A cursor that cannot be had leaves the arrow, without a word.
    SetCursor(s_cursor.IsOk() ? s_cursor : wxCursor(wxCURSOR_ARROW));
}

void CMarkWnd::BeginMode(const wxString& cursor, const char* help)
{
    // The sound plays only when the running app is a CMarkApp.
    if (CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp))
        app->PlayMenuSound();
    SetToolCursor(cursor);
    // Focus comes here so that the mode's keys reach OnKeyDown.
    SetFocus();
    SetHelpText(wxGetTranslation(help));
}

// Leaves the current mode. Hand marking calls GiveBackHand, the move and label modes drop the
// current pieces, and an edge line lifted but not set down goes back on the marker. After that no
// mode is current and the select cursor shows.
void CMarkWnd::EndTool()
{
    CMarkData* task = GetMarkData();
    CCurMarkPieces* hand = task ? task->GetCurPieces() : nullptr;
    switch (m_mode)
    {
    case ID_HAND_MARK:
        GiveBackHand();
        break;
    case ID_MINIM_MOVE:
    case ID_TEXT_LABEL:
        if (hand && hand->GetCount() > 0)
            task->NullCurPieces();
        break;
    case ID_EDGE_LINE:
        // A line placed but not yet set down is kept.
        if (m_busy && m_anchorX >= 0)
            if (COneMark* mark = GetCurMark())
                mark->AddEdgeLine(float(m_anchorY) * 0.001f);
        break;
    default:
        break;
    }
    m_mode = 0;
    m_busy = false;
    SetToolCursor(wxS("Select.cur"));
    Render(false);
    SetHelpText(wxEmptyString);
}

// Sends id to the panel as a menu command and handles it at once, so a mode can switch the tool as
// if the user had chosen it; without a panel nothing happens.
void CMarkWnd::SendToPanel(int id)
{
    CMarkPanel* panel = GetMarkPanel();
    if (!panel)
        return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(command);
}

void CMarkWnd::OnToolCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Choosing the current mode again does nothing, so its state is not reset.
    if (id == m_mode)
        return;
    const Mode* mode = FindMode(id);
    if (mode)
    {
        EndTool();
        m_mode = id;
    }
    switch (id)
    {
    case ID_HAND_MARK:
        BeginHandMark();
        break;
    case ID_MINIM_MOVE:
        BeginMinimMove();
        break;
    case ID_ZOOM:
        BeginZoom();
        break;
    case ID_MEASURE:
        BeginMeasure();
        break;
    case ID_CUT_PIECE:
        BeginCutPiece();
        break;
    case ID_TEXT_LABEL:
        BeginTextLabel();
        break;
    case ID_EDGE_LINE:
        BeginEdgeLine();
        break;
    case CMarkPanel::ID_RELAY:
        m_relay = !m_relay;
        break;
    case CMarkPanel::ID_FIT_WIDTH:
        FitWidth();
        break;
    case CMarkPanel::ID_FIT_GLOBAL:
        FitGlobal();
        break;
    case CMarkPanel::ID_RESET_PIECE:
        ResetPiece();
        break;
    case CMarkPanel::ID_RECLAIM:
        ReclaimAllPiece();
        break;
    case CMarkPanel::ID_SCROLL_TO_END:
        ScrollToEnd();
        break;
    case CMarkPanel::ID_COPY_ALL:
        CopyAll();
        break;
    case CMarkPanel::ID_ROTATE_180:
        AllRotate180();
        break;
    case CMarkPanel::ID_HORZ_MIRROR:
        AllHorzMirror();
        break;
    case CMarkPanel::ID_VERT_MIRROR:
        AllVertMirror();
        break;
    case CMarkPanel::ID_CLEAN_DIRTY:
        CleanDirtyPiece();
        break;
    case CMarkPanel::ID_CHECK_OVERLAP:
        CheckOverlap();
        break;
    case CMarkPanel::ID_CHECK_ROTATE:
        CheckRotate();
        break;
    case CMarkPanel::ID_AUTO_VERIFY:
        AutoVerify();
        break;
    case CMarkPanel::ID_QUICK_MARK:
        QuickMark();
        break;
    case CMarkPanel::ID_PACK_MARK:
        PackMark();
        break;
    case CMarkPanel::ID_COMPLETE_MARK:
        CompleteMark();
        break;
    case CMarkPanel::ID_ONE_SET_MARK:
        OneSetMark();
        break;
    case CMarkPanel::ID_SOFTWARE_PATH:
        ChooseNesterPath();
        break;
    default:
        // The other modes begin alike.
        if (mode)
            BeginMode(wxString(mode->cursor), mode->help);
        break;
    }
}

void CMarkWnd::OnToolUpdateUI(wxUpdateUIEvent& event)
{
    // The relay item shows its own toggle; every other item is checked when it is the current
    // mode.
    event.Check(event.GetId() == CMarkPanel::ID_RELAY ? m_relay : event.GetId() == m_mode);
}

// ---------------------------------------------------------------- zoom and measure modes

void CMarkWnd::BeginHandMark()
{
    const Mode* mode = FindMode(ID_HAND_MARK);
    BeginMode(wxString(mode->cursor), mode->help);
}

void CMarkWnd::BeginMinimMove()
{
    const Mode* mode = FindMode(ID_MINIM_MOVE);
    BeginMode(wxString(mode->cursor), mode->help);
}

void CMarkWnd::BeginZoom()
{
    const Mode* mode = FindMode(ID_ZOOM);
    BeginMode(wxString(mode->cursor), mode->help);
}

void CMarkWnd::ZoomKey(int key, bool pressed)
{
    if (pressed && key == WXK_ESCAPE)
        SendToPanel(ID_HAND_MARK);
}

void CMarkWnd::BeginMeasure()
{
    const Mode* mode = FindMode(ID_MEASURE);
    BeginMode(wxString(mode->cursor), mode->help);
}

void CMarkWnd::BeginCutPiece()
{
    const Mode* mode = FindMode(ID_CUT_PIECE);
    BeginMode(wxString(mode->cursor), mode->help);
}

void CMarkWnd::BeginTextLabel()
{
    const Mode* mode = FindMode(ID_TEXT_LABEL);
    BeginMode(wxString(mode->cursor), mode->help);
}

void CMarkWnd::BeginEdgeLine()
{
    const Mode* mode = FindMode(ID_EDGE_LINE);
    BeginMode(wxString(mode->cursor), mode->help);
    // Nothing picked up.
    m_anchorX = NoEdgeLine;
    m_anchorY = NoEdgeLine;
}

void CMarkWnd::MeasureMouseMove(wxMouseEvent& event)
{
    // A left drag shorter than MeasureSlack draws nothing, so a plain click leaves the scene
    // alone.
    if (!event.LeftIsDown() || AnchorDistance(event) < MeasureSlack)
        return;
    // The anchor is kept in window pixels and turned into model units only here.
    float x1 = float(m_anchorX), y1 = float(m_anchorY), x2 = float(event.GetX()), y2 = float(event.GetY());
    if (!WindowToModel(x1, y1) || !WindowToModel(x2, y2))
        return;
    RenderNoSwap();
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
    FlushAndSwap();
}

void CMarkWnd::MeasureLButtonUp(wxMouseEvent& event)
{
    if (AnchorDistance(event) < MeasureSlack)
        return;
    float x1 = float(m_anchorX), y1 = float(m_anchorY), x2 = float(event.GetX()), y2 = float(event.GetY());
    if (!WindowToModel(x1, y1) || !WindowToModel(x2, y2))
        return;
    const float distance = CMathOp::Dist(x1, y1, x2, y2);
    // The label keeps its size in pixels: 300 by 40 around the middle.
    const float w = PixelsToModel(150), h = PixelsToModel(20);
    const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    RenderNoSwap();
    glColor3f(0.7f, 0.7f, 0.7f);
    glRectf(mx - w, my - h, mx + w, my + h);
    glColor3f(1, 0, 0);
    // The length is printed to three decimals, so 12.3456 shows as 12.346, between the translated
    // labels; h is passed as the text size. The label stays until the next full render.
    DrawTextCentred(mx, my,
                    wxString::Format(wxS("%s: %.3f %s"), wxGetTranslation("Length1"), double(distance),
                                     wxGetTranslation("CM")),
                    h);
    FlushAndSwap();
}

// A right click leaves the measure mode for hand marking.
void CMarkWnd::MeasureRButtonDown(wxMouseEvent&)
{
    SendToPanel(ID_HAND_MARK);
}

// The measure mode takes no keys, so Escape does not leave it, unlike in the zoom mode.
void CMarkWnd::MeasureKey(int, bool)
{
}

// ---------------------------------------------------------------- navigation

void CMarkWnd::StoreAnchor(const wxMouseEvent& event)
{
    // The anchor holds window pixels for panning, the band, measuring and cutting; the edge-line
    // mode uses the same two fields for its pick-up record.
    m_anchorX = event.GetX();
    m_anchorY = event.GetY();
}

float CMarkWnd::AnchorDistance(const wxMouseEvent& event) const
{
    return CMathOp::Dist(float(m_anchorX), float(m_anchorY), float(event.GetX()), float(event.GetY()));
}

void CMarkWnd::NavMouseMove(wxMouseEvent& event)
{
    const float distance = AnchorDistance(event);
    if (event.RightIsDown())
    {
        if (distance <= PanSlack)
            return;
        // The cloth follows the mouse.
        float ax = float(m_anchorX), ay = float(m_anchorY), mx = float(event.GetX()), my = float(event.GetY());
        if (!WindowToModel(ax, ay) || !WindowToModel(mx, my))
            return;
        // The model distance is scaled by m_zoom into pan units: at zoom 2, a move of 5 model
        // units adds 10.
        m_panX += m_zoom * (mx - ax);
        m_panY += m_zoom * (my - ay);
        Render(false);
        // Taking the anchor again after each step makes the next move add only its own distance.
        StoreAnchor(event);
    }
    else if (event.LeftIsDown())
    {
        // Within BandSlack, the plain render wipes any band drawn earlier in the same drag.
        if (distance > BandSlack)
            DrawRubberBand(m_anchorX, m_anchorY, event.GetX(), event.GetY());
        else
            Render(false);
    }
}

void CMarkWnd::NavLButtonUp(wxMouseEvent& event)
{
    // A release within BandSlack is a click: the band is wiped and the view stays as it was.
    if (AnchorDistance(event) <= BandSlack)
    {
        Render(false);
        return;
    }
    float x1 = float(m_anchorX), y1 = float(m_anchorY), x2 = float(event.GetX()), y2 = float(event.GetY());
    if (WindowToModel(x1, y1) && WindowToModel(x2, y2))
        ZoomToRect(x1, y1, x2, y2);
}

void CMarkWnd::NavLButtonDClick(wxMouseEvent&)
{
    FitGlobal();
}

void CMarkWnd::NavRButtonDClick(wxMouseEvent& event)
{
    ResetZoomAt(event.GetX(), event.GetY());
}

void CMarkWnd::OnMouseWheel(wxMouseEvent& event)
{
    // The GL context must be current before the view changes and redraws; without it the wheel
    // does nothing.
    if (!MakeCurrent())
        return;
    const bool up = event.GetWheelRotation() > 0;
    if (IsNavigating())
    {
        // Each notch multiplies the zoom, which is held between LeastZoom and MostZoom: at 18, a
        // notch in gives 24, which is held to 20.
        const float zoom = std::clamp(m_zoom * (up ? WheelIn : WheelOut), LeastZoom, MostZoom);
        // The mouse point is turned into model units under the old zoom, before the new one is
        // applied.
        float x = float(event.GetX()), y = float(event.GetY());
        WindowToModel(x, y);
        ZoomAbout(x, y, zoom);
    }
    else
        m_panX += up ? WheelScroll : -WheelScroll;
    Render(false);
    // The mode follows the mouse to where the view put it.
    wxMouseEvent move(wxEVT_MOTION);
    // Only the position is copied; no button flags are set on the synthetic move.
    move.m_x = event.GetX();
    move.m_y = event.GetY();
    move.SetEventObject(this);
    GetEventHandler()->ProcessEvent(move);
    TellZoomBox();
}

// ---------------------------------------------------------------- routing

void CMarkWnd::OnMouseMove(wxMouseEvent& event)
{
    if (IsNavigating())
        NavMouseMove(event);
    else if (m_mode == ID_HAND_MARK)
        HandMarkMouseMove(event);
    else if (m_mode == ID_MEASURE)
        MeasureMouseMove(event);
    else if (m_mode == ID_CUT_PIECE)
        CutPieceMouseMove(event);
    else if (m_mode == ID_TEXT_LABEL)
        TextLabelMouseMove(event);
    else if (m_mode == ID_EDGE_LINE)
        EdgeLineMouseMove(event);
}

void CMarkWnd::OnLButtonDown(wxMouseEvent& event)
{
    // Capture keeps the release coming here even when the mouse leaves the canvas during a drag.
    if (!HasCapture())
        CaptureMouse();
    SetFocus();
    // A press with the other button held is ignored, here and in the right-button handler, so
    // button chords do nothing.
    if (event.RightIsDown())
        return;
    // These modes act on motion and release; the press only records where the drag starts.
    if (IsNavigating() || m_mode == ID_CUT_PIECE || m_mode == ID_MEASURE)
        StoreAnchor(event);
    else if (m_mode == ID_HAND_MARK)
        HandMarkLButtonDown(event);
    else if (m_mode == ID_MINIM_MOVE)
        MinimMoveLButtonDown(event);
    else if (m_mode == ID_TEXT_LABEL)
        TextLabelLButtonDown(event);
}

void CMarkWnd::OnLButtonUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    // Edge lines act on the release alone; that mode has no left-down handler.
    if (event.RightIsDown())
        return;
    if (IsNavigating())
        NavLButtonUp(event);
    else if (m_mode == ID_HAND_MARK)
        HandMarkLButtonUp(event);
    else if (m_mode == ID_MEASURE)
        MeasureLButtonUp(event);
    else if (m_mode == ID_CUT_PIECE)
        CutPieceLButtonUp(event);
    else if (m_mode == ID_EDGE_LINE)
        EdgeLineLButtonUp(event);
}

void CMarkWnd::OnRButtonDown(wxMouseEvent& event)
{
    // The right button takes the focus but not the mouse capture.
    SetFocus();
    if (event.LeftIsDown())
        return;
    if (IsNavigating())
        StoreAnchor(event);
    else if (m_mode == ID_HAND_MARK)
        HandMarkRButtonDown(event);
    else if (m_mode == ID_MINIM_MOVE)
        MinimMoveRButtonDown(event);
    else if (m_mode == ID_MEASURE)
        MeasureRButtonDown(event);
    else if (m_mode == ID_CUT_PIECE)
        CutPieceRButtonDown(event);
    else if (m_mode == ID_TEXT_LABEL)
        TextLabelRButtonDown(event);
    else if (m_mode == ID_EDGE_LINE)
        EdgeLineRButtonDown(event);
}

void CMarkWnd::OnRButtonUp(wxMouseEvent&)
{
}

void CMarkWnd::OnLButtonDClick(wxMouseEvent& event)
{
    if (IsNavigating())
        NavLButtonDClick(event);
}

void CMarkWnd::OnRButtonDClick(wxMouseEvent& event)
{
    if (IsNavigating())
        NavRButtonDClick(event);
}

// Routes a key to the current mode; the split-piece mode and the no-mode state get no keys.
void CMarkWnd::DispatchKey(int key, bool pressed)
{
    if (m_mode == ID_HAND_MARK)
        HandMarkKey(key, pressed);
    else if (m_mode == ID_MINIM_MOVE)
        MinimMoveKey(key, pressed);
    else if (m_mode == ID_ZOOM)
        ZoomKey(key, pressed);
    else if (m_mode == ID_MEASURE)
        MeasureKey(key, pressed);
    else if (m_mode == ID_TEXT_LABEL)
        TextLabelKey(key, pressed);
    else if (m_mode == ID_EDGE_LINE)
        EdgeLineKey(key, pressed);
}

namespace {
// A key held with Ctrl or Alt belongs to the menus (their shortcut keys and
// letters), not to the modes.
bool IsMenuKey(const wxKeyEvent& event)
{
    return (event.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT)) != 0;
}
} // namespace

void CMarkWnd::OnKeyDown(wxKeyEvent& event)
{
    // Ctrl and Alt combinations go on unhandled to the menus.
    if (IsMenuKey(event))
    {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE)
    {
        // Space ends the mode, and a second Space brings it back.
        if (m_mode != 0)
        {
            // For example, in edge-line mode a Space ends the mode, which puts back a lifted line,
            // and remembers ID_EDGE_LINE; the next Space sends that id to the panel.
            s_spaceMode = m_mode;
            EndTool();
        }
        else if (s_spaceMode != 0)
            SendToPanel(s_spaceMode);
        return;
    }
    COneMark* mark = GetCurMark();
    // F5 rebuilds the marker's view list and then still passes the key on to the mode.
    if (key == WXK_F5 && mark)
    {
        mark->RefreshViewList();
        Render(false);
    }
    // '+' and '-' come with the char event, whatever key gives them; the
    // keypad's own codes stand for them here.
    if (mark && key != '+' && key != '-')
        DispatchKey(key == WXK_NUMPAD_ADD ? '+' : key == WXK_NUMPAD_SUBTRACT ? '-' : key, true);
    // Printable keys go on to their char event, which is where '+' and '-'
    // are found on any keyboard; the others stay here, so that no arrow or
    // Enter moves the focus away.
    if ((key > WXK_SPACE && key < WXK_DELETE) || (key > WXK_DELETE && key < WXK_START))
        event.Skip();
}

// Releases go to the mode with their raw code, with no menu-key or marker check.
void CMarkWnd::OnKeyUp(wxKeyEvent& event)
{
    DispatchKey(event.GetKeyCode(), false);
}

void CMarkWnd::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const wxChar c = event.GetUnicodeKey();
    // Keypad + and - are skipped here because OnKeyDown has already sent them. On a layout where
    // '+' is Shift with '=', the key-down code is '=' and only this char event yields '+'.
    if ((c == '+' || c == '-') && key != WXK_NUMPAD_ADD && key != WXK_NUMPAD_SUBTRACT && !IsMenuKey(event) &&
        GetCurMark())
    {
        DispatchKey(int(c), true);
        return;
    }
    // Every other character goes on, so that the frame's menus get the
    // keys the canvas has no use for.
    event.Skip();
}

// A window that captures the mouse must handle this event; wx asserts when a capture loss goes
// unhandled.
void CMarkWnd::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // A band or a slide line drawn over the scene goes; the mode keeps its
    // hand.
    Render(false);
}
