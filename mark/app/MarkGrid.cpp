#include "mark/app/MarkGrid.h"

CMarkGrid::CMarkGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style)
{
}

void CMarkGrid::SetMarkData(CMarkData* task)
{
    m_task = task;
}

void CMarkGrid::DrawGrid(wxDC*)
{
}

void CMarkGrid::RepeatLastPick()
{
}
