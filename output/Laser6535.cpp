/*
 * Drives the Laser6535 through a CLaserDevice and converts a page of polylines to and from the
 * machine's binary job. OpenLink must succeed first. DownloadData then encodes the lines with
 * MakeJob, using the configuration the device read when it opened, and the device stores the bytes
 * as the next job file, which Run can refer to. ReadJob reverses MakeJob: point coordinates come
 * back as centimetres and the table size as millimetres.
 */
#include "output/Laser6535.h"

#include <cstdint>
#include <cstring>

#include "output/ByteReader.h"
#include "output/LaserDevice.h"
#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"

namespace {
const char Tag[4] = {'L', '6', '5', 'J'};
const int32_t Version = 1;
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
    // Nothing reaches the device unless the link is open, there is at least one polyline and every
    // point converts.
    if (!m_device->IsOpen() || !lines || lines->GetCount() == 0 || !MakeJob(*lines, m_device->Config(), job))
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
    // The failure count is shared by every CLaser6535 object, not kept per link.
    CLaserDevice::FailNext(LASER_6535, step, n);
}

bool CLaser6535::MakeJob(const CPolylineFArray& lines, const LASERCONFIG& config, std::string& job)
{
    job.assign(Tag, sizeof Tag);
    PutU32(job, uint32_t(Version));
    int w = 0, l = 0;
    // The table in millimetres, as micrometres.
    if (!ToMicrometres(config.m_fTableWidth * 0.1f, w) || !ToMicrometres(config.m_fTableLength * 0.1f, l))
        return false;
    // A 1600 mm table goes out as 160 cm, so 1,600,000 µm; speeds and powers are written as they
    // are.
    for (int32_t v : {int32_t(w), int32_t(l), config.m_nCutSpeed, config.m_nCutPower, config.m_nMarkSpeed,
                      config.m_nMarkPower})
        PutU32(job, uint32_t(v));
    PutU32(job, lines.GetCount());
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        const CPolylineFBase& p = lines[i];
        job += char(p.IsCut() ? 1 : 0);
        PutU32(job, uint32_t(p.GetCount()));
        for (int k = 0; k < p.GetCount(); ++k)
        {
            float x = 0, y = 0;
            int ux = 0, uy = 0;
            p.GetPoint(k, x, y);
            // A point outside the int range of micrometres fails the whole job.
            if (!ToMicrometres(x, ux) || !ToMicrometres(y, uy))
                return false;
            PutU32(job, uint32_t(ux));
            PutU32(job, uint32_t(uy));
        }
    }
    return true;
}

bool CLaser6535::ReadJob(const void* data, size_t size, CPolylineFArray& lines, LASERCONFIG* config)
{
    // Lines are replaced only at the end, so every failure leaves them empty.
    lines.DoEmpty();
    if (!data && size > 0)
        return false;
    CByteReader in(data, size);
    int32_t version = 0;
    int32_t head[6];
    uint32_t count = 0;
    if (!in.Bytes(Tag, sizeof Tag) || !in.I32(version) || version != Version)
        return false;
    for (int32_t& v : head)
        if (!in.I32(v))
            return false;
    // Each path needs at least 5 bytes (its kind and its point count), so a larger count is
    // refused before anything is read.
    if (!in.U32(count) || count > in.Left() / 5)
        return false;
    CPolylineFArray read;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t kind = 0;
        uint32_t n = 0;
        // Each point takes 8 bytes, so once n is bounded this way the unchecked reads below cannot
        // run short.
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
        // The table comes back from micrometres as millimetres: 1,600,000 becomes 1600.
        config->Init(float(head[0] / 1000.0), float(head[1] / 1000.0));
        config->m_nCutSpeed = head[2];
        config->m_nCutPower = head[3];
        config->m_nMarkSpeed = head[4];
        config->m_nMarkPower = head[5];
    }
    lines = std::move(read);
    return true;
}
