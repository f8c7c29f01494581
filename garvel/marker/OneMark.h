#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/Collision.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/CutPiece.h"
#include "garvel/marker/PieceEdgeDelta.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "garvel/marker/PieceNum.h"
#include "output/FloatArray.h"
#include "output/PolylineFBase.h"

class CFileSet;
class CMarkData;
class CMemFile;
class CPieceData;
// Used by the cutting order and the cut files.
class CPieceDataArray;
class CPolylineFArray;

// One marker: a lay of marker-side pieces on a cloth of a given width, for
// one cloth of a marking task. It keeps its settings, the pieces it is to
// hold (targets), where each instance lies (placements), extra clearances
// on single piece edges, the pieces cut apart in it, edge lines across the
// cloth, the table grid, a collision engine with one contour per placed
// instance and a cache of the transformed instances.
//
// Piece coordinates, spacings, edge lines and deltas are in cm; the cloth
// width and the marker length in metres. x runs along the marker from 0, y
// across the cloth from 0 to width × 100.
class GARVEL_API COneMark
{
public:
    // The id of the cloth border contour of GetCollision.
    static constexpr int BorderId = -100;

    explicit COneMark(CMarkData* task);
    virtual ~COneMark();
    // Copies everything but the cache, which starts empty; copying a marker
    // onto itself keeps it.
    COneMark& operator=(const COneMark& other);
    COneMark(const COneMark&) = delete;

    // ---- record
    // False without a stream or when it fails. Load empties the marker and
    // hands every placement a fresh contour id in reading order; a count
    // the bytes left cannot hold, a record that ends early, or a width,
    // spacing, shrink, step, edge delta, edge line, grid value or
    // placement that is not model geometry (CMathOp::IsCoordinate, the
    // width taken in cm) fails.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f);

    // ---- copies and clearing
    COneMark* Clone(CMarkData* task) const;
    // A new marker for the same task with the settings, targets, edge lines
    // and grid of this one, nothing placed.
    COneMark* CloneTarget() const;
    // Targets, placements, edge deltas, cuts, cache, contours, measures,
    // edge lines and undo go; settings and grid stay.
    void Destroy();
    // The cache, the contours and the undo go; placements stay.
    void DestroyTempData();
    void UpdatePiecePtr(CPieceData* piece, bool mirrored);
    void SetNullPiece();

    // ---- settings
    CMarkData* GetMarkData() const { return m_markData; }
    const wxString& GetCloth() const { return m_cloth; }
    void SetCloth(const wxString& cloth) { m_cloth = cloth; }
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    float GetPieceSpace() const { return m_pieceSpace; }
    void SetPieceSpace(float space) { m_pieceSpace = space; }
    float GetClothSpace() const { return m_clothSpace; }
    void SetClothSpace(float space) { m_clothSpace = space; }
    int GetDirect() const { return m_direct; }
    void SetDirect(int direct) { m_direct = direct; }
    wxString GetDirectAsString() const;
    float GetWarpwise() const { return m_warpwise; }
    void SetWarpwise(float v) { m_warpwise = v; }
    float GetBroadwise() const { return m_broadwise; }
    void SetBroadwise(float v) { m_broadwise = v; }
    float GetMoveDelta() const { return m_moveDelta; }
    void SetMoveDelta(float v) { m_moveDelta = v; }
    float GetRotateDelta() const { return m_rotateDelta; }
    void SetRotateDelta(float v) { m_rotateDelta = v; }
    bool GetShrinkType() const { return m_shrinkType; }
    void SetShrinkType(bool v) { m_shrinkType = v; }
    void GetTableGrid(int& type, float& spaceX, float& offsetX, float& spaceY, float& offsetY, bool& mirrored,
                      float& tolerance) const;
    void SetTableGrid(int type, float spaceX, float offsetX, float spaceY, float offsetY, bool mirrored,
                      float tolerance);
    int GenID() { return m_nextId++; }

    CPieceNumArray& GetTargetPieces() { return m_targets; }
    int GetPiecesNum() const { return int(m_targets.GetCount()); }
    CPieceMarkInfoArrayPtr& GetMarkInfo() { return m_markInfo; }
    int GetMarkInfoCount() const { return int(m_markInfo.GetCount()); }
    PIECEMARKINFO* GetMarkInfo(int r) const;
    CCutPiece& GetCutPiece() { return m_cutPiece; }
    CCollision& GetCollisionEngine() { return m_collision; }
    const CPieceEdgeDeltaArray& GetEdgeDeltas() const { return m_edgeDeltas; }

    // ---- measures
    // The largest x of the placed instances in metres; the used width
    // (metres), the smallest and largest y (cm) go to the pointers given.
    float GetMarkLength(float* usedWidth = nullptr, float* top = nullptr, float* bottom = nullptr);
    float GetMarkLength2() const { return m_markLength2; }
    float GetMarkWidth2() const { return m_markWidth2; }
    float GetMarkTop2() const { return m_markTop2; }
    float GetMarkBottom2() const { return m_markBottom2; }
    // The placed area over the used cloth, as a fraction.
    float GetUseRate();

    // ---- cutting order, cut files and drawing
    // New transformed copies of the placed instances (parked ones never),
    // owned by out, which is emptied first; each returns the count. The
    // cutting order runs in 60 cm bands along the marker, back and forth
    // across the cloth; a copy whose box centre is not finite comes last.
    int GetSortMarkPieces(CPieceDataArray& out);
    // Smallest area first; an equal area goes before the one already there.
    int GetSortMarkPieces_Area(CPieceDataArray& out);
    // The placed instances inside the rectangle grown by 0.1, by the area of
    // their marker-side piece, smallest first (stable).
    int GetSortMarkPieces_Area(CPieceDataArray& out, float x1, float y1, float x2, float y2);
    // The TAC cut file, written whole; false when it cannot be written
    // (errno then says why, and an old file stays as it was).
    bool ExportTAC(const wxString& path, bool holeForm);
    // The NC cut files, one a page (path, then path-1, path-2 ... before the
    // extension): lift in mm, knife diameter in mm, knife type 0 with Z
    // moves. The pages are written as one set (CFileSet) that replaces the
    // earlier one whole: when a file of the path is there, the earlier pages
    // of that name not written again are deleted. False when the set cannot
    // be written whole; the earlier files then stay as they were. A marker
    // with nothing laid writes and deletes nothing. set, when given, is the
    // set written, so that the caller can tell what it left
    // (CFileSet::GetPublished, GetFailed, Leftovers).
    bool ExportNC(const wxString& path, float lift, float knife, int knifeType, CFileSet* set = nullptr);
    // What ExportNC to the path would do to the files there, as the folder
    // stands: the files it would replace (its pages of which a file is
    // there) and the earlier pages of the name it would delete, each in the
    // order of the pages. Both empty for a marker with nothing laid.
    void NcFilesTouched(const wxString& path, wxArrayString& replaced, wxArrayString& deleted);
    // Edge lines, table grid and every instance (placed or parked) but those
    // in hand whose box meets the view, into the current OpenGL context.
    void Draw(float x1, float y1, float x2, float y2);

protected:
    // Takes out of marks the cutter mark whose base lies on the segment
    // nearest its start; false when none does.
    bool InsertTacCut(float x1, float y1, float x2, float y2, float& bx, float& by, float& ex, float& ey,
                      CPolylineFArray* marks);
    void DrawTableGrid(float x1, float y1, float x2, float y2);
    // The page length of the NC files in cm.
    float NcPageLength() const;

public:

    // ---- edge lines: ascending, no duplicates
    void AddEdgeLine(float x);
    // -10 outside the list.
    float GetEdgeLine(int i) const;
    void DeleteEdgeLine(int i);
    int GetEdgeLineCount() const { return int(m_edgeLines.GetCount()); }

    // ---- edge deltas
    float GetPieceEdgeDelta(const wxString& file, const wxString& piece, int edge) const;
    // Sets the delta of an existing record (removes it for a delta below
    // 0.00001) or appends a record.
    void SetPieceEdgeDelta(const wxString& file, const wxString& piece, int edge, float delta);
    void DeletePieceEdgeDelta(const wxString& file, const wxString& piece, int edge);
    void RenameDesignFileName(const wxString& oldName, const wxString& newName);
    // Offsets the matching edges of the piece by their deltas (undo: back).
    void SetPieceEdgeDelta(CPieceData* piece, bool undo);
    // Grows the piece for placing: every edge by space, a matching record's
    // edge by its delta instead, once per matching record (undo: back).
    void SetPieceEdgeDelta(CPieceData* piece, float space, bool undo);

    // ---- instances and contours
    // The transformed instance of method i of record r: owned by the cache
    // when cached, else the caller's (null for a parked instance). Null out
    // of range or without a piece.
    CPieceData* GetPieceData(int r, int i, bool cached);
    CPieceData* GetPieceData(const CURMARKPIECE& p, bool cached);
    CPieceData* GetPieceData(int contourId);
    // Drops the cached instance (r, i); renumber moves the later instances
    // of record r down by one.
    void DeletePieceData(int r, int i, bool renumber);
    // Drops record r's instances and moves the later records' down by one.
    void DeletePieceData(int r);
    void DestroyData();
    void RefreshViewList();
    // Whether the cache holds an instance for (r, i).
    bool IsCached(int r, int i) const { return m_pieceCache.count({r, i}) != 0; }
    // The cutting outline as one polyline, turned so that its orientation
    // is not positive; dropLast leaves out each polyline's last point where
    // the next polyline starts on it.
    static CPolylineFBase GetPiecePoly(const CPieceData* piece, bool dropLast = false);
    // The polylines of the cutting outline appended to poly as they come,
    // not turned.
    static void AppendOutline(const CPieceData* piece, CPolylineFBase& poly, bool dropLast);
    CContour GetPieceContour(CPieceData* piece, int id, bool withDeltas);
    void UpdateCollision();
    // The engine for overlap checks of the whole marker, with the cloth
    // border (id BorderId) added.
    CCollision GetCollision();
    void DeleteContour(int id) { m_collision.DeleteContour(id); }
    // The first instance (placement order) the segment can split.
    bool FindSplit(float x1, float y1, float x2, float y2, CURMARKPIECE& out);

    // ---- targets
    void AddTargetPiece(CPieceData* piece, bool mirrored, int count);
    bool DeleteTargetPiece(CPieceData* piece);
    PIECENUM* GetPieceInfo(int i);
    void UpdatePiecesMarkNum();
    void DeleteUnUsedData();

    // ---- placements
    void AddMarkInfo(CCurMarkPieces& pieces);
    // Before the pieces in hand are recorded parked (waiting) or not: each
    // task piece whose instance changes between the two moves from its
    // piece's marked count to its will-marked count or back. A piece taken
    // from the grid or copied counts as marked, a picked one as its
    // placement lies.
    void MoveWaitingCounts(const CCurMarkPieces& pieces, bool waiting);
    void DeleteMarkInfo(CCurMarkPieces& pieces, bool viaCut);
    void Clear(bool undo);
    // Removes every parked instance, without an undo snapshot; whether
    // there was one.
    bool ClearWillMark();
    void Copy(int);
    bool Copy(CCurMarkPieces* pieces);
    void AddPieceLabel(CCurMarkPieces& pieces, const wxString& text, float angle, float dx, float dy);
    void DeletePieceLabel(CCurMarkPieces& pieces);

    // ---- counts
    int GetMarked(const CPieceData* piece) const;
    int GetWillMarked(const CPieceData* piece) const;
    int GetDistPieceCount(const CPieceData* piece, bool mirrored) const;
    int GetDistPieceCount(const ONEPIECE& id) const;
    int GetDistPieceCount() const;
    int GetDistSizeCount() const;
    int GetMarkPieceCount() const;
    int GetDirtyPieceCount() const;
    int GetExtMarkPieceCount() const;
    int GetLeavePieceCount() const;

    // ---- placing pieces in hand: drop, nest, slide, automatic drop, picking
    // Drops the pieces in hand, dragged from (x1, y1) to (x2, y2): the group
    // is moved as a whole to the nearest place where it fits on the cloth
    // with its spacing, clear of the placed pieces, then settles back
    // towards the drop point (a click) or slides along the drag until it
    // touches. A group whose left edge lies more than 10 cm beyond the
    // measured end is parked. On success the pieces become placements, the
    // task's pieces in hand are emptied and a snapshot is pushed; otherwise
    // nothing changes. A piece in hand without its marker-side piece fails.
    bool DropPiece(CCurMarkPieces* pieces, float x1, float y1, float x2, float y2);
    // Places one instance of the piece at the first free place of a scan
    // over the cloth (from the start, or from the marker's end). No
    // snapshot; the task's pieces in hand stay as they are.
    bool AutoDropPiece(ONEPIECE& id, bool fromStart);
    // Puts the task's pieces in hand back as they were picked up, their
    // mean at (x, y); a single piece loses its turn and mirrors.
    void ResetCurPieces(float x, float y);
    // The first instance (placed or parked) under the point, and every
    // instance overlapping the rectangle.
    bool HitTest(float x, float y, CCurMarkPieces& out);
    bool HitTest(float x1, float y1, float x2, float y2, CCurMarkPieces& out);
    // How many collision tests the placing code has run, for measuring.
    static long long GetDropCollideCount();
    // How many places of automatic drops were passed over because their
    // search had failed from the very same start just before.
    static long long GetRepeatedStartCount();
    // How many places of automatic drops were passed over because their
    // search had failed in an earlier drop and nothing within its reach has
    // changed since.
    static long long GetKnownFailureCount();
    // How many threads the automatic drop runs its searches on: n, or with
    // 0 (the default) as many as the process may run on, at most 8. The
    // placements are the same whatever the number.
    static void SetDropThreads(int n);

protected:
    bool Nest_NoRot(CCurMarkPieces* pieces);
    bool Nest(CCurMarkPieces* pieces, float x1, float y1, float x2, float y2);
    // Moves the group out of collisions by separation vectors, at most
    // tries tests; with adjust it then settles back towards its start.
    bool FindFirstPos(float W, float left, float right, CPieceDataArray* pieces, int tries, bool adjust);
    // The settle after a search: the group slides back towards the box
    // centre (cx0, cy0) it started from, at most 5 cm on either axis.
    void SettleBack(CPieceDataArray* pieces, float cx0, float cy0, float W, float left, float right);
    // Whether the group can lie where it is; if not, the move that frees it
    // (dx, dy), the depth of the collisions and the ids of what it hit (the
    // cloth border as BorderId).
    bool CanDrop(float W, float left, float right, CPieceDataArray* pieces, float& dx, float& dy, float& depth,
                 wxArrayInt* ids);
    // Slides the group in steps along (dx, dy) while it stays free and
    // inside the bounds; nearOnly limits the slide to a few centimetres.
    void AutoAdjust(CPieceDataArray* pieces, float dx, float dy, float minX, float minY, float maxX, float maxY,
                    bool nearOnly);
    // One step of the slide: kept when the moved engine is free and its box
    // inside the bounds, else taken back (false).
    bool DoMoved(CCollision& temp, float dx, float dy, float& refX, float& refY, float& minx, float& miny,
                 float& maxx, float& maxy, float minX, float minY, float maxX, float maxY);
    // Shifts the pieces onto the cloth (less the cloth space); whether they
    // fit.
    bool _MustInCloth(CPieceDataArray* pieces, float maxX, float maxY, float& minx, float& miny, float& maxx,
                      float& maxy);
    // The stretch of the marker that x lies in: its page, narrowed by the
    // edge lines.
    void GetLREdge(float x, float length, float& left, float& right);

private:
    // The working shape of a piece in hand: its placing shape where the
    // method puts it, grown by the spacing. False without a piece.
    bool MakeDropShape(const CURMARKPIECE& hand, CPieceData& shape) const;
    // The contour engine of the working shapes, prepared.
    CCollision DropEngine(CPieceDataArray& pieces);
    // AutoAdjust; with nearOnly each axis's total move stays within
    // [lo, hi] of that axis, diagonal steps included.
    void Slide(CPieceDataArray* pieces, float dx, float dy, float minX, float minY, float maxX, float maxY,
               bool nearOnly, float loX, float hiX, float loY, float hiY);
    // Whether the marker's engine collides with the group's (counted).
    bool CollideDrop(const CCollision& group);
    // CanDrop for a group given by its prepared engine and its box.
    bool JudgeDrop(const CCollision& group, float minx, float miny, float maxx, float maxy, float W, float left,
                   float right, float& dx, float& dy, float& depth, wxArrayInt* ids);
    // Each piece in hand takes the centre of its shape, growth taken back,
    // becomes a placement; the task's pieces in hand are emptied.
    void PlaceDropped(CCurMarkPieces& pieces, CPieceDataArray& shapes, bool waiting);
    // ---- end of placing pieces

private:
    // Whether the settings read from a record are model numbers.
    bool SettingsAreGeometry() const;

    using Key = std::pair<int, int>;

    int FindMarkInfo(const ONEPIECE& id) const;
    int FindTarget(const ONEPIECE& id) const;
    void DeleteMarkInfoAt(int r);
    void ClearEngine();
    // The instance built afresh, cached or the caller's.
    CPieceData* BuildInstance(const PIECEMARKINFO& info, int i, bool cached) const;
    void SetEngineOptions(CCollision& engine) const;

    wxString m_cloth;
    float m_width = 0.9f;
    float m_pieceSpace = 0.5f;
    float m_clothSpace = 0;
    int32_t m_direct = 1;
    float m_warpwise = 0;
    float m_broadwise = 0;
    float m_moveDelta = 0.1f;
    float m_rotateDelta = 1.0f;
    CPieceEdgeDeltaArray m_edgeDeltas;
    CCutPiece m_cutPiece;
    bool m_shrinkType = true;
    CPieceNumArray m_targets;
    CPieceMarkInfoArrayPtr m_markInfo;
    CCollision m_collision;
    CFloatArray m_edgeLines;
    std::map<Key, CPieceData*> m_pieceCache;
    CMarkData* m_markData = nullptr;
    int32_t m_nextId = 1;
    float m_markLength2 = 0;
    float m_markWidth2 = 0;
    float m_markTop2 = 0;
    float m_markBottom2 = 0;
    int32_t m_gridType = 0;
    float m_gridSpaceX = 8.0f;
    float m_gridSpaceY = 8.0f;
    float m_gridOffsetX = 0;
    float m_gridOffsetY = 0;
    bool m_gridMirrored = true;
    float m_gridTolerance = 0.2f;

    // ---------------------------------------------------------------- undo
public:
    // The marker's own snapshot stack: each snapshot holds the placements
    // and the cuts. The oldest snapshot goes when all 51 slots are taken; a
    // push after an undo drops the states that could have been redone.
    class GARVEL_API CMarkUndo
    {
    public:
        static constexpr int SlotCount = 51;

        CMarkUndo() = default;
        ~CMarkUndo() { Destroy(); }
        CMarkUndo(const CMarkUndo&) = delete;
        CMarkUndo& operator=(const CMarkUndo&) = delete;

        void Destroy();
        void SaveUndo(const CPieceMarkInfoArrayPtr& placements, const CCutPiece& cuts);
        // Replace the placements (deleting the old records) and the cuts by
        // the state before or after; nothing when there is none.
        void Undo(CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts);
        void Redo(CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts);
        bool CanUndo() const;
        bool CanRedo() const;
        // The slot of the present state; -1 when the stack is empty.
        int GetTop() const { return m_top; }
        // Trades stacks with the other.
        void Swap(CMarkUndo& other);

        // The placements and cuts as one snapshot (false when it cannot be
        // made), and back from one: an empty snapshot leaves none.
        static bool Snapshot(const CPieceMarkInfoArrayPtr& placements, const CCutPiece& cuts, std::string& snapshot);
        static void Restore(const std::string& snapshot, CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts);

    private:
        void Restore(CPieceMarkInfoArrayPtr& placements, CCutPiece& cuts) const;

        // A slot's snapshot, and whether the slot holds one.
        std::string m_items[SlotCount];
        bool m_used[SlotCount] = {};
        int m_top = -1;
    };

    // Pushes the present placements and cuts.
    void SaveUndo();
    // Trades the marker's snapshot stack with the one given: for a command
    // that makes other markers current on its way, which would cost this
    // one its steps (see CMarkPanel::OnTableSelected), to keep them aside
    // and give them back.
    void SwapUndo(CMarkUndo& other) { m_undo.Swap(other); }
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    // Back to the state before (after); the task makes this marker current
    // again, and the instances and contours are built afresh.
    void Undo();
    void Redo();
    // The placements and cuts as they are, and put back as they were kept
    // (as Undo puts a state back) without a step on the stack: for a
    // command that must leave the marker as it found it when it comes to
    // nothing. KeepLayout is false when the snapshot cannot be made.
    bool KeepLayout(std::string& layout) const;
    void PutBackLayout(const std::string& layout);
    // The placed instances turned by half a turn about the middle of the
    // lay, or mirrored across its middle along (Horz) or across (Vert) the
    // cloth; parked instances stay. Each ends with one snapshot.
    void Rotate180();
    void HorzMirror();
    void VertMirror();

private:
    // After an undo or redo: pieces, unused records, instances, contours.
    void AfterRestore();
    // Moves every placed instance by change(method) and pushes a snapshot.
    template <typename Change> void TransformPlaced(Change change);

    CMarkUndo m_undo;
};
