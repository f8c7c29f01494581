#pragma once

#include <functional>
#include <string>

#include <GL/gl.h>
#include <wx/glcanvas.h>

class CCurMarkPieces;
class CMarkData;
class CMarkPanel;
class COneMark;
class CPieceNumArray;

// The OpenGL window of Zuro in which the current marker of the current
// task is drawn and worked on. It owns the view (zoom and pan), the
// conversions between window pixels and model centimetres, the drawing of
// the table, the placed pieces and the pieces in hand, the current mode
// with the routing of every mouse and key event to it, the whole-marker
// commands of the marker panel and the main frame, and undo and redo.
//
// It keeps no pointer to the marker: every call reads the current task and
// its current marker anew through the application object and does nothing
// when either is missing.
//
// Model units are centimetres, x along the marker, y across the cloth from
// 0 to W, the cloth width (160 without a current marker); model y runs
// upwards. At zoom 1 without pan the client height shows W + 14 cm, 7 cm
// of margin below and above the cloth and 7 cm left of the marker's start;
// a model point p is drawn at zoom × p + pan.
//
// The GL context is made only once the canvas is on the screen; until then
// drawing, the projection, the conversions (false), the zoom operations
// and the wheel do nothing.
class CMarkWnd : public wxGLCanvas
{
    // Known to the class registry by name; made only with its parent.
    wxDECLARE_CLASS(CMarkWnd);
    wxDECLARE_EVENT_TABLE();

public:
    // The command ids of the modes (the zoom mode is the main frame's).
    enum
    {
        ID_HAND_MARK = 10327,
        ID_MINIM_MOVE = 10333,
        ID_ZOOM = 10375,
        ID_CUT_PIECE = 12011,
        ID_TEXT_LABEL = 12012,
        ID_EDGE_LINE = 12013,
        ID_MEASURE = 12122,
    };
    // The edge-line mode's anchor while no line is picked up.
    static constexpr int NoEdgeLine = -1000;

    explicit CMarkWnd(wxWindow* parent);
    ~CMarkWnd() override;

    // ---- what the canvas reads
    // The current task, or null.
    CMarkData* GetMarkData() const;
    // The current task's current marker, or null.
    COneMark* GetCurMark() const;
    // The marker panel up to three parents up, or null.
    CMarkPanel* GetMarkPanel() const;
    // The cloth width in cm: the current marker's, 160 without one.
    float GetClothWidth() const;

    // ---- view
    // Deletes the overlay list; zoom 1, pan (0, 0). Does not render.
    void ResetView();
    // Focus, the GL context current, projection, and a render.
    void FocusAndRedraw();
    // Draws the whole scene and swaps; then FitWidth when asked.
    void Render(bool fitWidthAfter);
    // The scene without flush and swap, for a mode to draw over.
    void RenderNoSwap();
    // The pieces in hand; standalone draws the scene first and swaps after.
    void DrawCurPieces(bool standalone);
    void FlushAndSwap();
    // Viewport and projection; the client size through the pointers given.
    void SetProjection(int* w, int* h);
    void SetModelView();
    // Window pixels to model centimetres and back; false, the values as
    // they were, without a GL context.
    bool WindowToModel(float& x, float& y);
    bool ModelToWindow(float& x, float& y);
    // A pixel distance as a model distance and back, at the current zoom.
    float PixelsToModel(float pixels) const;
    float ModelToPixels(float model) const;
    // Zoom 1, no pan (command 10329).
    void FitWidth();
    // The whole marker in sight (command 10330, left double click).
    void FitGlobal();
    // Zoom z about the marker's middle (the main frame's zoom box).
    void SetZoom(float zoom);
    // The rectangle of model corners in sight, centred.
    void ZoomToRect(float x1, float y1, float x2, float y2);
    // Back to zoom 1 about the model point under the pixel.
    void ResetZoomAt(int px, int py);
    // The marker's end in sight (command 12005).
    void ScrollToEnd();
    // A dashed rectangle of pixel corners over the scene.
    void DrawRubberBand(int x1, int y1, int x2, int y2);
    // Text outlines of the height (model units) centred on a model point,
    // in the current colour.
    void DrawTextCentred(float x, float y, const wxString& text, float height);

    float GetZoom() const { return m_zoom; }
    float GetPanX() const { return m_panX; }
    float GetPanY() const { return m_panY; }
    // The marker panel's scroll bar writes the horizontal pan.
    void SetPanX(float panX) { m_panX = panX; }
    // Nothing for values that are not finite.
    void SetPan(float x, float y);
    bool HasContext() const { return m_context != nullptr; }
    // The display list that every render replays over the pieces (the
    // checks build it); the canvas deletes it on ResetView. 0: none.
    GLuint GetOverlayList() const { return m_overlayList; }
    void SetOverlayList(GLuint list);
    // A new overlay list compiled from what draw draws (model units), in
    // place of the old one; nothing without a GL context.
    void CompileOverlay(const std::function<void()>& draw);

    // ---- modes
    // The command id of the current mode, 0 for none.
    int GetMode() const { return m_mode; }
    // The cursor file of that name from the "Cursor" folder beside the
    // program; an empty name, a missing or unreadable file: the arrow.
    void SetToolCursor(const wxString& name);
    // Ends the current mode.
    void EndTool();
    bool IsToolBusy() const { return m_busy; }
    void SetToolBusy(bool busy) { m_busy = busy; }
    bool IsRelay() const { return m_relay; }
    // Starts a mode or runs a one-shot command.
    void OnToolCommand(wxCommandEvent& event);
    // Checked: the current mode's command, and "Relay baton" while on.
    void OnToolUpdateUI(wxUpdateUIEvent& event);
    // The last press point in window pixels.
    wxPoint GetAnchor() const { return wxPoint(m_anchorX, m_anchorY); }

    // ---- zoom and measure modes
    void BeginZoom();
    void ZoomKey(int key, bool pressed);
    void BeginMeasure();
    void MeasureMouseMove(wxMouseEvent& event);
    void MeasureLButtonUp(wxMouseEvent& event);
    void MeasureRButtonDown(wxMouseEvent& event);
    void MeasureKey(int key, bool pressed);

    // ---- hand-mark and minimum-move modes
    // The pieces in hand follow the mouse, turn and mirror by keys and are
    // dropped with a settle, slid with Shift, or put down as they lie.
    void BeginHandMark();
    void HandMarkLButtonDown(wxMouseEvent& event);
    void HandMarkLButtonUp(wxMouseEvent& event);
    void HandMarkRButtonDown(wxMouseEvent& event);
    void HandMarkMouseMove(wxMouseEvent& event);
    // Presses only: releases do nothing.
    void HandMarkKey(int key, bool pressed);
    // One placed piece nudged by the marker's move step with the arrows,
    // recorded on each release.
    void BeginMinimMove();
    void MinimMoveLButtonDown(wxMouseEvent& event);
    void MinimMoveRButtonDown(wxMouseEvent& event);
    void MinimMoveKey(int key, bool pressed);
    // Over the scene until the next render: how deep (in mm) each of the
    // listed pieces, just recorded as placements, runs into the others.
    void DrawOverlaps(const CCurMarkPieces& pieces);

    // ---- text-label mode
    // A first click on a placed piece fixes where its label starts, a
    // second click the label's direction (snapped to the horizontal, the
    // vertical and the diagonals within 12 pixels) and asks the text; a
    // right click deletes a piece's label after a question.
    void BeginTextLabel();
    void TextLabelLButtonDown(wxMouseEvent& event);
    void TextLabelRButtonDown(wxMouseEvent& event);
    void TextLabelMouseMove(wxMouseEvent& event);
    // Any key pressed while a label is pending drops it.
    void TextLabelKey(int key, bool pressed);
    // The snapped direction in degrees from the anchor pixel to the mouse
    // pixel, with the direction line drawn over the scene.
    float TrackLabelAngle(int ax, int ay, int mx, int my);

    // ---- split-piece mode
    // A line dragged across a placed piece opens the split dialog; on OK
    // the piece's placement gives way to its two halves, in one undo step.
    void BeginCutPiece();
    // The red line in model units from the press pixel to the current one:
    // the dragged length in the nearest of the eight 45-degree directions.
    // False (and a render) when the two pixels are the same.
    bool CalcuCutLine(int px, int py, int qx, int qy, float& x1, float& y1, float& x2, float& y2);
    void CutPieceMouseMove(wxMouseEvent& event);
    void CutPieceLButtonUp(wxMouseEvent& event);
    // Back to hand marking.
    void CutPieceRButtonDown(wxMouseEvent& event);

    // ---- edge-line mode
    // A first release on the cloth starts a placement (picking up a line
    // within 12 pixels), a second one asks where the lines go; a right
    // press or Escape cancels it, putting a picked-up line back; a right
    // press without a placement deletes the line under the mouse.
    void BeginEdgeLine();
    void EdgeLineLButtonUp(wxMouseEvent& event);
    void EdgeLineMouseMove(wxMouseEvent& event);
    void EdgeLineRButtonDown(wxMouseEvent& event);
    void EdgeLineKey(int key, bool pressed);

    // ---- whole-marker commands
    bool CanUndo() const;
    bool CanRedo() const;
    // The pieces in hand dropped, the marker a step back (forward); nothing
    // while a mode holds a pending operation.
    void Undo();
    void Redo();
    // The hand-marking key R, in any mode, while pieces are in hand.
    void ResetPiece();
    // Asks first; only Yes empties the marker.
    void ReclaimAllPiece();
    void CopyAll();
    void AllRotate180();
    void AllHorzMirror();
    void AllVertMirror();
    // Removes the parked pieces and empties the hand; one undo step when
    // pieces were parked.
    void CleanDirtyPiece();

    // ---- checks of the current marker (the marker is not changed)
    // Overlapping pieces and pieces over the cloth's edge, in a list whose
    // rows show them; a message when there are none.
    void CheckOverlap();
    // Pieces turned off the 45-degree steps, likewise.
    void CheckRotate();
    // The estimate of the marker's length from its pieces' area.
    void AutoVerify();

    // ---- automatic marking by Layrun
    // Each of the four commands (nothing without a current marker) first
    // removes the parked pieces and empties the hand. Quick sends what
    // remains of every target; Pack asks the minutes ([AutoMark] PackTime)
    // and packs what is placed; Complete asks the minutes ([AutoMark]
    // CompleteTime) and sends what remains; OneSet sends one instance of
    // each target that has one left (of a piece and its mirrored twin, one).
    void QuickMark();
    void PackMark();
    void CompleteMark();
    void OneSetMark();
    // Asks the folder of Layrun and keeps it in [AutoMark] NesterPath when
    // the program is there.
    void ChooseNesterPath();
    // The folder chosen: kept with a trailing '/' when it holds Layrun;
    // otherwise the user is told and the setting stays.
    void KeepNesterPath(const wxString& chosen);
    // Automatic marking of the listed pieces with their counts: mode 1
    // quick, 2 pack, 3 complete for the minutes. Nothing for a null list,
    // an empty one (but in mode 2), or without a current marker. A run that
    // succeeded or changed the layout records one undo step; every run then
    // refreshes the panel's figures, recounts the task's pieces from the
    // marker (making it current again), repaints the grid and the canvas.
    void RunNester(CPieceNumArray* list, int mode, int minutes);
    // Told the list, mode and minutes of every run, before it starts.
    using NestWatcher = std::function<void(const CPieceNumArray& list, int mode, int minutes)>;
    void SetNestWatcher(NestWatcher watcher) { m_nestWatcher = std::move(watcher); }

    // The plot dialog on the task's markers, for the plotter and for the
    // cut-draw machine; the canvas renders when it returns.
    void PlotMark();
    void CutDrawMark();
    // The cut dialog of the kind (0 the cutting machine, 1 the Laser6535, 2
    // the auri-laser), modal.
    void CutMark(int kind);

private:
    // Makes the context (once on screen) current; false without one.
    bool MakeCurrent();
    // The client size, each at least one pixel.
    wxSize ClientPixels() const;
    // Pixels per model unit at zoom 1 for a client height.
    float Scale(int height) const;
    // The background, the table, the marker's lines and pages, and the
    // placed pieces in sight.
    void DrawScene();
    // The inverse of the background colour, for lines over the cloth.
    void SetInverseBackColour() const;
    // Zoom about a model point to z: the point stays under its pixel.
    void ZoomAbout(float mx, float my, float z);
    // Zoom z centred on the model point, as the fits and the zoom box do;
    // false, the view as it was, on a client area of no size or a zoom
    // that is not a finite number above 0.
    bool CentreOn(float z, float cx, float cy);
    // The top-right corner of the client area in model units at zoom 1
    // without pan; false for a client area of no size.
    bool TopRight(double& mx, double& my) const;
    // Zoom 1 without pan, then, with a current marker, the zoom that
    // zoomFor(corner x, corner y, length, height) gives about the marker's
    // middle, and a render; false (the view as it was on a client area of
    // no size) without a marker.
    bool ZoomAboutMiddle(const std::function<float(double, double, double, double)>& zoomFor);
    void TellZoomBox();
    // The refresh after a change of the marker: figures, grid, canvas.
    void RefreshPanel(bool figures, bool grid);

    // Undo or Redo of the current marker, the hand emptied and the panel
    // and canvas refreshed.
    void StepHistory(void (COneMark::*step)());
    // Turns or mirrors every placed piece of the current marker.
    void TurnPlaced(void (COneMark::*turn)());
    // The parked pieces of the current marker removed, the hand emptied,
    // figures, grid and canvas refreshed; with record, an undo step when
    // pieces were parked. The automatic marking records its own step.
    void RemoveParked(bool record);

    // The common begin step of a mode: sound, cursor, focus, help.
    void BeginMode(const wxString& cursor, const char* help);
    // Sends a menu command to the marker panel, as its tool bar does.
    void SendToPanel(int id);
    // Pieces taken from the grid go back to it, the hand is emptied and
    // the figures and the grid refreshed; picked pieces stay placed.
    void GiveBackHand();
    // The pieces in hand turned together about their mean centre, by
    // degrees; and mirrored (horizontal: H, else V).
    void TurnHand(float degrees);
    void MirrorHand(bool horizontal);
    // Zoom by the step about the model point under the mouse.
    void ZoomStepAtMouse(float step);
    // The mouse position in model units; false without a GL context.
    bool MouseInModel(float& x, float& y);
    // The pending label dropped: the hand emptied, not busy, a render.
    void CancelLabel();
    // The pending label's first click in model units and in pixels.
    void LabelAnchor(float& x, float& y) const;
    wxPoint LabelAnchorPixel();
    // The index of the first edge line within 12 pixels of model x, -1.
    int NearestEdgeLine(const COneMark& mark, float x) const;
    // The placement dropped: a picked-up line back, not busy, a render.
    void CancelEdgeLine();

    // The navigation of mode 0 and the zoom mode.
    void NavLButtonUp(wxMouseEvent& event);
    void NavMouseMove(wxMouseEvent& event);
    void NavLButtonDClick(wxMouseEvent& event);
    void NavRButtonDClick(wxMouseEvent& event);
    bool IsNavigating() const { return m_mode == 0 || m_mode == ID_ZOOM; }
    void StoreAnchor(const wxMouseEvent& event);
    float AnchorDistance(const wxMouseEvent& event) const;
    void DispatchKey(int key, bool pressed);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonDClick(wxMouseEvent& event);
    void OnRButtonDClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnRButtonDown(wxMouseEvent& event);
    void OnRButtonUp(wxMouseEvent& event);

    float m_panX = 0;
    float m_panY = 0;
    float m_zoom = 1;
    int m_mode = 0;
    bool m_busy = false;
    bool m_relay = false;
    GLuint m_overlayList = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    wxGLContext* m_context = nullptr;
    // RunNester for a command that found the marker with that layout
    // (COneMark::KeepLayout) before it took the parked pieces away: a run
    // that comes to nothing puts it back.
    void RunNester(CPieceNumArray* list, int mode, int minutes, const std::string& found);

    NestWatcher m_nestWatcher;

    // Shared by every canvas: the last mode cursor loaded, and the mode
    // the Space key brings back.
    static wxCursor s_cursor;
    static int s_spaceMode;
};
