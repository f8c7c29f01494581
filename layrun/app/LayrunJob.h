#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "layrun/exchange/MarkerFile.h"
#include "layrun/exchange/SessionFile.h"
#include "layrun/exchange/StatusFile.h"
#include "layrun/exchange/WorkFile.h"
#include "layrun/nest/NestLayout.h"
#include "layrun/nest/NestProblem.h"

// One run of the program: reads the work file and the files it names, runs
// its actions one after another on the layout of the initial session, writes
// every better layout as a session file and reports it in the status record,
// and sets the finished flag when all actions are done.
class CLayrunJob
{
public:
    // Exit codes.
    enum
    {
        Done = 0,
        BadCommandLine = 2,
        BadInput = 3,
        KeptOverlap = 4,
        // A better layout was found but its session could not be written
        // (the session folder full or not writable); the finished flag is
        // not set. The marker program knows this code.
        SessionNotWritten = 5,
        Terminated = 143
    };

    // stop is raised from outside (a signal) to end the run at once; the best
    // session written so far stays whole and no lock is left held.
    int Run(const std::string& workPath, const std::string& statusPath, const std::atomic<bool>& stop,
            int threads);

    // A path from the command line: '#' stands for a blank.
    static std::string CommandLinePath(const std::string& argument);

private:
    // One instance of the current layout.
    struct LAID
    {
        NESTPLACED placed;
        // As read from the session, for instances written back unmoved.
        SESSIONPIECE session;
        bool fromSession = false;
    };

    bool Nest(const CWorkFile::ACTION& action, bool fixed, const std::atomic<bool>& stop, int threads);
    // Writes the layout as the best session and reports it when its
    // efficiency, as written, beats the last one reported.
    void Report(const CNestLayout& layout, const std::vector<LAID>& kept, int patienceMs);
    void ReportProgress(int percent, bool finished);
    std::string ResolvePath(const std::string& folder, const std::string& name) const;

    CMarkerFile m_marker;
    CStatusFile m_status;
    const std::atomic<bool>* m_stop = nullptr;
    std::string m_markerPath;
    std::string m_bestPath;
    std::vector<LAID> m_layout;
    NESTREPORT m_report;
    long long m_reported = -1;
    // The best efficiency whose session could not be written, and why.
    long long m_unwritten = -1;
    std::string m_unwrittenError;
    std::string m_error;
    int m_exit = Done;
};
