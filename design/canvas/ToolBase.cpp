/*
 * Gives every canvas tool idle defaults: its mouse, key and overlay handlers and Execute do
 * nothing, and it is neither busy nor a command. Setup stores the tool id, canvas and option bar
 * that the other methods use. Begin runs Setup, empties the option bar and then calls
 * ShowOptionBar. HideOptionBar and the destructor tear the bar down. The cursor helpers find .cur
 * files through CSupportFiles.
 */
#include "design/canvas/ToolBase.h"

#include "design/canvas/DesignPanel.h"

#include <wx/cshelp.h>
#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "design/canvas/DesignWnd.h"
#include "platform/ProgramFolder.h"
#include "platform/SupportFiles.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolBase, wxEvtHandler);

CToolBase::CToolBase()
{
    // The base version is named because derived overrides do not run in a constructor; the tool
    // starts with id -1 and no canvas or bar.
    CToolBase::Setup(-1, nullptr, nullptr);
}

CToolBase::~CToolBase()
{
    // The derived parts are already gone here, so the base Reset and HideOptionBar run by name,
    // and a bar filled by a derived tool is still emptied.
    CToolBase::Reset();
    CToolBase::HideOptionBar();
}

void CToolBase::Begin(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    Setup(id, canvas, optionBar);
    // Hiding first clears whatever the bar still holds from the previous tool before this tool's
    // ShowOptionBar fills it.
    HideOptionBar();
    ShowOptionBar();
    if (m_canvas)
        m_canvas->SetFocus();
}

void CToolBase::ShowOptionBar() {}

void CToolBase::HideOptionBar()
{
    // A raw copy of the weak reference, which is null once the bar is destroyed; a bar that is in
    // the middle of its own deletion is left alone as well.
    wxToolBar* bar = m_optionBar;
    if (!bar || bar->IsBeingDeleted())
        return;
    bar->ClearTools();
    bar->Hide();
    // The parent's sizer is laid out again so that the space of the hidden bar is given back.
    if (wxWindow* parent = bar->GetParent())
    {
        if (wxSizer* sizer = parent->GetSizer())
            sizer->Layout();
    }
    // The panel's inputs went with the bar's controls.
    if (CDesignPanel* panel = CDesignPanel::Of(bar))
        panel->ForgetInputs();
}

void CToolBase::OnLButtonDown(wxMouseEvent&) {}
void CToolBase::OnLButtonUp(wxMouseEvent&) {}
void CToolBase::OnLButtonDClick(wxMouseEvent&) {}
void CToolBase::OnRButtonDown(wxMouseEvent&) {}
void CToolBase::OnRButtonUp(wxMouseEvent&) {}
void CToolBase::OnRButtonDClick(wxMouseEvent&) {}
void CToolBase::OnMouseMove(wxMouseEvent&) {}
void CToolBase::OnMouseWheel(wxMouseEvent&) {}
void CToolBase::OnKeyDown(wxKeyEvent&) {}
void CToolBase::OnKeyUp(wxKeyEvent&) {}

void CToolBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Every other id that reaches this handler is unchecked, so only this tool's item shows as
    // checked.
    event.Check(event.GetId() == m_toolId);
}

void CToolBase::DrawOverlay() {}

void CToolBase::SetToolCursor(const wxString& file)
{
    // m_cursor is reset first, so a failed load never keeps an earlier cursor; the stock arrow
    // takes its place.
    m_cursor = wxCursor();
    if (!LoadCursorFile(file, m_cursor))
        m_cursor = wxCursor(wxCURSOR_ARROW);
    // Without a canvas the cursor is set for the whole application.
    if (m_canvas)
        m_canvas->SetCursor(m_cursor);
    else
        wxSetCursor(m_cursor);
}

bool CToolBase::LoadCursorFile(const wxString& file, wxCursor& cursor)
{
    if (file.empty())
        return false;
    const wxString name = wxS("Cursor/") + file;
    const wxString path = CSupportFiles::Find(name);
    if (path.empty())
        return false;
    // The .cur handler is registered on first use, and only when none is registered yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
        wxImage::AddHandler(new wxCURHandler);
    // Silences toolkit log messages during the load, so an unreadable file raises no message.
    wxLogNull quiet;
    wxImage image;
    // The .cur reader gives the hot spot as image options, which the
    // cursor takes over.
    if (image.LoadFile(path, wxBITMAP_TYPE_CUR) && image.IsOk())
    {
        const wxCursor loaded(image);
        if (loaded.IsOk())
        {
            cursor = loaded;
            return true;
        }
    }
    CSupportFiles::RecordUnreadable(name);
    return false;
}

bool CToolBase::IsBusy()
{
    return m_busy;
}

bool CToolBase::HoldsPreviewObjects() const
{
    return false;
}

bool CToolBase::IsCommand()
{
    return false;
}

void CToolBase::Execute() {}

void CToolBase::Reset()
{
    m_busy = false;
}

void CToolBase::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    m_toolId = id;
    m_canvas = canvas;
    m_optionBar = optionBar;
    m_busy = false;
}

wxString CToolBase::GetCursorDir()
{
    return CProgramFolder::Get() + wxS("/Cursor/");
}

void CToolBase::EscResets(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        Reset();
}

void CToolBase::SetHelpText(const wxString& tip)
{
    if (!m_canvas)
        return;
    // Without an installed help provider, nothing is registered.
    if (wxHelpProvider* help = wxHelpProvider::Get())
        help->AddHelp(m_canvas, wxGetTranslation(tip));
}
