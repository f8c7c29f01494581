/*
 * Keeps the pane's current CMovieWnd through a wxWeakRef, which becomes null once wx deletes the
 * window, along with the event callbacks and the user data. CreateWindow removes any earlier
 * window before making a new one. Window() filters out a window that wx is already deleting.
 */
#include "animpane/MovieCtrl.h"

CMovieCtrl::~CMovieCtrl()
{
    DestroyWindow();
}

bool CMovieCtrl::CreateWindow(wxWindow* parent, const wxRect& rect, wxWindowID id,
                              const wxString& name)
{
    DestroyWindow();
    if (!parent || parent->IsBeingDeleted())
        return false;
    m_window = new CMovieWnd(parent, id, rect, name);
    return true;
}

void CMovieCtrl::DestroyWindow()
{
    CMovieWnd* window = Window();
    // The reference is dropped before DestroySafely runs, so Window() is null from here on, even
    // while deletion is deferred.
    m_window.Release();
    if (window)
        window->DestroySafely();
}

CMovieWnd* CMovieCtrl::Window() const
{
    CMovieWnd* window = m_window.get();
    // A window that wx has scheduled or begun to delete counts as gone.
    return window && !window->IsBeingDeleted() ? window : nullptr;
}

void CMovieCtrl::SetCallbacks(AnimpaneFSCommandFunc fsCommand, AnimpaneFlashCallFunc flashCall,
                              AnimpaneProgressFunc onProgress,
                              AnimpaneReadyStateFunc onReadyStateChange, void* userData)
{
    m_fsCommand = fsCommand;
    m_flashCall = flashCall;
    m_onProgress = onProgress;
    m_onReadyStateChange = onReadyStateChange;
    m_userData = userData;
}
