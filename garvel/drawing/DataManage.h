#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/drawing/GridSearch.h"
#include "garvel/foundation/HashMaps.h"
#include "garvel/foundation/Unit.h"

class CCircle;
class CDataObj;
class CFlagGroup;
class CGarment;
class CLine;
class CMemFile;
class CPiece;
class CPointF;
class CPointManage;
class CSelObjInfoArray;
class CSpline;
class CYardManage;

// The geometry of one size of a garment: its drawing objects (by id), the
// points they share, its pieces (by name) and its flags. It gives out ids,
// keeps references consistent when things are deleted or renamed, reads and
// writes the per-size block, copies sizes and pieces, and draws the size.
class GARVEL_API CDataManage
{
public:
    explicit CDataManage(CGarment* garment);
    virtual ~CDataManage();
    CDataManage(const CDataManage&) = delete;
    CDataManage& operator=(const CDataManage&) = delete;

    void Destroy();
    // Whether nothing is left in the size: no object, point, piece or flag
    // of any kind (a free label alone makes a size that is not empty).
    bool IsEmpty() const;
    void SetSize(const wxString& size) { m_size = size; }
    const wxString& GetSize() const { return m_size; }
    void SetGarment(CGarment* garment) { m_garment = garment; }
    CGarment* GetGarment() const { return m_garment; }
    CPointManage* GetPM() const { return m_points; }
    CFlagGroup& GetFlags() { return *m_flags; }
    const CFlagGroup& GetFlags() const { return *m_flags; }
    CYardManage* GetYM() const;
    // The size's drawing colour (0x00BBGGRR) from its size-table column;
    // white when the table has no column of this size.
    uint32_t GetColor() const;
    // The document's unit: that of the garment's size table (centimetres
    // without one).
    UNIT GetUnit() const;
    // Whether this is the size in which steps are recorded and grading rules
    // kept: edits follow into the rules only there.
    bool IsBaseSize() const;
    void SetGenIndex(int index);

    // The visibility rule of drawing, hit testing and selection.
    bool IsObjVisible(bool all, CDataObj* obj) const;

    int GenID() const;
    CDataObj* GetObject(int id) const;
    int GetObjectCount() const { return int(m_objects.size()); }
    // Iteration in id order; the cursor holds the id, 0xFFFFFFFF at the end.
    CDataObj* GetFirstObject(unsigned long& cursor) const;
    CDataObj* GetNextObject(unsigned long& cursor) const;
    CPointF* GetPoint(int id) const;
    bool GetPoint(int id, float& x, float& y) const;
    CLine* AddLine(CPointF* p1, CPointF* p2);
    CSpline* AddSpline();
    // Null without a centre.
    CCircle* AddCircle(CPointF* centre, float radius);
    bool DeleteObject(int id);
    int GetObjsPts(const wxArrayInt& ids, wxArrayInt* out) const;
    int GetObjsUsePt(int pt, wxArrayInt& out) const;
    int GetObjsUsePt(int pt1, int pt2, wxArrayInt& out) const;

    int GetPieceCount() const { return int(m_pieces.size()); }
    CPiece* GetPiece(const wxString& name) const;
    CPiece* AddPiece(const wxString& name);
    bool DeletePiece(CPiece* piece);
    bool DeletePiece(const wxString& name);
    // False when no piece has the old name or another piece has the new one.
    bool RenamePiece(const wxString& oldName, const wxString& newName);
    bool IsPieceObj(CDataObj* obj, CPiece** piece) const;
    // The first piece whose lists hold the object, whatever its mark says.
    CPiece* FindPieceOf(const CDataObj* obj) const;
    // The pieces by name, in name order.
    const CSPMap& GetPieces() const { return m_pieces; }
    bool IsPieceObj(int id, CPiece** piece) const;
    int GetPiecesName(wxArrayString* out) const;
    int GetMaterial(wxArrayString* out) const;
    int GetPiecesByMaterial(const wxString& material, wxArrayString* out) const;

    // ---- hit testing and selection (visible objects under `all`)
    CDataObj* HitTest(bool all, float x, float y, float tol) const;
    CDataObj* HitTestExclude(bool all, const CDataObj* skip, float x, float y, float tol) const;
    CPointF* HitPoint(bool all, float x, float y, float tol) const;
    CPointF* HitPointExclude(bool all, const CPointF* skip, float x, float y, float tol) const;
    CPiece* HitPiece(float x, float y) const;
    bool GetBoundBox(bool all, float& x1, float& y1, float& x2, float& y2) const;
    // Objects the rectangle touches (inside or crossing an edge).
    int Select(bool all, float x1, float y1, float x2, float y2, CSelObjInfoArray& out) const;
    int Select(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const;
    // Objects whose box lies wholly inside the rectangle.
    int Select2(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const;
    int SelectPts(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const;
    int GetCrossedObj(bool all, CDataObj* obj, wxArrayInt* out) const;
    // Hit tests and selections look only near the place through a grid of
    // the objects and points, made again after any change of the geometry;
    // off, they walk every object and point. The answers are the same.
    void UseSearchGrid(bool on);
    bool IsSearchGridUsed() const { return m_search.IsUsed(); }

    // ---- point moves with the curves following
    // Grading: the splines through the point follow between their graded
    // control points. `done` collects splines already handled. A place that
    // is not model geometry (CMathOp::IsCoordinate: rules that multiply
    // large steps and axes) moves nothing.
    void DoYard(int pt, float x, float y, wxArrayInt* done);
    // The splines that start or end at the point follow; with follow, also
    // those at their inner points. Without a list, a local one is used.
    void MovePoint(int pt, float x, float y, bool follow, wxArrayInt* done);
    // Moves point from onto point to, and every object uses to instead.
    void MovePoint(int from, int to, bool follow);
    // Reverses listed lines and splines that run against their predecessor.
    void MakeSameDirect(wxArrayInt* ids);
    void MakeSameDirect(wxArrayInt* ids, wxArrayInt* more);

    void ChangeUnit(UNIT from, UNIT to);
    void Draw(bool all, bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, uint32_t colour);

    // The per-size block. Load refuses (false, store emptied) a block that
    // is damaged: unknown object kinds, bad or repeated ids, references to
    // missing points, counts larger than the bytes left.
    bool Save(CMemFile* file);
    bool Load(CMemFile* file);
    bool LoadCad1(const wxString& size, CMemFile* file);
    // A selection of objects with their points, to carry elsewhere.
    bool SaveObjects(const wxArrayInt& ids, CMemFile* file);
    // Reads a selection over this store: objects and points keep their ids
    // and overwrite those of the same ids. The data may come from another
    // process, so the whole selection is refused (false, the store as it
    // was) when any record is damaged, names another type or id than the
    // one written before it, or would turn an object into another kind.
    bool LoadObjects(CMemFile* file);
    bool CopyData(CDataManage* from);
    bool CopyPieceData(CDataManage* from, const wxString& name);

    // The id map is the objects' own business (CDataObj::SetID); these keep
    // it and the lowest-free-id hint in step.
    void MapObject(int id, CDataObj* obj);
    void UnmapObject(int id);

private:
    // Object id to the first piece (in name order) that lists it, for
    // passes that ask the visibility of many objects.
    typedef std::unordered_map<int, CPiece*> PieceOwners;
    PieceOwners PiecesOfObjects() const;
    static bool IsObjVisible(bool all, const PieceOwners& owners, CDataObj* obj);
    // Calls visit with every object, in map order, whose reach (the circle
    // round its box through the box's corners, widened by grow) may meet the
    // rectangle; with the grid off, with every object.
    template <typename Visit>
    void VisitNear(float x1, float y1, float x2, float y2, float grow, Visit visit) const;
    template <typename Take>
    void SelectTouched(bool all, float x1, float y1, float x2, float y2, Take take) const;
    CDataObj* CreateObject(int type);
    bool LoadBlock(CMemFile* file, bool older);
    bool CheckLoaded();
    void RecountPointUses();

    CGarment* m_garment;
    wxString m_size;
    CIDMap m_objects;
    CPointManage* m_points;
    CSPMap m_pieces;
    std::unique_ptr<CFlagGroup> m_flags;
    mutable int m_freeHint = 1;
    CGridSearch<CDataObj> m_search;
};
