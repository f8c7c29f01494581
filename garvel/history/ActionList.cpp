/*
 * CActionList keeps a design's history: an ordered list of recorded drawing steps, one drawing
 * store per garment size, the yard rules, and an undo stack of snapshots. A step type is an index
 * into a static table that maps it either to a plain command or to a refit method. In record mode,
 * AddRecord cuts off the redo branch after the current index, then appends and runs the new step.
 * Outside record mode it runs the step once without keeping it. Replay rebuilds the current size's
 * drawing by running the records from the start up to the current index. Snapshots hold the index,
 * the yard rules and every size's store, so Undo and Redo restore all three together.
 */
#include "garvel/history/ActionList.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"

namespace {
// The busy cursor and the busy window need the GUI: without it (a console
// program, a test without display) there is nothing to show.
bool GuiShown()
{
    // Asked of the console base: without the GUI the instance is no wxApp.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    // True only when an application instance exists, it runs a GUI, and the call comes from the
    // main thread, because wx GUI objects may only be made there.
    return app && app->IsGUI() && wxIsMainThread();
}

// Shows the busy cursor for as long as the object lives, and only when GuiShown allows it;
// otherwise it holds nothing.
class BusyCursor
{
public:
    BusyCursor()
    {
        if (GuiShown())
            m_cursor.reset(new wxBusyCursor);
    }

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};

// Like BusyCursor, but shows a small window with the given text while it lives.
class BusyWindow
{
public:
    explicit BusyWindow(const wxString& text)
    {
        if (GuiShown())
            m_window.reset(new wxBusyInfo(text));
    }

private:
    std::unique_ptr<wxBusyInfo> m_window;
};

// Shows an information box with an OK button, used to report a failed step or replay.
void Inform(const wxString& text)
{
    ShowMessageBox(text, _("Information"), wxOK | wxICON_INFORMATION);
}
} // namespace

// ---------------------------------------------------------------- step types

#define STEP(name, method) {name, &CActionList::method, nullptr}
// STEP fills the plain command slot and REFIT the refit slot; DoCommand calls a refit method with
// false as its second argument.
#define REFIT(name, method) {name, nullptr, &CActionList::method}
// NONE leaves the name null, so GetStepType reports no step at that index and GetRecordName shows
// it as Unknown.
#define NONE {nullptr, nullptr, nullptr}

// Indexed directly by record type, so an entry's position is its type number; the numeric comments
// mark every tenth index, up to index 103. Inserting or removing an entry shifts every later type
// and misreads records already stored. Indices 0, 36, 56 and 79 are NONE. wxTRANSLATE only marks
// the names for extraction; GetRecordName translates them.
const CActionList::StepType CActionList::s_steps[LastStep + 1] = {
    NONE,
    REFIT(wxTRANSLATE("Draw rectangle"), DoDrawRect),
    REFIT(wxTRANSLATE("Draw segment"), DoDrawLine),
    REFIT(wxTRANSLATE("Draw spline"), DoDrawSpline),
    STEP(wxTRANSLATE("Delete object"), DoDeleteObjects),
    STEP(wxTRANSLATE("Split and pick object between two object"), DoCutBE),
    STEP(wxTRANSLATE("Connect two object"), DoConnect),
    STEP(wxTRANSLATE("Extend object to another object"), DoCollide),
    STEP(wxTRANSLATE("Adjust object length"), DoAdjustLength),
    REFIT(wxTRANSLATE("Offset point"), DoOffsetPt),
    STEP(wxTRANSLATE("Connect tow object as one object"), DoJoin), // 10
    STEP(wxTRANSLATE("Remove a spline point"), DoRemoveSplinePt),
    STEP(wxTRANSLATE("Inser a point on spline"), DoInsertPt),
    REFIT(wxTRANSLATE("Adjust spline length with specify length"), DoAdjustSplineLen),
    STEP(wxTRANSLATE("Split object with two object crossed point"), DoSplitByObj),
    REFIT(wxTRANSLATE("Split object by specify point"), DoSplitByPt),
    STEP(wxTRANSLATE("Generate piece"), DoMakePiece),
    STEP(wxTRANSLATE("Set edge slot"), DoSetAvgEdge),
    STEP(wxTRANSLATE("Set edge slot"), DoSetEdge),
    STEP(wxTRANSLATE("Set corner type"), DoSetCorner),
    REFIT(wxTRANSLATE("Set mul edge"), DoAddMulEdge), // 20
    STEP(wxTRANSLATE("Remove mul edge"), DoRemoveMulEdge),
    REFIT(wxTRANSLATE("Alike object"), DoAlike),
    STEP(wxTRANSLATE("Delete flag"), DoDeleteFlag),
    REFIT(wxTRANSLATE("Double dividers"), DoDoubleDiv),
    STEP(wxTRANSLATE("Split piece"), DoSplitPiece),
    STEP(wxTRANSLATE("Combine tow piece as one piece"), DoCombinePiece),
    REFIT(wxTRANSLATE("Average expand"), DoExpandAvg),
    REFIT(wxTRANSLATE("Add frame dart"), DoFrameDart),
    STEP(wxTRANSLATE("Generate dart hill"), DoDartHill),
    REFIT(wxTRANSLATE("Add inner dart"), DoInnerDart), // 30
    STEP(wxTRANSLATE("Translate dart and cut"), DoTransDart),
    STEP(wxTRANSLATE("Translate dart"), DoTransDart2),
    STEP(wxTRANSLATE("Modify piece property"), DoModifyPiece),
    STEP(wxTRANSLATE("Delete piece"), DoDeletePiece),
    STEP(wxTRANSLATE("Water shrinkage"), DoSetShrink),
    NONE,
    STEP(wxTRANSLATE("Adjust piece"), DoAdjustPiece),
    STEP(wxTRANSLATE("Add piece inner line"), DoAddPieceInner),
    STEP(wxTRANSLATE("Remove piece inner line"), DoRemovePieceInner),
    REFIT(wxTRANSLATE("Draw circle"), DoDrawCircle1), // 40
    REFIT(wxTRANSLATE("Draw circle"), DoDrawCircle2),
    REFIT(wxTRANSLATE("Draw cirque"), DoDrawCirque),
    STEP(wxTRANSLATE("Move piece"), DoOffsetPiece),
    STEP(wxTRANSLATE("Reset spline point count"), DoResetSplinePointCount),
    REFIT(wxTRANSLATE("Adjust spline length with specify length"), DoAdjustSplineLen2),
    STEP(wxTRANSLATE("Copy piece"), DoCopyPiece),
    REFIT(wxTRANSLATE("Adjust object length"), DoAdjustLength2),
    REFIT(wxTRANSLATE("Draw parallel line/spline"), DoParallel),
    STEP(wxTRANSLATE("Mirror object with axis"), DoMirrorObjsAxis),
    REFIT(wxTRANSLATE("Mirror object with tow point"), DoMirrorObjsPoint), // 50
    STEP(wxTRANSLATE("Join objects"), DoJoinObjs),
    REFIT(wxTRANSLATE("Fill piece"), DoPieceFill),
    STEP(wxTRANSLATE("Delete current filled piece grid"), DoDeletePieceFill),
    REFIT(wxTRANSLATE("Modify current filled piece grid"), DoModifyPieceFill),
    STEP(wxTRANSLATE("Bring current filled piece to back"), DoBringPieceFillToBack),
    NONE,
    STEP(wxTRANSLATE("Set line type"), DoSetLineType),
    REFIT(wxTRANSLATE("Welt"), DoWelt),
    STEP(wxTRANSLATE("Modify grain"), DoModifyGrain_Align),
    STEP(wxTRANSLATE("Modify grain"), DoModifyGrain), // 60
    STEP(wxTRANSLATE("Draw point"), DoDrawPoint),
    REFIT(wxTRANSLATE("Expand extent"), DoExpandExt),
    STEP(wxTRANSLATE("Stretch object"), DoStretchObjs),
    STEP(wxTRANSLATE("Mirror object"), DoMirror),
    STEP(wxTRANSLATE("Delete all piece"), DoDeleteAllPiece),
    STEP(wxTRANSLATE("Rotate object"), DoRotate90),
    STEP(wxTRANSLATE("Copy connect"), DoCopyConnect),
    STEP(wxTRANSLATE("Mirror connect"), DoMirrorConnect),
    REFIT(wxTRANSLATE("Move object"), DoMoveObjects),
    REFIT(wxTRANSLATE("Rotate object"), DoRotateObjsPoint), // 70
    REFIT(wxTRANSLATE("Rotate object"), DoRotateObjsAngle),
    STEP(wxTRANSLATE("Make objects to horz or vert"), DoHorzVert),
    STEP(wxTRANSLATE("Swap piece edge"), DoSwapEdge),
    STEP(wxTRANSLATE("Simulate suture"), DoSuture),
    REFIT(wxTRANSLATE("Gererate plait"), DoPlait),
    STEP(wxTRANSLATE("Equal divide"), DoEqualDivide),
    REFIT(wxTRANSLATE("Draw spline"), DoDrawSpline2),
    STEP(wxTRANSLATE("Special Cut"), DoSpecialCut),
    NONE,
    STEP(wxTRANSLATE("Set line color"), DoSetLineColor), // 80
    STEP(wxTRANSLATE("Paste objects from clipboard"), DoPaste),
    STEP(wxTRANSLATE("Measure length"), DoMeasureLength),
    REFIT(wxTRANSLATE("Measure two point distance"), DoMeasure2PtDist),
    REFIT(wxTRANSLATE("Measure point to object distance"), DoMeasureApeak),
    REFIT(wxTRANSLATE("Add normal flag"), DoAddNormalFlag),
    REFIT(wxTRANSLATE("Modify normal flag"), DoModifyNormalFlag),
    STEP(wxTRANSLATE("Add label flag"), DoAddLabelFlag),
    STEP(wxTRANSLATE("Modify label flag"), DoModifyLabelFlag),
    STEP(wxTRANSLATE("Add object direct cut"), DoAddObjDirFlag),
    REFIT(wxTRANSLATE("Add cut flag"), DoAddCutFlag), // 90
    REFIT(wxTRANSLATE("Modify cut flag"), DoModifyCutFlag),
    STEP(wxTRANSLATE("Delete flag"), DoDeleteFlags),
    STEP(wxTRANSLATE("Point align"), DoPointAlign),
    STEP(wxTRANSLATE("Line align"), DoLineAlign),
    STEP(wxTRANSLATE("Cut slot"), DoCutSlot),
    STEP(wxTRANSLATE("Shift cut slot direct"), DoShiftCutSlot),
    STEP(wxTRANSLATE("Delete cut slot"), DoDeleteCutSlot),
    STEP(wxTRANSLATE("Split cut slot"), DoSplitCutSlot),
    STEP(wxTRANSLATE("Generate template"), DoMakeTemplate),
    STEP(wxTRANSLATE("Modify template name"), DoModifyTemplateName), // 100
    STEP(wxTRANSLATE("Generate template"), DoMakeTemplate2),
    STEP(wxTRANSLATE("Generate template"), DoMakeTemplate3),
    STEP(wxTRANSLATE("Cut slot"), DoCutSlot2),
};

#undef STEP
#undef REFIT
#undef NONE

// Returns null for types outside FirstStep..LastStep and for gaps with a null name. For example,
// type 36 yields null.
const CActionList::StepType* CActionList::GetStepType(int type)
{
    if (type < FirstStep || type > LastStep || !s_steps[type].name)
        return nullptr;
    return &s_steps[type];
}

// True only for a known type whose entry fills the refit slot. Type 1 (Draw rectangle) gives true,
// type 4 (Delete object) gives false, and unknown types give false.
bool CActionList::IsRefitType(int type)
{
    const StepType* step = GetStepType(type);
    return step && step->refit;
}

// ---------------------------------------------------------------- the model

CActionList::CActionList(CGarment* owner) : m_owner(owner), m_yards(new CYardManage(owner))
{
}

CActionList::~CActionList()
{
    Destroy();
}

// A record's data is allocated with malloc, so it is released with free, and the record itself
// with delete; null is ignored.
void CActionList::FreeRecord(RECORD* record)
{
    if (!record)
        return;
    free(record->data);
    delete record;
}

// Keeps positions 0..index and frees the rest from the back; an index of -1 or below frees
// everything. With 5 records and index 2, it keeps 3 and frees positions 4, then 3.
void CActionList::FreeRecordsAfter(int index)
{
    const size_t keep = index < 0 ? 0 : size_t(index) + 1;
    while (m_records.size() > keep)
    {
        FreeRecord(m_records.back());
        m_records.pop_back();
    }
}

// The map owns its stores, so each is deleted before the map is cleared.
void CActionList::DeleteAllSizes()
{
    for (auto& entry : m_sizes)
        delete entry.second;
    m_sizes.clear();
}

// Returns to an empty history. m_lastPoint is cleared before the stores are deleted because it
// points into one of them.
void CActionList::Destroy()
{
    FreeRecordsAfter(-1);
    m_baseSize.clear();
    m_curSize.clear();
    m_showAll = false;
    m_curIndex = -1;
    m_lastPoint = nullptr;
    m_yards->Destroy();
    DeleteAllSizes();
    m_undo.Destroy();
}

CDataManage* CActionList::GetDM() const
{
    return GetDM(m_curSize);
}

CDataManage* CActionList::GetDM(const wxString& size) const
{
    auto it = m_sizes.find(size);
    return it == m_sizes.end() ? nullptr : it->second;
}

// m_lastPoint is cleared when it belongs to the store being removed, so it never outlives that
// store. Returns false when the size is unknown.
bool CActionList::DeleteData(const wxString& size)
{
    auto it = m_sizes.find(size);
    if (it == m_sizes.end())
        return false;
    CDataManage* store = it->second;
    m_sizes.erase(it);
    if (m_lastPoint && m_lastPoint->GetPM() == store->GetPM())
        m_lastPoint = nullptr;
    delete store;
    return true;
}

// Takes ownership of store and files it under name, deleting any store already there; the store is
// also told its size name.
void CActionList::EnterSize(const wxString& name, CDataManage* store)
{
    DeleteData(name);
    store->SetSize(name);
    m_sizes[name] = store;
}

// The store for size need not exist yet; GetDM then returns null and Draw shows nothing.
void CActionList::ShowSize(const wxString& size)
{
    m_curSize = size;
    m_showAll = false;
}

// An out-of-range index gives null, so DoCommand past the last record fails instead of reading
// beyond the vector.
RECORD* CActionList::GetRecord(int i) const
{
    return i >= 0 && i < GetCount() ? m_records[size_t(i)] : nullptr;
}

wxString CActionList::GetRecordName(int i) const
{
    const RECORD* record = GetRecord(i);
    const StepType* step = record ? GetStepType(record->type) : nullptr;
    return wxGetTranslation(step ? step->name : wxTRANSLATE("Unknown"));
}

// Steps are kept only when the owner uses the action list and the shown size is the base size;
// otherwise AddRecord runs a step once and discards it.
bool CActionList::IsRecordMode() const
{
    return m_owner && m_owner->IsUseActList() && m_curSize == m_baseSize;
}

// Draws only the current size unless m_showAll is set, in which case it draws every store in map
// order; the colour is narrowed to 32 bits.
void CActionList::Draw(bool all, bool withInner, bool lengthLabels, bool withSeam, bool seamWidths,
                       unsigned long colour)
{
    if (!m_showAll)
    {
        if (CDataManage* store = GetDM())
            store->Draw(all, withInner, lengthLabels, withSeam, seamWidths, uint32_t(colour));
        return;
    }
    for (auto& entry : m_sizes)
        entry.second->Draw(all, withInner, lengthLabels, withSeam, seamWidths, uint32_t(colour));
}

// Takes the names of every column of the owner's size grid except the last, so 4 columns give the
// names of columns 0 to 2. Returns an empty list without an owner or grid.
wxArrayString CActionList::GetSizeNames() const
{
    wxArrayString names;
    CGrid* table = m_owner ? m_owner->GetSizeGrid() : nullptr;
    if (!table)
        return names;
    for (int i = 0; i + 1 < table->GetColumnCount(); ++i)
        names.Add(table->GetColumn(i)->GetName());
    return names;
}

// ---------------------------------------------------------------- recording and execution

bool CActionList::AddRecord(int type, const char* data, int size)
{
    BusyCursor busy;
    const bool recording = IsRecordMode();
    // What the step may change besides the drawing, kept aside so that a
    // failing step leaves the history exactly as it found it: the index,
    // the records it would cut off and, when it would start the stack
    // afresh, the undo stack itself.
    const int indexBefore = m_curIndex;
    // Holds the records after the current index: taken out of the list, but freed only once the
    // step succeeds, so a failure can put them back.
    CRecArray cutOff;
    CUndo stackBefore;
    bool stackSetAside = false;
    if (recording)
    {
        CDataManage* store = GetDM();
        if (m_curIndex >= 0 && (!store || store->IsEmpty()))
        {
            // An empty drawing starts the design afresh. Only a drawing in
            // which nothing that a step made is left is empty: stand-alone
            // points, a piece, a label free on the drawing or any other flag
            // keep it from being so, and their steps are kept.
            m_curIndex = -1;
            // The old stack moves into stackBefore, and the fresh stack gets a first snapshot of
            // the empty drawing at index -1.
            m_undo.Swap(stackBefore);
            stackSetAside = true;
            SaveUndo();
        }
        // The records after the current index form a redo branch that the new step replaces. With
        // index 2 and 6 records, 3 are kept and 3 are set aside.
        const size_t keep = m_curIndex < 0 ? 0 : size_t(m_curIndex) + 1;
        if (m_records.size() > keep)
        {
            cutOff.assign(m_records.begin() + std::ptrdiff_t(keep), m_records.end());
            m_records.resize(keep);
        }
    }
    // A failing step is undone from the snapshot before it: there must be
    // one, even for the first step of a new history.
    if (m_undo.GetTop() < 0)
    {
        // The original stack, empty here, is set aside only once, so a failure swaps back exactly
        // what was there before.
        if (!stackSetAside)
        {
            m_undo.Swap(stackBefore);
            stackSetAside = true;
        }
        SaveUndo();
    }
    // Marks where the new record will sit, so a failure frees just that record.
    const size_t countBefore = m_records.size();

    RECORD* record = new RECORD;
    record->type = type;
    // The record gets its own malloc'd copy of the data; when size is not positive or malloc
    // fails, the record carries no copied data.
    if (data && size > 0)
    {
        record->data = static_cast<char*>(malloc(size_t(size)));
        if (record->data)
        {
            std::memcpy(record->data, data, size_t(size));
            record->size = size;
        }
    }

    bool ok;
    if (recording)
    {
        // DoCommand() advances m_curIndex onto the appended record before running it.
        m_records.push_back(record);
        ok = DoCommand();
    }
    else
    {
        // The record runs directly and is freed at once; m_curIndex does not move.
        ok = DoCommand(record);
        FreeRecord(record);
    }
    if (ok)
    {
        // The snapshot after the step lets Undo return to the state before it; the cut-off records
        // can only now be freed.
        SaveUndo();
        for (RECORD* dropped : cutOff)
            FreeRecord(dropped);
        return true;
    }

    // Back to the state before the step, which the stack's current snapshot
    // holds. Nothing of the failed step is kept: neither its half-built
    // drawing nor its record, so nothing failed can be redone.
    char* image = nullptr;
    int length = 0;
    // The top snapshot is either the one taken at the start of this call or the one saved by the
    // last successful step.
    m_undo.Current(&image, &length);
    ReadImage(image, length);
    m_curIndex = indexBefore;
    // Frees the appended record in record mode; outside it the count is unchanged, so nothing is
    // freed. The cut-off records then return in their order.
    FreeRecordsAfter(int(countBefore) - 1);
    m_records.insert(m_records.end(), cutOff.begin(), cutOff.end());
    if (stackSetAside)
        m_undo.Swap(stackBefore);
    // Said once the drawing is back as it was, so that the box stands over
    // what the message says.
    Inform(_("The step could not be done; the drawing is as it was before it."));
    return false;
}

// Runs the table entry for the record's type, preferring the refit slot. A null record or unknown
// type fails, and any exception becomes a failure like a false return.
bool CActionList::DoCommand(RECORD* record)
{
    const StepType* step = record ? GetStepType(record->type) : nullptr;
    if (!step)
        return false;
    try
    {
        if (step->refit)
            return (this->*step->refit)(record, false);
        return (this->*step->command)(record);
    }
    catch (...)
    {
        return false;
    }
}

// The index moves first, so after a failure m_curIndex names the step that failed.
bool CActionList::DoCommand()
{
    ++m_curIndex;
    return DoCommand(GetRecord(m_curIndex));
}

bool CActionList::Run()
{
    // The busy window stays up for the whole replay.
    BusyWindow busy(wxString::Format(_("Generate date of %s"), m_curSize));
    return Replay();
}

// The undo stack is cleared first, so nothing can be undone after a replay. The drawing and yard
// rules are saved before the store is emptied. The rules are always restored afterwards, and the
// drawing only when a step fails.
bool CActionList::Replay()
{
    const int target = m_curIndex;
    m_undo.Destroy();
    CDataManage* store = GetDM();
    if (!store)
        return false;
    CMemFile before;
    store->Save(&before);
    store->Destroy();
    m_lastPoint = nullptr;
    CMemFile rules;
    m_yards->Save(&rules);

    m_curIndex = -1;
    bool ok = true;
    // Runs records 0..target; a target of -1 runs none and leaves an empty drawing.
    while (m_curIndex < target)
    {
        if (!DoCommand())
        {
            ok = false;
            break;
        }
    }
    const int failed = m_curIndex;

    rules.SeekToBegin();
    m_yards->Load(&rules);
    if (!ok)
    {
        m_curIndex = target;
        m_lastPoint = nullptr;
        before.SeekToBegin();
        store->Load(&before);
        // failed + 1 turns the index into a one-based step number: a failure at index 4 reports
        // step 5.
        Inform(wxString::Format(_("Do the %d step error! System will restore to original data!"), failed + 1));
    }
    return ok;
}

// Clamps i to -1..count-1: with 5 records, 9 becomes 4 and -3 becomes -1. On failure Replay has
// already restored the drawing, and only the index is put back here.
bool CActionList::RunTo(int i)
{
    if (i < -1)
        i = -1;
    if (i > GetCount() - 1)
        i = GetCount() - 1;
    const int remembered = m_curIndex;
    m_curIndex = i;
    const bool ok = Run();
    if (!ok)
        m_curIndex = remembered;
    return ok;
}

// ---------------------------------------------------------------- snapshots

void CActionList::WriteSnapshot(CMemFile& file)
{
    // Layout: the index as a 32-bit integer, then the yard rules, then each size store's own block
    // in map order.
    file.Write(int32_t(m_curIndex));
    m_yards->Save(&file);
    for (auto& entry : m_sizes)
        entry.second->Save(&file);
}

void CActionList::ReadSnapshot(CMemFile& file)
{
    int32_t index = -1;
    file.Read(index);
    m_curIndex = index;
    m_yards->Load(&file);
    m_lastPoint = nullptr;
    // Each block is expected to start with its size name, which is peeked here and then rewound so
    // the store's Load reads the whole block.
    while (!file.IsEOF())
    {
        // The block names its size: it goes back into that size only. A
        // size made since the snapshot keeps what it has; a block of a
        // size that is gone is read past.
        const int at = file.GetPos();
        wxString size;
        file.Read(size);
        file.SeekFromBegin(at);
        CDataManage* store = GetDM(size);
        if (store)
        {
            // A block that fails to load stops the reading; any blocks after it are left unread.
            if (!store->Load(&file))
                break;
            continue;
        }
        // A temporary store reads the block of a size that no longer exists, only to move past it.
        CDataManage gone(m_owner);
        if (!gone.Load(&file))
            break;
    }
}

void CActionList::ReadImage(char* image, int length)
{
    // A null image, as from an empty stack, leaves everything unchanged.
    if (!image)
        return;
    CMemFile file;
    file.Attach(image, length);
    ReadSnapshot(file);
}

void CActionList::SaveUndo()
{
    CMemFile file;
    WriteSnapshot(file);
    // A snapshot is pushed only when writing it succeeded.
    if (!file.Failed())
        m_undo.SaveUndo(file.GetData(), file.GetLength());
}

void CActionList::Undo()
{
    // The previous snapshot brings back the index, the yard rules and every store together.
    if (!CanUndo())
        return;
    char* data = nullptr;
    int length = 0;
    m_undo.Undo(&data, &length);
    ReadImage(data, length);
}

void CActionList::Redo()
{
    // Like Undo, but it moves forward to the next snapshot on the stack.
    if (!CanRedo())
        return;
    char* data = nullptr;
    int length = 0;
    m_undo.Redo(&data, &length);
    ReadImage(data, length);
}
