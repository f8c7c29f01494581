#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/foundation/MemFile.h"

class CDesignWnd;
class CFlagBase;
class CGrid;
class CPtGenMethod;

// The parameters of one step as a tool writes them, field by field, and
// the step recorded into the open garment's history:
//     CStepPayload payload;
//     payload.Method(first);
//     payload.Method(second);
//     payload.Record(m_canvas, 2);
// Strings go as an int32 byte count and their bytes, a point method and a
// table as their own streams, a graded number as its text and its table.
class CStepPayload
{
public:
    CStepPayload& Int(int32_t value);
    CStepPayload& Float(float value);
    CStepPayload& Bool(bool value);
    CStepPayload& Text(const wxString& value);
    CStepPayload& Method(const CPtGenMethod& method);
    // A null table is written as an empty one.
    CStepPayload& Grid(const CGrid* grid);
    CStepPayload& Number(const wxString& text, const CGrid* grid);
    // The flag's own record.
    CStepPayload& Flag(const CFlagBase& flag);

    // Records the step with the bytes written so far (through
    // CActionList::AddRecord, which reports and undoes a step that fails);
    // false when there is no history, the payload could not be written or
    // the step was not kept.
    bool Record(CDesignWnd* canvas, int type);

    const CMemFile& File() const { return m_file; }

private:
    CMemFile m_file;
};
