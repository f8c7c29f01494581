// The marker canvas: the whole-marker commands, undo and redo, and
// automatic marking.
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

void CMarkWnd::Undo()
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
    mark->Undo();
    RefreshPanel(true, true);
    Render(false);
}

void CMarkWnd::Redo()
{
    if (m_busy)
        return;
    wxBusyCursor wait;
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    task->NullCurPieces();
    mark->Redo();
    RefreshPanel(true, true);
    Render(false);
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
    RefreshPanel(false, true);
    RefreshPanel(true, false);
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

void CMarkWnd::AllRotate180()
{
    COneMark* mark = GetCurMark();
    if (!mark || mark->GetMarkPieceCount() == 0)
        return;
    mark->Rotate180();
    Render(false);
}

void CMarkWnd::AllHorzMirror()
{
    COneMark* mark = GetCurMark();
    if (!mark || mark->GetMarkPieceCount() == 0)
        return;
    mark->HorzMirror();
    Render(false);
}

void CMarkWnd::AllVertMirror()
{
    COneMark* mark = GetCurMark();
    if (!mark || mark->GetMarkPieceCount() == 0)
        return;
    mark->VertMirror();
    Render(false);
}

void CMarkWnd::CleanDirtyPiece()
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!mark)
        return;
    mark->ClearWillMark();
    task->NullCurPieces();
    RefreshPanel(true, true);
    Render(false);
}

void CMarkWnd::RunNester(CPieceNumArray* list, int mode, int minutes)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!list || (list->GetCount() == 0 && mode != 2) || !mark)
        return;
    if (m_nestWatcher)
        m_nestWatcher(*list, mode, minutes);
    RefreshPanel(true, false);
    task->SetCurMark(mark);
    RefreshPanel(false, true);
    Render(false);
}
