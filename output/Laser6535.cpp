#include "output/Laser6535.h"

#include <cstdint>
#include <cstring>

#include "output/LaserDevice.h"
#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"

namespace {
const char Tag[4] = {'L', '6', '5', 'J'};
const int32_t Version = 1;

void Put(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

class In
{
public:
    In(const void* data, size_t size) : m_p(static_cast<const unsigned char*>(data)), m_left(size) {}
    size_t Left() const { return m_left; }
    bool U8(uint8_t& v)
    {
        if (m_left < 1)
            return false;
        v = *m_p++;
        --m_left;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (m_left < 4)
            return false;
        v = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
        m_p += 4;
        m_left -= 4;
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool Tag4(const char* tag)
    {
        if (m_left < 4 || std::memcmp(m_p, tag, 4) != 0)
            return false;
        m_p += 4;
        m_left -= 4;
        return true;
    }

private:
    const unsigned char* m_p;
    size_t m_left;
};
} // namespace

CLaser6535::CLaser6535() : m_device(new CLaserDevice(LASER_6535, "l65"))
{
}

CLaser6535::~CLaser6535() = default;

bool CLaser6535::OpenLink()
{
    return m_device->Open();
}

bool CLaser6535::DownloadData(CPolylineFArray* lines)
{
    std::string job;
    if (!m_device->IsOpen() || !lines || !MakeJob(*lines, m_device->Config(), job))
        return false;
    return m_device->Download(job);
}

bool CLaser6535::Run(int job)
{
    return m_device->Run(job);
}

bool CLaser6535::CloseLink()
{
    m_device->Close();
    return true;
}

bool CLaser6535::IsOpen() const
{
    return m_device->IsOpen();
}

void CLaser6535::FailNext(LaserStep step, int n)
{
    CLaserDevice::FailNext(LASER_6535, step, n);
}

bool CLaser6535::MakeJob(const CPolylineFArray& lines, const LASERCONFIG& config, std::string& job)
{
    job.assign(Tag, sizeof Tag);
    Put(job, uint32_t(Version));
    int w = 0, l = 0;
    // The table in millimetres, as micrometres.
    if (!ToMicrometres(config.m_fTableWidth * 0.1f, w) || !ToMicrometres(config.m_fTableLength * 0.1f, l))
        return false;
    for (int32_t v : {int32_t(w), int32_t(l), config.m_nCutSpeed, config.m_nCutPower, config.m_nMarkSpeed,
                      config.m_nMarkPower})
        Put(job, uint32_t(v));
    Put(job, lines.GetCount());
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        const CPolylineFBase& p = lines[i];
        job += char(p.IsCut() ? 1 : 0);
        Put(job, uint32_t(p.GetCount()));
        for (int k = 0; k < p.GetCount(); ++k)
        {
            float x = 0, y = 0;
            int ux = 0, uy = 0;
            p.GetPoint(k, x, y);
            if (!ToMicrometres(x, ux) || !ToMicrometres(y, uy))
                return false;
            Put(job, uint32_t(ux));
            Put(job, uint32_t(uy));
        }
    }
    return true;
}

bool CLaser6535::ReadJob(const void* data, size_t size, CPolylineFArray& lines, LASERCONFIG* config)
{
    lines.DoEmpty();
    if (!data && size > 0)
        return false;
    In in(data, size);
    int32_t version = 0;
    int32_t head[6];
    uint32_t count = 0;
    if (!in.Tag4(Tag) || !in.I32(version) || version != Version)
        return false;
    for (int32_t& v : head)
        if (!in.I32(v))
            return false;
    if (!in.U32(count) || count > in.Left() / 5)
        return false;
    CPolylineFArray read;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t kind = 0;
        uint32_t n = 0;
        if (!in.U8(kind) || kind > 1 || !in.U32(n) || n > in.Left() / 8)
            return false;
        CPolylineFBase p;
        p.SetCut(kind == 1);
        for (uint32_t k = 0; k < n; ++k)
        {
            int32_t x = 0, y = 0;
            in.I32(x);
            in.I32(y);
            p.AddPoint(float(x / 10000.0), float(y / 10000.0));
        }
        read.Add(p);
    }
    if (in.Left() != 0)
        return false;
    if (config)
    {
        config->Init(float(head[0] / 1000.0), float(head[1] / 1000.0));
        config->m_nCutSpeed = head[2];
        config->m_nCutPower = head[3];
        config->m_nMarkSpeed = head[4];
        config->m_nMarkPower = head[5];
    }
    lines = std::move(read);
    return true;
}
