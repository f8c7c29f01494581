#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/drawing/GridSearch.h"
#include "garvel/foundation/HashMaps.h"
#include "garvel/foundation/Unit.h"

class CDataManage;
class CGarment;
class CMemFile;
class CPiece;
class CPointF;

// The points of one size: gives out ids, finds, hit-tests, selects, draws,
// saves and loads them, and evaluates the numeric expressions of point
// methods against the garment's size table.
class GARVEL_API CPointManage
{
public:
    explicit CPointManage(CDataManage* owner);
    virtual ~CPointManage();
    CPointManage(const CPointManage&) = delete;
    CPointManage& operator=(const CPointManage&) = delete;

    CDataManage* GetDM() const { return m_owner; }
    CGarment* GetGarment() const;
    int GetPointCount() const { return int(m_points.size()); }

    // A new point with the smallest free id, made in the history's current
    // step; no uses yet.
    CPointF* NewPoint();
    // The point with the id, made when there is none.
    CPointF* NewPoint(int id);
    // Deletes a point nobody uses (with its grading rule in the base size and
    // its flags); a used point stays. False only when there is no such point.
    bool DeletePoint(int id);
    CPointF* GetPoint(int id) const;
    // Iteration in id order; the cursor holds the id, 0xFFFFFFFF at the end.
    CPointF* GetFirstPoint(unsigned long& cursor) const;
    CPointF* GetNextPoint(unsigned long& cursor) const;

    bool IsPiecePt(const CPointF* pt, CPiece** piece) const;
    bool IsPiecePt(int id, CPiece** piece) const;

    // The nearest visible point within tol (the first met on ties).
    CPointF* HitTest(bool all, float x, float y, float tol) const;
    CPointF* HitTestExclude(bool all, const CPointF* skip, float x, float y, float tol) const;
    // Ids of the visible points inside the rectangle, border included.
    int Select(bool all, float x1, float y1, float x2, float y2, wxArrayInt& out) const;
    void OffsetWithoutPiece(float dx, float dy);
    void RotateWithoutPiece(const CPointF* centre, float angle);
    // The points that no object uses, as dots in the size's colour.
    void Draw(bool all) const;
    void Destroy();
    void ChangeUnit(UNIT from, UNIT to);

    bool SaveUndo(CMemFile* file) const;
    bool LoadUndo(CMemFile* file);
    bool LoadCad1(CMemFile* file);

    // The value of an arithmetic text for this size: identifiers are rows of
    // the size table, read in this size's column, or with step as the
    // difference to the neighbouring size towards the base size. 0 when the
    // text does not parse or evaluate.
    float Expression(const wxString& text, bool step) const;

    // Sets the generating step of every point.
    void SetGenIndex(int index);

    // Hit tests and selections look only near the place through a grid of
    // the points, made again after any change of the geometry; off, they
    // walk every point. The answers are the same.
    void UseSearchGrid(bool on) { m_search.Use(on); }

protected:
    int GenID() const;
    bool IsPtVisible(bool all, const CPointF* pt) const;
    // Point id to the first piece (in name order) that uses it, made once
    // for a pass over many points instead of searching per point.
    std::map<int, CPiece*> PiecesOfPoints() const;
    // The same for the listed points only.
    std::map<int, CPiece*> PiecesOfPoints(const std::unordered_set<int>& ids) const;
    static bool IsPtVisible(bool all, const std::map<int, CPiece*>& owners, const CPointF* pt);
    static bool ExpProc(const wxString& name, double& value, void* context);

private:
    // Calls visit with every point, in map order, that may lie in the
    // rectangle; with the grid off, with every point.
    template <typename Visit>
    void VisitNear(float x1, float y1, float x2, float y2, float grow, Visit visit) const;
    CPointF* Create(int id);
    void Erase(int id);
    bool LoadBlock(CMemFile* file, bool older);

    CIPMap m_points;
    CDataManage* m_owner;
    // No id below it is free: new ids are found without probing from 1.
    mutable int m_freeHint = 1;
    CGridSearch<CPointF> m_search;
};
