#pragma once

#include <vector>

#include <wx/glcanvas.h>
#include <wx/string.h>

#include "mark/output/PlotterViewImage.h"
#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"

class CPieceData;
class CPieceDataArrayPtr;

// The page preview of the plot and cut dialogs, an OpenGL canvas with two
// views of one marker:
//
// - the block view: the device lines (device units) cut into the device's
//   blocks, row by row laid end to end in one strip, so that block k of the
//   rows x columns grid lies from k x L along (L the block length), with
//   dashed split lines and page numbers when asked;
// - the path view: the pieces of a cut order in their order, each with its
//   cut path (the seam line, else the net outline), its number and an arrow
//   at the path's start in the cutting direction. Centimetres are taken to
//   device units (x resolution x 0.39370078), so both views share one model
//   space.
//
// In the path view the mouse edits the cut order (set a piece's number,
// swap two pieces) and each piece's start point and direction: in the
// caller's list and in the pieces it holds, which the caller owns. Both
// views zoom (wheel, left drag of a rectangle, left double click fits) and
// pan (right drag; a right double click resets the view).
class CPlotterView : public wxGLCanvas
{
public:
    enum EditMode
    {
        EDIT_ZOOM = 0,   // zoom and pan only
        EDIT_ORDER = 1,  // a click asks the piece's number in the order
        EDIT_SWAP = 2,   // two clicks exchange two pieces
        EDIT_START = 3   // a click selects a piece, the next sets its start; Shift reverses it
    };

    explicit CPlotterView(wxWindow* parent);
    ~CPlotterView() override;

    // Shows a marker: pieces is the caller's cut order (or null), blocks the
    // device lines (copied; null for none), name and the two flags are kept
    // for the caller, splitLines asks for split lines and page numbers,
    // config is the device's (copied), oneRow shows the first row of
    // blocks only. The view starts unzoomed and, with lines, fits them.
    void SetData(CPieceDataArrayPtr* pieces, const CPolylineIArray* blocks, wxString name, bool rotate90,
                 bool vertMirror, bool splitLines, const PLOTTERCONFIG* config, bool oneRow);
    // Switches between the block view (false) and the path view (true);
    // the edit mode goes back to EDIT_ZOOM.
    void SetPathView(bool on);
    // Any change drops the picks.
    void SetEditMode(int mode);

    const wxString& GetMarkName() const { return m_markName; }
    bool IsRotate90() const { return m_rotate90; }
    bool IsVertMirror() const { return m_vertMirror; }
    bool HasSplitLines() const { return m_splitLines; }
    bool IsPathView() const { return m_pathView; }
    int GetEditMode() const { return m_editMode; }
    CPieceDataArrayPtr* GetPieces() const { return m_pieces; }
    const CPolylineIArray& GetBlockLines() const { return m_blocks; }
    const PLOTTERCONFIG& GetConfig() const { return m_config; }
    int GetBlockRows() const { return m_rows; }
    int GetBlockColumns() const { return m_columns; }

    // ---- the view
    // Draws the view; rebuild prepares its drawing anew.
    void Render(bool rebuild);
    // The block view's lines are kept in a vertex array and drawn with one
    // call a run of line strips; off, the next rebuild compiles them into
    // the display list one polyline at a time instead (the slow way, which
    // shows the same pixels).
    void SetBatchedBlockLines(bool on) { m_batched = on; }
    // After a full drawing the view keeps an image of its scene (the
    // paper, the lines, the display list; not the picks and marks drawn on
    // top) and puts it back while neither the display list, the view kind,
    // the zoom and scroll nor the size changed. Off, every redraw draws
    // the scene (the slow way, which shows the same pixels).
    void SetKeepImage(bool keep);
    bool IsKeepImage() const { return m_keepImage; }
    // Whether the next redraw would put the kept image back.
    bool HasKeptImage();
    // The whole strip of blocks, centred, as large as the window holds (at
    // the left edge when it is shorter than the window); nothing without
    // blocks.
    void FitAll();
    // The rectangle (model units, any two corners) as large as the window
    // holds, centred; nothing for a rectangle that gives no scale.
    void ZoomToRect(float x1, float y1, float x2, float y2);
    float GetScale() const { return m_scale; }
    float GetTranslationX() const { return m_transX; }
    float GetTranslationY() const { return m_transY; }
    // Window pixels (origin top left) and model units.
    void WindowToModel(int x, int y, float& mx, float& my) const;
    void ModelToWindow(float mx, float my, float& x, float& y) const;
    bool HasContext() const { return m_context != nullptr; }

    // ---- the path view
    // The index in the cut order of the first piece whose box and outline
    // hold the window point; -1 for none.
    int PickPiece(int x, int y);
    // The start of the piece's cut path at its vertex nearest to the window
    // point: apply makes it the start (the path becomes one polyline), else
    // the vertex is only marked. False without such a piece or a path.
    bool SetStartPoint(int index, int x, int y, bool apply);
    int GetFirstSwapPick() const { return m_swap1; }
    int GetSecondSwapPick() const { return m_swap2; }
    int GetSelectedPiece() const { return m_selected; }

private:
    bool MakeCurrent();
    void SetupProjection();
    void ApplyModelView();
    // The width of the material in view units, as the projection has it.
    double ViewWidth() const;
    // Device units per centimetre.
    float CmFactor() const;
    // Clears, draws the paper, the display list and the picks, unswapped.
    void DrawScene(bool rebuild);
    void DrawBlockView();
    // The block lines prepared by DrawBlockView, in red.
    void DrawBlockLines() const;
    void DrawPathView();
    void DrawPicks();
    void DrawCutPath(CPieceData* piece, float c);
    void DeleteList();
    CPieceData* PieceAt(int index) const;
    // The piece's cut path and its points taken the other way round.
    static void Reverse(CPieceData* piece);
    void Click(int x, int y);
    void ClearPicks();

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDClick(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxGLContext* m_context = nullptr;
    bool m_pathView = false;
    int m_editMode = EDIT_ZOOM;
    int m_swap1 = -1;
    int m_swap2 = -1;
    int m_selected = -1;
    float m_transX = 0;
    float m_transY = 0;
    float m_scale = 1;
    unsigned m_list = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    wxString m_markName;
    bool m_rotate90 = false;
    bool m_vertMirror = false;
    bool m_splitLines = false;
    CPolylineIArray m_blocks;
    CPieceDataArrayPtr* m_pieces = nullptr;
    int m_rows = 0;
    int m_columns = 0;
    PLOTTERCONFIG m_config;
    bool m_oneRow = false;
    // The block lines as the display list would have them: vertices (x, y)
    // in device units and, per polyline in drawing order, its first vertex
    // and its count (1 for a point). Kept until the next rebuild.
    bool m_batched = true;
    std::vector<int> m_lineVertices;
    std::vector<int> m_lineFirst;
    std::vector<int> m_lineCount;
    bool m_keepImage = true;
    CPlotterViewImage m_image;

    wxDECLARE_EVENT_TABLE();
};
