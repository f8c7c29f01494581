#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// How the main windows of Vurovi and Zuro of one user find each other and
// hand a document path across: each main window registers its title and a
// handler of paths; a sender looks the windows up by title and sends one
// path, and waits for the answer.
//
// Every registered window listens on a Unix stream socket of its own in
// CUserTempFolder::SubFolder("handover"), named
// "<registration time in microseconds, 16 digits>-<pid>.sock", so that the
// names sort in registration order. One request a connection: a
// little-endian int32 op, an int32 n and n bytes.
//   op 1 (n = 0), the title: answered with an int32 n and the title in UTF-8.
//   op 2, a path: n = its UTF-8 length + 1 (at most MaxRequest), the path and
//     one NUL; answered with an int32 1 once the handler has run, 0 when the
//     request is refused (malformed, or the window is going).
// A connection from another user is closed unanswered; a socket that refuses
// connections is left over by a window that is gone and is removed.
class PLATFORM_API CHandOver
{
public:
    enum
    {
        OpTitle = 1,
        OpPath = 2,
    };
    // The longest op 2 payload, the NUL included.
    static constexpr uint32_t MaxRequest = 4096;
    // How long a sender waits for the answer to a path.
    static constexpr int AnswerSeconds = 30;

    // Runs with each path received (never empty of meaning: the path may be
    // empty, which the receiver decides about).
    using PathHandler = std::function<void(const wxString& path)>;
    // Where the handler runs: on the application's main (GUI) thread, which
    // it reaches through the application's event queue, or on the thread
    // that listens (for a peer that has no event loop of its own).
    enum Dispatch
    {
        OnMainThread,
        OnListenerThread,
    };

    CHandOver();
    // Unregisters.
    ~CHandOver();
    CHandOver(const CHandOver&) = delete;
    CHandOver& operator=(const CHandOver&) = delete;

    // Starts listening under the title; false when the socket cannot be
    // made (the window then simply cannot be found). A registered object
    // unregisters first.
    bool Register(const wxString& title, PathHandler handler, Dispatch dispatch = OnMainThread);
    // The title senders are told from now on.
    void SetTitle(const wxString& title);
    // Stops listening and removes the socket; a path already received but
    // not yet handled is answered 0 and its handler does not run. May be
    // called when not registered.
    void Unregister();
    bool IsRegistered() const;
    // The socket of the window; empty when not registered.
    wxString GetAddress() const;

    // The folder of the sockets; empty when the user's private folder
    // cannot be had.
    static wxString Folder();

    struct Peer
    {
        wxString address; // the socket
        wxString title;
    };
    // The registered windows that answer, in registration order; sockets
    // that refuse connections are removed on the way.
    static std::vector<Peer> ListPeers();
    // The first window whose title starts with the prefix (case-sensitive)
    // and contains the second text; failing that the last one whose title
    // starts with the prefix; failing that none (empty). An empty second
    // text takes the first whose title starts with the prefix.
    static wxString FindWindowByTitle(const wxString& prefix, const wxString& contains);
    // The same rule over titles given in registration order: the index
    // found, or -1.
    static int PickByTitle(const std::vector<wxString>& titles, const wxString& prefix, const wxString& contains);

    enum SendResult
    {
        NoAnswer = -1,
        Refused = 0,
        Handled = 1,
    };
    // Hands the path to the window at the address and waits for its answer,
    // at most the seconds given.
    static SendResult Send(const wxString& address, const wxString& path, int seconds = AnswerSeconds);

    // ---- the wire format, for senders, receivers and tests
    enum ParseResult
    {
        NeedMore, // a prefix of a request: read on
        Complete, // op and payload are set; used is the request's length
        Bad,      // no request can start like this: refuse it
    };
    // Reads one request from the bytes. An op 1 must carry nothing; an
    // op 2 must carry 1 to MaxRequest bytes ending in its only NUL, the rest
    // being UTF-8 text (no overlong form, surrogate or code point beyond
    // U+10FFFF); any other op is bad.
    static ParseResult ParseRequest(const char* data, size_t size, int& op, wxString& path, size_t& used);
    // The request bytes of an op 2; empty when the path does not fit.
    static std::string PathRequest(const wxString& path);
    // Reads the answer to op 1 (int32 n, n bytes of UTF-8, n at most
    // MaxRequest * 4); a title that is not UTF-8 as a request's path must
    // be is bad.
    static ParseResult ParseTitle(const char* data, size_t size, wxString& title);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
