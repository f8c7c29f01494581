#pragma once

#include <GL/gl.h>
#include <wx/glcanvas.h>

class CActionList;
class CDataManage;
class CDesignPanel;
class CGrid;
class CPiece;
class CToolManage;
class wxToolBar;

// The OpenGL drawing area of Vurovi, on which the current size of the open
// garment is drawn and every tool works. It keeps the view (pan in display
// millimetres, zoom), compiles the garment into a display list and replays
// it with the overlay list and the current tool's marks, converts between
// window pixels and model coordinates, and hands every mouse and key event
// to its tool manager (the wheel always zooms).
//
// A model point (x, y) lies at (pan x + 10 zoom x, pan y + 10 zoom y)
// display millimetres from the lower-left corner of the client area; the
// model draws in drawing units, ten to the model unit. A display that does
// not report a plausible size in millimetres counts as 96 dots per inch.
//
// The GL context is made only once the canvas is on the screen; until then
// drawing, the projection and the conversions do nothing.
class CDesignWnd : public wxGLCanvas
{
    // Known to the class registry by name; made only with its parent.
    wxDECLARE_CLASS(CDesignWnd);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr float StartZoom = 0.28f;

    // optionBar is the tool panel's option bar the tools fill (may be null).
    explicit CDesignWnd(wxWindow* parent, wxToolBar* optionBar = nullptr);
    ~CDesignWnd() override;

    // ---- view
    // Drops both display lists; pan (0, 0), zoom 0.28. Does not render.
    void ResetView();
    // Focus, projection, and the garment drawn anew.
    void InitView();
    // Viewport and projection for the client area; its size through the
    // pointers that are not null. A client area of no size counts as one
    // pixel each way.
    void SetupProjection(int* w = nullptr, int* h = nullptr);
    void ApplyModelView();
    // Draws everything; rebuild compiles the garment list anew (a missing
    // list is compiled whatever the argument).
    void Render(bool rebuild);
    // A redraw without the swap, so that a tool can draw marks on top; the
    // swap.
    //
    // Both put back the kept image of the scene (the background, the
    // garment and the overlay list as the last full drawing left them)
    // while nothing of it has changed: neither list, the view, the client
    // area nor the background colour. Only the current tool's marks are
    // drawn anew over it.
    void BeginTempDraw();
    void EndTempDraw();
    // Opens a new overlay list for compiling (the caller draws and ends
    // it); every render replays it after the garment.
    void BeginOverlayList();
    // Closes the overlay list that BeginOverlayList opened.
    void EndOverlayList();
    void DeleteOverlayList();

    // Window pixels to model coordinates and back; false, leaving the
    // values alone, without a GL context.
    bool ScreenToModel(float& x, float& y);
    bool ModelToScreen(float& x, float& y);
    // A distance of so many pixels in model units at the current zoom.
    float PixelsToModel(float pixels) const;
    // Text at a model point, in the current size's colour, hanging below
    // the point and of the same size on the screen at every zoom. With
    // immediate it is drawn over a fresh redraw and shown at once.
    void DrawText(float x, float y, const wxString& text, bool immediate);
    void DrawTextAtPixel(int px, int py, const wxString& text, bool immediate);

    float GetPanX() const { return m_panX; }
    float GetPanY() const { return m_panY; }
    void SetPan(float x, float y);
    float GetZoom() const { return m_zoom; }
    // False, changing nothing, for a zoom that is not a finite number
    // above 0.
    bool SetZoom(float zoom);
    bool IsShowBase() const { return m_showBase; }
    void SetShowBase(bool show) { m_showBase = show; }
    GLuint GetGarmentList() const { return m_garmentList; }
    GLuint GetOverlayList() const { return m_overlayList; }
    // Whether the GL context exists and was made current.
    bool HasContext() const { return m_context != nullptr; }
    // Whether the scene is put back from its kept image (on by default);
    // off, every redraw replays the lists.
    void SetKeepImage(bool keep);
    bool IsKeepImage() const { return m_keepImage; }
    // Whether the next redraw can put back the kept image.
    bool HasKeptImage();

    // Display millimetres per pixel, across and up.
    static void GetMMPerPixel(double& across, double& up);
    static constexpr double FallbackDpi = 96.0;

    // ---- services
    CToolManage* GetToolManage() const { return m_tools; }
    CDataManage* GetDM() const;
    CDataManage* GetSizeDM(const wxString& size) const;
    CActionList* GetActionList() const;
    bool IsToolBusy() const;
    void SelectZoomTool();
    void Undo();
    void Redo();
    // The digitiser dialog (id 10397), its input reset for this canvas,
    // shown modally.
    void ShowDigitalDlg();
    void OnToolCommand(wxCommandEvent& event);
    void OnUpdateToolCommand(wxUpdateUIEvent& event);
    // The plot and cut output of the open garment, modal.
    void ShowOutputDlg();
    // The tool panel the canvas lies in; null outside one.
    CDesignPanel* GetPanel() const;
    // The main frame's catch strip and the option bar's inputs, as the
    // tool panel gives them; without a panel: mode -1, empty texts, 0, no
    // tables, and nothing to clear. A table is emptied when its value text
    // is empty.
    int GetCatchMode() const;
    wxString GetCatchText() const;
    float GetCatchValue() const;
    CGrid* GetCatchGrid() const;
    void ClearCatchInput();
    wxString GetInputText1() const;
    CGrid* GetInputGrid1() const;
    wxString GetInputText2() const;
    CGrid* GetInputGrid2() const;
    // Both option-bar inputs and their tables emptied.
    void ClearInputs();
    // The tool class of a command id; null for an id without a tool or a
    // tool class that is not in the program.
    static wxClassInfo* ToolClassOf(int id);
    // The line mode a line-type command selects, 0 for other ids.
    static int LineModeOf(int id);

    // ---- piece commands
    void ShowPiece(CPiece* piece);
    // The piece drawn selected over the canvas until the next repaint.
    void DrawPieceHighlighted(CPiece* piece);
    // The piece's properties edited in the piece information dialog on a
    // copy; a change is recorded as step 33 (the old name, then the copy).
    // A sewing template's in the template dialog: OK records step 100
    // (old name, new name, text height, text angle).
    void EditPieceProperty(CPiece* piece);
    void CopyPiece(CPiece* piece);
    void DeletePiece(CPiece* piece);
    void DeleteAllPieces(const wxString& material);
    // The piece's water shrinkage in its dialog; on OK step 35 (the name,
    // warp and weft as fractions, whether for the whole material).
    void EditWaterShrinkage(CPiece* piece);
    // Rebuilds the panel's material filter and piece list after pieces
    // changed.
    void UpdatePieceList();
    // Gives the canvas one Return key press, as if typed on it: how a value
    // typed in the option bar or the catch strip reaches the current tool.
    void SendReturn();

private:
    // Makes the context (once on screen) current; false without one.
    bool MakeCurrent();
    unsigned BackgroundColour() const;
    void ClearToBackground();
    void BuildGarmentList();
    // The background and both lists, from the kept image when it still
    // shows them; build makes a missing garment list.
    void DrawScene(bool build);

    // What the kept image depends on besides the lists themselves.
    struct SceneKey
    {
        GLint viewport[4];
        GLfloat projection[16];
        GLfloat modelView[16];
        unsigned background;
        bool operator==(const SceneKey& other) const;
    };
    SceneKey CurrentSceneKey() const;
    // Copies the scene just drawn into the texture; false when it cannot,
    // or when the window is not yet of the viewport's size on the screen.
    bool KeepImage();
    // Draws the kept image over the whole viewport and leaves the state
    // the lists left; false when there is none that fits.
    bool PutBackImage();
    void ForgetImage();
    void DeleteImage();
    void DrawIds(CDataManage* data);
    void SendEscape();
    void RecordStep(int type, const wxString& name);
    // The template branch of EditPieceProperty.
    void EditTemplateProperty(CPiece* piece);
    void DropToolManage();

    void OnCloseWindow(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnLButtonDClick(wxMouseEvent& event);
    void OnRButtonDown(wxMouseEvent& event);
    void OnRButtonUp(wxMouseEvent& event);
    void OnRButtonDClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    float m_panX = 0;
    float m_panY = 0;
    float m_zoom = StartZoom;
    bool m_showBase = true;
    CToolManage* m_tools = nullptr;
    GLuint m_garmentList = 0;
    GLuint m_overlayList = 0;
    wxGLContext* m_context = nullptr;

    // The kept image of the scene and what it was drawn with.
    bool m_keepImage = true;
    bool m_imageValid = false;
    GLuint m_imageTexture = 0;
    GLsizei m_imageTextureW = 0;
    GLsizei m_imageTextureH = 0;
    SceneKey m_imageKey{};
    // The drawing state the lists leave, which a tool's marks start from.
    GLfloat m_imageColour[4] = {1, 1, 1, 1};
    GLfloat m_imageLineWidth = 1;
    GLboolean m_imageStipple = GL_FALSE;
    GLint m_imageStipplePattern = 0xFFFF;
    GLint m_imageStippleRepeat = 1;
};
