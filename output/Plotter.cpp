/*
 * Builds a plotter's command stream from PLOTCOMMANDS and sends it through a CDeviceLink. Open
 * resets the state through Start and opens the link. Begin, SelectPen, MoveToDPI, LineToDPI and
 * SendData append to m_buffer through Put or Point, which send it once it reaches 64 KiB; End and
 * Close send the rest. m_failed is raised when opening fails or the link reports a failure, and
 * from then on every write returns false until the next Open resets it. The command set is read
 * from the length-prefixed text that MakeCommand makes, with the language's defaults for any part
 * left out.
 */
#include "output/Plotter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include <wx/intl.h>

#include "output/DeviceLink.h"
#include "output/Devices.h"
#include "platform/Gb18030.h"

namespace {
// Of treats a part equal to this like an empty one and keeps the default command for that part.
const char NoAnswer[] = "?@#$()";
// Put and Point send the buffer once it holds at least this many bytes.
const size_t FlushSize = 64 * 1024;

// The five texts of a set, each written as its length, a colon and the text.
bool SplitSet(const wxString& set, std::vector<wxString>& parts)
{
    // Each part is a decimal length of at most six digits, a colon and that many characters;
    // "3:IN;7:PU;SP0;2:PU2:PD2:SP" gives IN;, PU;SP0;, PU, PD and SP.
    parts.clear();
    size_t i = 0;
    while (i < set.length() && parts.size() < 5)
    {
        size_t len = 0;
        size_t digits = 0;
        while (i < set.length() && set[i] >= '0' && set[i] <= '9' && digits < 6)
        {
            len = len * 10 + size_t(set[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || i >= set.length() || set[i] != ':')
            return false;
        ++i;
        // A length that runs past the end rejects the whole set.
        if (len > set.length() - i)
            return false;
        parts.push_back(set.Mid(i, len));
        i += len;
    }
    // There must be exactly five parts and nothing left over; otherwise Of keeps every default.
    return parts.size() == 5 && i == set.length();
}

std::string TrimCommand(std::string s)
{
    // A command with "%d" carries its own separators and is kept whole; any other loses its
    // trailing ';' and blanks, because the terminator is appended when it is written, so "PU;"
    // becomes "PU".
    if (s.find("%d") != std::string::npos)
        return s;
    while (!s.empty() && (s.back() == ';' || s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                          s.back() == '\n'))
        s.pop_back();
    return s;
}

void AppendInt(std::string& out, long long v)
{
    char buf[24];
    // 24 bytes hold any long long in decimal with its sign, so to_chars cannot run out of room.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string FormatInt(long long v)
{
    std::string s;
    AppendInt(s, v);
    return s;
}
} // namespace

PLOTCOMMANDS PLOTCOMMANDS::Default(int language)
{
    PLOTCOMMANDS c;
    // Any language other than DM/PL gets the HP-GL commands.
    if (language == PLOT_LANGUAGE_DMPL)
    {
        c.begin = ";:H A ";
        c.end = "U0,0 @";
        c.moveTo = "U";
        c.lineTo = "D";
        c.select = "P";
        c.terminator = ' ';
    }
    else
    {
        c.begin = "IN;";
        c.end = "PU;SP0;";
        c.moveTo = "PU";
        c.lineTo = "PD";
        c.select = "SP";
        c.terminator = ';';
    }
    return c;
}

PLOTCOMMANDS PLOTCOMMANDS::Of(const wxString& set, int language)
{
    PLOTCOMMANDS c = Default(language);
    std::vector<wxString> parts;
    if (!SplitSet(set, parts))
        return c;
    std::string* fields[] = {&c.begin, &c.end, &c.moveTo, &c.lineTo, &c.select};
    for (size_t i = 0; i < 5; ++i)
    {
        // Empty or unanswered parts keep the default for their slot; the others replace it one by
        // one.
        if (parts[i].empty() || parts[i] == NoAnswer)
            continue;
        std::string bytes = CGb18030::Encode(parts[i]);
        // Begin and end are sent as given; the move, line and select texts are trimmed, and one
        // that trims to nothing keeps its default.
        if (i >= 2)
        {
            bytes = TrimCommand(bytes);
            if (bytes.empty())
                continue;
        }
        *fields[i] = bytes;
    }
    return c;
}

CPlotter::CPlotter()
{
    m_config.Init();
}

CPlotter::~CPlotter()
{
    Close();
}

wxString CPlotter::MakeCommand(const wxString& begin, const wxString& end, const wxString& moveTo,
                               const wxString& lineTo, const wxString& select)
{
    wxString set;
    // Lengths count wxString characters, which is how SplitSet reads them back.
    for (const wxString* t : {&begin, &end, &moveTo, &lineTo, &select})
        set << t->length() << wxS(':') << *t;
    return set;
}

bool CPlotter::Start(const PLOTTERCONFIG& config, const wxString& hpgl, const wxString& dmpl, bool scale)
{
    m_config = config;
    // Any language value other than DM/PL is treated as HP-GL.
    const int language = config.m_nLanguage == PLOT_LANGUAGE_DMPL ? PLOT_LANGUAGE_DMPL : PLOT_LANGUAGE_HPGL;
    m_commands = PLOTCOMMANDS::Of(language == PLOT_LANGUAGE_DMPL ? dmpl : hpgl, language);
    m_scale = scale;
    m_failed = false;
    m_buffer.clear();
    return true;
}

bool CPlotter::Open(const PLOTTERCONFIG& config, const wxString& path, const wxString& hpgl, const wxString& dmpl,
                    bool scale)
{
    Close();
    // Start runs before the path check, so a refused path still leaves the configuration and
    // commands set, with m_failed raised.
    Start(config, hpgl, dmpl, scale);
    // A path cut to what a port record holds would name another file.
    if (!DEVICEPORT::Fits(path))
    {
        // m_error holds UTF-8, which GetError decodes.
        m_error = std::string(wxString::Format(_("The path %s is longer than 255 bytes."), path).utf8_str());
        m_failed = true;
        return false;
    }
    // A device of this machine opened by its port keeps its line settings.
    DEVICEPORT port;
    // The stored line settings are used only when the configuration's device is found and its port
    // equals the path, ignoring case; otherwise a fresh record with its defaults and this path is
    // used.
    if (!FindDevicePort(config.GetName(), port) || port.GetPort().CmpNoCase(path) != 0)
    {
        port.Init();
        port.SetPort(path);
    }
    m_link.reset(new CDeviceLink);
    if (!m_link->Open(port, true))
    {
        m_error = m_link->Error();
        // The link is dropped after its error is copied, so GetError falls back to m_error.
        m_link.reset();
        m_failed = true;
        return false;
    }
    return true;
}

bool CPlotter::Open(const PLOTTERCONFIG& config, const DEVICEPORT& port, const wxString& hpgl,
                    const wxString& dmpl, bool scale, const std::atomic<bool>* cancel)
{
    Close();
    Start(config, hpgl, dmpl, scale);
    m_link.reset(new CDeviceLink);
    if (!m_link->Open(port, false, cancel))
    {
        m_failed = true;
        m_error = m_link->Error();
        m_link.reset();
        return false;
    }
    return true;
}

bool CPlotter::IsOpen() const
{
    return m_link && m_link->IsOpen();
}

wxString CPlotter::GetError() const
{
    // While a link exists, its own error is reported; once the link is gone, the copy kept in
    // m_error is.
    return wxString::FromUTF8(m_link ? m_link->Error() : m_error);
}

bool CPlotter::Put(const std::string& bytes, const std::atomic<bool>* cancel)
{
    if (m_failed || !IsOpen())
        return false;
    m_buffer += bytes;
    // Smaller writes stay in the buffer until End, Flush, Close or a later write that fills it.
    if (m_buffer.size() >= FlushSize)
        return Flush(cancel);
    return true;
}

bool CPlotter::Flush(const std::atomic<bool>* cancel, int timeoutMs)
{
    if (m_failed || !IsOpen())
        return false;
    if (m_buffer.empty())
        return true;
    const bool ok = m_link->Write(m_buffer.data(), m_buffer.size(), cancel, timeoutMs);
    // The buffer is dropped whether or not the write succeeded, so a block that failed is not sent
    // again.
    m_buffer.clear();
    // A false result that the link does not count as Failed() leaves m_failed clear, so later
    // calls still write.
    if (!ok && m_link->Failed())
        m_failed = true;
    return ok;
}

bool CPlotter::Close()
{
    // With no link there is nothing to close, and the result is false.
    if (!m_link)
        return false;
    bool ok = Flush(nullptr);
    if (!m_link->Close())
        ok = false;
    if (!ok)
    {
        m_failed = true;
        // The error is copied before the link is reset, so GetError can still report it.
        m_error = m_link->Error();
    }
    m_link.reset();
    m_buffer.clear();
    return ok;
}

bool CPlotter::Abort()
{
    if (!IsOpen())
        return false;
    // Unsent data is replaced by the end command, which is sent only when no failure is known and
    // with a two-second limit; the link is closed either way, and the result does not tell whether
    // the end command went out.
    m_buffer = m_commands.end;
    if (!m_failed)
        Flush(nullptr, 2000);
    m_link->Close();
    m_link.reset();
    m_buffer.clear();
    return true;
}

bool CPlotter::SendData(const void* data, int count, const std::atomic<bool>* cancel)
{
    // A negative count, or a positive one with null data, is refused; zero bytes with null data is
    // an empty write.
    if (count < 0 || (count > 0 && !data))
        return false;
    return Put(std::string(static_cast<const char*>(data), size_t(count)), cancel);
}

bool CPlotter::SendData(const wxString& text, const std::atomic<bool>* cancel)
{
    return Put(CGb18030::Encode(text), cancel);
}

bool CPlotter::Begin(const std::atomic<bool>* cancel)
{
    return Put(m_commands.begin, cancel);
}

bool CPlotter::End(const std::atomic<bool>* cancel)
{
    return Put(m_commands.end, cancel) && Flush(cancel);
}

bool CPlotter::SelectPen(int pen, const std::atomic<bool>* cancel)
{
    // The pen number and the terminator follow the select: "SP3;" in HP-GL, "P3 " in DM/PL.
    return Put(m_commands.select + FormatInt(pen) + m_commands.terminator, cancel);
}

bool CPlotter::Point(const std::string& command, int x, int y, const std::atomic<bool>* cancel)
{
    long long px = x;
    long long py = y;
    // With a factor of 1.02, x = 1000 becomes 1020; a factor that is not positive or not finite
    // leaves that axis unscaled.
    if (m_scale)
    {
        const float fx = m_config.m_fFactorX;
        const float fy = m_config.m_fFactorY;
        if (fx > 0 && std::isfinite(fx))
            px = RoundToInt(double(x) * fx);
        if (fy > 0 && std::isfinite(fy))
            py = RoundToInt(double(y) * fy);
    }
    if (m_failed || !IsOpen())
        return false;
    // Straight into the buffer: a job has a point for every vertex.
    std::string& out = m_buffer;
    const size_t first = command.find("%d");
    // Without "%d" the point is written as the command, x, a comma, y and the terminator, as in
    // "PU1020,500;".
    if (first == std::string::npos)
    {
        out += command;
        AppendInt(out, px);
        out += ',';
        AppendInt(out, py);
        out += m_commands.terminator;
    }
    else
    {
        // The command's own "%d"s, x first; nothing else of it is a format.
        const long long values[2] = {px, py};
        int used = 0;
        size_t from = 0;
        // Only the first two "%d" are filled, x then y; with a single "%d" only x is written, and
        // any later ones are copied as text.
        for (size_t at = first; at != std::string::npos && used < 2; at = command.find("%d", from))
        {
            out.append(command, from, at - from);
            AppendInt(out, values[used++]);
            from = at + 2;
        }
        out.append(command, from, std::string::npos);
    }
    // The same flush rule as in Put.
    return m_buffer.size() < FlushSize || Flush(cancel);
}

bool CPlotter::MoveToDPI(int x, int y, const std::atomic<bool>* cancel)
{
    return Point(m_commands.moveTo, x, y, cancel);
}

bool CPlotter::LineToDPI(int x, int y, const std::atomic<bool>* cancel)
{
    return Point(m_commands.lineTo, x, y, cancel);
}
