#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <wx/string.h>

#include "output/DeviceStore.h"
#include "output/LaserConfig.h"

// The laser cutters have no driver on this system: each is simulated by a
// folder (set in its set-up dialog) into which every download is written
// as a job file in the machine's own format, and in whose "runs.log" every
// run is noted. CLaser6535 and CAuriLaser drive one of these.
class CLaserDevice
{
public:
    explicit CLaserDevice(LaserKind kind, const char* extension) : m_kind(kind), m_extension(extension) {}

    // The machine's default configuration and its folder, made when missing.
    bool Open();
    // Stores a job of the machine's format as the next job file.
    bool Download(const std::string& job);
    // Notes a run of a downloaded job: -1 the last one, else by its number
    // (from 0) among the jobs downloaded to this machine object, before
    // and after its link was last opened.
    bool Run(int job);
    void Close();

    bool IsOpen() const { return m_open; }
    const LASERCONFIG& Config() const { return m_config; }
    // The paths of the job files downloaded to this machine object.
    const std::vector<wxString>& Jobs() const { return m_jobs; }

    // The test hook: the next n calls of the step fail.
    static void FailNext(LaserKind kind, LaserStep step, int n);
    // True (and one failure used up) when the step is to fail.
    static bool TakeFailure(LaserKind kind, LaserStep step);

private:
    LaserKind m_kind;
    const char* m_extension;
    bool m_open = false;
    wxString m_folder;
    LASERCONFIG m_config;
    std::vector<wxString> m_jobs;
};

// Rounds centimetres to whole micrometres; false when not finite or beyond
// the int range.
bool ToMicrometres(float cm, int& um);
