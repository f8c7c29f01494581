/*
 * Builds a step's byte payload by appending each field, in call order, to one memory file, then
 * hands all the bytes to the canvas's history as one record. Each writer returns the payload so
 * fields chain, and a step's reader depends on exactly this order and these kinds.
 */
#include "design/tools/StepPayload.h"

#include "design/canvas/DesignWnd.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/PtGenMethod.h"

CStepPayload& CStepPayload::Int(int32_t value)
{
    m_file.Write(value);
    return *this;
}

CStepPayload& CStepPayload::Float(float value)
{
    m_file.Write(value);
    return *this;
}

CStepPayload& CStepPayload::Bool(bool value)
{
    m_file.Write(value);
    return *this;
}

CStepPayload& CStepPayload::Text(const wxString& value)
{
    m_file.Write(value);
    return *this;
}

CStepPayload& CStepPayload::Method(const CPtGenMethod& method)
{
    method.Save(&m_file);
    return *this;
}

CStepPayload& CStepPayload::Grid(const CGrid* grid)
{
    // A null table still writes an empty table, so a table stream is always present at this
    // position.
    if (grid)
        grid->Save(&m_file);
    else
        CGrid().Save(&m_file);
    return *this;
}

CStepPayload& CStepPayload::Number(const wxString& text, const CGrid* grid)
{
    return Text(text).Grid(grid);
}

CStepPayload& CStepPayload::Flag(const CFlagBase& flag)
{
    flag.Save(&m_file);
    return *this;
}

bool CStepPayload::Record(CDesignWnd* canvas, int type)
{
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    // A payload with a failed write is never passed on, so the history gets either all the bytes
    // or nothing.
    if (!history || m_file.Failed())
        return false;
    return history->AddRecord(type, m_file.GetData(), m_file.GetLength());
}
