/*
 * Implements the main-window parts that both programs share: the frame's font, icons and size;
 * loading tool pictures and deriving menu and blank ones; building menus and the tool bar;
 * overflow-menu entries for tool-bar controls; the zoom box; the start movie; and refusing to
 * close. Zoom text flows from the box (Enter, list choice or the overflow dialog) to the derived
 * OnZoomEnter, which calls ApplyZoomText, which calls ZoomCanvas, and the box then shows the zoom
 * the canvas reports. Lock stores the box text under the frame's section and key, and LoadZoomBox
 * reads it back. Overflow entries live in GTK signal data tied to each control's tool item.
 */
#include "shell/ShellFrame.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include "garvel/foundation/Setting.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SupportFiles.h"
#include "shell/IconResource.h"
#include "shell/MenuKeys.h"
#include "shell/net/DPClient.h"
#include "shell/ShellApp.h"
#include "shell/ToolBarFit.h"

wxIMPLEMENT_ABSTRACT_CLASS(CShellFrame, wxFrame);

namespace {
// A control's entry in the tool bar's overflow menu.
struct OverflowEntry
{
    // Its shown and enabled state decide whether the entry is offered and whether it is sensitive.
    wxWindow* control;
    // Called each time the overflow menu is built, so the entry shows the control's text of that
    // moment.
    std::function<wxString()> label;
    std::function<void()> action;
};

// Id under which the proxy item is stored on the tool item, so a later build finds and reuses the
// item made earlier.
const char OverflowEntryName[] = "garment-cad-overflow-entry";

void RunOverflowEntry(GtkMenuItem*, gpointer data)
{
    OverflowEntry* entry = static_cast<OverflowEntry*>(data);
    // After the menu has gone: the action may show a modal dialog.
    entry->control->CallAfter(entry->action);
}

// The tool bar asks each item it cannot show for its menu entry whenever it
// builds its overflow menu.
gboolean OfferOverflowEntry(GtkToolItem* item, gpointer data)
{
    OverflowEntry* entry = static_cast<OverflowEntry*>(data);
    // A hidden control gets no entry: a null proxy is set, and TRUE reports that the question is
    // settled.
    if (!entry->control->IsShown())
    {
        gtk_tool_item_set_proxy_menu_item(item, OverflowEntryName, nullptr);
        return TRUE;
    }
    GtkWidget* menuItem = gtk_tool_item_get_proxy_menu_item(item, OverflowEntryName);
    // The menu item and its "activate" connection are made once per tool item; later builds only
    // relabel it and set its sensitivity.
    if (!menuItem)
    {
        menuItem = gtk_menu_item_new_with_label("");
        g_signal_connect(menuItem, "activate", G_CALLBACK(RunOverflowEntry), entry);
        gtk_tool_item_set_proxy_menu_item(item, OverflowEntryName, menuItem);
    }
    gtk_menu_item_set_label(GTK_MENU_ITEM(menuItem), entry->label().utf8_str());
    gtk_widget_set_sensitive(menuItem, entry->control->IsEnabled());
    return TRUE;
}

// Destroy-notify of the "create-menu-proxy" connection; GLib calls it when that handler is
// disconnected, deleting the entry allocated in AddOverflowEntry.
void FreeOverflowEntry(gpointer data, GClosure*)
{
    delete static_cast<OverflowEntry*>(data);
}
} // namespace

wxBEGIN_EVENT_TABLE(CShellFrame, wxFrame)
    EVT_CLOSE(CShellFrame::OnClose)
    EVT_COMBOBOX(CShellFrame::ID_ZOOM_BOX, CShellFrame::OnZoomEnter)
    EVT_TEXT_ENTER(CShellFrame::ID_ZOOM_BOX, CShellFrame::OnZoomEnter)
    EVT_MENU(CShellFrame::ID_LOCK_ZOOM, CShellFrame::OnLockZoom)
wxEND_EVENT_TABLE()

CShellFrame::CShellFrame(const wxString& zoomSection, const wxString& zoomKey)
    : m_zoomSection(zoomSection), m_zoomKey(zoomKey)
{
}

CShellFrame::~CShellFrame()
{
    // Each program's window has ended them already; nothing is done twice.
    m_handOver.Unregister();
    EndPlots();
    m_movie.Destroy();
}

void CShellFrame::CreateFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                              const wxSize& size, long style)
{
    Create(parent, id, title, pos, size, style);
    // A list's own keys, or the canvas's, keep no menu shortcut from the
    // menus.
    GiveMenuKeysFirst(*this);
    // Under any other wxApp the frame keeps the default font and gets no icons.
    if (CShellApp* app = dynamic_cast<CShellApp*>(wxApp::GetInstance()))
    {
        SetFont(app->GetAppFont());
        // The program's own picture stands in for its icon resource; the
        // dialogs take it from here.
        SetIcons(CSupportFiles::ProgramIcons(wxString::FromUTF8(app->GetProgramName())));
    }
}

void CShellFrame::FitToDisplay()
{
    Centre(wxBOTH);
    // Centring first puts the frame on a display, so DisplayOf picks the one the frame is centred
    // on; the frame then takes that display's whole work area.
    const wxRect area = DisplayOf(this).GetClientArea();
    SetSize(area);
    SetMinSize(wxSize(640, 480));
}

// ---------------------------------------------------------------- pictures

wxBitmap CShellFrame::GetBitmapResource(const wxString& path)
{
    const wxString file = CSupportFiles::Find(path);
    if (file.empty())
        return wxNullBitmap;
    // Suppresses wx's own error report for an unreadable file; the miss is recorded through
    // RecordUnreadable instead.
    wxLogNull quiet;
    wxBitmap bitmap(file, wxBITMAP_TYPE_XPM);
    if (bitmap.IsOk())
        return bitmap;
    CSupportFiles::RecordUnreadable(path);
    return wxNullBitmap;
}

wxBitmap CShellFrame::MenuBitmap(const wxBitmap& bitmap)
{
    const int side = 16;
    // Invalid pictures and those already within 16 x 16 are returned unchanged. Example: 20 x 20
    // gives w = h = 16 and the sub-rectangle (2, 2, 16, 16); 24 x 12 gives (4, 0, 16, 12).
    if (!bitmap.IsOk() || (bitmap.GetWidth() <= side && bitmap.GetHeight() <= side))
        return bitmap;
    // The tool pictures keep their drawing inside the middle 16 x 16.
    const int w = std::min(side, bitmap.GetWidth()), h = std::min(side, bitmap.GetHeight());
    return bitmap.GetSubBitmap(wxRect((bitmap.GetWidth() - w) / 2, (bitmap.GetHeight() - h) / 2, w, h));
}

wxBitmap CShellFrame::Blank(int width, int height)
{
    // A new wxImage is black; giving every pixel alpha 0 makes the whole picture transparent.
    wxImage image(width, height);
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < width * height; ++i)
        alpha[i] = 0;
    return wxBitmap(image);
}

wxBitmap CShellFrame::ToolBitmap(const wxString& path)
{
    const wxBitmap bitmap = GetBitmapResource(path);
    return bitmap.IsOk() ? bitmap : Blank(20, 20);
}

// ---------------------------------------------------------------- menus and tool bar

void CShellFrame::AppendMenuItem(wxMenu* menu, int id, const char* label, const char* help, const char* bitmap,
                                 wxItemKind kind)
{
    // For id 0 only a separator is added; label, help and bitmap are ignored.
    if (id == 0)
    {
        menu->AppendSeparator();
        return;
    }
    // help must not be null; an empty help is kept empty instead of being looked up in the
    // catalogue.
    wxMenuItem* item = new wxMenuItem(menu, id, wxGetTranslation(wxString::FromUTF8(label)),
                                      *help ? wxGetTranslation(wxString::FromUTF8(help)) : wxString(), kind);
    if (bitmap && kind == wxITEM_NORMAL)
    {
        const wxBitmap picture = MenuBitmap(GetBitmapResource(bitmap));
        if (picture.IsOk())
            item->SetBitmap(picture);
    }
    menu->Append(item);
}

void CShellFrame::AddTool(const Tool& tool)
{
    if (tool.id == 0)
    {
        m_toolBar->AddSeparator();
        return;
    }
    // The same text serves as both the short help (tooltip) and the long help.
    const wxString help = wxGetTranslation(tool.help);
    m_toolBar->AddTool(tool.id, wxGetTranslation(tool.label), ToolBitmap(tool.bitmap), wxNullBitmap, tool.kind, help,
                       help);
}

void CShellFrame::AddZoomBox(long style)
{
    // wxTE_PROCESS_ENTER makes Enter raise wxEVT_TEXT_ENTER, which the event table sends to
    // OnZoomEnter; the list starts empty until LoadZoomBox fills it.
    m_zoomBox = new wxComboBox(m_toolBar, ID_ZOOM_BOX, wxString(), wxDefaultPosition, wxSize(65, -1), 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER | style);
    const wxString zoomHelp = _("Current view zoom. Press \"Enter\" key to validate zoom value.");
    m_zoomBox->SetHelpText(zoomHelp);
    m_zoomBox->SetToolTip(zoomHelp);
    m_toolBar->AddControl(m_zoomBox);
    AddOverflowEntry(
        m_zoomBox, [] { return _("Set zoom..."); }, [this] { AskZoom(); });
    // wxTRANSLATE only marks the texts for extraction; AddTool translates them when the tool is
    // added.
    AddTool({ID_LOCK_ZOOM, wxTRANSLATE("Lock"), "XPM/Lock.xpm", wxTRANSLATE("Lock current zoom"), wxITEM_NORMAL});
}

void CShellFrame::AddTurnButton(int id, const wxString& label, const wxString& help)
{
    wxButton* turn = new wxButton(m_toolBar, id, label);
    turn->SetForegroundColour(wxColour(255, 0, 128));
    turn->SetHelpText(help);
    turn->SetToolTip(help);
    m_toolBar->AddControl(turn);
    // The label is captured by value and stays fixed. The action sends a synthetic button event
    // through the button's own handler, so the same handlers run as for a real click.
    AddOverflowEntry(
        turn, [label] { return label; },
        [turn] {
            wxCommandEvent click(wxEVT_BUTTON, turn->GetId());
            click.SetEventObject(turn);
            turn->GetEventHandler()->ProcessEvent(click);
        });
}

void CShellFrame::AddOverflowEntry(wxWindow* control, std::function<wxString()> label, std::function<void()> action)
{
    // The nearest GtkToolItem around the control's widget carries the proxy signal; without one
    // the control gets no entry.
    GtkWidget* item = gtk_widget_get_ancestor(static_cast<GtkWidget*>(control->GetHandle()), GTK_TYPE_TOOL_ITEM);
    if (!item)
        return;
    // The entry is of use only while the arrow that opens the menu is whole.
    KeepOverflowArrowWhole(m_toolBar);
    // The entry is heap-owned by this connection and freed by FreeOverflowEntry.
    g_signal_connect_data(item, "create-menu-proxy", G_CALLBACK(OfferOverflowEntry),
                          new OverflowEntry{control, std::move(label), std::move(action)}, FreeOverflowEntry,
                          GConnectFlags(0));
}

void CShellFrame::AskZoom()
{
    // The overflow action runs later through CallAfter, so the box may have been disabled since
    // the menu was shown.
    if (!m_zoomBox->IsEnabled())
        return;
    wxTextEntryDialog ask(this, _("Current view zoom. Press \"Enter\" key to validate zoom value."), _("Set zoom"),
                          m_zoomBox->GetValue());
    if (ask.ShowModal() != wxID_OK)
        return;
    // ChangeValue raises no text event; the synthetic Enter that follows carries the text to
    // OnZoomEnter exactly as a typed Enter does.
    m_zoomBox->ChangeValue(ask.GetValue());
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_ZOOM_BOX);
    enter.SetEventObject(m_zoomBox);
    enter.SetString(ask.GetValue());
    m_zoomBox->GetEventHandler()->ProcessEvent(enter);
}

// ---------------------------------------------------------------- zoom box

bool CShellFrame::LeadingNumber(const wxString& text, double& value)
{
    // Collects an optional leading sign, digits and at most one point, stopping at the first other
    // character. "150%" gives "150", "-.5x" gives "-.5" and "1.2.3" gives "1.2"; "%" or a lone "+"
    // fails the conversion, and an overflow to infinity is rejected.
    wxString number;
    bool point = false;
    for (wxUniChar c : text)
    {
        const bool sign = number.empty() && (c == '+' || c == '-');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.' && !point)
            point = true;
        else if (!sign && !digit)
            break;
        number += c;
    }
    return number.ToCDouble(&value) && std::isfinite(value);
}

void CShellFrame::ApplyZoomText(const wxString& text)
{
    double percent = 0;
    if (!LeadingNumber(text, percent))
        return;
    // 150 becomes 1.5. The narrowing to float can overflow, so zero, negative and infinite zooms
    // are all dropped, as is the case where ZoomCanvas reports no canvas.
    const float zoom = float(percent * 0.01);
    float shown = 0;
    if (!(zoom > 0) || !std::isfinite(zoom) || !ZoomCanvas(zoom, shown))
        return;
    m_zoomBox->SelectAll();
    // Shows what the canvas reports, not what was typed: a shown value of 1.5 is written as
    // "150.0%".
    m_zoomBox->ChangeValue(wxString::Format(wxS("%.1f%%"), double(shown) * 100));
    FocusCanvas();
}

void CShellFrame::UpdateZoomBox()
{
    float zoom = 0;
    if (!m_zoomBox || !CanvasZoom(zoom))
        return;
    // Deselects the kept entry so the text field shows the live zoom; ChangeValue sends no event
    // back to the zoom handlers.
    m_zoomBox->SetSelection(wxNOT_FOUND);
    m_zoomBox->ChangeValue(wxString::Format(wxS("%.1f%%"), double(zoom) * 100));
}

void CShellFrame::LoadZoomBox()
{
    m_zoomBox->Clear();
    // A missing or empty stored value leaves the list empty.
    const wxString kept = CSetting::GetIniString(m_zoomSection, m_zoomKey, wxString());
    if (!kept.empty())
        m_zoomBox->Append(kept);
    UpdateZoomBox();
}

void CShellFrame::OnLockZoom(wxCommandEvent&)
{
    // Clear also empties the text field, so the text is read first and restored afterwards; it is
    // stored verbatim, without being parsed.
    const wxString text = m_zoomBox->GetValue();
    m_zoomBox->Clear();
    m_zoomBox->ChangeValue(text);
    m_zoomBox->Append(text);
    CSetting::SetIniString(m_zoomSection, m_zoomKey, text);
    FocusCanvas();
}

// ---------------------------------------------------------------- start movie

void CShellFrame::CreateMovie(wxWindow* parent, const wxSize& size)
{
    m_movie.Create(parent, 0, 0, size.x, size.y);
    m_movie.LoadMovie(0, (CProgramFolder::Get() + wxS("/XPM/About.swf")).utf8_str());
    m_movie.SetLoop(true);
    m_movie.SetEmbedMovie(true);
}

void CShellFrame::ShowMovie(bool show)
{
    // Nothing happens when the pane was never made or is already in the asked state, so a shown
    // movie is not restarted.
    if (!m_movie.IsWindow() || m_movie.GetHwnd()->IsShown() == show)
        return;
    if (show)
    {
        m_movie.GetHwnd()->Show();
        m_movie.Play();
    }
    else
    {
        m_movie.GetHwnd()->Hide();
        m_movie.Stop();
    }
}

// ---------------------------------------------------------------- closing

void CShellFrame::OnClose(wxCloseEvent& event)
{
    // An offline plot plays from files the running program owns.
    if (m_offlinePlot)
    {
        ShowMessageBox(_("The offline print is running, can not exit program !"), _("Information"),
                       wxOK | wxICON_INFORMATION, this);
        // When the close cannot be vetoed, returning without Skip still keeps the default handler
        // from destroying the window.
        if (event.CanVeto())
            event.Veto();
        return;
    }
    if (!CloseDocument())
    {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // Reached only after the document closed; Skip lets the default handler destroy the frame.
    ReleaseServerClient();
    event.Skip();
}
