#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "output/LaserConfig.h"
#include "output/OutputExport.h"

class CPolylineFArray;
class CLaserDevice;

// The auri-laser laser cutter, driven as CLaser6535 is: open the link,
// download a page of lines (centimetres, cut flag: cut, else mark), run,
// close.
//
// Simulated by its folder, which receives every download as a job file
// "job-NNNNNN.aur" in the machine's text format (MakeJob) and notes every
// run in "runs.log".
class OUTPUT_API CAuriLaser
{
public:
    CAuriLaser();
    ~CAuriLaser();
    CAuriLaser(const CAuriLaser&) = delete;
    CAuriLaser& operator=(const CAuriLaser&) = delete;

    bool OpenLink();
    // False without an open link, with no lines, or with a point that is
    // not a finite length the machine can take.
    bool DownloadData(CPolylineFArray* lines);
    // Runs the job downloaded last through this object, also when the link
    // was closed and opened again since.
    bool Run();
    bool CloseLink();
    bool IsOpen() const;

    // The machine's job, lines of text ending in "\n", lengths in
    // millimetres with three decimals:
    //   AURIJOB 1
    //   TABLE <width> <length>
    //   CUT <speed> <power>
    //   MARK <speed> <power>
    //   PATHS <count>
    // then per path "PATH C <n>" (cut) or "PATH M <n>" (mark) and its n
    // points "<x> <y>", and last "END".
    static bool MakeJob(const CPolylineFArray& lines, const LASERCONFIG& config, std::string& job);
    // Reads a job back, as CLaser6535::ReadJob does.
    static bool ReadJob(const void* data, size_t size, CPolylineFArray& lines, LASERCONFIG* config = nullptr);

    // For tests: the next n calls of a step fail, on every link of this
    // machine; 0 ends the failures.
    static void FailNext(LaserStep step, int n);

private:
    std::unique_ptr<CLaserDevice> m_device;
};
