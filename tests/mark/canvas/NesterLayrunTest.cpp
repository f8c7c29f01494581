// A marker written by CNester, laid by the built Layrun as automatic
// marking runs it (paths with blanks, passed with '#' in their place), and
// its best session read back into the marker.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>

#include "tests/mark/canvas/NesterFixture.h"

extern char** environ;

namespace {
std::string Hashed(std::string path)
{
    for (char& c : path)
    {
        if (c == ' ')
            c = '#';
    }
    return path;
}

// Layrun's exit code, -1 when it did not end by itself.
int RunLayrun(const std::string& workFile, const std::string& statusFile)
{
    std::string program = LAYRUN_PROGRAM;
    std::string work = Hashed(workFile);
    std::string status = Hashed(statusFile);
    char* argv[] = {program.data(), work.data(), status.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int code = 0;
    ::waitpid(pid, &code, 0);
    return WIFEXITED(code) ? WEXITSTATUS(code) : -1;
}
} // namespace

TEST(NesterLayrun, MarkerLaidByLayrunComesBackWhole)
{
    NesterFixture f;
    const struct
    {
        const char* name;
        float w, h;
    } sizes[] = {{"A", 30, 20}, {"B", 45, 25}, {"C", 20, 60}, {"D", 50, 35}, {"E", 25, 25}};
    std::vector<CPieceData*> pieces;
    for (const auto& s : sizes)
        pieces.push_back(&f.Target(s.name, s.w, s.h, 4));
    // One D laid by hand, turned by half a turn, stays where it is.
    f.Place(*pieces[3], 40, 30, false, PIECEMARKMETHOD::TurnFlag, 180);
    f.mark.GetMarkLength();
    CPieceNumArray list;
    for (CPieceData* p : pieces)
    {
        PIECENUM entry;
        static_cast<ONEPIECE&>(entry) = p->GetPiece();
        entry.count = p == pieces[3] ? 3 : 4;
        list.Add(entry);
    }

    const std::string path = f.dir.Path() + "/work folder";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    wxString folder = wxString::FromUTF8(path);
    wxString base = wxS("Garment");
    ASSERT_TRUE(f.nester.WriteMarkerFile(&f.mark, list, folder, base));
    const wxString work = folder + wxS("Garment.wrk");
    const wxString status = folder + wxS("Garment.tmp");
    ASSERT_TRUE(f.nester.WriteWorkFile(1, work, folder, base, 60));
    ASSERT_EQ(f.nester.CreateStatusFile(status), status);

    ASSERT_EQ(RunLayrun(std::string(work.utf8_str()), std::string(status.utf8_str())), 0);
    NESTSTATUS record;
    ASSERT_TRUE(f.nester.ReadStatus(status, record));
    EXPECT_NE(record.finished, 0);
    EXPECT_GE(record.counter, 1);
    ASSERT_FALSE(record.BestSessionPath().empty());
    float efficiency = 0;
    ASSERT_TRUE(f.nester.ReadEfficiency(record.BestSessionPath(), efficiency));
    EXPECT_GT(efficiency, 0.3f);
    ASSERT_TRUE(f.nester.LoadSession(&f.mark, record.BestSessionPath()));

    // Every target placed its count.
    for (CPieceData* p : pieces)
        EXPECT_EQ(f.mark.GetMarked(p), 4) << p->GetName();
    // The piece laid by hand is where it was.
    bool kept = false;
    for (int r = 0; r < f.mark.GetMarkInfoCount(); ++r)
    {
        const PIECEMARKINFO& info = *f.mark.GetMarkInfo(r);
        for (size_t i = 0; i < info.methods.GetCount(); ++i)
        {
            const PIECEMARKMETHOD& m = info.methods[i];
            kept = kept || (info.piece == pieces[3] && m.flags == PIECEMARKMETHOD::TurnFlag &&
                            std::fabs(m.angle - 180) < 1e-3f && std::fabs(m.x - 40) < 1e-4f &&
                            std::fabs(m.y - 30) < 1e-4f);
            // Inside the cloth, clear of its edges by the cloth space.
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            f.mark.GetPieceData(r, int(i), true)->GetBoundBox(x0, y0, x1, y1);
            EXPECT_FALSE(m.waiting);
            EXPECT_GE(x0, 1 - 1e-3f);
            EXPECT_GE(y0, 1 - 1e-3f);
            EXPECT_LE(y1, 149 + 1e-3f);
        }
    }
    EXPECT_TRUE(kept);

    ExpectNoOverlap(f.mark, 21);
}
