/*
 * Forwards window and playback calls to a CMovieCtrl the pane owns, which tracks the pane's
 * current CMovieWnd. Each window and movie call looks that window up again through Wnd(), so a
 * window the parent has destroyed turns later calls into no-ops that give 0, false or empty text.
 * String results are copied into the shared g_sData, and the pointer to its buffer is returned.
 * Create must come before any movie call. SetCallbackFunc may come before or after Create, because
 * the listener that Create installs reads the hook and the user data at each event.
 */
#include "animpane/Animpane.h"

#include <stdint.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <new>

#include "animpane/MovieCtrl.h"

// Room for any path up front, so that a string result does not move the
// buffer a caller still holds.
std::string g_sData = [] {
    // reserve(4096) makes the capacity at least 4096, so any result of up to 4096 characters is
    // assigned in place and data() stays the same. A longer result may reallocate the buffer.
    std::string buffer;
    buffer.reserve(4096);
    return buffer;
}();

namespace {

// The returned pointer is the shared buffer itself. The next Result or NoText call from any pane
// overwrites what it shows.
char* Result(const std::string& text)
{
    g_sData.assign(text);
    return g_sData.data();
}

// Empties the shared buffer and points at its terminator, so callers get "" and never null.
char* NoText()
{
    return Result(std::string());
}

// A null path becomes an empty wxString instead of being passed to FromUTF8.
wxString FromUtf8(const char* text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

// Milliseconds since the machine started, as a 32-bit counter.
uint32_t TickCount()
{
    using namespace std::chrono;
    // The millisecond count is truncated to 32 bits, so it wraps around after 2^32 ms, which is
    // about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// Has no body, so any number of calls does nothing.
void EnableControlContainer()
{
}

// With nothrow new, m_pCtrl is null if allocation fails. Every method checks it, and Create then
// returns false.
CAnimpane::CAnimpane() : m_pCtrl(new (std::nothrow) CMovieCtrl), m_hook(nullptr)
{
    // Seeds the rand() that Create uses for the window id and name.
    srand(unsigned(time(nullptr)));
}

CAnimpane::~CAnimpane()
{
    // The window is handed to DestroySafely while the control still exists. The control's own
    // destructor then finds no window left.
    Destroy();
    delete m_pCtrl;
    m_pCtrl = nullptr;
}

bool CAnimpane::Create(wxWindow* parent, int x, int y, int width, int height)
{
    const wxRect rect(x, y, width, height);
    // The id always lies in 5555..15554. For example, rand() = 12345 gives 2345 + 5555 = 7900.
    const int id = rand() % 10000 + 5555;
    // Runs before the m_pCtrl check, so the earlier window is gone even when this call returns
    // false.
    Destroy();
    if (!m_pCtrl)
        return false;
    const int first = rand();
    const int second = rand();
    // The second draw is printed before the first, for example "AnimpaneWnd-123456-42-17".
    const wxString name = wxString::Format("AnimpaneWnd-%u-%d-%d", TickCount(), second, first);
    // Fails for a null parent or one that is being deleted.
    if (!m_pCtrl->CreateWindow(parent, rect, id, name))
        return false;
    CMovieWnd* window = m_pCtrl->Window();
    // The hook and the data are read at each event: SetCallbackFunc may come later.
    window->SetListener([this](unsigned int message, unsigned int wParam, long lParam) {
        // The lambda captures this. The destructor reaches DestroySafely through Destroy, which
        // clears this listener before the pane is deleted.
        if (m_hook)
            m_hook(message, wParam, lParam, m_pCtrl ? m_pCtrl->UserData() : nullptr);
    });
    window->SetFocus();
    return true;
}

void CAnimpane::Destroy()
{
    // Releases the weak reference, then destroys the window or schedules its deletion.
    if (m_pCtrl)
        m_pCtrl->DestroyWindow();
}

CMovieWnd* CAnimpane::Wnd() const
{
    // Null when allocation failed, before Create, or once the window is gone or being deleted.
    return m_pCtrl ? m_pCtrl->Window() : nullptr;
}

wxWindow* CAnimpane::GetHwnd() const
{
    // CMovieWnd derives from wxWindow, so the pointer converts directly.
    return Wnd();
}

bool CAnimpane::IsWindow() const
{
    return GetHwnd() != nullptr;
}

void CAnimpane::MoveWindow(int x, int y, int width, int height)
{
    if (wxWindow* window = GetHwnd())
    {
        // Coordinates are in the parent's client area. A size change reaches CMovieWnd::OnSize,
        // which centres the movie again.
        window->SetSize(x, y, width, height);
        window->Refresh();
    }
}

void CAnimpane::Refresh()
{
    if (wxWindow* window = GetHwnd())
        window->Refresh(true);
}

void CAnimpane::SetCallbackFunc(AnimpaneFSCommandFunc fsCommand, AnimpaneFlashCallFunc flashCall,
                                AnimpaneProgressFunc onProgress,
                                AnimpaneReadyStateFunc onReadyStateChange, AnimpaneHookFunc hook,
                                void* userData)
{
    // If allocation failed, the callbacks and user data are dropped, but the hook below is still
    // stored.
    if (m_pCtrl)
        m_pCtrl->SetCallbacks(fsCommand, flashCall, onProgress, onReadyStateChange, userData);
    // Takes effect for an existing window at once, since the listener reads m_hook at each event.
    m_hook = hook;
}

// ---------------------------------------------------------------- acting

long CAnimpane::GetReadyState()
{
    CMovieWnd* window = Wnd();
    // Only 4 or 0 are ever returned. Loaded means the control holds an animation whose IsOk() is
    // true.
    return window && window->IsLoaded() ? 4 : 0;
}

long CAnimpane::GetTotalFrames()
{
    CMovieWnd* window = Wnd();
    return window ? window->GetTotalFrames() : 0;
}

bool CAnimpane::GetPlaying()
{
    return IsPlaying();
}

void CAnimpane::SetPlaying(bool playing)
{
    // SetPlaying(true) on a movie that is already playing changes nothing, because CMovieWnd::Play
    // ignores it.
    if (playing)
        Play();
    else
        Stop();
}

bool CAnimpane::GetLoop()
{
    CMovieWnd* window = Wnd();
    // Without a window this is false, even though a new window starts with looping on.
    return window && window->GetLoop();
}

void CAnimpane::SetLoop(bool loop)
{
    if (CMovieWnd* window = Wnd())
        window->SetLoop(loop);
}

char* CAnimpane::GetMovie()
{
    CMovieWnd* window = Wnd();
    // The result goes through the shared buffer, so it lasts only until the next string call.
    return window ? Result(window->GetMovie().utf8_string()) : NoText();
}

void CAnimpane::SetMovie(const char* path)
{
    // Layer 0, which LoadMovie ignores.
    LoadMovie(0, path);
}

void CAnimpane::Play()
{
    if (CMovieWnd* window = Wnd())
        window->Play();
}

void CAnimpane::Stop()
{
    if (CMovieWnd* window = Wnd())
        window->Stop();
}

bool CAnimpane::IsPlaying()
{
    CMovieWnd* window = Wnd();
    return window && window->IsPlaying();
}

void CAnimpane::LoadMovie(long, const char* path)
{
    // A null path arrives as an empty name, which CMovieWnd::LoadMovie treats as a failed load.
    // The return value is dropped.
    if (CMovieWnd* window = Wnd())
        window->LoadMovie(FromUtf8(path));
}

char* CAnimpane::CallFunction(const char* name, const char* argument)
{
    // A null name or argument becomes empty text. Neither is escaped, so a quote or an angle
    // bracket in either ends up in the markup as it is.
    const std::string request = std::string("<invoke name=\"") + (name ? name : "") +
                                "\" returntype=\"xml\"><arguments><string>" +
                                (argument ? argument : "") + "</string></arguments></invoke>";
    // The one-argument overload below returns empty text, so this call does too.
    return CallFunction(request.c_str());
}

// ---------------------------------------------------------------- inert
// A GIF has none of what follows.

long CAnimpane::GetQuality() { return 0; }
void CAnimpane::SetQuality(long) {}
long CAnimpane::GetScaleMode() { return 0; }
void CAnimpane::SetScaleMode(long) {}
long CAnimpane::GetAlignMode() { return 0; }
void CAnimpane::SetAlignMode(long) {}
long CAnimpane::GetBackgroundColor() { return 0; }
void CAnimpane::SetBackgroundColor(long) {}
long CAnimpane::GetFrameNum() { return 0; }
void CAnimpane::SetFrameNum(long) {}
// Each string getter in this section goes through NoText, which empties g_sData. A pointer kept
// from GetMovie then shows "".
char* CAnimpane::GetWMode() { return NoText(); }
void CAnimpane::SetWMode(const char*) {}
char* CAnimpane::GetSAlign() { return NoText(); }
void CAnimpane::SetSAlign(const char*) {}
bool CAnimpane::GetMenu() { return false; }
void CAnimpane::SetMenu(bool) {}
char* CAnimpane::GetBase() { return NoText(); }
void CAnimpane::SetBase(const char*) {}
char* CAnimpane::GetScale() { return NoText(); }
void CAnimpane::SetScale(const char*) {}
bool CAnimpane::GetDeviceFont() { return false; }
void CAnimpane::SetDeviceFont(bool) {}
bool CAnimpane::GetEmbedMovie() { return false; }
void CAnimpane::SetEmbedMovie(bool) {}
char* CAnimpane::GetBGColor() { return NoText(); }
void CAnimpane::SetBGColor(const char*) {}
char* CAnimpane::GetQuality2() { return NoText(); }
void CAnimpane::SetQuality2(const char*) {}
char* CAnimpane::GetSWRemote() { return NoText(); }
void CAnimpane::SetSWRemote(const char*) {}
char* CAnimpane::GetFlashVars() { return NoText(); }
void CAnimpane::SetFlashVars(const char*) {}
char* CAnimpane::GetAllowScriptAccess() { return NoText(); }
void CAnimpane::SetAllowScriptAccess(const char*) {}
char* CAnimpane::GetMovieData() { return NoText(); }
void CAnimpane::SetMovieData(const char*) {}
void* CAnimpane::GetInlineData() { return nullptr; }
void CAnimpane::SetInlineData(void*) {}
bool CAnimpane::GetSeamlessTabbing() { return false; }
void CAnimpane::SetSeamlessTabbing(bool) {}
bool CAnimpane::GetProfile() { return false; }
void CAnimpane::SetProfile(bool) {}
char* CAnimpane::GetProfileAddress() { return NoText(); }
void CAnimpane::SetProfileAddress(const char*) {}
long CAnimpane::GetProfilePort() { return 0; }
void CAnimpane::SetProfilePort(long) {}
char* CAnimpane::GetAllowNetworking() { return NoText(); }
void CAnimpane::SetAllowNetworking(const char*) {}
char* CAnimpane::GetAllowFullScreen() { return NoText(); }
void CAnimpane::SetAllowFullScreen(const char*) {}

// Each method here ignores its arguments and returns a fixed 0, false or empty text.
void CAnimpane::SetZoomRect(long, long, long, long) {}
void CAnimpane::Zoom(long) {}
void CAnimpane::Pan(long, long, long) {}
void CAnimpane::Back() {}
void CAnimpane::Forward() {}
void CAnimpane::Rewind() {}
void CAnimpane::StopPlay() {}
void CAnimpane::GotoFrame(long) {}
long CAnimpane::CurrentFrame() { return 0; }
long CAnimpane::PercentLoaded() { return 0; }
bool CAnimpane::FrameLoaded(long) { return false; }
long CAnimpane::FlashVersion() { return 0; }
void CAnimpane::TGotoFrame(const char*, long) {}
void CAnimpane::TGotoLabel(const char*, const char*) {}
long CAnimpane::TCurrentFrame(const char*) { return 0; }
char* CAnimpane::TCurrentLabel(const char*) { return NoText(); }
void CAnimpane::TPlay(const char*) {}
void CAnimpane::TStopPlay(const char*) {}
void CAnimpane::SetVariable(const char*, const char*) {}
char* CAnimpane::GetVariable(const char*) { return NoText(); }
void CAnimpane::TSetProperty(const char*, long, const char*) {}
char* CAnimpane::TGetProperty(const char*, long) { return NoText(); }
void CAnimpane::TCallFrame(const char*, long) {}
void CAnimpane::TCallLabel(const char*, const char*) {}
void CAnimpane::TSetPropertyNum(const char*, long, double) {}
double CAnimpane::TGetPropertyNum(const char*, long) { return 0; }
double CAnimpane::TGetPropertyAsNumber(const char*, long) { return 0; }
void CAnimpane::EnforceLocalSecurity() {}
// Returns empty text whatever the request is.
char* CAnimpane::CallFunction(const char*) { return NoText(); }
void CAnimpane::SetReturnValue(const char*) {}
void CAnimpane::DisableLocalSecurity() {}
