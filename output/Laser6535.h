#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "output/LaserConfig.h"
#include "output/OutputExport.h"

class CPolylineFArray;
class CLaserDevice;

// The Laser6535 laser cutter, driven through a link: open it, download a
// page of lines (centimetres; a polyline whose cut flag is set is cut, the
// others are marked), run the job, close it. Each step is true on success.
//
// The machine has no driver here: it is simulated by its folder (see the
// set-up dialog), which receives every download as a job file
// "job-NNNNNN.l65" in the machine's format (MakeJob) and notes every run
// in "runs.log".
class OUTPUT_API CLaser6535
{
public:
    CLaser6535();
    ~CLaser6535();
    CLaser6535(const CLaser6535&) = delete;
    CLaser6535& operator=(const CLaser6535&) = delete;

    // With the default configuration as it is now.
    bool OpenLink();
    // False without an open link, with no lines, or with a point that is
    // not a finite length the machine can take.
    bool DownloadData(CPolylineFArray* lines);
    // Runs a job downloaded through this object: -1 the last one, otherwise
    // its number among them, from 0. The machine keeps its jobs when the
    // link is closed and opened again.
    bool Run(int job = -1);
    bool CloseLink();
    bool IsOpen() const;

    // The machine's job: little-endian, the tag "L65J", the version 1, the
    // table width and length in micrometres, cut speed and power, mark speed
    // and power (int32 each), the number of paths (uint32); per path its
    // kind (1 cut, 0 mark), its number of points (uint32) and the points as
    // int32 x, y in micrometres. False for lines it cannot hold.
    static bool MakeJob(const CPolylineFArray& lines, const LASERCONFIG& config, std::string& job);
    // Reads a job back: the lines in centimetres with their cut flags and,
    // when asked, the configuration it carries (no name). False, lines
    // empty, for anything but a whole job.
    static bool ReadJob(const void* data, size_t size, CPolylineFArray& lines, LASERCONFIG* config = nullptr);

    // For tests: the next n calls of OpenLink, DownloadData or Run fail, on
    // every link of this machine; 0 ends the failures.
    static void FailNext(LaserStep step, int n);

private:
    std::unique_ptr<CLaserDevice> m_device;
};
