#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "garvel/marker/Collision.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceNum.h"
#include "mark/canvas/Nester.h"
#include "tests/garvel/marker/PlacedMark.h"
#include "tests/support/NoRoom.h"
#include "tests/support/TempDir.h"

// A marker for the exchange files: cloth "Red", 1.50 m wide, piece space
// 0.6, cloth space 1.0, double direction; its pieces are rectangles from the
// origin (PlacedMark), each a target of its own, and a work folder for the
// files.
struct NesterFixture : PlacedMark
{
    CNester nester;
    TempDir dir;

    NesterFixture()
    {
        mark.SetCloth(wxS("Red"));
        mark.SetWidth(1.5f);
        mark.SetPieceSpace(0.6f);
        mark.SetClothSpace(1.0f);
        mark.SetDirect(1);
    }

    // A target of count instances.
    CPieceData& Target(const std::string& name, float w, float h, int count)
    {
        CPieceData& p = Piece(name, w, h);
        mark.AddTargetPiece(&p, false, count);
        return p;
    }

    // The marker and session files of the marker with the list.
    bool Write(CPieceNumArray& list)
    {
        wxString folder = wxString::FromUTF8(dir.Path());
        wxString base = wxS("Garment");
        return nester.WriteMarkerFile(&mark, list, folder, base);
    }
    bool Write()
    {
        CPieceNumArray list;
        return Write(list);
    }

    wxString File(const std::string& name) const { return dir.WxFile(name); }
};

// The lines, each ended by CR LF.
inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Runs the call in a child process whose files may grow to at most limit
// bytes (a full disk, as far as the writer sees); its result.
inline bool WithFileLimit(rlim_t limit, const std::function<bool()>& call)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        NoRoom room{size_t(limit)};
        ::_exit(call() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}


inline bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// No two pieces of the marker overlap, and none crosses the cloth's border,
// as the overlap check sees it: each piece against the others and the
// border, which make the contours.
inline void ExpectNoOverlap(COneMark& mark, size_t contours)
{
    mark.GetMarkLength();
    mark.UpdateCollision();
    CCollision whole = mark.GetCollision();
    const std::deque<CContour> all = *whole.GetContours();
    EXPECT_EQ(all.size(), contours);
    for (const CContour& c : all)
    {
        if (c.id < 0)
            continue;
        CContour one = c;
        whole.DeleteContour(c.id);
        CCollision alone;
        alone.AddContour(one);
        if (!whole.Collide(alone, true))
            continue;
        for (const CCollidingContours& pair : *whole.GetCollisionInfo())
            EXPECT_TRUE(!pair.inside && std::fabs(pair.depth) < 0.01f)
                << "contours " << pair.contourA->id << " and " << pair.contourB->id << " overlap by " << pair.depth;
    }
}
