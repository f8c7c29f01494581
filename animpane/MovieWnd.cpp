/*
 * A borderless child window that reads the GIF file beside the given path, checks it with
 * CGifCheck, and plays it in a wxGenericAnimationCtrl centred in the client area. The control is
 * shown only while it holds a movie. Paint, timer and mouse events from both the window and the
 * inner control go through handlers that count themselves in m_handling and report the hook's
 * message numbers to a single listener. DestroySafely uses that count to defer deletion while any
 * handler is on the stack, and m_doomed keeps playback from starting again after that.
 */
#include "animpane/MovieWnd.h"

#include <stdint.h>

#include <vector>

#include <wx/animate.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/generic/animate.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/timer.h>

#include "animpane/Animpane.h"
#include "animpane/GifCheck.h"

namespace {

// x in the low, y in the high 16 bits, each as a signed 16-bit number.
long PackPoint(int x, int y)
{
    // Example: x = -1, y = 2 gives 0x0002FFFF. x = 5, y = -1 gives 0xFFFF0005, which as int32 is
    // -65531.
    return long(int32_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)));
}

unsigned int KeyFlags(const wxMouseEvent& event)
{
    unsigned int flags = 0;
    if (event.LeftIsDown())
        flags |= ANIMPANE_MK_LBUTTON;
    if (event.RightIsDown())
        flags |= ANIMPANE_MK_RBUTTON;
    if (event.ShiftDown())
        flags |= ANIMPANE_MK_SHIFT;
    if (event.ControlDown())
        flags |= ANIMPANE_MK_CONTROL;
    if (event.MiddleIsDown())
        flags |= ANIMPANE_MK_MBUTTON;
    return flags;
}

// The message number of a mouse event, 0 for one the hook does not see.
unsigned int MouseMessage(const wxMouseEvent& event)
{
    // Events outside the table, such as entering or leaving the window, give 0, and HandleMouse
    // drops them.
    const wxEventType type = event.GetEventType();
    static const struct
    {
        wxEventType type;
        unsigned int message;
    } table[] = {
        {wxEVT_MOTION, ANIMPANE_WM_MOUSEMOVE},
        {wxEVT_LEFT_DOWN, ANIMPANE_WM_LBUTTONDOWN},
        {wxEVT_LEFT_UP, ANIMPANE_WM_LBUTTONUP},
        {wxEVT_LEFT_DCLICK, ANIMPANE_WM_LBUTTONDBLCLK},
        {wxEVT_RIGHT_DOWN, ANIMPANE_WM_RBUTTONDOWN},
        {wxEVT_RIGHT_UP, ANIMPANE_WM_RBUTTONUP},
        {wxEVT_RIGHT_DCLICK, ANIMPANE_WM_RBUTTONDBLCLK},
        {wxEVT_MIDDLE_DOWN, ANIMPANE_WM_MBUTTONDOWN},
        {wxEVT_MIDDLE_UP, ANIMPANE_WM_MBUTTONUP},
        {wxEVT_MIDDLE_DCLICK, ANIMPANE_WM_MBUTTONDBLCLK},
        {wxEVT_MOUSEWHEEL, ANIMPANE_WM_MOUSEWHEEL},
    };
    for (const auto& entry : table)
        if (entry.type == type)
            return entry.message;
    return 0;
}

// The whole file, when it is a file of at most MaxMovieBytes.
const wxFileOffset MaxMovieBytes = 64 * 1024 * 1024;

bool ReadMovieFile(const wxString& path, std::vector<unsigned char>& bytes)
{
    // FileExists is false for directories, so a folder named like the movie is skipped.
    if (!wxFileName::FileExists(path))
        return false;
    wxFile file;
    if (!file.Open(path))
        return false;
    const wxFileOffset length = file.Length();
    // Empty files and files over 64 MiB (67108864 bytes) are rejected.
    if (length <= 0 || length > MaxMovieBytes)
        return false;
    bytes.resize(size_t(length));
    // A short read counts as a failure. The resized vector is not used then.
    return file.Read(bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

// Counts an event being handled, so that the window is not deleted under it.
class Handling
{
public:
    explicit Handling(int& depth) : m_depth(depth) { ++m_depth; }
    ~Handling() { --m_depth; }
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

private:
    int& m_depth;
};

} // namespace

// These entries cover only the outer window. The inner control's events are bound in the
// constructor, because they come from a different window.
wxBEGIN_EVENT_TABLE(CMovieWnd, wxWindow)
    EVT_PAINT(CMovieWnd::OnPaint)
    EVT_SIZE(CMovieWnd::OnSize)
    EVT_MOUSE_EVENTS(CMovieWnd::OnMouse)
wxEND_EVENT_TABLE()

CMovieWnd::CMovieWnd(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& name)
    : wxWindow(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE, name)
{
    // OnPaint clears the background itself, so there is no separate erase step.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Shown only while it holds a movie.
    m_movieCtrl = new wxGenericAnimationCtrl(this, wxID_ANY);
    m_movieCtrl->Hide();
    // Dynamic handlers run before the control's own table, and these do not Skip. The control's
    // paint and timer code therefore runs once, through the calls in OnMoviePaint and
    // OnMovieTimer.
    m_movieCtrl->Bind(wxEVT_PAINT, &CMovieWnd::OnMoviePaint, this);
    m_movieCtrl->Bind(wxEVT_TIMER, &CMovieWnd::OnMovieTimer, this);
    // Mouse events over the control do not reach the outer window, so they are caught here and
    // moved into pane coordinates.
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
          wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
          wxEVT_MIDDLE_DCLICK, wxEVT_MOUSEWHEEL})
        m_movieCtrl->Bind(type, &CMovieWnd::OnMovieMouse, this);
}

CMovieWnd::~CMovieWnd() = default;

void CMovieWnd::DestroySafely()
{
    // Cleared first, so no hook runs from this window from now on.
    m_listener = nullptr;
    // No handler is on the stack, so deleting now cannot pull the window out from under one.
    if (m_handling == 0)
    {
        Destroy();
        return;
    }
    // A hook may destroy the pane from inside an event of this window.
    if (!m_doomed)
    {
        m_doomed = true;
        // Hidden and stopped, so nothing is drawn or animated until wx deletes the window at idle
        // time. m_doomed also makes repeated calls and later Play calls do nothing.
        Hide();
        Stop();
        wxTheApp->ScheduleForDestruction(this);
    }
}

bool CMovieWnd::LoadMovie(const wxString& path)
{
    // Stored before any check, so GetMovie reports the path even when the load fails.
    m_movie = path;
    wxFileName file(path);
    // SetExt replaces the extension, so "XPM/About.swf" becomes "XPM/About.gif". A path with no
    // extension gets ".gif" added.
    file.SetExt("gif");
    wxAnimation movie = m_movieCtrl->CreateAnimation();
    bool loaded = false;
    {
        // A missing or broken movie leaves the window empty, nothing more.
        wxLogNull quiet;
        std::vector<unsigned char> bytes;
        // An empty name, as with "" or "XPM/", skips the read. The bytes reach the decoder only
        // after IsSound accepts them.
        if (!file.GetName().empty() && ReadMovieFile(file.GetFullPath(), bytes) &&
            CGifCheck::IsSound(bytes.data(), bytes.size()))
        {
            wxMemoryInputStream in(bytes.data(), bytes.size());
            loaded = movie.Load(in, wxANIMATION_TYPE_GIF) && movie.IsOk() &&
                     movie.GetFrameCount() > 0;
        }
    }
    // Stops the old movie before its animation is replaced or cleared.
    m_movieCtrl->Stop();
    if (!loaded)
    {
        // Clearing the animation makes IsLoaded and GetTotalFrames report 0 afterwards.
        m_movieCtrl->SetAnimation(wxNullAnimation);
        m_movieCtrl->Hide();
        Refresh();
        return false;
    }
    m_movieCtrl->SetAnimation(movie);
    // Must follow SetAnimation, because PlaceMovie reads the size from the control's animation.
    PlaceMovie();
    m_movieCtrl->Show();
    Refresh();
    // Starts with the current m_loop setting. A doomed window stays still.
    Play();
    return true;
}

bool CMovieWnd::IsLoaded() const
{
    return m_movieCtrl->GetAnimation().IsOk();
}

long CMovieWnd::GetTotalFrames() const
{
    const wxAnimation movie = m_movieCtrl->GetAnimation();
    return movie.IsOk() ? long(movie.GetFrameCount()) : 0;
}

void CMovieWnd::Play()
{
    // Ignored while already playing, so SetLoop has to stop and restart the control itself.
    if (IsLoaded() && !m_movieCtrl->IsPlaying() && !m_doomed)
        m_movieCtrl->Play(m_loop);
}

void CMovieWnd::Stop()
{
    if (m_movieCtrl->IsPlaying())
        m_movieCtrl->Stop();
}

bool CMovieWnd::IsPlaying() const
{
    return m_movieCtrl->IsPlaying();
}

void CMovieWnd::SetLoop(bool loop)
{
    // An unchanged value does not restart a movie that is playing.
    if (loop == m_loop)
        return;
    m_loop = loop;
    // The control takes the choice when it starts playing.
    if (m_movieCtrl->IsPlaying())
    {
        m_movieCtrl->Stop();
        m_movieCtrl->Play(m_loop);
    }
}

void CMovieWnd::PlaceMovie()
{
    const wxAnimation movie = m_movieCtrl->GetAnimation();
    if (!movie.IsOk())
        return;
    const wxSize size = movie.GetSize();
    const wxSize client = GetClientSize();
    // Example: a 200x100 client and a 50x40 GIF give (75, 30). A GIF wider than the client gets a
    // negative x, so it is clipped equally on both sides.
    m_movieCtrl->SetSize((client.x - size.x) / 2, (client.y - size.y) / 2, size.x, size.y);
}

void CMovieWnd::OnPaint(wxPaintEvent&)
{
    Handling handling(m_handling);
    {
        // The paint DC is scoped so that it closes before the hook runs.
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
    Report(ANIMPANE_WM_PAINT, 0, 0);
}

void CMovieWnd::OnMoviePaint(wxPaintEvent& event)
{
    Handling handling(m_handling);
    // The control draws its own frame, and only after that does the hook see the paint.
    m_movieCtrl->OnPaint(event);
    Report(ANIMPANE_WM_PAINT, 0, 0);
}

void CMovieWnd::OnMovieTimer(wxTimerEvent& event)
{
    Handling handling(m_handling);
    // OnTimer moves the animation on to its next frame.
    m_movieCtrl->OnTimer(event);
    // The control draws each frame outside a paint, which reaches the screen
    // under X11 but not under Wayland; a repaint does everywhere.
    m_movieCtrl->Refresh(false);
}

void CMovieWnd::OnSize(wxSizeEvent& event)
{
    PlaceMovie();
    // Skip lets the default size handling go on after the movie is placed.
    event.Skip();
}

void CMovieWnd::OnMouse(wxMouseEvent& event)
{
    HandleMouse(event, event.GetPosition());
}

void CMovieWnd::OnMovieMouse(wxMouseEvent& event)
{
    // Example: with the control at (75, 30), a click at (10, 5) inside it is reported as (85, 35).
    HandleMouse(event, event.GetPosition() + m_movieCtrl->GetPosition());
}

void CMovieWnd::HandleMouse(wxMouseEvent& event, const wxPoint& pos)
{
    Handling handling(m_handling);
    const unsigned int message = MouseMessage(event);
    // A right press opens nothing: no context menu, nothing for the parent.
    if (message != ANIMPANE_WM_RBUTTONDOWN)
        event.Skip();
    // Unmapped events are skipped above before this return, so their normal handling goes on.
    if (message == 0)
        return;
    unsigned int wParam = KeyFlags(event);
    long lParam = PackPoint(pos.x, pos.y);
    if (message == ANIMPANE_WM_MOUSEWHEEL)
    {
        // Example: a rotation of -120 becomes 0xFF88 in the high word of wParam.
        wParam |= uint32_t(uint16_t(int16_t(event.GetWheelRotation()))) << 16;
        // Wheel positions are reported in screen coordinates, converted from the pane's client
        // point.
        const wxPoint screen = ClientToScreen(pos);
        lParam = PackPoint(screen.x, screen.y);
    }
    Report(message, wParam, lParam);
}

void CMovieWnd::Report(unsigned int message, unsigned int wParam, long lParam)
{
    // A copy: the listener may go while it runs.
    const Listener listener = m_listener;
    if (listener)
        listener(message, wParam, lParam);
}
