#pragma once

// wx/weakref.h needs it and does not include it itself.
#include <type_traits>

#include <wx/weakref.h>

#include "animpane/Animpane.h"
#include "animpane/MovieWnd.h"

// What a pane keeps across its windows: the event callbacks with the data
// handed to them, and a watch on the current window, which the parent may
// destroy at any time.
class CMovieCtrl
{
public:
    CMovieCtrl() = default;
    ~CMovieCtrl();
    CMovieCtrl(const CMovieCtrl&) = delete;
    CMovieCtrl& operator=(const CMovieCtrl&) = delete;

    // A new window in place of the current one; false without a parent.
    bool CreateWindow(wxWindow* parent, const wxRect& rect, wxWindowID id, const wxString& name);
    void DestroyWindow();
    // The live window, or null.
    CMovieWnd* Window() const;

    void SetCallbacks(AnimpaneFSCommandFunc fsCommand, AnimpaneFlashCallFunc flashCall,
                      AnimpaneProgressFunc onProgress, AnimpaneReadyStateFunc onReadyStateChange,
                      void* userData);
    void* UserData() const { return m_userData; }

private:
    wxWeakRef<CMovieWnd> m_window;
    void* m_userData = nullptr;
    // Kept for the hosts; no movie raises these events.
    AnimpaneFSCommandFunc m_fsCommand = nullptr;
    AnimpaneFlashCallFunc m_flashCall = nullptr;
    AnimpaneProgressFunc m_onProgress = nullptr;
    AnimpaneReadyStateFunc m_onReadyStateChange = nullptr;
};
