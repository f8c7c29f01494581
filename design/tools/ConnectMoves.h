#pragma once

#include <vector>

class CDataManage;
class CDataObj;
class CMemFile;
class CPointF;
class CStepPayload;
class CDesignWnd;

// What the two connect tools share: the object a left release picks, the
// point under the pointer, the moved points of an object against the snapshot taken before its drags,
// and the snapshot put back.
class CConnectMoves
{
public:
    struct Move
    {
        int pointId;
        float dx;
        float dy;
    };

    // The line or spline a release picks (PickObject); null when that is
    // none or no line or spline.
    static CDataObj* PickObject(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY);
    // The point of the shown size under the window position.
    static CPointF* PointAt(CDesignWnd* canvas, int px, int py, const CPointF* excluded = nullptr);
    // The object's points, in point order, that stand 0.00001 or more away
    // from the same object's points in the snapshot, read into a scratch
    // store of the object's garment.
    static std::vector<Move> Compare(CDataObj* object, CMemFile& snapshot);
    // The snapshot loaded back into the store and emptied; nothing for an
    // empty one.
    static void PutBack(CDataManage* data, CMemFile& snapshot);
    // The moves as the steps carry them: the count, then the triples.
    static void Write(CStepPayload& payload, const std::vector<Move>& moves);
};
