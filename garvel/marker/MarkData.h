#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/ObjectArray.h"
#include "garvel/marker/PieceDataArray.h"

class CMarkDataManage;
class CMemFile;
class COneMark;
class CPieceData;
class CPieceDataManage;

// The markers of a task; the task deletes them.
class COneMarkArrayPtr : public CPointerArray<COneMark>
{
};

// One marking task of a marker project: which garment sizes to cut how many
// times (the rows), the marker-side pieces the rows ask for, one marker per
// cloth, the pieces in hand, the paging and the view flags of the marker
// window.
//
// A row's size is the piece's size name followed by one grain mark: "顺"
// laid as drawn, "逆" turned against the grain. A task piece carries the
// row's whole size, mark included. The pieces come in three lists, all
// owned: as drawn, their mirrored twins, and one preview per garment piece.
// They are never stored: RefleshPieceData makes them again from the
// project's stored piece sets.
class GARVEL_API CMarkData
{
public:
    CMarkData() = default;
    virtual ~CMarkData();
    // Copies rows, flags, paging, pieces and markers; a task assigned to
    // itself stays as it is.
    CMarkData& operator=(const CMarkData& other);
    CMarkData(const CMarkData&) = delete;

    // ---- record
    // Save is false without a stream or when it fails. Load empties the task
    // first; versions below 2 lack the last two view flags. A count the
    // bytes left cannot hold, or a record that ends early, is damage: false.
    bool Save(CMemFile* f) const;
    bool Load(CMemFile* f, uint32_t version);

    // A row's or a task piece's size as the user reads it: the grain mark
    // that ends it in the user's language. The size itself, as rows, pieces
    // and files keep it, is unchanged; a size without a mark comes back as
    // it is.
    static wxString ShownSize(const wxString& size);

    // ---- settings
    const wxString& GetTaskName() const { return m_name; }
    void SetTaskName(const wxString& name) { m_name = name; }
    bool IsMaterialGroup() const { return m_materialGroup; }
    void SetMaterialGroup(bool on) { m_materialGroup = on; }
    bool IsAutoPage() const { return m_autoPage; }
    void EnableAutoPage(bool on) { m_autoPage = on; }
    // In metres.
    float GetPageLength() const { return m_pageLength; }
    void SetPageLength(float length) { m_pageLength = length; }

    bool IsShowSew() const { return m_showSew; }
    void EnableShowSew(bool on) { m_showSew = on; }
    bool IsShowFrame() const { return m_showFrame; }
    void EnableShowFrame(bool on) { m_showFrame = on; }
    bool IsShowInner() const { return m_showInner; }
    void EnableShowInner(bool on) { m_showInner = on; }
    bool IsFillPiece() const { return m_fillPiece; }
    void EnableFillPiece(bool on) { m_fillPiece = on; }
    bool IsShowGarment() const { return m_showGarment; }
    void EnableShowGarment(bool on) { m_showGarment = on; }
    bool IsShowMaterial() const { return m_showMaterial; }
    void EnableShowMaterial(bool on) { m_showMaterial = on; }
    bool IsShowName() const { return m_showName; }
    void EnableShowName(bool on) { m_showName = on; }
    bool IsShowSize() const { return m_showSize; }
    void EnableShowSize(bool on) { m_showSize = on; }
    bool IsShowGrain() const { return m_showGrain; }
    void EnableShowGrain(bool on) { m_showGrain = on; }
    bool IsShowShrink() const { return m_showShrink; }
    void EnableShowShrink(bool on) { m_showShrink = on; }
    bool IsShowSizeSN() const { return m_showSizeSN; }
    void EnableShowSizeSN(bool on) { m_showSizeSN = on; }
    bool IsShowSetIndex() const { return m_showSetIndex; }
    void EnableShowSetIndex(bool on) { m_showSetIndex = on; }

    CCurMarkPieces* GetCurPieces() { return &m_curPieces; }
    void SetCurPieces(const CCurMarkPieces& pieces) { m_curPieces = pieces; }
    void NullCurPieces() { m_curPieces.Empty(); }

    // ---- rows. Files and sizes compare exactly; "first" is in row order.
    // A row of the same file and size takes the new sets; else a copy is
    // appended.
    void AddTable(const MARKTABLE& row);
    int GetTableCount() const { return int(m_tables.GetCount()); }
    MARKTABLE* GetTable(int index);
    bool DeleteTable(int index);
    bool DeleteTable(const wxString& file, const wxString& size);
    // Every row of the file.
    void DeleteTable(const wxString& file);
    void EmptyTable() { m_tables.Empty(); }
    int GetMarkSet(const wxString& file, const wxString& size) const;
    bool SetMarkSet(const wxString& file, const wxString& size, int sets);
    // The distinct files of the rows, in row order.
    void GetGarments(wxArrayString* files) const;
    // The distinct sizes of the file's rows, in row order.
    void GetGarmentSizes(const wxString& file, wxArrayString* sizes) const;

    // ---- markers
    // The marker of that cloth, made and appended when there is none.
    COneMark* AddMark(const wxString& cloth);
    COneMark* GetMark(const wxString& cloth) const;
    COneMark* GetMark(int index) const;
    int GetMarkCount() const { return int(m_marks.GetCount()); }
    void GetMarksName(wxArrayString* names) const;
    COneMark* GetCurMark() const { return m_curMark; }
    // Makes the marker current (null when it is none of this task's: false),
    // points every marker at this task's pieces and counts the pieces again.
    bool SetCurMark(COneMark* mark);
    bool SetCurMark(const wxString& cloth);
    // The marker's place among the task's markers; -1 when it is none of
    // them (also for null).
    int IndexOfMark(const COneMark* mark) const;
    bool DeleteMark(COneMark* mark);
    bool DeleteMark(int index);
    bool DeleteMark(const wxString& cloth);
    // Gives the marker every task piece as a target (with the material
    // group on, only those whose material is the marker's cloth).
    void DistributeMark(COneMark* mark);

    // ---- pieces
    CPieceData* GetPiece(const wxString& file, const wxString& name, const wxString& size, bool mirrored) const;
    CPieceData* GetPiece(const ONEPIECE& id) const;
    // The identity of a task piece; empty strings and a null piece for one
    // that is not the task's.
    ONEPIECE GetPieceInfo(CPieceData* piece) const;
    CPieceData* GetPreviewPiece(const wxString& file, const wxString& name) const;
    int GetPieceCount() const { return int(m_pieces.GetCount()); }
    CPieceData* GetPieceAt(int index) const;
    int GetInvPieceCount() const { return int(m_invPieces.GetCount()); }
    CPieceData* GetInvPieceAt(int index) const;
    int GetPreviewCount() const { return int(m_previewPieces.GetCount()); }
    CPieceData* GetPreviewAt(int index) const;
    // "file\nname" of the current marker's targets, or of the previews
    // without one; each entry once.
    void GetPieces(wxArrayString* pieces) const;
    // The current marker's target sizes, or the rows' sizes without one.
    void GetSizes(wxArrayString* sizes) const;
    void GetAllMaterial(wxArrayString& materials) const;
    void GetGarmentMaterial(const wxString& file, wxArrayString& materials) const;
    // What of the piece no marker has been given yet.
    int GetNoDistPieceCount(CPieceData* piece, bool mirrored) const;
    // Makes the pieces again from the project's stored sets; contours asks
    // the markers to rebuild their collision contours too.
    void RefleshPieceData(CMarkDataManage* manage, bool contours);
    // Drops the targets whose piece the task no longer has, then what each
    // marker no longer needs.
    void DeleteUnUsedData();
    void RenameDesignFileName(const wxString& from, const wxString& to);

    // ---- whole task
    // Rows, pieces, markers, pieces in hand and name go; flags and paging
    // stay.
    void Destroy();
    // The pieces go, and each marker's cache, contours and undo.
    void DestroyTempData();
    // Like operator=, but the markers keep their settings and targets only,
    // the view flags are not copied and no marker is current.
    void CopyTarget(const CMarkData& other);
    // Takes over an edited CopyTarget copy: name, paging, (with tables) the
    // rows, then the markers and their targets.
    void UpdateTarget(CMarkDataManage* manage, CMarkData& other, bool tables);

protected:
    void DestroyPieceData();
    void ExtractPreview(CPieceDataManage* set);

private:
    // Copies rows, name, paging, material group and clones the pieces.
    void CopyCommon(const CMarkData& other);

    wxString m_name;
    CMarkTableArray m_tables;
    bool m_materialGroup = true;
    CPieceDataArrayPtr m_pieces;
    CPieceDataArrayPtr m_invPieces;
    CPieceDataArrayPtr m_previewPieces;
    CCurMarkPieces m_curPieces;
    COneMarkArrayPtr m_marks;
    COneMark* m_curMark = nullptr;
    bool m_autoPage = false;
    float m_pageLength = 1.5f;
    bool m_showSew = true;
    bool m_showFrame = false;
    bool m_showInner = false;
    bool m_fillPiece = false;
    bool m_showGarment = false;
    bool m_showMaterial = false;
    bool m_showName = false;
    bool m_showSize = true;
    bool m_showGrain = true;
    bool m_showShrink = false;
    bool m_showSizeSN = false;
    bool m_showSetIndex = false;
};
