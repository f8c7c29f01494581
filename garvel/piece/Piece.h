#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/PieceFill.h"
#include "garvel/piece/SewEdge.h"
#include "output/PolylineFArray.h"

class CDataManage;
class CDataObj;
class CFlagBase;
class CGrid;
class CMemFile;
class CPieceData;
class CPieceFillGrid;
class CPointF;
class CPolylineF;
class wxDC;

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
    // The material that marks a sewing template, as every document, marker
    // project and payload keeps it.
    static const wxString& TemplateMaterial();
    // The materials the imports give a piece whose file names none, as the
    // documents keep them: a piece of a DXF file, and one taken from the
    // outlines of a plot file.
    static const wxString& DxfMaterial();
    static const wxString& PlotMaterial();
    // The material the welt command gives its piece, as the documents keep
    // it.
    static const wxString& WeltMaterial();
    // A piece's or a marker's material as the user reads it: the template's
    // word and the materials the imports and the welt give in the user's
    // language, any other material (the user's own name) as it is. Where a material is a key
    // (matching, grouping, files) the material itself is used, never this.
    static wxString ShownMaterial(const wxString& material);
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
    // How many pieces are cut of this one: the count once for each of cut
    // as drawn and cut mirrored; what the label shows after the name.
    int CutCount() const { return ((m_cutDrawn ? 1 : 0) + (m_cutMirrored ? 1 : 0)) * m_count; }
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
    const CSewEdge& GetSewEdgeObj() const { return m_sewEdge; }
    CPieceFill& GetFill() { return m_fill; }
    const CPieceFill& GetFill() const { return m_fill; }
    // ---- fills: grid 0 is the one added last
    int GetFillGridCount() const { return m_fill.GetCount(); }
    CPieceFillGrid* GetFillGrid() const { return m_fill.GetGrid(0); }
    void DeleteFillGrid() { m_fill.DeleteGrid(0); }
    void BringFillGridToBack() { m_fill.BringGridToBack(); }
    // A copy of the grid for this piece becomes grid 0 and is generated.
    CPieceFillGrid* AddFillGrid(const CPieceFillGrid& grid) { return m_fill.AddGrid(grid); }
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

    // ---- seam allowance, corners and sections (the CSewEdge's)
    // Makes the seam lines again; every change of the piece's geometry ends
    // with it.
    void UpdateSewEdge();
    // Every frame edge, in list order, gets the width at both ends; corners
    // and sections are dropped. Then the seam is made again.
    void ResetSewEdge(float width);
    void SetSewEdge(int id, float start, float end);
    void SetSewEdge(CDataObj* obj, float start, float end);
    // Both widths 0 and false when the edge has no seam.
    bool GetSewEdge(int id, float& start, float& end) const;
    bool GetSewEdge(const CDataObj* obj, float& start, float& end) const;
    CSewEdgeData* GetSewEdge(int id) const;
    CSewEdgeData* GetSewEdge(const CDataObj* obj) const;
    // The first two frame objects, in list order, that use the point.
    bool GetCornerEdge(int pointId, int& first, int& second) const;
    bool GetCornerData(int pointId, unsigned long& type, int& objectId, float& value) const;
    bool GetCornerData(const CPointF* pt, unsigned long& type, int& objectId, float& value) const;
    // False for a point that is not a corner of the frame.
    bool SetCornerData(int pointId, unsigned long type, int objectId, float value);
    bool SetCornerData(const CPointF* pt, unsigned long type, int objectId, float value);
    bool GetMulEdge(int id, MULEDGE* out) const;
    bool GetMulEdge(const CDataObj* obj, MULEDGE* out) const;
    // False unless the edge is a frame edge with a seam.
    bool SetMulEdge(int id, const MULEDGE* edge);
    bool SetMulEdge(const CDataObj* obj, const MULEDGE* edge);
    bool RemoveMulEdge(int id);
    bool RemoveMulEdge(const CDataObj* obj);

    // The union of the frame objects' boxes; the outputs stay as they were
    // when the frame is empty.
    bool GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const;
    // The chained frame (or holes) as n vertices of (x, y, 0) times scale in
    // a new array the caller deletes; 0 and null when they do not chain.
    int GetContour(bool frame, float scale, double** out) const;
    bool PtInPiece(float x, float y) const;
    // While one lives, PtInPiece and GetCornerEdge answer from the frame as
    // it stood when the hold began, chained and indexed once: for work that
    // asks many times and moves no frame object (a seam rebuild asks for
    // every edge and every corner).
    class FrameHold
    {
    public:
        explicit FrameHold(const CPiece& piece);
        ~FrameHold();
        FrameHold(const FrameHold&) = delete;
        FrameHold& operator=(const FrameHold&) = delete;

    private:
        friend class CPiece;
        struct Edges
        {
            int first = -1, second = -1;
            // The frame entry that last named the point, so that an
            // object's repeated point counts once.
            size_t entry = size_t(-1);
        };
        const CPiece& m_piece;
        const FrameHold* m_previous;
        bool m_hasFrame = false;
        CPolylineFBase m_outline;
        std::unordered_map<int, Edges> m_cornerEdges;
    };
    bool ObjectInPiece(CDataObj* obj) const;
    // The frame's area less the holes'.
    float GetArea() const;
    float GetPerimeter() const;
    // The object can cut the piece in two.
    bool CanSplit(CDataObj* cut) const;
    bool CanSplit(int id) const;
    int GetAllPoints(wxArrayInt& out) const;

    // ---- copies and transforms
    // This piece (normally new and empty, of the same store) becomes a copy
    // of the other with new objects and points: seams, fills, flags, labels
    // and, in the base size, the grading rules of its points come along.
    // Its name and grain binding stay; nothing is made again.
    void Copy(CPiece* from);
    // The piece named after this one with "-temp_ccopy" (made, or reused)
    // gets copies of the outline objects on copies of their points, and
    // nothing else; it is returned.
    CPiece* CopyOnlyFrame();
    // Moves every point of the piece (and of what shares them) and the seam.
    void Offset(float dx, float dy);
    // Turns the piece by degrees about the centre of its outline's box:
    // points, grain (centred on the box again), labels and, in the base
    // size, the grading rules; then the seam is made again.
    void Rotate(float angle);
    // Turns the piece so that its grain lies horizontal (0 or 180 degrees,
    // the nearer) or vertical (90 or 270).
    void AdjustDirect(bool horizontal);
    // Mirrors the piece across the line through a and b (which stay where
    // they are): notches and cutter marks change sides, one-sided slots
    // change sides, and in the base size the grading rules mirror.
    void Mirror(CPointF* a, CPointF* b);
    // A mirrored copy across the line through a and b under the next free
    // name (this name with A to Z, then with "#" and A to Z ...). When the
    // line is an outline edge of this piece the copy is joined to it and
    // this piece is returned; otherwise the new piece.
    CPiece* CopyMirror(CPointF* a, CPointF* b);
    // Every outline edge with a seam moves onto its seam line, and the
    // seam, with negated widths, runs along the old outline.
    void SwapEdge();
    // Joins a copy of the other piece (same store) to this one along the
    // two outline edges, the other's edge start (or end) onto this edge's
    // start (or end). This edge stays as a dashed inner line; so does the
    // other's, with keepOtherEdge. The other piece is left for the caller
    // to delete. False, with nothing changed, for the same piece or edge,
    // or edges that are not outline edges of their pieces.
    bool Combine(CPiece* other, int edge, bool edgeFromStart, int otherEdge, bool otherFromStart,
                 bool keepOtherEdge);

    // ---- splitting and pleats
    // Cuts the piece in two along the line or curve (of the same store)
    // that runs across it: the cutter is trimmed to the piece, the outline
    // and inner objects it crosses are split, and two new pieces named
    // after this one with "A" and "B" (the next free names) get copies of
    // their objects with seams, corners, flags and settings, 5 cm apart
    // each. This piece stays for the caller to delete. False for another
    // kind of cutter or a cut that does not part the outline; what was done
    // up to a failure stays (the history restores its snapshot).
    bool Split(int objectId, CPiece** first, CPiece** second);
    bool Split(CDataObj* cut, CPiece** first, CPiece** second);
    // Opens the piece along each pleat line (lines or splines of the store
    // across it; fromStart nonzero where a line was picked at its start):
    // the outline is cut where a line crosses it, one side shifts or turns
    // by lengthA at the picked end and lengthB at the other, and each gap
    // is closed by the pleat's underlay (type 0 one way, 1 both ways).
    // Inner lines of depth (0 or less: the whole line) mark the folds on
    // request; the outline of either side can become one smooth spline.
    // The pleat lines leave the piece; the caller deletes them. False when
    // no pleat line could be made.
    bool SinglePlait(int type, float depth, float lengthA, float lengthB, bool keepOrder, bool showInnerLines,
                     bool counterclockwise, bool smoothA, bool smoothB, wxArrayInt* lineIds, wxArrayInt* fromStart);
    // Pleats of two and three folds: not made; false, nothing changes.
    bool DoublePlait(int type, float depth, float lengthA, float lengthB, bool keepOrder, bool showInnerLines,
                     bool counterclockwise, bool smoothA, bool smoothB, wxArrayInt* lineIds, wxArrayInt* fromStart);
    bool ThreePlait(int type, float depth, float lengthA, float lengthB, bool keepOrder, bool showInnerLines,
                    bool counterclockwise, bool smoothA, bool smoothB, wxArrayInt* lineIds, wxArrayInt* fromStart);

    // ---- output to markers, plots and cuts
    // Empties the marker piece and fills it from this piece: identity,
    // counts, shrinkage, text settings, grain line and arrow, frame, seam
    // line (with seam), inner lines and fills, notches, cutter marks and
    // holes (flagOption puts them on the seam line), the texts (with texts;
    // fullTexts adds material and shrinkage), in centimetres when asked.
    // Always true.
    bool MakePieceData(bool seam, bool texts, bool fullTexts, CPieceData* data, bool flagOption,
                       bool toCentimetre);
    // Start and end of the grain line in model coordinates.
    void GetGrainPos(float& x1, float& y1, float& x2, float& y2) const;

    // ---- drawing
    // The piece on the OpenGL canvas at ten times the model coordinates:
    // the filled interior when selected, grain arrow, the two text lines,
    // the objects (inner lines with withInner, length labels with
    // lengthLabels), the seam line (withSeam), the fills and the seam
    // widths (seamWidths). Nothing when the piece is not visible. An object
    // id the store no longer has is dropped from the piece and reported
    // once, after the drawing, not from inside it.
    void Draw(bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, uint32_t colour);
    // The texts that drawing wrote on the piece last time, in order.
    std::vector<wxString> GetDrawnTexts() const;
    // A small red preview of the frame, scaled into the rectangle, model y
    // upward.
    void Draw(wxDC* dc, wxRect rect);
    // The frame, hole and (withInner) inner objects in the two colours;
    // objects the store lacks are skipped.
    void DrawObjs(uint32_t colour, bool withInner, uint32_t second);

protected:
    // Splits the edge where the cutter meets it (both cutter ends on it:
    // in three) and, with trimCut, drops the cutter's part outside the
    // piece; cut, start and end follow the trimming. pointId is the split
    // point's id; farPointId the far point's when its split failed.
    bool SplitAndJoin(CDataObj* edge, CDataObj** cut, CPointF** start, CPointF** end, bool trimCut, int& pointId,
                      int& farPointId);
    // Orders and orients the working pleat lines (and their companions)
    // from the A side to the B side and finds the outline runs they cross.
    bool PreparePlaitData(wxArrayInt* lines, wxArrayInt* flags, wxArrayInt* groupA, wxArrayInt* groupB,
                          bool keepOrder, wxArrayInt* companions);
    // Widens each group to a run of consecutive outline objects.
    void MakePlaitABGroup(wxArrayInt* groupA, wxArrayInt* groupB);
    // The points of the side that moves: the outline walked from `to`
    // until `stop`, and the inner points inside it.
    void FindDirectPts(CPointF* from, CPointF* to, CPointF* stop, wxArrayInt& pointIds);

    void MakeDirPolyline(CPolylineF* line, CPolylineFArray* arrow) const;
    void MakeEdgePolyline(CPolylineFArray* out) const;
    void MakeSewPolyline(CPolylineFArray* out) const;
    void MakeInnerPolyline(CPolylineFArray* out) const;
    void MakeFlagPolyline(CPolylineFArray* notches, CPolylineFArray* cutters, CPolylineFArray* holes,
                          bool onSeam);
    void MakeCharPolyline(float x, float y, bool full, CPolylineFArray* garment, CPolylineFArray* name,
                          CPolylineFArray* material, CPolylineFArray* size, CPolylineFArray* shrink) const;
    // The text's outlines at the piece's text height, centred on x, turned
    // by angle degrees about (x, y), appended to out.
    void GetStringVector(float x, float y, float angle, const wxString& text, CPolylineFArray* out) const;
    // The text's outlines centred on (x, y), standing above it or hanging
    // below, turned by angle degrees, in the current colour.
    void DrawText(float x, float y, float angle, const wxString& text, bool above);

private:
    friend class CPieceFillGrid;

    // The outlines of a text as DrawText last made them; a text drawn
    // again at the same place is not outlined again.
    struct DrawnText
    {
        wxString text;
        float x, y, angle, height;
        bool above;
        CPolylineFArray polylines;
    };

    // Where a curved edge's seam-width label stood at the last drawing, and
    // the curve's control points then: finding the middle of a curve by
    // length is dear.
    struct LabelAnchor
    {
        int id = 0;
        std::vector<float> points;
        float x = 0, y = 0;
    };
    void SeamLabelAnchor(CDataObj* obj, size_t slot, float& x, float& y);

    // Start, end and direction (degrees) of the grain line.
    void GrainLine(float& sx, float& sy, float& ex, float& ey, float& degrees) const;
    // The name line of the texts: name, times, how many are cut.
    wxString CountText() const;
    // Splices the cutter marks on the objects of order into the polylines
    // made from them, one per object in that order.
    void SpliceCutters(CPolylineFArray* polylines, const wxArrayInt& order, bool onSeam) const;
    void SpliceCutter(CPolylineFArray* polylines, int index, CFlagBase* flag, bool onSeam) const;
    // Drops an id the store lacks from every list of the piece.
    void DropUnknownObject(int id);

    // This new piece's lists (taken from the source) become copies on new
    // points, with the source's seams, multi-edges, corners, flags and, in
    // the base size, grading rules; the cutter's copy gets 1 cm of seam.
    void TakeCopiesFrom(CPiece* source, int cutId, bool base);
    // The pleat loop over the prepared working lines; the number made.
    // The objects before each cut that a smoothed side takes in are
    // collected in sideA and sideB, the inner lines made in innerLines.
    int PleatLines(int type, float depth, float lengthA, float lengthB, bool showInnerLines, bool counterclockwise,
                   bool smoothA, bool smoothB, const wxArrayInt& lines, const wxArrayInt& flags,
                   const wxArrayInt& companions, wxArrayInt& groupA, wxArrayInt& groupB, const CGrid& table,
                   std::vector<int>& sideA, std::vector<int>& sideB, std::vector<int>& innerLines);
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
    std::vector<DrawnText> m_drawnTexts;
    size_t m_drawnTextCount = 0;
    std::vector<LabelAnchor> m_labelAnchors;
    // The FrameHold that answers for the frame, or null.
    mutable const FrameHold* m_frameHold = nullptr;
};
