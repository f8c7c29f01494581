/*
 * Carries one run from its paths to its exit code. Run opens the status record, loads the work
 * file, the marker file and any initial session, and turns the session's instances into the
 * current layout, m_layout. It then hands each nesting action to Nest. Nest builds a nesting
 * problem from the marker and that layout, runs the engine on a worker thread and polls it every
 * 20 ms. Each newer layout goes to Report, which writes it as the best session and raises the
 * counter in the status record. The stop flag is read throughout. m_reported, m_unwritten and
 * m_layout carry over from one action to the next.
 */
#include "layrun/app/LayrunJob.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "layrun/exchange/ExchangeText.h"
#include "layrun/nest/NestEngine.h"

namespace {
using Clock = std::chrono::steady_clock;

// How long a run waits for the engine to stop once asked.
constexpr auto StopWait = std::chrono::milliseconds(400);
// How long a write of the status record waits for the marker program's
// lock before it is tried again later.
constexpr int LockPatienceMs = 50;

bool Exists(const std::string& path)
{
    // True when stat succeeds, so a folder counts as well as a file; any failure to stat reads as
    // absent.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool IsFolderSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A path as the marker program wrote it: used as it stands when it names
// something, else with its backslashes read as folder separators.
std::string LocalPath(const std::string& path)
{
    // Example: "C:\work\a.mkr" that does not exist becomes "C:/work/a.mkr"; a path that names
    // something, or holds no backslash, comes back untouched.
    if (path.empty() || Exists(path) || path.find('\\') == std::string::npos)
        return path;
    std::string local = path;
    for (char& c : local)
    {
        if (c == '\\')
            c = '/';
    }
    return local;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // Only '/' is looked for, so the path must already be in local form: "/a/b.wrk" gives "/a",
    // "/b.wrk" gives "/" (a slash at position 0 keeps the root), and "b.wrk" gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string Stem(const std::string& name)
{
    size_t start = name.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    // The dot counts only after the last separator: "dir.v2/cut" keeps "cut" whole, and
    // "a/b.c.ses" gives "b.c".
    const size_t dot = name.find_last_of('.');
    return name.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
}

void Warn(const std::string& text)
{
    std::fprintf(stderr, "Layrun: %s\n", text.c_str());
}
} // namespace

std::string CLayrunJob::CommandLinePath(const std::string& argument)
{
    std::string path = argument;
    for (char& c : path)
    {
        if (c == '#')
            c = ' ';
    }
    // A path that really holds '#' is still found as it was given.
    if (path != argument && !Exists(path) && Exists(argument))
        return argument;
    return path;
}

std::string CLayrunJob::ResolvePath(const std::string& folder, const std::string& name) const
{
    if (name.empty())
        return name;
    // Absolute means a leading separator or a drive form such as "C:\x". Such names, and any name
    // when no folder is given, are only passed through LocalPath, never joined.
    const bool absolute = IsFolderSeparator(name[0]) || (name.size() > 2 && name[1] == ':' && IsFolderSeparator(name[2]));
    if (absolute || folder.empty())
        return LocalPath(name);
    std::string base = folder;
    // Trailing separators are dropped so "/a/" and "/a" both give "/a/name"; a lone "/" is kept as
    // it is.
    while (base.size() > 1 && IsFolderSeparator(base.back()))
        base.pop_back();
    return LocalPath(base + "/" + name);
}

void CLayrunJob::ReportProgress(int percent, bool finished)
{
    // The figures stay in m_report, so every later write of the record, Report's included, carries
    // the latest percent and finished flag.
    m_report.percent = percent;
    m_report.finished = finished;
    // A refused lock is no loss: the next report carries the same figures.
    m_status.Write(m_report, finished ? 1000 : LockPatienceMs);
}

void CLayrunJob::Report(const CNestLayout& layout, const std::vector<LAID>& kept, int patienceMs)
{
    const double efficiency = layout.Efficiency(m_marker.width);
    // Efficiency is compared in whole millionths, as it is written: 0.8123454 and 0.8123449 both
    // give 812345, so the second is not written again. m_reported starts at -1, so the first
    // layout passes.
    const long long written = std::llround(efficiency * 1e6);
    if (written <= m_reported)
        return;

    SESSIONHEADER header;
    header.markerName = m_marker.name;
    header.markerFile = m_markerPath;
    header.width = m_marker.width;
    header.length = layout.length;
    header.efficiency = efficiency;
    header.manualRotation = int(m_marker.manualRotation);
    header.autoRotation = int(m_marker.autoRotation);
    header.horzFlip = m_marker.horzFlip;
    header.vertFlip = m_marker.vertFlip;

    // Instances are numbered from their piece's first instance number on.
    std::map<int, size_t> used;
    std::vector<SESSIONPIECE> pieces;
    for (size_t i = 0; i < layout.placed.size(); ++i)
    {
        const NESTPLACED& p = layout.placed[i];
        // p.piece is a position in m_marker.pieces; the session record takes the piece's number
        // from the file instead.
        const MARKERPIECE& piece = m_marker.pieces[size_t(p.piece)];
        SESSIONPIECE s;
        // kept holds entries only when the layout was fixed, and the first kept.size() placed
        // entries are taken as those instances in order. One read from the session is written back
        // exactly as read, angle included.
        if (i < kept.size() && kept[i].fromSession)
            s = kept[i].session;
        else
        {
            s.piece = piece.index;
            s.flip = p.flip ? 1 : 0;
            // The angle is stored in thousandths of a degree, with its sign turned for a flipped
            // instance: 12.5 degrees flipped is written as -12500.
            s.angle = std::round((p.flip ? -p.angle : p.angle) * 1000.0);
            s.x = p.x;
            s.y = p.y;
        }
        // Instance numbers come from the piece's own list in order, then go on past its last
        // number. With instances {7, 9} the third and fourth copies get 10 and 11; with an empty
        // list the copies get 1, 2 and so on.
        const size_t k = used[p.piece]++;
        s.instance = k < piece.instances.size() ? piece.instances[k]
                                                : (piece.instances.empty() ? 0 : piece.instances.back()) +
                                                      (long long)(k - piece.instances.size() + 1);
        pieces.push_back(s);
    }
    std::string error;
    if (!CSessionFile::Write(m_bestPath, CSessionFile::Format(header, pieces), error))
    {
        Warn(error);
        // A failed write keeps the highest efficiency left unwritten, with its error. Run returns
        // SessionNotWritten unless a later layout at least as good is written. m_reported stays
        // put, so a layout of the same efficiency is tried again.
        if (written > m_unwritten)
        {
            m_unwritten = written;
            m_unwrittenError = error;
        }
        return;
    }
    // The counter rises only after the session file is written, so the status record never points
    // at a session that failed.
    m_reported = written;
    m_report.bestSession = m_bestPath;
    ++m_report.counter;
    // The counter must reach the marker program: wait for its lock longer,
    // unless the run is being ended (a long wait gives up once it is).
    m_status.Write(m_report, patienceMs, patienceMs > LockPatienceMs ? m_stop : nullptr);
}

bool CLayrunJob::Nest(const CWorkFile::ACTION& action, bool fixed, const std::atomic<bool>& stop, int threads)
{
    const bool pack = action.kind == CWorkFile::ACTION::Pack;
    // With keep, instances already laid stay fixed and only the missing ones are nested.
    // Otherwise, and always for Pack, the current layout is only a starting point.
    const bool keep = fixed && !pack;
    CNestProblem problem;
    problem.width = m_marker.width;
    problem.gap = m_marker.gap;
    problem.marginTop = m_marker.topMargin;
    problem.marginBottom = m_marker.bottomMargin;
    problem.marginLeft = m_marker.leftMargin;
    std::vector<int> laid(m_marker.pieces.size(), 0);
    std::vector<LAID> kept;
    for (const LAID& l : m_layout)
    {
        // laid counts the instances already placed for each position in m_marker.pieces.
        ++laid[size_t(l.placed.piece)];
        if (keep)
        {
            problem.kept.push_back(l.placed);
            kept.push_back(l);
        }
        else
            problem.start.push_back(l.placed);
    }
    for (size_t i = 0; i < m_marker.pieces.size(); ++i)
    {
        const MARKERPIECE& m = m_marker.pieces[i];
        NESTPIECE piece;
        piece.outline = m.vertices;
        piece.name = m.name;
        piece.angles = m_marker.Angles(m);
        const int count = int(m.instances.size());
        // Example: a piece with 4 instances, 3 of them laid, asks for 1 more when keeping and 4
        // when not. With 5 laid, keeping asks for 0 and not keeping asks for all 5, so nothing
        // laid is dropped.
        piece.count = keep ? std::max(0, count - laid[i]) : std::max(count, laid[i]);
        problem.pieces.push_back(piece);
    }

    // Nothing to lay: the layout stands as it is.
    if (std::all_of(problem.pieces.begin(), problem.pieces.end(), [](const NESTPIECE& p) { return p.count == 0; }))
        return true;

    NESTOPTIONS options;
    options.threads = threads;
    options.improve = action.kind != CWorkFile::ACTION::NestQuick;
    // A quick nest does not improve and gets a limit of 1e7 seconds, far beyond any run. An
    // improving nest gets the action's minutes, in seconds.
    options.seconds = options.improve ? action.minutes * 60 : 1e7;
    options.keptTolerance = 0.01;

    CNestEngine engine;
    std::mutex lock;
    CNestLayout fresh;
    bool haveFresh = false;
    std::atomic<bool> engineStop{false};
    std::atomic<bool> finished{false};
    bool ran = false;
    std::string error;
    // The engine runs on its own thread and copies each offered layout into fresh under the lock.
    // publish takes it up on this thread, so Report and the status record are used only from here.
    // ran and error are read only after join.
    std::thread worker([&]() {
        ran = engine.Run(problem, options, &engineStop,
                         [&](const CNestLayout& layout) {
                             std::lock_guard<std::mutex> hold(lock);
                             fresh = layout;
                             haveFresh = true;
                         },
                         error);
        finished = true;
    });

    // A layout as good as the one packed is no news.
    bool thresholdSet = !pack;
    Clock::time_point asked{};
    int shown = -1;
    auto publish = [&]() {
        // Once the run is being ended nothing more is written: what was
        // reported stands, and a session written now (synced to the disk)
        // could hold the end up on a busy machine.
        if (stop.load())
            return;
        CNestLayout layout;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (!haveFresh)
                return;
            layout = fresh;
            haveFresh = false;
        }
        // For Pack, the first layout is checked with StartKept. If the engine kept the start, that
        // layout only raises m_reported and is not written again, so any later layout has to beat
        // it.
        if (!thresholdSet)
        {
            thresholdSet = true;
            if (engine.StartKept())
            {
                m_reported = std::max(m_reported, std::llround(layout.Efficiency(m_marker.width) * 1e6));
                return;
            }
        }
        Report(layout, kept, 500);
    };
    while (!finished.load())
    {
        // A raised stop is passed to the engine once, and the moment is noted. If the engine has
        // not finished within StopWait (400 ms) of that, the loop gives up.
        if (stop.load() && !engineStop.load())
        {
            engineStop = true;
            asked = Clock::now();
        }
        if (engineStop.load() && Clock::now() - asked > StopWait)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        publish();
        // Progress is capped at 99, so 100 and the finished flag come only from Run once every
        // action is done. A percent is written only when it changes: 0.427 gives 42.
        const int percent = std::min(99, int(engine.Progress() * 100));
        if (percent != shown && !stop.load())
        {
            ReportProgress(percent, false);
            shown = percent;
        }
    }
    if (!finished.load())
    {
        // The engine did not stop in time. What was written stands and no
        // lock is held; the process ends here, with the engine still at work
        // on this function's data.
        std::fflush(stderr);
        std::_Exit(Terminated);
    }
    worker.join();
    // The last publish, after join, takes up any layout the engine offered after the final poll.
    publish();
    // Dropped gives positions in m_marker.pieces; the warning names the piece by its number from
    // the file.
    for (int piece : engine.Dropped())
    {
        const MARKERPIECE& m = m_marker.pieces[size_t(piece)];
        Warn("an instance of piece " + std::to_string(m.index) + " (" + m.name + ") does not fit across the cloth "
             "and is left out");
    }
    if (!ran)
    {
        // A failed run after a stop is no error. Otherwise the error is kept as KeptOverlap when
        // the engine reports a conflict among kept instances, else as BadInput, and Run reports
        // it.
        if (stop.load())
            return false;
        m_error = error;
        m_exit = engine.KeptConflict() ? KeptOverlap : BadInput;
        return false;
    }
    if (engine.HasBest())
    {
        // The engine's best becomes the current layout: the first kept.size() entries keep their
        // session records, and the rest are marked new so Report builds their records. Without a
        // best, m_layout stays as it was.
        const CNestLayout best = engine.Best();
        std::vector<LAID> next;
        for (size_t i = 0; i < best.placed.size(); ++i)
        {
            if (i < kept.size())
                next.push_back(kept[i]);
            else
                next.push_back({best.placed[i], SESSIONPIECE(), false});
        }
        m_layout = next;
    }
    // A stopped run returns false so that Run starts no further action.
    return !stop.load();
}

int CLayrunJob::Run(const std::string& workPath, const std::string& statusPath, const std::atomic<bool>& stop,
                    int threads)
{
    // Stored for Report, whose long status write gives up once stop is raised.
    m_stop = &stop;
    std::string error;
    if (!m_status.Open(statusPath, error))
    {
        Warn(error);
        return BadInput;
    }
    // The counter goes on from the value already in the status record.
    m_status.ReadCounter(m_report.counter);

    CWorkFile work;
    if (!work.Load(workPath, error))
    {
        Warn(error);
        return BadInput;
    }
    const std::string here = FolderOf(workPath);
    // The work file's own folder is used unless the work file names one; the marker folder and the
    // session folder fall back to it.
    const std::string folder = work.folder.empty() ? here : work.folder;
    m_markerPath = ResolvePath(work.markerFolder.empty() ? folder : work.markerFolder, work.markerFile);
    if (!m_marker.Load(m_markerPath, error))
    {
        Warn(error);
        return BadInput;
    }
    const std::string sessionFolder = LocalPath(work.sessionFolder.empty() ? folder : work.sessionFolder);
    std::vector<SESSIONPIECE> initial;
    if (!work.initialSession.empty())
    {
        const std::string path = ResolvePath(sessionFolder, work.initialSession);
        if (!CSessionFile::Load(path, initial, error))
        {
            Warn("initial session: " + error);
            return BadInput;
        }
    }
    // Example: marker file "shirt.mkr" with no initial session gives "shirt-best.ses" in the
    // session folder.
    m_bestPath = ResolvePath(sessionFolder, Stem(work.initialSession.empty() ? work.markerFile
                                                                               : work.initialSession) +
                                                "-best.ses");
    // The best session's path has to fit the status record's path field, PathSize characters
    // including the end.
    if (m_bestPath.size() >= CStatusFile::PathSize)
    {
        Warn("the session folder's path is too long for the status record");
        return BadInput;
    }

    // Sessions name pieces by their number from the file; byIndex maps that number to the position
    // the engine uses.
    std::map<int, size_t> byIndex;
    for (size_t i = 0; i < m_marker.pieces.size(); ++i)
        byIndex[m_marker.pieces[i].index] = i;
    for (const SESSIONPIECE& s : initial)
    {
        auto it = byIndex.find(s.piece);
        if (it == byIndex.end())
        {
            Warn("the initial session names piece " + std::to_string(s.piece) +
                 ", which the marker file does not hold; it is left out");
            continue;
        }
        LAID l;
        l.session = s;
        // The angle is cut to whole thousandths for both the record and the placement: 12500.7
        // becomes 12500, placed as 12.5 degrees, or -12.5 when flipped.
        l.session.angle = std::trunc(s.angle);
        l.fromSession = true;
        l.placed.piece = int(it->second);
        l.placed.flip = s.flip != 0;
        l.placed.angle = (l.placed.flip ? -l.session.angle : l.session.angle) / 1000.0;
        l.placed.x = s.x;
        l.placed.y = s.y;
        m_layout.push_back(l);
    }

    // Progress 0 is written before any action, even when there are none.
    ReportProgress(0, false);
    bool fixed = false;
    for (const CWorkFile::ACTION& action : work.actions)
    {
        if (stop.load())
            break;
        // FixNest runs nothing itself; it makes every later nest keep the layout laid so far.
        if (action.kind == CWorkFile::ACTION::FixNest)
        {
            fixed = true;
            continue;
        }
        if (!Nest(action, fixed, stop, threads))
            break;
    }
    if (stop.load())
        return Terminated;
    if (m_exit != Done)
    {
        Warn(m_error);
        return m_exit;
    }
    // The best layout found never reached a session: the run is not done,
    // whatever was reported before.
    if (m_unwritten > m_reported)
    {
        Warn("the best layout found could not be written as a session: " + m_unwrittenError);
        return SessionNotWritten;
    }
    // Only a run that finished every action with no stop, no error and no unwritten best sets the
    // finished flag.
    ReportProgress(100, true);
    return Done;
}
