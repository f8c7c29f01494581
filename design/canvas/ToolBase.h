#pragma once

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

class CDesignWnd;
class wxToolBar;

// A tool of the design canvas: it takes the canvas's mouse and key events
// from the tool manager, draws its temporary graphics over the garment,
// fills the tool panel's option bar with its inputs and records steps.
// Tools are made from their run-time class (wxClassInfo::CreateObject), so
// every tool class is a dynamic class with a default constructor.
class CToolBase : public wxEvtHandler
{
    wxDECLARE_DYNAMIC_CLASS(CToolBase);

public:
    CToolBase();
    ~CToolBase() override;

    // Setup, then the old option bar cleared, this tool's shown, and the
    // canvas focused.
    virtual void Begin(int id, CDesignWnd* canvas, wxToolBar* optionBar);
    virtual void ShowOptionBar();
    // Empties and hides the option bar; nothing without one.
    virtual void HideOptionBar();
    virtual void OnLButtonDown(wxMouseEvent& event);
    virtual void OnLButtonUp(wxMouseEvent& event);
    virtual void OnLButtonDClick(wxMouseEvent& event);
    virtual void OnRButtonDown(wxMouseEvent& event);
    virtual void OnRButtonUp(wxMouseEvent& event);
    virtual void OnRButtonDClick(wxMouseEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    // Never called by the canvas, which zooms on the wheel itself.
    virtual void OnMouseWheel(wxMouseEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnKeyUp(wxKeyEvent& event);
    // Checks the item that carries the tool's own id.
    virtual void OnUpdateUI(wxUpdateUIEvent& event);
    virtual void DrawOverlay();
    // Loads the cursor file of that name from the "Cursor" folder beside
    // the program and shows it on the canvas (everywhere without a canvas).
    // A missing or unreadable file is not reported; the canvas then shows
    // the stock arrow.
    virtual void SetToolCursor(const wxString& file);
    virtual bool IsBusy();
    // Whether the tool has put objects of its own into the shown size for
    // the moment (a preview); they must not be saved with the document.
    virtual bool HoldsPreviewObjects() const;
    // One-shot command tools answer true and do their work in Execute.
    virtual bool IsCommand();
    virtual void Execute();
    // Back to idle: nothing held, not busy.
    virtual void Reset();
    virtual void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar);

    // The folder of the cursor files, with the trailing separator.
    static wxString GetCursorDir();
    // The cursor file of that name in that folder; false, leaving cursor
    // alone, when the file is missing or holds no cursor. Nothing is shown
    // or logged; the miss is recorded (CSupportFiles).
    static bool LoadCursorFile(const wxString& file, wxCursor& cursor);

    int GetToolId() const { return m_toolId; }
    CDesignWnd* GetCanvas() const { return m_canvas; }
    wxToolBar* GetOptionBar() const { return m_optionBar; }
    const wxCursor& GetCursor() const { return m_cursor; }

    // The option bar is going with its window: the tool leaves it alone
    // from now on.
    void ForgetOptionBar() { m_optionBar = nullptr; }

protected:
    // The common behaviours that many tools share.
    // Esc resets.
    void EscResets(wxKeyEvent& event);
    // Registers the tool's tip as the canvas's context help: tip is the
    // message id, translated here (mark the literal with wxTRANSLATE()).
    void SetHelpText(const wxString& tip);

    int m_toolId = -1;
    CDesignWnd* m_canvas = nullptr;
    // Forgets a bar that is destroyed while the tool holds it.
    wxWeakRef<wxToolBar> m_optionBar;
    wxCursor m_cursor;
    bool m_busy = false;
};
