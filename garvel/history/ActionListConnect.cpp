// Point moves carried over to linked objects (alike in structure, or the
// mirrored partner of a pair), and the swap of a piece's outline and seam.
#include <cmath>
#include <set>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/history/PayloadRead.h"

namespace {
// One recorded move: a point of the store and the offset to add to it.
struct PointMove
{
    CPointF* pt;
    float dx, dy;
};

// m entries of a point id and its offset; every point must exist in the
// store and every offset be a model length.
bool ReadMoves(CMemFile& file, CDataManage* store, std::vector<PointMove>& moves)
{
    // Each entry takes 12 bytes: an int32 id and two floats. A count whose entries cannot fit in
    // the bytes left is rejected before the resize. For example, m = 3 needs 36 bytes.
    int32_t m = 0;
    if (!file.Read(m) || m < 0 || int64_t(m) * 12 > Remaining(file))
        return false;
    moves.resize(size_t(m));
    for (PointMove& move : moves)
    {
        int32_t id = -1;
        if (!file.Read(id) || !file.Read(move.dx) || !file.Read(move.dy) || !CMathOp::IsCoordinate(move.dx, move.dy))
            return false;
        // An id the store does not know fails the whole read, and the entries after it stay
        // unread.
        move.pt = store->GetPoint(id);
        if (!move.pt)
            return false;
    }
    return true;
}

// The offset is applied only if the moved position is still a coordinate. Otherwise the point
// stays where it is.
void MoveBy(CPointF* pt, float dx, float dy)
{
    const float x = pt->x() + dx, y = pt->y() + dy;
    // A point never leaves the drawing's reach.
    if (CMathOp::IsCoordinate(x, y))
        pt->Offset(dx, dy);
}
} // namespace

// The first listed object is the master, and at least two objects are needed. A moved point that
// sits at index i of the master moves the point at index i of every other object by the same
// offset. A point the master lacks moves alone.
bool CActionList::DoCopyConnect(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    std::vector<PointMove> moves;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, ids) || ids.size() < 2)
        return false;
    std::vector<CDataObj*> objects;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        objects.push_back(obj);
    }
    if (!ReadMoves(file, store, moves))
        return false;
    CDataObj* master = objects[0];
    for (const PointMove& move : moves)
    {
        MoveBy(move.pt, move.dx, move.dy);
        const int index = master->PointIndex(move.pt);
        if (index < 0)
            continue;
        // The set starts with the moved point itself, so a copy that shares it does not move it a
        // second time.
        std::set<CPointF*> moved{move.pt};
        for (size_t k = 1; k < objects.size(); ++k)
        {
            CPointF* other = index < objects[k]->NumPoints() ? objects[k]->Point(index) : nullptr;
            // A point that two copies share moves once.
            if (other && moved.insert(other).second)
                MoveBy(other, move.dx, move.dy);
        }
    }
    // The set gives each touched piece a single sew edge update, even when several of the objects
    // belong to it.
    std::set<CPiece*> pieces;
    for (CDataObj* obj : objects)
    {
        CPiece* piece = nullptr;
        if (store->IsPieceObj(obj, &piece) && piece)
            pieces.insert(piece);
    }
    for (CPiece* piece : pieces)
        UpdateSewEdge(piece);
    return true;
}

// The payload holds objects a and b and two points whose direction is the mirror axis. A move on a
// point of a is halved. The point's index in b picks the partner at the same index in a, which
// gets the halved offset mirrored by SymmetryPt.
bool CActionList::DoMirrorConnect(RECORD* record)
{
    CMemFile file;
    int32_t idA = -1, idB = -1, idP1 = -1, idP2 = -1;
    std::vector<PointMove> moves;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB) || !file.Read(idP1) ||
        !file.Read(idP2))
        return false;
    CDataObj* a = store->GetObject(idA);
    CDataObj* b = store->GetObject(idB);
    CPointF* p1 = store->GetPoint(idP1);
    CPointF* p2 = store->GetPoint(idP2);
    if (!a || !b || !p1 || !p2 || !ReadMoves(file, store, moves))
        return false;
    float ux = 0, uy = 0;
    // The axis direction is taken once, before any move. Moving p1 or p2 in the loop does not
    // change the axis.
    CMathOp::GetVector(p1->x(), p1->y(), p2->x(), p2->y(), ux, uy);
    for (const PointMove& move : moves)
    {
        float dx = move.dx, dy = move.dy;
        if (a->IsObjectPt(move.pt->GetID()))
        {
            dx /= 2;
            dy /= 2;
        }
        MoveBy(move.pt, dx, dy);
        const int index = b->PointIndex(move.pt);
        CPointF* partner = index >= 0 && index < a->NumPoints() ? a->Point(index) : nullptr;
        if (!partner)
            continue;
        CMathOp::SymmetryPt(dx, dy, 0, 0, ux, uy);
        MoveBy(partner, dx, dy);
    }
    // Both objects' pieces are updated; when a and b are in one piece, it is updated once.
    CPiece* pieceA = nullptr;
    CPiece* pieceB = nullptr;
    store->IsPieceObj(a, &pieceA);
    store->IsPieceObj(b, &pieceB);
    if (pieceA)
        UpdateSewEdge(pieceA);
    if (pieceB && pieceB != pieceA)
        UpdateSewEdge(pieceB);
    return true;
}

// OpenPieceStep reads the step's piece by name. Without a piece the step fails, and otherwise the
// piece's outline and seam are swapped.
bool CActionList::DoSwapEdge(RECORD* record)
{
    CMemFile file;
    wxString name;
    CPiece* piece = OpenPieceStep(record, file, name);
    if (!piece)
        return false;
    piece->SwapEdge();
    return true;
}
