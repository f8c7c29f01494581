/*
 * Reads digitising-tablet reports over a serial link. Open turns the tablet configuration into a
 * DEVICEPORT named COMn and opens a CDeviceLink on it. GetData collects bytes in m_pending, splits
 * off lines at CR or LF and parses each with ParseReport. It then turns tablet units into
 * centimetres with the configured resolution. m_limit and m_skipping together drop an overlong
 * line, including the tail that arrives after the buffer was cleared. Open must come before
 * GetData; Close, which Open and the destructor also call, releases the link.
 */
#include "output/Digital.h"

#include <climits>
#include <poll.h>
#include <vector>

#include <wx/string.h>

#include "output/DeviceLink.h"
#include "output/DevicePort.h"

namespace {
// Accepts an optional sign and decimal digits, with spaces allowed before and after but not
// between digits. False for no digits or any other character. A digit is refused once the value so
// far exceeds 100000000, so the magnitude is at most 1000000009.
bool Number(const std::string& s, long& v)
{
    size_t i = 0;
    bool negative = false;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    if (i == s.size())
        return false;
    long long n = 0;
    for (; i < s.size(); ++i)
    {
        if (s[i] == ' ')
            break;
        if (s[i] < '0' || s[i] > '9' || n > 100000000)
            return false;
        n = n * 10 + (s[i] - '0');
    }
    for (; i < s.size(); ++i)
        if (s[i] != ' ')
            return false;
    v = long(negative ? -n : n);
    return true;
}
} // namespace

CDigital::CDigital()
{
    m_config.Init();
}

CDigital::~CDigital()
{
    Close();
}

// Splits at every comma, so a report must have exactly three fields; type 2 takes the key from the
// first field, any other type from the third. Example, type 1 "120, -45,A": x 120, y -45, key 'A'.
// The outputs are written only on success.
bool CDigital::ParseReport(const std::string& line, int type, long& x, long& y, char& key)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;)
    {
        const size_t at = line.find(',', from);
        parts.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    if (parts.size() != 3)
        return false;
    const std::string& k = type == 2 ? parts[0] : parts[2];
    std::string trimmed = k;
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.erase(0, 1);
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    // The trimmed key must be a single printable ASCII character other than space.
    if (trimmed.size() != 1 || trimmed[0] <= ' ' || trimmed[0] > '~')
        return false;
    long a = 0, b = 0;
    if (!Number(type == 2 ? parts[1] : parts[0], a) || !Number(type == 2 ? parts[2] : parts[1], b))
        return false;
    x = a;
    y = b;
    key = trimmed[0];
    return true;
}

bool CDigital::Open(const DIGITCONFIG& config, int type, bool clear, int bufferSize)
{
    // Closing comes before the type check, so even a rejected type leaves the tablet closed.
    Close();
    if (type != 1 && type != 2)
        return false;
    m_config = config;
    m_type = type;
    // A bufferSize of zero or below falls back to 256 bytes.
    m_limit = bufferSize > 0 ? size_t(bufferSize) : 256;
    // Bytes and skip state from an earlier session must not leak into this one.
    m_pending.clear();
    m_skipping = false;
    DEVICEPORT port;
    port.Init();
    port.SetPort(wxString::Format(wxS("COM%d"), int(config.m_nPort)));
    port.m_nBaud = config.m_nBaud;
    port.m_nDataBits = config.m_nDataBits;
    port.m_nParity = config.m_nParity;
    port.m_nStopBits = config.m_nStopBits;
    port.m_nFlow = config.m_nFlow;
    m_link.reset(new CDeviceLink);
    if (!m_link->Open(port, false, nullptr, true))
    {
        m_link.reset();
        return false;
    }
    if (clear)
        m_link->DiscardInput();
    return true;
}

bool CDigital::GetData(float& x, float& y, char& key, int waitMs)
{
    if (!m_link)
        return false;
    // Round 0 parses what is buffered and, if no whole report is there, reads once; round 1 only
    // parses what that read brought, so each call reads at most once.
    for (int round = 0; round < 2; ++round)
    {
        // A whole line already here?
        for (;;)
        {
            const size_t end = m_pending.find_first_of("\r\n");
            if (end == std::string::npos)
                break;
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            // The line end that closes a dropped overlong line ends skipping, and that remnant is
            // discarded whole.
            const bool skip = m_skipping;
            m_skipping = false;
            long ux = 0, uy = 0;
            if (skip || line.empty() || !ParseReport(line, m_type, ux, uy, key))
                continue;
            // A resolution of zero or below falls back to 1000 units per inch. Example: 12 units
            // at 1000 per inch give 12 / 1000 * 2.54 = 0.03048 cm.
            const double res = m_config.m_nResolution > 0 ? m_config.m_nResolution : 1000;
            x = float(ux / res * 2.54);
            y = float(uy / res * 2.54);
            return true;
        }
        // Checked only after every complete line has been taken, so only an unfinished remainder
        // longer than the limit is dropped.
        if (m_pending.size() > m_limit)
        {
            // Too long to be a report: the rest of this line goes too.
            m_pending.clear();
            m_skipping = true;
        }
        if (round == 1)
            break;
        char buf[512];
        const long n = m_link->Read(buf, sizeof buf, waitMs);
        // When a failed read returns at once, poll with no descriptors serves as a sleep of
        // waitMs.
        if (n < 0 && waitMs > 0)
            poll(nullptr, 0, waitMs);
        // A timeout or failure ends the call; a partial line stays in m_pending for the next call.
        if (n <= 0)
            return false;
        m_pending.append(buf, size_t(n));
    }
    return false;
}

void CDigital::Close()
{
    if (m_link)
        m_link->Close();
    m_link.reset();
}

bool CDigital::IsOpen() const
{
    // Both the link object and its own open state are needed.
    return m_link && m_link->IsOpen();
}
