// The Layrun program as the marker program runs it: in a work folder
// written file by file as the marker program writes it (its path holding a
// blank, passed as '#'), watched through the status record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

#include "layrun/exchange/ExchangeText.h"
#include "layrun/exchange/MarkerFile.h"
#include "layrun/exchange/SessionFile.h"
#include "tests/layrun/CollisionCheck.h"
#include "tests/layrun/LayoutCheck.h"
#include "tests/layrun/WorkFolder.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

struct STATUS
{
    int32_t finished = 0;
    int percent = 0;
    std::string path;
    int32_t counter = 0;
};

int32_t Int32At(const std::string& b, size_t at)
{
    return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                   uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
}

// Reads the record as the marker program does: under a lock of its bytes,
// taken without waiting; false when the lock is refused.
bool ReadStatus(const std::string& file, STATUS& status)
{
    const int fd = ::open(file.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1752;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
    {
        ::close(fd);
        return false;
    }
    std::string bytes(1752, '\0');
    const bool read = ::pread(fd, bytes.data(), 1752, 0) == 1752;
    lock.l_type = F_UNLCK;
    ::fcntl(fd, F_OFD_SETLK, &lock);
    ::close(fd);
    if (!read)
        return false;
    status.finished = Int32At(bytes, 4);
    status.percent = int(int8_t(bytes[12]));
    status.path = std::string(bytes.c_str() + 536);
    status.counter = Int32At(bytes, 792);
    return true;
}

std::string Hashed(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
    {
        if (c == ' ')
            c = '#';
    }
    return out;
}

class Process
{
public:
    // Starts Layrun on the folder's work and status files; its standard
    // error goes to a file.
    explicit Process(const CWorkFolder& folder, const std::vector<std::string>& arguments = {})
        : m_errors(folder.File("stderr.txt"))
    {
        std::vector<std::string> args{LAYRUN_PROGRAM};
        if (arguments.empty())
        {
            args.push_back(Hashed(folder.File("Garment.wrk")));
            args.push_back(Hashed(folder.File("Garment.tmp")));
        }
        else
            args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, m_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&m_pid, LAYRUN_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process()
    {
        if (m_pid > 0 && !m_done)
        {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }
    // The exit code (-1 when it ended by a signal).
    int Wait()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_done = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running()
    {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_done = true;
            m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        return !m_done;
    }
    void Signal(int sig) { ::kill(m_pid, sig); }
    std::string Errors() const
    {
        std::string bytes, error;
        CExchangeText::ReadFile(m_errors, bytes, error);
        return bytes;
    }
    int code = 0;
    int m_code = 0;

private:
    pid_t m_pid = -1;
    bool m_done = false;
    std::string m_errors;
};

// The session as laid pieces of the marker file's problem.
struct RESULT
{
    CNestProblem problem;
    CNestLayout layout;
    std::vector<SESSIONPIECE> pieces;
    double efficiency = -1;
    double length = -1;
};

RESULT ReadResult(const std::string& markerPath, const std::string& sessionPath)
{
    RESULT r;
    CMarkerFile marker;
    std::string error;
    EXPECT_TRUE(marker.Load(markerPath, error)) << error;
    r.problem.width = marker.width;
    r.problem.gap = marker.gap;
    r.problem.marginTop = marker.topMargin;
    r.problem.marginBottom = marker.bottomMargin;
    r.problem.marginLeft = marker.leftMargin;
    std::map<int, int> byIndex;
    for (const MARKERPIECE& p : marker.pieces)
    {
        byIndex[p.index] = int(r.problem.pieces.size());
        r.problem.pieces.push_back({p.vertices, int(p.instances.size()), {0}, p.name});
    }
    std::string bytes;
    EXPECT_TRUE(CExchangeText::ReadFile(sessionPath, bytes, error)) << error;
    r.pieces = CSessionFile::Parse(bytes);
    for (const std::string& line : CExchangeText::SplitLines(bytes))
    {
        const auto words = CExchangeText::Words(line);
        if (words.size() == 2 && words[0] == "MARKER_EFFICIENCY")
            CExchangeText::ToNumber(words[1], r.efficiency);
        if (words.size() == 2 && words[0] == "MARKER_LENGTH")
            CExchangeText::ToNumber(words[1], r.length);
    }
    for (const SESSIONPIECE& s : r.pieces)
    {
        EXPECT_EQ(byIndex.count(s.piece), 1u) << s.piece;
        NESTPLACED p;
        p.piece = byIndex[s.piece];
        p.flip = s.flip != 0;
        p.angle = (p.flip ? -s.angle : s.angle) / 1000;
        p.x = s.x;
        p.y = s.y;
        r.layout.placed.push_back(p);
        for (const NESTPOINT& q : CLayoutCheck::Placed(r.problem, p))
            r.layout.length = std::max(r.layout.length, q.x);
    }
    return r;
}

double AreaOf(const std::vector<NESTPOINT>& o)
{
    double twice = 0;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
        twice += o[j].x * o[i].y - o[i].x * o[j].y;
    return std::fabs(twice) / 2;
}

// Sound, and its figures as the marker program would measure them.
void ExpectSoundResult(const RESULT& r)
{
    const double w = r.problem.width;
    EXPECT_EQ(CLayoutCheck::Check(r.problem, r.layout, 1e-9 * w * w, 1e-5), "");
    EXPECT_EQ(CCollisionCheck::Check(r.problem, r.layout), "");
    double area = 0;
    for (const NESTPLACED& p : r.layout.placed)
        area += AreaOf(CLayoutCheck::Placed(r.problem, p));
    EXPECT_NEAR(r.length, r.layout.length, 1e-5);
    const double measured = area / (w * r.layout.length);
    EXPECT_NEAR(r.efficiency, measured, 0.01 * measured);
}

CWorkFolder Rectangles(const std::string& path)
{
    CWorkFolder folder(path);
    folder.width = 150;
    folder.pieceSpace = 0.5;
    folder.clothSpace = 1;
    folder.pieces.push_back({"Front", "M", {{5, 7}, {45, 7}, {45, 37}, {5, 37}}, 12});
    folder.pieces.push_back({"Sleeve", "M", {{-10, 0}, {15, 0}, {15, 50}, {-10, 50}}, 8});
    return folder;
}

// The same layout, read twice.
bool SameSession(const RESULT& a, const RESULT& b)
{
    if (a.efficiency != b.efficiency || a.length != b.length || a.pieces.size() != b.pieces.size())
        return false;
    for (size_t i = 0; i < a.pieces.size(); ++i)
    {
        const SESSIONPIECE &p = a.pieces[i], &q = b.pieces[i];
        if (p.instance != q.instance || p.piece != q.piece || p.angle != q.angle || p.flip != q.flip || p.x != q.x ||
            p.y != q.y)
            return false;
    }
    return true;
}

// Watches a run until it ends and reads every best session seen reported
// (a session replaced before it was read is not seen), by counter. The
// program writes a new best session before the record that counts it, so a
// reading between the two finds the new session under the old counter; the
// same session read again under the next counter is then left out.
std::map<int32_t, RESULT> WatchSessions(Process& run, const CWorkFolder& folder)
{
    std::map<int32_t, RESULT> seen;
    while (run.Running())
    {
        STATUS before, after;
        if (ReadStatus(folder.File("Garment.tmp"), before) && before.counter > 0 && !seen.count(before.counter))
        {
            RESULT r = ReadResult(folder.File("Garment.dat"), before.path);
            if (ReadStatus(folder.File("Garment.tmp"), after) && after.counter == before.counter &&
                (seen.empty() || !SameSession(seen.rbegin()->second, r)))
                seen[before.counter] = r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return seen;
}

// Watches a run until it ends: every best session reported must beat the
// one reported before it.
void WatchBetterOnly(Process& run, const CWorkFolder& folder)
{
    double last = -1;
    for (const auto& [counter, r] : WatchSessions(run, folder))
    {
        EXPECT_GT(r.efficiency, last) << "counter " << counter;
        last = r.efficiency;
    }
}
} // namespace

// Each action ends by itself, the improving ones when their time is up
// (here 0.04 minutes), with a whole layout; how long a run takes on a busy
// machine is not looked at.
TEST(LayrunProgram, EachActionEndsByItselfWithItsLayout)
{
    TempDir dir;
    const std::string path = dir.Path() + "/work folder";
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    CWorkFolder folder = Rectangles(path);
    const struct
    {
        int mode;
        const char* time;
    } actions[] = {{1, "60"}, {2, "0.04"}, {3, "0.04"}};
    for (const auto& a : actions)
    {
        SCOPED_TRACE(a.mode);
        folder.session.clear();
        if (a.mode == 2)
        {
            // Pack works on what is laid: here every piece, in one loose row.
            double x = 1;
            for (size_t p = 0; p < folder.pieces.size(); ++p)
            {
                for (int n = 0; n < folder.pieces[p].count; ++n)
                {
                    folder.session.push_back({folder.InstanceBase(p) + n, int(p), 0, 0, x, 1});
                    x += 60;
                }
            }
        }
        folder.Write(a.mode, a.time);
        Process run(folder);
        WatchBetterOnly(run, folder);
        EXPECT_EQ(run.m_code, 0) << run.Errors();
        STATUS status;
        ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
        EXPECT_EQ(status.finished, 1);
        EXPECT_EQ(status.percent, 100);
        EXPECT_GE(status.counter, 1);
        EXPECT_EQ(status.path, folder.File("Garment-best.ses"));
        const RESULT r = ReadResult(folder.File("Garment.dat"), status.path);
        ASSERT_EQ(r.pieces.size(), 20u);
        ExpectSoundResult(r);
        // A packed layout is shorter than the row it started from.
        if (a.mode == 2)
        {
            EXPECT_LT(r.layout.length, 20 * 60);
        }
        // The instance numbers of each piece run from its base.
        std::map<int, std::vector<long long>> numbers;
        for (const SESSIONPIECE& s : r.pieces)
            numbers[s.piece].push_back(s.instance);
        EXPECT_EQ(numbers[1], (std::vector<long long>{12, 13, 14, 15, 16, 17, 18, 19}));
    }
}

TEST(LayrunProgram, EverySessionReportedIsSoundWithASmallPieceSpace)
{
    // Pieces that fit closely together with a deliberately small space
    // between them: the rounding of the engine, of the session's decimals
    // and of the marker's single precision must still leave every session
    // reported sound and better than the one before.
    TempDir dir;
    CWorkFolder folder(dir.Path());
    folder.width = 60;
    folder.pieceSpace = 0.002;
    folder.clothSpace = 0.5;
    folder.pieces.push_back({"Block", "M", {{0, 0}, {12, 0}, {12, 10}, {0, 10}}, 8});
    folder.pieces.push_back({"Wedge", "M", {{0, 0}, {12, 0}, {0, 10}}, 12});
    folder.pieces.push_back({"Strip", "M", {{0, 0}, {5, 0}, {5, 19}, {0, 19}}, 6});
    folder.Write(3, "0.05");
    Process run(folder);
    const std::map<int32_t, RESULT> seen = WatchSessions(run, folder);
    EXPECT_EQ(run.m_code, 0) << run.Errors();
    EXPECT_GE(seen.size(), 2u);
    double last = -1;
    for (const auto& [counter, r] : seen)
    {
        SCOPED_TRACE("counter " + std::to_string(counter));
        EXPECT_EQ(r.pieces.size(), 26u);
        ExpectSoundResult(r);
        EXPECT_GT(r.efficiency, last);
        last = r.efficiency;
    }
}

TEST(LayrunProgram, HolesMirroredPiecesAndKeptPlacements)
{
    TempDir dir;
    CWorkFolder folder(dir.Path());
    folder.width = 60;
    folder.pieceSpace = 0.4;
    folder.direction = 0;
    // A frame drawn as one outline with a cut to its hole, squares that fit
    // the hole, a piece and its mirrored twin given as they are to be laid.
    folder.pieces.push_back({"Frame", "M",
                             {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 10}, {10, 10}, {10, 30}, {30, 30},
                              {30, 10}, {10, 10}, {0, 10}},
                             1});
    folder.pieces.push_back({"Square", "M", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 4});
    folder.pieces.push_back({"Yoke", "M", {{0, 0}, {20, 0}, {20, 6}, {4, 12}, {0, 12}}, 2});
    folder.pieces.push_back({"Yoke", "M", {{0, 0}, {20, 0}, {20, 12}, {16, 12}, {0, 6}}, 2});
    // One yoke was laid by hand, turned and mirrored: it stays.
    folder.session.push_back({folder.InstanceBase(2), 2, -30000, 1, 70.125, 3.5});
    folder.Write(3, "0.04");
    Process run(folder);
    EXPECT_EQ(run.Wait(), 0) << run.Errors();
    STATUS status;
    ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
    EXPECT_EQ(status.finished, 1);
    const RESULT r = ReadResult(folder.File("Garment.dat"), status.path);
    ASSERT_EQ(r.pieces.size(), 9u);
    ExpectSoundResult(r);
    EXPECT_EQ(r.pieces[0].piece, 2);
    EXPECT_EQ(r.pieces[0].angle, -30000);
    EXPECT_EQ(r.pieces[0].flip, 1);
    EXPECT_EQ(r.pieces[0].x, 70.125);
    EXPECT_EQ(r.pieces[0].y, 3.5);
    for (size_t i = 1; i < r.pieces.size(); ++i)
    {
        // Single direction: nothing new is turned or mirrored.
        EXPECT_EQ(r.pieces[i].angle, 0);
        EXPECT_EQ(r.pieces[i].flip, 0);
    }
    // The squares went into the frame's hole.
    int inside = 0;
    for (const NESTPLACED& p : r.layout.placed)
    {
        const NESTPLACED& frame = r.layout.placed[1];
        if (p.piece == 1 && p.x > frame.x + 10 && p.x + 8 < frame.x + 30 && p.y > frame.y + 10 &&
            p.y + 8 < frame.y + 30)
            ++inside;
    }
    EXPECT_GE(inside, 1);
}

TEST(LayrunProgram, DamagedInputEndsWithAMessage)
{
    TempDir dir;
    CWorkFolder folder = Rectangles(dir.Path());
    const std::string marker = folder.MarkerText();
    const std::string work = folder.WorkText(3, "1");
    const struct
    {
        const char* what;
        std::string dat;
        std::string wrk;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"marker file cut short", marker.substr(0, marker.size() / 3), work, {}, "END_MARKER"},
        {"marker file of garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), work, {}, "NESTER-VER-1"},
        {"work file cut short", marker, work.substr(0, work.find("END_TASK")), {}, "END_WORK_FILE"},
        {"unknown action", marker, folder.WorkText(2, "1x"), {}, "TIME"},
        {"no marker file", "", work, {}, "cannot open"},
        {"one argument", marker, work, {"only-one"}, "usage"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        folder.Write(3, "1");
        ::unlink(folder.File("Garment-best.ses").c_str());
        if (c.dat.empty())
            ::unlink(folder.File("Garment.dat").c_str());
        else
            dir.Write("Garment.dat", c.dat);
        dir.Write("Garment.wrk", c.wrk);
        Process run(folder, c.arguments);
        const int code = run.Wait();
        EXPECT_GT(code, 0);
        EXPECT_NE(run.Errors().find(c.message), std::string::npos) << run.Errors();
        EXPECT_EQ(dir.Read("Garment-best.ses"), "");
        STATUS status;
        ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
        EXPECT_EQ(status.finished, 0);
        EXPECT_EQ(status.counter, 0);
    }

    // Kept pieces that overlap: the run fails without the finished flag.
    folder.session = {{0, 0, 0, 0, 5, 5}, {1, 0, 0, 0, 20, 10}};
    folder.Write(3, "0.02");
    Process run(folder);
    EXPECT_EQ(run.Wait(), 4);
    EXPECT_NE(run.Errors().find("overlap"), std::string::npos) << run.Errors();
    STATUS status;
    ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
    EXPECT_EQ(status.finished, 0);
}

TEST(LayrunProgram, EndsAtOnceOnSigterm)
{
    TempDir dir;
    CWorkFolder folder = Rectangles(dir.Path());
    folder.pieces[0].count = 30;
    folder.pieces[1].count = 20;
    folder.pieces.push_back({"Triangle", "S", {{0, 0}, {30, 0}, {12, 25}}, 20});
    folder.Write(3, "2");
    Process run(folder);
    STATUS status;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until && run.Running() &&
           !(ReadStatus(folder.File("Garment.tmp"), status) && status.counter >= 2))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(run.Running());
    const auto asked = Clock::now();
    run.Signal(SIGTERM);
    run.Wait();
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
    ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
    EXPECT_EQ(status.finished, 0);
    ASSERT_GE(status.counter, 2);
    const RESULT r = ReadResult(folder.File("Garment.dat"), status.path);
    EXPECT_EQ(r.pieces.size(), 70u);
    ExpectSoundResult(r);
    // No lock is left: a writer gets the record at once.
    const int fd = ::open(folder.File("Garment.tmp").c_str(), O_RDWR);
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1752;
    EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    ::close(fd);
}

TEST(LayrunProgram, NothingLeftToLayReportsNothing)
{
    // Every instance is laid and kept: the quick action has nothing to do,
    // finishes and names no session, so the marker keeps its own.
    TempDir dir;
    CWorkFolder folder(dir.Path());
    folder.pieces.push_back({"Front", "M", {{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 2});
    folder.session = {{0, 0, 0, 0, 1, 1}, {1, 0, 180000, 0, 50, 1}};
    folder.Write(1, "60");
    Process run(folder);
    EXPECT_EQ(run.Wait(), 0) << run.Errors();
    STATUS status;
    ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
    EXPECT_EQ(status.finished, 1);
    EXPECT_EQ(status.counter, 0);
    EXPECT_EQ(status.path, "");
    EXPECT_EQ(dir.Read("Garment-best.ses"), "");
}

TEST(LayrunProgram, ABestSessionThatCannotBeWrittenIsNoFinishedRun)
{
    // A folder in the way of the session being written, as a full or
    // read-only folder would refuse it: the run does not say it finished,
    // names no session and ends with its own code, whatever the action.
    TempDir dir;
    CWorkFolder folder = Rectangles(dir.Path());
    ASSERT_EQ(::mkdir(folder.File("Garment-best.ses.part").c_str(), 0755), 0);
    for (int mode : {1, 3})
    {
        SCOPED_TRACE(mode);
        folder.Write(mode, "0.02");
        Process run(folder);
        // 5: the code by which the marker program tells this from a run
        // that found nothing better.
        EXPECT_EQ(run.Wait(), 5);
        EXPECT_NE(run.Errors().find("could not be written"), std::string::npos) << run.Errors();
        STATUS status;
        ASSERT_TRUE(ReadStatus(folder.File("Garment.tmp"), status));
        EXPECT_EQ(status.finished, 0);
        EXPECT_EQ(status.counter, 0);
        EXPECT_EQ(status.path, "");
        EXPECT_NE(::access(folder.File("Garment-best.ses").c_str(), F_OK), 0);
    }
}
