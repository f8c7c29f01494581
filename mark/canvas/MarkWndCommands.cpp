// The marker canvas: the whole-marker commands, undo and redo.
#include <wx/intl.h>
#include <wx/utils.h>

#include "garvel/marker/CurMarkPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceNum.h"
#include "mark/canvas/MarkWnd.h"
#include "platform/MessageBox.h"

bool CMarkWnd::CanUndo() const
{
    COneMark* mark = GetCurMark();
    return mark && mark->CanUndo();
}

bool CMarkWnd::CanRedo() const
{
    COneMark* mark = GetCurMark();
    return mark && mark->CanRedo();
}

void CMarkWnd::StepHistory(void (COneMark::*step)())
{
    // A mode with a pending operation would lose its place in the marker.
    if (m_busy)
        return;
    wxBusyCursor wait;
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    task->NullCurPieces();
    (mark->*step)();
    RefreshPanel(true, true);
    Render(false);
}

void CMarkWnd::Undo()
{
    StepHistory(&COneMark::Undo);
}

void CMarkWnd::Redo()
{
    StepHistory(&COneMark::Redo);
}

void CMarkWnd::ResetPiece()
{
    CMarkData* task = GetMarkData();
    if (task && task->GetCurPieces()->GetCount() > 0)
        HandMarkKey('R', true);
}

void CMarkWnd::ReclaimAllPiece()
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    // Only a plain Yes clears the table: a box closed without an answer
    // keeps it.
    if (ShowMessageBox(_("Be sure to clear current table ?"), _("Information"), wxYES_NO | wxICON_QUESTION, this) !=
        wxYES)
        return;
    task->NullCurPieces();
    mark->Clear(true);
    RefreshPanel(true, true);
    Render(true);
}

void CMarkWnd::CopyAll()
{
    COneMark* mark = GetCurMark();
    if (!mark || mark->GetMarkPieceCount() == 0)
        return;
    mark->Copy(1);
    RefreshPanel(true, true);
    Render(false);
}

void CMarkWnd::TurnPlaced(void (COneMark::*turn)())
{
    COneMark* mark = GetCurMark();
    if (!mark || mark->GetMarkPieceCount() == 0)
        return;
    (mark->*turn)();
    Render(false);
}

void CMarkWnd::AllRotate180()
{
    TurnPlaced(&COneMark::Rotate180);
}

void CMarkWnd::AllHorzMirror()
{
    TurnPlaced(&COneMark::HorzMirror);
}

void CMarkWnd::AllVertMirror()
{
    TurnPlaced(&COneMark::VertMirror);
}

void CMarkWnd::CleanDirtyPiece()
{
    RemoveParked(true);
}

void CMarkWnd::RemoveParked(bool record)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    // The step keeps a later Undo from bringing the parked pieces back.
    if (mark->ClearWillMark() && record)
        mark->SaveUndo();
    task->NullCurPieces();
    RefreshPanel(true, true);
    Render(false);
}
