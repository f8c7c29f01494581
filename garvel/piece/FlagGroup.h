#pragma once

#include <vector>

#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CDataManage;
class CDataObj;
class CFlagBase;
class CMemFile;
class CPiece;
class CPolylineFArray;

// The flags of one size (notches, labels, direction and cutter marks), in
// order, owned. A flag's index is its identity outside the group, the same
// in every size: the history addresses flags by index, and a grading rule
// names flag k by the key k - 10000. The group keeps its flags consistent
// when objects, points and pieces are deleted, renamed, copied, split or
// mirrored, and reads and writes the flag block of the per-size record.
//
// Operations that take a store are given the group's own store.
class GARVEL_API CFlagGroup
{
public:
    CFlagGroup() = default;
    // Clones of the other group's flags.
    CFlagGroup(const CFlagGroup& other);
    virtual ~CFlagGroup();
    // Replaces the flags by clones of the other group's.
    CFlagGroup& operator=(const CFlagGroup& other);

    void Destroy();
    int GetCount() const { return int(m_flags.size()); }
    // Takes the flag over; returns its index.
    int AddFlag(CFlagBase* flag);
    CFlagBase* GetFlag(int i) const;
    // Index of that very flag; -1 for null or a flag of another group.
    int GetFlagIndex(const CFlagBase* flag) const;
    // Flag i takes the content of the given flag (which stays the caller's);
    // false when there is no flag i.
    bool ModifyFlag(int i, const CFlagBase& flag);
    // Deletes flag i; the later flags move down by one. In the base size the
    // grading rules follow: the flag's rule goes and the keys of the later
    // flags' rules move down with them. False for no flag i.
    bool DeleteFlag(CDataManage* store, int i);
    bool DeleteFlag(CDataManage* store, CFlagBase* flag);

    // The flag block: the count, then per flag its kind and its record.
    // False without a stream or when writing fails.
    bool Save(CMemFile* file) const;
    // Replaces the flags by the block's. False without a stream, for a count
    // the bytes left cannot hold (nothing is read), and for a kind this
    // library cannot read or a flag whose record is refused, which ends the
    // block (the flags read before it stay); the bytes after it would be
    // read at a wrong offset.
    bool Load(CDataManage* store, CMemFile* file);
    // The same with each flag's older record.
    bool LoadCad1(CDataManage* store, CMemFile* file);

    void ChangeUnit(UNIT from, UNIT to);

    // ---- following the geometry
    // Each flag's Split, flags added meanwhile included.
    void SplitFlag(int oldEdge, int first, int second);
    // Notches and cutter marks on the object change sides (after a mirror).
    void InvertDir(int object);
    // Notches attached to the point are attached to the new one.
    void ReplacePt(int oldPoint, int newPoint);
    // The same for the notches on the object; in the base size the grading
    // rules of its notches and cutter marks change points too.
    void ReplacePt(int object, int oldPoint, int newPoint, CDataManage* store);
    // Notches attached to the point let go of it and keep their place.
    void DeletePt(int point);
    // Deletes the flags on the object (labels stay) and the direction marks
    // that point along it.
    void DeleteVector(CDataManage* store, int object);
    // Direction marks on the piece's edges that point along oldObject point
    // along newObject.
    void ReplaceDirFlagEdge(CPiece* piece, int oldObject, int newObject);
    // Copies the notches, direction and cutter marks of one object onto
    // another (and, in the base size, their grading rules). True.
    bool CopyFlag(int fromObject, int toObject, CDataManage* store);
    // CopyFlag onto an object that runs over the first one (made from it
    // and more): each copied notch and cutter mark stands at the place of
    // the new object nearest to where the original stands, measured in the
    // same direction along the cloth, so from the new object's other end
    // when reversed is set (it runs over the first one the other way). A
    // row spread evenly keeps its spacing as a step; a cutter mark placed
    // by a share of its edge is placed by length. True.
    bool CopyFlagInPlace(int fromObject, int toObject, bool reversed, CDataManage* store);

    // Where a notch or cutter mark stood on its edge, taken before the
    // edge's ends move (see KeepPlaces): the flag's index, its edge, the
    // edge's ends (x, y of its start, then of its end) and the points, x
    // and y each, of the notches of a row stepped along the edge, else of
    // the flag's first notch or mark.
    struct EdgePlace
    {
        int flag;
        int edge;
        float ends[4];
        std::vector<float> points;
    };
    // The places of the notches and cutter marks among the flags with these
    // indices whose edge is a line or spline; the other flags have none.
    std::vector<EdgePlace> TakePlaces(const std::vector<int>& flags) const;
    // Each flag of the places whose edge has had an end moved since (cut
    // back or lengthened) stands again at its own point on the edge,
    // measured from the same end and placed as before: by distance, by a
    // share of the edge plus its tail, at its point or spread evenly; of a
    // row stepped along the edge, the notches still on the edge stay. A flag
    // whose point is no longer on its edge leaves the edge (its edge
    // becomes none, so that it is drawn, picked and put out nowhere); it is
    // not deleted, because the flags keep their indices, which are the same
    // in every size. A flag whose edge kept both ends stays exactly as it
    // is.
    void KeepPlaces(const std::vector<EdgePlace>& places);

    // ---- following the pieces (labels are kept by piece name)
    void DeletePiece(CDataManage* store, const wxString& name);
    void DeletePiece(CPiece* piece);
    void RenamePiece(const wxString& oldName, const wxString& newName);
    void RenamePiece(CPiece* piece, const wxString& newName);
    // The piece's labels become free labels where they stand.
    void RepealPiece(CPiece* piece);
    // The piece's labels turn with it about its centre by angle degrees.
    void RotateLabelFlag(const wxString& pieceName, float angle);
    // Copies the labels of one piece to another. True.
    bool CopyFlag(const wxString& fromPiece, const wxString& toPiece);

    // ---- the canvas
    // Clears every selection, then selects the flag when it is one of ours.
    void SelectFlag(CFlagBase* flag, bool on);
    // Among the flags that take part (their edge is a visible line or
    // spline, or a label has no edge), the first one hit; null when none.
    CFlagBase* HitTest(bool all, CDataManage* store, float x, float y, bool onSeam);
    // The indices of the taking-part flags in the rectangle; their number.
    int Select(bool all, CDataManage* store, float x1, float y1, float x2, float y2, bool onSeam,
               wxArrayInt& out);
    void Draw(bool all, CDataManage* store, bool onSeam);
    // Empties notches (not the other two), then lets every flag add its
    // output polylines for the piece.
    void MakePolylines(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                       CPolylineFArray* holes, bool onSeam);

private:
    // A flag of the kind whose record is read next (its fields are not
    // taken from the settings); null for a kind this library cannot read.
    static CFlagBase* CreateFlag(int kind, CDataManage* store);
    // Places the copy of a notch or cutter mark on the object to (see
    // CopyFlagInPlace); other kinds are left as they are.
    static void PlaceCopy(CFlagBase* original, CFlagBase* copy, CDataObj* to, bool reversed);
    bool LoadFlags(CDataManage* store, CMemFile* file, bool older);
    // The flags that take part in drawing and picking, in index order.
    std::vector<CFlagBase*> TakingPart(bool all, CDataManage* store) const;

    std::vector<CFlagBase*> m_flags;
};
