#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Undo.h"
#include "garvel/foundation/Unit.h"

class CBSpline;
class CDataManage;
class CDataObj;
class CGarment;
class CGrid;
class CMemFile;
class CPiece;
class CPieceFillGrid;
class CPointF;
class CPtGenMethod;
class CSpline;
class CYardManage;
struct DartLegs;

// One recorded construction step: its type (1 to 103), and its parameters
// as the bytes of the CMemFile the recording tool wrote them into. The
// history owns its records and their payloads (malloc blocks; null when
// size is 0).
struct GARVEL_API RECORD
{
    int32_t type = 0;
    int32_t size = 0;
    char* data = nullptr;
};

typedef std::vector<RECORD*> CRecArray;
// Size name to the geometry of that size, in name order.
typedef std::map<wxString, CDataManage*> CSizeDataMap;

// The parametric design history of a garment: the ordered construction
// steps, the geometry of every size, the grading rules and the snapshot
// undo stack.
//
// A tool records a step through AddRecord. The step's construction command
// (one method per step type) reads the payload and builds on the shown
// size; in parametric mode, with the base size shown, the record is kept so
// that every size can be produced by replaying the records for it. Undo and
// redo restore whole snapshots of the result (never the records).
//
// Commands never trust their payloads: every object, point and piece they
// name is looked up and a missing one fails the step, and a payload that
// ends early or is damaged fails the step before anything is read past it.
// Places and values beyond model geometry (CMathOp::IsCoordinate), read or
// reached, fail the step too.
class GARVEL_API CActionList
{
public:
    // Re-fit commands take a second argument: with it set, they only bring
    // the per-size tables of their payload in line with the size table.
    typedef bool (CActionList::*Command)(RECORD* record);
    typedef bool (CActionList::*RefitCommand)(RECORD* record, bool refit);
    struct StepType
    {
        const char* name; // null: no such step
        Command command;
        RefitCommand refit;
    };
    static constexpr int FirstStep = 1;
    static constexpr int LastStep = 103;

    explicit CActionList(CGarment* owner);
    virtual ~CActionList();
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    // Frees the records, every size and every grading rule, empties the
    // undo stack; base and current size empty, index -1.
    void Destroy();

    // ---- the model
    CGarment* GetGarment() const { return m_owner; }
    // The shown size's store; null when it has none.
    CDataManage* GetDM() const;
    CDataManage* GetDM(const wxString& size) const;
    const CSizeDataMap& GetSizeData() const { return m_sizes; }
    bool DeleteData(const wxString& size);
    // Shows one size (and no longer all of them).
    void ShowSize(const wxString& size);
    void ShowAllSize(bool all) { m_showAll = all; }
    bool IsShowAllSize() const { return m_showAll; }
    wxString GetBaseSize() const { return m_baseSize; }
    // The size in which steps are recorded; normally set by GenNewData,
    // Load and ChangeSizeGrid.
    void SetBaseSize(const wxString& size) { m_baseSize = size; }
    wxString GetCurSize() const { return m_curSize; }
    int GetCurIndex() const { return m_curIndex; }
    int GetCount() const { return int(m_records.size()); }
    RECORD* GetRecord(int i) const;
    // The step's display name, translated; "Unknown" for no such record or
    // a type without a name.
    wxString GetRecordName(int i) const;
    CYardManage* GetYM() const { return m_yards.get(); }
    CPointF* GetLastPoint() const { return m_lastPoint; }
    bool CanModifyParam(int) const { return true; }
    // The shown size, or every size.
    void Draw(bool all, bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, unsigned long colour);
    // Steps are kept: parametric garment, base size shown.
    bool IsRecordMode() const;

    // The step table: name (untranslated), command and re-fit command of a
    // type; null outside 1 to 103.
    static const StepType* GetStepType(int type);
    static bool IsRefitType(int type);

    // ---- recording, executing and replaying
    // Executes the step on the shown size and, in record mode, keeps it
    // after the current index (dropping the redo tail). A failing step is
    // reported and undone.
    bool AddRecord(int type, const char* data, int size);
    // Executes a record on the shown size without keeping it.
    bool DoCommand(RECORD* record);
    // Executes the record after the current index, which moves to it.
    bool DoCommand();
    // Replays records 0 to the current index for the shown size; a failing
    // step is reported, and the size gets back what it had.
    bool Run();
    // Makes record i (clamped to -1 .. count - 1) the last executed one and
    // replays up to it.
    bool RunTo(int i);
    void SaveUndo();
    void Undo();
    void Redo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }

    // ---- point evaluation
    // The point a method gives in the shown size, measured from previous
    // for the relative kinds; a new point of the size unless the method
    // names an existing point. Null when it yields none.
    CPointF* NewPoint(CPtGenMethod& method, CPointF* previous);

    // ---- the history block of a document
    bool Save(CMemFile* file);
    bool Load(CMemFile* file);
    // The block of an older document: records dropped, one geometry for
    // every size.
    bool LoadCad1(CMemFile* file);

    // ---- sizes, units and grading
    void GenNewData();
    void ChangeSizeGrid();
    // One per-size table follows the size table: its columns, by position,
    // become the sizes; surplus columns go, a new size starts with the value
    // of the size before it (0 for the first).
    static void RepairYard(CGrid* sizeTable, CGrid* table);
    void ChangeUnit(UNIT from, UNIT to);
    void DoYard(const wxArrayInt& keys);
    void DoDeleteYard(const wxArrayInt& keys);
    void RefreshPieceData(const wxString& piece);
    void RefreshAllData();
    bool ConvertToFreehand();
    // Rebuilds a piece's seam allowance and fills after its outline moved.
    static void UpdateSewEdge(CPiece* piece);

    // ---- drawing commands
    bool DoDrawRect(RECORD* record, bool refit);
    bool DoDrawLine(RECORD* record, bool refit);
    bool DoDrawSpline(RECORD* record, bool refit);
    bool DoDrawSpline2(RECORD* record, bool refit);
    bool DoDrawPoint(RECORD* record);
    bool DoOffsetPt(RECORD* record, bool refit);
    bool DoDeleteObjects(RECORD* record);
    // A spline of the shown size made from a template: n entries of a stored
    // position and a point method; the anchored entries carry the others
    // with them. Null for fewer than two entries or a point that fails.
    CSpline* CreateSplineFromTemplateFile(CMemFile* file);
    // The piece goes; its objects stay as free objects.
    bool RepealPiece(CPiece* piece);

    // ---- trimming, extending, connecting and joining
    bool DoCutBE(RECORD* record);
    bool DoConnect(RECORD* record);
    bool DoCollide(RECORD* record);
    bool DoAdjustLength(RECORD* record);
    bool DoAdjustLength2(RECORD* record, bool refit);
    bool DoJoin(RECORD* record);

    // ---- spline edits and splitting
    bool DoRemoveSplinePt(RECORD* record);
    bool DoInsertPt(RECORD* record);
    bool DoAdjustSplineLen(RECORD* record, bool refit);
    bool DoAdjustSplineLen2(RECORD* record, bool refit);
    bool DoSplitByObj(RECORD* record);
    bool DoSplitByPt(RECORD* record, bool refit);
    // Splits a line or spline of the shown size at the point into two new
    // objects through it (first from the object's start); a circle opens
    // instead into a closed spline of 101 points from the point, under the
    // circle's id (only first is set). The parts keep the object's place in
    // its piece, share its seam widths at the point's position and take the
    // flags that lie on them; in the base size the grading rules that refer
    // to the object refer to the part that holds their point. With refresh
    // the piece's seam is made again. False for no point, another kind or a
    // spline that cannot be cut there.
    bool funSplit(CDataObj* object, CPointF* point, CDataObj** first, CDataObj** second, bool refresh);

    // ---- moving, stretching, mirroring and rotating
    bool DoMoveObjects(RECORD* record, bool refit);
    bool DoStretchObjs(RECORD* record);
    bool DoMirrorObjsAxis(RECORD* record);
    bool DoMirrorObjsPoint(RECORD* record, bool refit);
    // Mirrored copies across the line through two points: of objects
    // (payload: point ids A and B, the object ids, a flag byte), and of
    // objects and pieces (payload: the object ids, the piece names, point
    // ids A and B, a flag byte). Records of these layouts are built by the
    // mirroring steps and never kept.
    bool DoMirrorObjs2(RECORD* record);
    bool DoMirrorObjs3(RECORD* record);
    bool DoMirror(RECORD* record);
    bool DoRotateObjsPoint(RECORD* record, bool refit);
    bool DoRotateObjsAngle(RECORD* record, bool refit);

    // ---- spreading
    // Slash and spread: n cuts evenly along two edge runs of a piece, each
    // opened by its amounts and closed by a fold, or the edges made smooth.
    bool DoExpandAvg(RECORD* record, bool refit);
    // Fan spreading of an edge run about a base line at cut lines.
    bool DoExpandExt(RECORD* record, bool refit);
    // The angle (radians) by which p, turned about k1 one way and about k2
    // the other, has its two images d apart (within 0.001); 0 when d is not
    // above 0 or is not reached within 175 degrees.
    static float CalcuExpandAngle(float d, float px, float py, float k1x, float k1y, float k2x, float k2y);

    // ---- the construction commands: pieces, seams, flags, darts, pleats,
    // templates, cut slots, arcs, parallels, pasting, measuring, aligning
    bool DoMakePiece(RECORD* record);
    bool DoSetAvgEdge(RECORD* record);
    bool DoSetEdge(RECORD* record);
    bool DoSetCorner(RECORD* record);
    bool DoAddMulEdge(RECORD* record, bool refit);
    bool DoRemoveMulEdge(RECORD* record);
    bool DoAlike(RECORD* record, bool refit);
    bool DoDeleteFlag(RECORD* record);
    bool DoDoubleDiv(RECORD* record, bool refit);
    bool DoSplitPiece(RECORD* record);
    bool DoCombinePiece(RECORD* record);
    bool DoFrameDart(RECORD* record, bool refit);
    bool DoDartHill(RECORD* record);
    bool DoInnerDart(RECORD* record, bool refit);
    bool DoTransDart(RECORD* record);
    bool DoTransDart2(RECORD* record);

    // What the dart steps need of the objects they are given, tested as
    // their commands test it before they build, so that a tool can say what
    // is missing instead of recording a step that fails:
    // - a dart hill (step 29) closes against an outline object that runs
    //   on from the second leg's open end (once the mouth between the open
    //   ends is taken away; of the mouth's piece, or of the legs' piece,
    //   when there is one). False too for legs that are not two lines or
    //   splines of the store.
    static bool DartHillMeetsOutline(CDataManage* store, int leg1, int leg2);
    // - a dart transfer (steps 31 and 32) turns the leg that the first of
    //   the turning objects to share an end point with a leg shares it with
    //   (legA asked first). The id of that leg; -1 when no turning object
    //   shares an end point with either leg, or there are none.
    static int TransferMovingLeg(CDataManage* store, int legA, int legB, const std::vector<int>& turning);

    bool DoModifyPiece(RECORD* record);
    bool DoDeletePiece(RECORD* record);
    bool DoSetShrink(RECORD* record);
    bool DoAdjustPiece(RECORD* record);
    bool DoAddPieceInner(RECORD* record);
    bool DoRemovePieceInner(RECORD* record);
    bool DoDrawCircle1(RECORD* record, bool refit);
    bool DoDrawCircle2(RECORD* record, bool refit);
    bool DoDrawCirque(RECORD* record, bool refit);
    bool DoOffsetPiece(RECORD* record);
    bool DoResetSplinePointCount(RECORD* record);
    bool DoCopyPiece(RECORD* record);
    bool DoParallel(RECORD* record, bool refit);
    bool DoJoinObjs(RECORD* record);
    bool DoPieceFill(RECORD* record, bool refit);
    bool DoDeletePieceFill(RECORD* record);
    bool DoModifyPieceFill(RECORD* record, bool refit);
    bool DoBringPieceFillToBack(RECORD* record);
    // A fill step's payload written anew with its table brought in line
    // with the size table.
    void RefitFillStep(RECORD* record, CGrid& table, const wxString& name, CPieceFillGrid& pattern);
    bool DoSetLineType(RECORD* record);
    bool DoWelt(RECORD* record, bool refit);
    bool DoModifyGrain_Align(RECORD* record);
    bool DoModifyGrain(RECORD* record);
    bool DoDeleteAllPiece(RECORD* record);
    bool DoRotate90(RECORD* record);
    bool DoCopyConnect(RECORD* record);
    bool DoMirrorConnect(RECORD* record);
    bool DoHorzVert(RECORD* record);
    bool DoSwapEdge(RECORD* record);
    bool DoSuture(RECORD* record);
    bool DoPlait(RECORD* record, bool refit);
    bool DoEqualDivide(RECORD* record);
    bool DoSpecialCut(RECORD* record);
    bool DoSetLineColor(RECORD* record);
    bool DoPaste(RECORD* record);
    bool DoMeasureLength(RECORD* record);
    bool DoMeasure2PtDist(RECORD* record, bool refit);
    bool DoMeasureApeak(RECORD* record, bool refit);
    bool DoAddNormalFlag(RECORD* record, bool refit);
    bool DoModifyNormalFlag(RECORD* record, bool refit);
    bool DoAddLabelFlag(RECORD* record);
    bool DoModifyLabelFlag(RECORD* record);
    bool DoAddObjDirFlag(RECORD* record);
    bool DoAddCutFlag(RECORD* record, bool refit);
    bool DoModifyCutFlag(RECORD* record, bool refit);
    bool DoDeleteFlags(RECORD* record);
    bool DoPointAlign(RECORD* record);
    bool DoLineAlign(RECORD* record);
    bool DoCutSlot(RECORD* record);
    bool DoShiftCutSlot(RECORD* record);
    bool DoDeleteCutSlot(RECORD* record);
    bool DoSplitCutSlot(RECORD* record);
    bool DoMakeTemplate(RECORD* record);
    bool DoModifyTemplateName(RECORD* record);
    bool DoMakeTemplate2(RECORD* record);
    bool DoMakeTemplate3(RECORD* record);
    bool DoCutSlot2(RECORD* record);
    // What a template step reads of its payload.
    struct TemplateForm;

    // The record's payload becomes what the stream holds (the stream is
    // left empty); the old payload is freed as it was allocated. Nothing
    // changes for a stream whose writing failed. The step editors replace
    // payloads through this too.
    static void ReplacePayload(RECORD* record, CMemFile& file);

protected:
    // ---- what the commands share
    // A stream over a copy of the record's payload; false for no record.
    static bool OpenPayload(const RECORD* record, CMemFile& file);
    // A number: its expression text (a count beyond the payload fails),
    // then its per-size table, whose values must be model geometry
    // (CMathOp::IsCoordinate).
    static bool ReadNumber(CMemFile& file, wxString& text, CGrid& table);
    static bool ReadText(CMemFile& file, wxString& text);
    // Opens the payload and reads the piece name it starts with: the piece
    // of that name in the shown size, null when there is no store, the
    // payload ends or no piece has the name.
    CPiece* OpenPieceStep(const RECORD* record, CMemFile& file, wxString& name);
    // A place, x then y: false unless both are model geometry.
    static bool ReadPlace(CMemFile& file, float& x, float& y);
    // Brings a per-size table or every table of a point method in line with
    // the garment's size table.
    void RepairTable(CGrid& table);
    void RepairMethod(CPtGenMethod& method);
    // The sizes: the size table's columns but the last, in order.
    wxArrayString GetSizeNames() const;
    // The pieces of the store whose outline the point is a corner or frame
    // point of get their seams rebuilt.
    void RefreshPiecesAt(CDataManage* store, int pointId);

    // ---- what the editing commands share
    // A count, then that many int32 ids; false for a count the payload
    // cannot hold.
    static bool ReadIds(CMemFile& file, std::vector<int>& ids);
    // A count, then that many texts.
    static bool ReadNames(CMemFile& file, std::vector<wxString>& names);
    // A number's two parts in the shown size: the expression's value and
    // the table's cell.
    float ExpressionValue(const wxString& text) const;
    float TableValue(const CGrid& table) const;
    // The first crossing of object a with object b, both extended, as a new
    // point of the shown size; null when they do not cross.
    CPointF* CrossPoint(int a, int b);
    // Deletes a point that the method made for the step when no object
    // uses it; a point the method names stays.
    void DropMadePoint(CPointF* point, const CPtGenMethod& method);
    // One use of a point more, and one less (an unused point goes).
    static void HoldPoint(CPointF* point);
    static void ReleasePoint(CPointF* point);
    // The spline's control points become s, new points along its curve (or
    // the given curve) from s to e, then e. With ascending, a stretch whose
    // ends lie against the curve's direction is cut in the curve's direction
    // and read backwards. False when the stretch cannot be cut out; the
    // spline is then unchanged.
    bool RePick(CSpline* spline, CPointF* s, CPointF* e, CBSpline* curve = nullptr, bool ascending = false);
    // The pieces whose outline holds one of the objects get their seams
    // made again, each once.
    void RefreshPiecesOf(CDataManage* store, const std::vector<int>& ids);
    void RefreshPieceOf(CDataObj* obj);
    // Both rotate commands: the objects and the named pieces turn about the
    // centre by the angle from the from-point to the to-point (when given)
    // or by the degrees, in place or as copies.
    bool RotateObjs(const std::vector<int>& ids, const std::vector<wxString>& names, CPtGenMethod& centre,
                    CPtGenMethod* from, CPtGenMethod* to, float degrees, bool copy);

    // ---- flags the commands move along
    void ReplaceFlagPt(CDataManage* store, int from, int to);
    void RepealPieceFlags(CDataManage* store, CPiece* piece);
    // The piece that a grading target of the base size lies in; null when
    // none.
    CPiece* PieceOfTarget(int key) const;

    // ---- what the spreading commands share
    // The cuts of a slash and spread on the oriented runs; the moving set
    // holds the piece's points that may still move.
    bool SpreadStepped(CDataManage* store, CPiece* piece, std::vector<int>& runA, std::vector<int>& runB,
                       float amountA, float amountB, int n, bool inner, bool ccw, std::set<int>& moving);
    bool SpreadSmooth(CDataManage* store, CPiece* piece, const std::vector<int>& runA, const std::vector<int>& runB,
                      float amountA, float amountB, int n, bool inner, std::set<int>& moving);
    enum class JointResult
    {
        Done,
        Skip,
        Fail
    };
    // Where a cut line crosses object index of the run: a joint it passes
    // through, or a split there (the parts take the object's place). Skip
    // when the split fails, Fail when an object of the run is gone.
    JointResult ExpandJoint(CDataManage* store, std::vector<int>& run, size_t index, CDataObj* cut, CPointF*& x,
                            int& before, int& after);
    // The cuts of a fan spread, in order, with their amounts in the shown
    // size; K and N are the hinges.
    bool FanOut(CDataManage* store, const std::vector<int>& cuts, const std::vector<float>& amounts,
                std::vector<int>& edge, std::vector<int>& base, CPointF* hingeK, CPointF* hingeN, bool dartHill,
                bool smooth, bool inner);

    // ---- what the template steps share
    bool GenTemplate(TemplateForm& form);
    // A piece's seam lines become its frame objects (the outline ones go to
    // its inner lines) and the seam allowance goes.
    bool SeamLinesToFrame(CDataManage* store, CPiece* piece);
    void RoundTemplateCorners(const wxString& name, const bool corners[4], float radius);

    // ---- what the dart transfers share
    // The region's object that the new dart line cuts, opened there: K0
    // stays outside, D is the region's own copy (K0 is held until the
    // caller releases it); aloneInside tells that only the region used K0.
    bool CutForTransfer(CDataObj* line, std::vector<int>& region, const DartLegs& legs, bool byCrossing,
                        CPointF*& k0, CPointF*& d, bool& aloneInside);
    // A new dart line that crosses the fixed leg inside it ends at the
    // moving leg; both legs lose their apex ends and the region is joined
    // onto the pivot.
    bool CloseInside(CDataObj*& line, DartLegs& legs, CPointF* pivot, std::vector<int>& region, CPointF*& d);

private:
    static const StepType s_steps[LastStep + 1];
    static void FreeRecord(RECORD* record);
    void FreeRecordsAfter(int index);
    void WriteSnapshot(CMemFile& file);
    // Restores a snapshot: every size block goes back into the size of its
    // own name; a block of a size that is gone is skipped.
    void ReadSnapshot(CMemFile& file);
    // Reads a snapshot as the undo stack hands it out (taking the image);
    // nothing for none.
    void ReadImage(char* image, int length);
    // Run without the busy window.
    bool Replay();
    void EnterSize(const wxString& name, CDataManage* store);
    void DeleteAllSizes();

    CGarment* m_owner;
    CRecArray m_records;
    int m_curIndex = -1;
    wxString m_baseSize;
    wxString m_curSize;
    bool m_showAll = false;
    CSizeDataMap m_sizes;
    std::unique_ptr<CYardManage> m_yards;
    CPointF* m_lastPoint = nullptr;
    CUndo m_undo;
};
