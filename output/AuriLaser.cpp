/*
 * Turns a page of polylines into the auri machine's text job and reads one back, and passes the
 * link, download and run on to a CLaserDevice of kind LASER_AURI. MakeJob converts the table size
 * and every point to integer micrometres and prints them as millimetres. ReadJob parses one line
 * at a time and demands exact word counts. It bounds each count by the input size before looping.
 * It hands back lines and config only after the whole job, ending in END with nothing after it,
 * has been read.
 */
#include "output/AuriLaser.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "output/LaserDevice.h"
#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"

namespace {
// Micrometres as millimetres with three decimals.
std::string Mm(long long um)
{
    char buf[40];
    // The sign is printed apart from the magnitude, so -500 gives "-0.500"; splitting the signed
    // value would lose the sign of "0".
    const long long a = um < 0 ? -um : um;
    snprintf(buf, sizeof buf, "%s%lld.%03lld", um < 0 ? "-" : "", a / 1000, a % 1000);
    return buf;
}

// The job's lines, read one at a time.
class Lines
{
public:
    Lines(const char* data, size_t size) : m_p(data), m_end(data + size) {}

    bool AtEnd() const { return m_p >= m_end; }

    // The next line without its "\n"; false when there is no whole line.
    bool Next(std::string& line)
    {
        // A last line without "\n" is never returned, so AtEnd stays false and ReadJob rejects
        // trailing text.
        const void* nl = std::memchr(m_p, '\n', size_t(m_end - m_p));
        if (!nl)
            return false;
        const char* e = static_cast<const char*>(nl);
        line.assign(m_p, e);
        m_p = e + 1;
        return true;
    }

private:
    const char* m_p;
    const char* m_end;
};

// Splits at single blanks; the words of a well-formed line.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t from = 0;
    for (;;)
    {
        // Two blanks in a row, or a trailing blank, give an empty word, and the callers' exact
        // word counts then reject the line.
        const size_t at = line.find(' ', from);
        words.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return words;
}

bool Integer(const std::string& s, long long min, long long max, long long& v)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-')
    {
        negative = true;
        ++i;
    }
    // At most 18 digits keep v * 10 + digit below the long long limit. A lone "-", an empty string
    // and a leading "+" are all refused.
    if (i == s.size() || s.size() - i > 18)
        return false;
    v = 0;
    for (; i < s.size(); ++i)
    {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    if (negative)
        v = -v;
    return v >= min && v <= max;
}

// Millimetres with exactly three decimals, as micrometres within the int range.
bool Millimetres(const std::string& s, long long& um)
{
    const size_t dot = s.find('.');
    // Exactly three digits must follow the first dot; "1.5" and "1.5000" fail.
    if (dot == std::string::npos || s.size() - dot != 4)
        return false;
    const std::string whole = s.substr(0, dot);
    const std::string frac = s.substr(dot + 1);
    long long w = 0, f = 0;
    // The frac[0] test rejects text such as "1.-00", which Integer would read as 0.
    if (whole.empty() || whole == "-" || !Integer(whole, -3000000, 3000000, w) || !Integer(frac, 0, 999, f) ||
        frac[0] == '-')
        return false;
    const bool negative = s[0] == '-';
    // The sign comes from the text, not from w, because "-0" reads as 0. For "-0.250", w = 0 and f
    // = 250, giving -250. For "-1.500", w = -1, giving -(1 * 1000 + 500) = -1500.
    um = (negative ? -1 : 1) * ((negative ? -w : w) * 1000 + f);
    // Whole millimetres up to 3,000,000 make as much as 3e9 µm, so this final check is what holds
    // the int range.
    return um >= INT_MIN && um <= INT_MAX;
}
} // namespace

CAuriLaser::CAuriLaser() : m_device(new CLaserDevice(LASER_AURI, "aur"))
{
}

// Defined here, where CLaserDevice is a complete type, as the unique_ptr member needs for its
// deletion.
CAuriLaser::~CAuriLaser() = default;

bool CAuriLaser::OpenLink()
{
    return m_device->Open();
}

bool CAuriLaser::DownloadData(CPolylineFArray* lines)
{
    std::string job;
    // The job is built afresh on each call, and an empty array is refused before MakeJob.
    if (!m_device->IsOpen() || !lines || lines->GetCount() == 0 || !MakeJob(*lines, m_device->Config(), job))
        return false;
    return m_device->Download(job);
}

bool CAuriLaser::Run()
{
    return m_device->Run(-1);
}

bool CAuriLaser::CloseLink()
{
    m_device->Close();
    // Closing always reports success.
    return true;
}

bool CAuriLaser::IsOpen() const
{
    return m_device->IsOpen();
}

void CAuriLaser::FailNext(LaserStep step, int n)
{
    CLaserDevice::FailNext(LASER_AURI, step, n);
}

bool CAuriLaser::MakeJob(const CPolylineFArray& lines, const LASERCONFIG& config, std::string& job)
{
    int w = 0, l = 0;
    // The table sizes are scaled by 0.1 into the same unit as the points. ReadJob turns
    // micrometres back by dividing by 10000 for points and by 1000 for the table.
    if (!ToMicrometres(config.m_fTableWidth * 0.1f, w) || !ToMicrometres(config.m_fTableLength * 0.1f, l))
        return false;
    job = "AURIJOB 1\nTABLE " + Mm(w) + " " + Mm(l) + "\n";
    job += "CUT " + std::to_string(config.m_nCutSpeed) + " " + std::to_string(config.m_nCutPower) + "\n";
    job += "MARK " + std::to_string(config.m_nMarkSpeed) + " " + std::to_string(config.m_nMarkPower) + "\n";
    job += "PATHS " + std::to_string(lines.GetCount()) + "\n";
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        const CPolylineFBase& p = lines[i];
        // A path that is not marked as a cut is written as a mark, "M".
        job += std::string("PATH ") + (p.IsCut() ? "C " : "M ") + std::to_string(p.GetCount()) + "\n";
        for (int k = 0; k < p.GetCount(); ++k)
        {
            float x = 0, y = 0;
            int ux = 0, uy = 0;
            p.GetPoint(k, x, y);
            if (!ToMicrometres(x, ux) || !ToMicrometres(y, uy))
                return false;
            job += Mm(ux) + " " + Mm(uy) + "\n";
        }
    }
    job += "END\n";
    return true;
}

bool CAuriLaser::ReadJob(const void* data, size_t size, CPolylineFArray& lines, LASERCONFIG* config)
{
    // The array is emptied first, so on any failure the caller holds an empty array and the config
    // is left untouched.
    lines.DoEmpty();
    if (!data)
        return false;
    Lines in(static_cast<const char*>(data), size);
    std::string line;
    std::vector<std::string> w;
    // Reads one line and splits it, leaving its words in w for the checks that follow the call.
    auto next = [&](const char* word, size_t count) {
        if (!in.Next(line))
            return false;
        w = Words(line);
        return w.size() == count && w[0] == word;
    };
    long long tw = 0, tl = 0, cs = 0, cp = 0, ms = 0, mp = 0, paths = 0;
    // Speeds and powers may be any int, but the path count may not be negative. With size / 9, a
    // job of 100 bytes allows at most 11 paths, which bounds the loop before any path is read.
    if (!next("AURIJOB", 2) || w[1] != "1" || !next("TABLE", 3) || !Millimetres(w[1], tw) ||
        !Millimetres(w[2], tl) || !next("CUT", 3) || !Integer(w[1], INT_MIN, INT_MAX, cs) ||
        !Integer(w[2], INT_MIN, INT_MAX, cp) || !next("MARK", 3) || !Integer(w[1], INT_MIN, INT_MAX, ms) ||
        !Integer(w[2], INT_MIN, INT_MAX, mp) || !next("PATHS", 2) || !Integer(w[1], 0, INT_MAX, paths) ||
        // Each path takes at least "PATH C 0\n".
        (unsigned long long)paths > size / 9)
        return false;
    CPolylineFArray read;
    for (long long i = 0; i < paths; ++i)
    {
        long long n = 0;
        if (!next("PATH", 3) || (w[1] != "C" && w[1] != "M") || !Integer(w[2], 0, INT_MAX, n) ||
            (unsigned long long)n > size / 12)
            return false;
        CPolylineFBase p;
        p.SetCut(w[1] == "C");
        for (long long k = 0; k < n; ++k)
        {
            long long x = 0, y = 0;
            if (!in.Next(line))
                return false;
            w = Words(line);
            if (w.size() != 2 || !Millimetres(w[0], x) || !Millimetres(w[1], y))
                return false;
            // Micrometres divided by 10000 give the coordinates back in the unit MakeJob started
            // from; 12,500 µm gives 1.25.
            p.AddPoint(float(double(x) / 10000.0), float(double(y) / 10000.0));
        }
        read.Add(p);
    }
    // END must be the last line, with no byte after its "\n".
    if (!next("END", 1) || !in.AtEnd())
        return false;
    if (config)
    {
        // The table sizes go back as millimetres, 1500 µm as 1.5. Init runs first, and the four
        // values read overwrite what it set.
        config->Init(float(double(tw) / 1000.0), float(double(tl) / 1000.0));
        config->m_nCutSpeed = int32_t(cs);
        config->m_nCutPower = int32_t(cp);
        config->m_nMarkSpeed = int32_t(ms);
        config->m_nMarkPower = int32_t(mp);
    }
    // The lines are replaced only here, after the whole job has parsed.
    lines = std::move(read);
    return true;
}
