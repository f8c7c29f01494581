#pragma once

#include <cstdint>

#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/PieceFill.h"
#include "garvel/piece/SewEdge.h"

class CDataManage;
class CDataObj;
class CMemFile;
class CPointF;

// A garment piece of one size, or a sewing template (material "模板"). It
// names its outline (frame), holes and inner lines by object id; the objects
// belong to the size's store. Beside them it keeps its name, material,
// counts, grain line, shrinkage, text settings, seam allowance and fills.
class GARVEL_API CPiece
{
public:
    // Stands before the text height and angle in a piece record.
    static constexpr int32_t TextTag = 0x5278AABB;
    enum
    {
        FRAME = 1,
        HOLE = 2,
        INNER = 3
    };

    explicit CPiece(CDataManage* store);
    virtual ~CPiece();
    CPiece(const CPiece&) = delete;
    // Every member, the store and the grain's object binding included.
    CPiece& operator=(const CPiece& other);
    // The same members except the store (this piece keeps its own) and the
    // grain's object binding (it follows no object afterwards).
    CPiece& operator=(const CPiece* other);

    void Free();
    // Deletes the piece's objects from the store, then the piece itself.
    void Delete();
    bool Save(CMemFile* file);
    // False for a damaged record, one whose lengths, positions or angles
    // are not model geometry (CMathOp::IsCoordinate) among them.
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file);
    void ChangeUnit(UNIT from, UNIT to);

    bool IsVisible() const { return m_visible; }
    void Show(bool show) { m_visible = show; }
    bool IsSelect() const { return m_selected; }
    void Select(bool select) { m_selected = select; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetMaterial() const { return m_material; }
    void SetMaterial(const wxString& material) { m_material = material; }
    bool IsUsedMaterial(const wxString& material) const { return m_material.IsSameAs(material, false); }
    bool IsPiece() const;
    bool IsResetEdge() const { return m_resetEdge; }
    void ResetEdge(bool reset) { m_resetEdge = reset; }
    float GetEdgeData() const { return m_edgeWidth; }
    void SetEdgeData(float width) { m_edgeWidth = width; }
    bool IsMakeOrgPiece() const { return m_cutDrawn; }
    void MakeOrgPiece(bool cut) { m_cutDrawn = cut; }
    bool IsMakeMirrorPiece() const { return m_cutMirrored; }
    void MakeMirrorPiece(bool cut) { m_cutMirrored = cut; }
    int GetPieceNum() const { return m_count; }
    void SetPieceNum(int count) { m_count = count; }
    int GetGrainType() const { return m_grainType; }
    void SetGrainType(int type) { m_grainType = type; }
    float GetGrainAngle() const { return m_grainAngle; }
    void SetGrainAngle(float angle) { m_grainAngle = angle; }
    void GetGrainPos(float& dx, float& dy) const
    {
        dx = m_grainX;
        dy = m_grainY;
    }
    void SetGrainPos(float dx, float dy)
    {
        m_grainX = dx;
        m_grainY = dy;
    }
    float GetGrainLength() const { return m_grainLength; }
    void SetGrainLength(float length) { m_grainLength = length; }
    bool IsGrainFollowsObject() const { return m_grainFollows; }
    int GetGrainParam() const { return m_grainObject; }
    void SetGrainParam(int id)
    {
        m_grainObject = id;
        m_grainFollows = id > 0;
    }
    const wxArrayInt& GetFrame() const { return m_frame; }
    const wxArrayInt& GetHole() const { return m_hole; }
    const wxArrayInt& GetInner() const { return m_inner; }
    wxArrayInt& GetFrame() { return m_frame; }
    wxArrayInt& GetHole() { return m_hole; }
    wxArrayInt& GetInner() { return m_inner; }
    void ClearFrame() { m_frame.Clear(); }
    void ClearHole() { m_hole.Clear(); }
    void ClearInner() { m_inner.Clear(); }
    bool IsSaveOldObj() const { return m_keepOld; }
    void SaveOldObj(bool keep) { m_keepOld = keep; }
    CSewEdge& GetSewEdgeObj() { return m_sewEdge; }
    CPieceFill& GetFill() { return m_fill; }
    CDataManage* GetDM() const { return m_store; }
    float GetShrinkX() const { return m_shrinkX; }
    float GetShrinkY() const { return m_shrinkY; }
    void SetShrinkX(float s) { m_shrinkX = s; }
    void SetShrinkY(float s) { m_shrinkY = s; }
    void GetShrink(float& sx, float& sy) const
    {
        sx = m_shrinkX;
        sy = m_shrinkY;
    }
    void SetShrink(float sx, float sy)
    {
        m_shrinkX = sx;
        m_shrinkY = sy;
    }
    float GetTextHeight() const { return m_textHeight; }
    // Raised to 0.2 cm in the document's unit at least.
    void SetTextHeight(float height);
    float GetTextAngle() const { return m_textAngle; }
    void SetTextAngle(float angle) { m_textAngle = angle; }

    int GetObjType(int id) const;
    int GetObjType(const CDataObj* obj) const;
    bool IsFrameObj(int id) const { return m_frame.Index(id) != wxNOT_FOUND; }
    bool IsHoleObj(int id) const { return m_hole.Index(id) != wxNOT_FOUND; }
    bool IsInnerObj(int id) const { return m_inner.Index(id) != wxNOT_FOUND; }
    bool IsFrameObj(const CDataObj* obj) const;
    bool IsHoleObj(const CDataObj* obj) const;
    bool IsInnerObj(const CDataObj* obj) const;
    bool IsPieceObj(int id) const { return GetObjType(id) != 0; }
    bool IsPieceObj(const CDataObj* obj) const;
    bool IsFramePt(int pointId) const;
    bool IsFramePt(const CPointF* pt) const;
    bool IsCornerPt(int pointId) const;
    bool IsCornerPt(const CPointF* pt) const;
    bool IsYardPt(int pointId) const;
    bool IsYardPt(const CPointF* pt) const;
    bool IsPiecePt(int pointId) const;
    bool IsPiecePt(const CPointF* pt) const;

    bool AddObject(int kind, int id);
    bool AddObject(int kind, CDataObj* obj);
    bool RemoveObject(int id);
    bool RemoveObject(CDataObj* obj);
    void ReplacePt(int oldId, int newId);
    void ReplacePt(const CPointF* oldPt, const CPointF* newPt);
    void ReplaceEdge(int oldId, int newId);
    void ReplaceEdge(const CDataObj* oldObj, const CDataObj* newObj);
    void ReplaceFlagEdge(int oldId, int newId);
    void ReplaceFlagEdge(const CDataObj* oldObj, const CDataObj* newObj);

    // The union of the frame objects' boxes; the outputs stay as they were
    // when the frame is empty.
    bool GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const;
    // The chained frame (or holes) as n vertices of (x, y, 0) times scale in
    // a new array the caller deletes; 0 and null when they do not chain.
    int GetContour(bool frame, float scale, double** out) const;
    bool PtInPiece(float x, float y) const;
    bool ObjectInPiece(CDataObj* obj) const;
    // The frame's area less the holes'.
    float GetArea() const;
    float GetPerimeter() const;
    // The object can cut the piece in two.
    bool CanSplit(CDataObj* cut) const;
    bool CanSplit(int id) const;
    int GetAllPoints(wxArrayInt& out) const;

    void Draw(bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, uint32_t colour);

private:
    bool LoadTail(CMemFile* file, bool older);
    void FreeGrainFromObject(int id);
    bool IsBaseSize() const;

    bool m_visible = true;
    bool m_selected = false;
    wxString m_name;
    wxString m_material;
    bool m_resetEdge = false;
    float m_edgeWidth = 1.0f;
    bool m_cutDrawn = true;
    bool m_cutMirrored = false;
    int m_count = 1;
    int m_grainType = 1;
    float m_grainAngle = 0;
    float m_grainX = 0;
    float m_grainY = 0;
    float m_grainLength = 10.0f;
    bool m_grainFollows = false;
    int m_grainObject = -1;
    wxArrayInt m_frame;
    wxArrayInt m_hole;
    wxArrayInt m_inner;
    bool m_keepOld = true;
    CSewEdge m_sewEdge;
    CPieceFill m_fill;
    CDataManage* m_store;
    float m_shrinkX = 0;
    float m_shrinkY = 0;
    float m_textHeight = 0.7f;
    float m_textAngle = 0;
};
