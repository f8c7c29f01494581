#pragma once

#include <string>

#include "animpane/AnimpaneExport.h"

class wxWindow;
class CMovieCtrl;
class CMovieWnd;

// The string results of every movie pane land here; a string operation
// returns this buffer. One buffer for the process, UTF-8: a pointer from one
// call shows the result of the next string operation of any pane.
extern ANIMPANE_API std::string g_sData;

// Kept for the hosts' start-up order; there is nothing to switch on.
ANIMPANE_API void EnableControlContainer();

// Movie events. The pane keeps them, but its movies raise none of them.
typedef void (*AnimpaneFSCommandFunc)(const char* command, const char* args, void* userData);
typedef void (*AnimpaneFlashCallFunc)(const char* request, void* userData);
typedef void (*AnimpaneProgressFunc)(long percent, void* userData);
typedef void (*AnimpaneReadyStateFunc)(long newState, void* userData);
// Sees the pane's mouse and paint events once they are handled, with the
// message numbers and parameters below.
typedef void (*AnimpaneHookFunc)(unsigned int message, unsigned int wParam, long lParam,
                                 void* userData);

// Message numbers for the hook. Mouse messages carry the key flags in
// wParam (the wheel its turn, in multiples of 120, in the high word) and
// the position in lParam, x in the low and y in the high 16 bits, both
// signed: inside the pane, for the wheel on the screen. A paint carries 0, 0.
enum : unsigned int
{
    ANIMPANE_WM_PAINT = 0x000F,
    ANIMPANE_WM_MOUSEMOVE = 0x0200,
    ANIMPANE_WM_LBUTTONDOWN = 0x0201,
    ANIMPANE_WM_LBUTTONUP = 0x0202,
    ANIMPANE_WM_LBUTTONDBLCLK = 0x0203,
    ANIMPANE_WM_RBUTTONDOWN = 0x0204,
    ANIMPANE_WM_RBUTTONUP = 0x0205,
    ANIMPANE_WM_RBUTTONDBLCLK = 0x0206,
    ANIMPANE_WM_MBUTTONDOWN = 0x0207,
    ANIMPANE_WM_MBUTTONUP = 0x0208,
    ANIMPANE_WM_MBUTTONDBLCLK = 0x0209,
    ANIMPANE_WM_MOUSEWHEEL = 0x020A,
};
enum : unsigned int
{
    ANIMPANE_MK_LBUTTON = 0x0001,
    ANIMPANE_MK_RBUTTON = 0x0002,
    ANIMPANE_MK_SHIFT = 0x0004,
    ANIMPANE_MK_CONTROL = 0x0008,
    ANIMPANE_MK_MBUTTON = 0x0010,
};

// A child window that plays the start movie. The movie is an animated GIF:
// LoadMovie and SetMovie take the movie's path and play the GIF of the same
// name beside it ("XPM/About.swf" plays "XPM/About.gif").
//
// Without a window (before Create, after Destroy or a failed Create, or once
// the parent has destroyed it) every operation does nothing and gives 0,
// false or an empty string. Of the movie operations only those marked
// "acts" below do anything; every other one does nothing and gives 0,
// false, a null pointer or an empty string. Use on the GUI thread only.
class ANIMPANE_API CAnimpane
{
public:
    CAnimpane();
    virtual ~CAnimpane();
    // Two panes would share one window.
    CAnimpane(const CAnimpane&) = delete;
    CAnimpane& operator=(const CAnimpane&) = delete;

    // ------------------------------------------------------------ window
    // Makes the pane's window, a visible child of parent at (x, y) of the
    // parent's client area, width by height pixels, and gives it the focus.
    // Any earlier window goes first, even when this one cannot be made
    // (no parent); false then.
    bool Create(wxWindow* parent, int x, int y, int width, int height);
    // Destroys the window if there is one; Create may follow.
    void Destroy();
    // The window, or null.
    wxWindow* GetHwnd() const;
    bool IsWindow() const;
    // Moves and sizes the window (parent client coordinates) and repaints it.
    void MoveWindow(int x, int y, int width, int height);
    // Repaints the whole window, background included.
    void Refresh();
    // Replaces the event callbacks, the hook and the data handed to them;
    // any of them may be null.
    void SetCallbackFunc(AnimpaneFSCommandFunc fsCommand, AnimpaneFlashCallFunc flashCall,
                         AnimpaneProgressFunc onProgress, AnimpaneReadyStateFunc onReadyStateChange,
                         AnimpaneHookFunc hook, void* userData);

    // ------------------------------------------------------------ properties
    long GetReadyState();               // acts: 4 once a movie has loaded, else 0
    long GetTotalFrames();              // acts: frames of the movie, 0 without one
    bool GetPlaying();                  // acts: as IsPlaying
    void SetPlaying(bool playing);      // acts: Play or Stop
    long GetQuality();
    void SetQuality(long value);
    long GetScaleMode();
    void SetScaleMode(long value);
    long GetAlignMode();
    void SetAlignMode(long value);
    long GetBackgroundColor();
    void SetBackgroundColor(long value);
    bool GetLoop();                     // acts: whether the movie starts over at its end (true at first)
    void SetLoop(bool loop);            // acts; a playing movie starts again when it changes
    char* GetMovie();                   // acts: the path last given to LoadMovie or SetMovie
    void SetMovie(const char* path);    // acts: as LoadMovie(0, path)
    long GetFrameNum();
    void SetFrameNum(long frame);
    char* GetWMode();
    void SetWMode(const char* value);
    char* GetSAlign();
    void SetSAlign(const char* value);
    bool GetMenu();
    void SetMenu(bool value);
    char* GetBase();
    void SetBase(const char* value);
    char* GetScale();
    void SetScale(const char* value);
    bool GetDeviceFont();
    void SetDeviceFont(bool value);
    bool GetEmbedMovie();
    void SetEmbedMovie(bool value);
    char* GetBGColor();
    void SetBGColor(const char* value);
    char* GetQuality2();
    void SetQuality2(const char* value);
    char* GetSWRemote();
    void SetSWRemote(const char* value);
    char* GetFlashVars();
    void SetFlashVars(const char* value);
    char* GetAllowScriptAccess();
    void SetAllowScriptAccess(const char* value);
    char* GetMovieData();
    void SetMovieData(const char* value);
    void* GetInlineData();              // null
    void SetInlineData(void* value);    // keeps nothing
    bool GetSeamlessTabbing();
    void SetSeamlessTabbing(bool value);
    bool GetProfile();
    void SetProfile(bool value);
    char* GetProfileAddress();
    void SetProfileAddress(const char* value);
    long GetProfilePort();
    void SetProfilePort(long value);
    char* GetAllowNetworking();
    void SetAllowNetworking(const char* value);
    char* GetAllowFullScreen();
    void SetAllowFullScreen(const char* value);

    // ------------------------------------------------------------ methods
    void SetZoomRect(long left, long top, long right, long bottom);
    void Zoom(long factor);
    void Pan(long x, long y, long mode);
    void Play();                        // acts: plays the movie; nothing while it plays
    void Stop();                        // acts: stops and shows the first frame
    void Back();
    void Forward();
    void Rewind();
    void StopPlay();
    void GotoFrame(long frame);
    long CurrentFrame();
    bool IsPlaying();                   // acts
    long PercentLoaded();
    bool FrameLoaded(long frame);
    long FlashVersion();
    // acts: loads the GIF beside path and plays it; the layer is not used. A
    // missing or unreadable GIF leaves the pane empty, without a message.
    void LoadMovie(long layer, const char* path);
    void TGotoFrame(const char* target, long frame);
    void TGotoLabel(const char* target, const char* label);
    long TCurrentFrame(const char* target);
    char* TCurrentLabel(const char* target);
    void TPlay(const char* target);
    void TStopPlay(const char* target);
    void SetVariable(const char* name, const char* value);
    char* GetVariable(const char* name);
    void TSetProperty(const char* target, long property, const char* value);
    char* TGetProperty(const char* target, long property);
    void TCallFrame(const char* target, long frame);
    void TCallLabel(const char* target, const char* label);
    void TSetPropertyNum(const char* target, long property, double value);
    double TGetPropertyNum(const char* target, long property);
    double TGetPropertyAsNumber(const char* target, long property);
    void EnforceLocalSecurity();
    char* CallFunction(const char* request);
    // The request is built from name and argument as they stand:
    // <invoke name="name" returntype="xml"><arguments><string>argument</string></arguments></invoke>
    char* CallFunction(const char* name, const char* argument);
    void SetReturnValue(const char* value);
    void DisableLocalSecurity();

private:
    CMovieWnd* Wnd() const;

    CMovieCtrl* m_pCtrl;
    AnimpaneHookFunc m_hook;
};
