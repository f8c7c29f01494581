#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/window.h>

class wxGenericAnimationCtrl;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;
class wxTimerEvent;

// The window of a movie pane: the animation plays centred in it. Its mouse
// and paint events, and those of the animation inside, go to the listener
// once handled, under the message numbers of the pane's hook; a right press
// goes no further.
class CMovieWnd : public wxWindow
{
public:
    using Listener = std::function<void(unsigned int message, unsigned int wParam, long lParam)>;

    CMovieWnd(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& name);
    ~CMovieWnd() override;

    void SetListener(Listener listener) { m_listener = std::move(listener); }
    // Destroys the window now, or once the event it is handling is over.
    void DestroySafely();

    // Loads the GIF of the same name beside path and plays it; false and an
    // empty window when it is missing or cannot be read. Says nothing.
    bool LoadMovie(const wxString& path);
    const wxString& GetMovie() const { return m_movie; }
    bool IsLoaded() const;
    long GetTotalFrames() const;

    void Play();
    void Stop();
    bool IsPlaying() const;
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMovieMouse(wxMouseEvent& event);
    void OnMoviePaint(wxPaintEvent& event);
    void OnMovieTimer(wxTimerEvent& event);
    // Handles a mouse event at pos in the window's client area.
    void HandleMouse(wxMouseEvent& event, const wxPoint& pos);
    void Report(unsigned int message, unsigned int wParam, long lParam);
    void PlaceMovie();

    wxGenericAnimationCtrl* m_movieCtrl = nullptr;
    Listener m_listener;
    wxString m_movie;
    bool m_loop = true;
    int m_handling = 0;   // events being handled just now
    bool m_doomed = false;

    wxDECLARE_EVENT_TABLE();
};
