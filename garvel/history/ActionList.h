#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Undo.h"
#include "garvel/foundation/Unit.h"

class CDataManage;
class CGarment;
class CGrid;
class CMemFile;
class CPiece;
class CPointF;
class CPtGenMethod;
class CSpline;
class CYardManage;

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

    // ---- the commands still to come: each fails the step for now
    bool DoCutBE(RECORD* record);
    bool DoConnect(RECORD* record);
    bool DoCollide(RECORD* record);
    bool DoAdjustLength(RECORD* record);
    bool DoJoin(RECORD* record);
    bool DoRemoveSplinePt(RECORD* record);
    bool DoInsertPt(RECORD* record);
    bool DoAdjustSplineLen(RECORD* record, bool refit);
    bool DoSplitByObj(RECORD* record);
    bool DoSplitByPt(RECORD* record, bool refit);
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
    bool DoExpandAvg(RECORD* record, bool refit);
    bool DoFrameDart(RECORD* record, bool refit);
    bool DoDartHill(RECORD* record);
    bool DoInnerDart(RECORD* record, bool refit);
    bool DoTransDart(RECORD* record);
    bool DoTransDart2(RECORD* record);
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
    bool DoAdjustSplineLen2(RECORD* record, bool refit);
    bool DoCopyPiece(RECORD* record);
    bool DoAdjustLength2(RECORD* record, bool refit);
    bool DoParallel(RECORD* record, bool refit);
    bool DoMirrorObjsAxis(RECORD* record);
    bool DoMirrorObjsPoint(RECORD* record, bool refit);
    bool DoJoinObjs(RECORD* record);
    bool DoPieceFill(RECORD* record, bool refit);
    bool DoDeletePieceFill(RECORD* record);
    bool DoModifyPieceFill(RECORD* record, bool refit);
    bool DoBringPieceFillToBack(RECORD* record);
    bool DoSetLineType(RECORD* record);
    bool DoWelt(RECORD* record, bool refit);
    bool DoModifyGrain_Align(RECORD* record);
    bool DoModifyGrain(RECORD* record);
    bool DoExpandExt(RECORD* record, bool refit);
    bool DoStretchObjs(RECORD* record);
    bool DoMirror(RECORD* record);
    bool DoDeleteAllPiece(RECORD* record);
    bool DoRotate90(RECORD* record);
    bool DoCopyConnect(RECORD* record);
    bool DoMirrorConnect(RECORD* record);
    bool DoMoveObjects(RECORD* record, bool refit);
    bool DoRotateObjsPoint(RECORD* record, bool refit);
    bool DoRotateObjsAngle(RECORD* record, bool refit);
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

protected:
    // ---- what the commands share
    // A stream over a copy of the record's payload; false for no record.
    static bool OpenPayload(const RECORD* record, CMemFile& file);
    // The record's payload becomes what the stream holds.
    static void ReplacePayload(RECORD* record, CMemFile& file);
    // A number: its expression text (a count beyond the payload fails),
    // then its per-size table.
    static bool ReadNumber(CMemFile& file, wxString& text, CGrid& table);
    static bool ReadText(CMemFile& file, wxString& text);
    // Brings a per-size table or every table of a point method in line with
    // the garment's size table.
    void RepairTable(CGrid& table);
    void RepairMethod(CPtGenMethod& method);
    // The sizes: the size table's columns but the last, in order.
    wxArrayString GetSizeNames() const;
    // The pieces of the store whose outline the point is a corner or frame
    // point of get their seams rebuilt.
    void RefreshPiecesAt(CDataManage* store, int pointId);
    // A command whose Part is not built yet: the step fails.
    bool StepNotBuilt(RECORD* record);

    // ---- flags the commands move along (the sizes keep no flags yet, so
    // there is nothing to move)
    void ReplaceFlagPt(CDataManage* store, int from, int to);
    void RepealPieceFlags(CDataManage* store, CPiece* piece);
    // The piece that a grading target of the base size lies in; null when
    // none.
    CPiece* PieceOfTarget(int key) const;

private:
    static const StepType s_steps[LastStep + 1];
    static void FreeRecord(RECORD* record);
    void FreeRecordsAfter(int index);
    void WriteSnapshot(CMemFile& file);
    // Restores a snapshot: every size block goes back into the size of its
    // own name; a block of a size that is gone is skipped.
    void ReadSnapshot(CMemFile& file);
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
