// The editors of the step parameter dialog: each reads its step's payload
// (CStepFields), builds its rows, or takes its controls back in the same
// order and writes the payload anew. A payload that does not read whole
// gets no rows, leaves the step not editable and is never written.
#include "design/param/ModifyParamDlg.h"
#include "design/param/StepFields.h"
#include "garvel/history/ActionList.h"

void CModifyParamDlg::BuildSegmentEditor(RECORD* record, bool build)
{
    CStepFields fields;
    if (!fields.Read(record))
        return;
    bool editable = false;
    for (CPtGenMethod& end : fields.methods)
        editable = BuildPointEditor(&end, build) || editable;
    if (build)
        m_editable = editable;
    else
        WritePayload(record, fields);
}

void CModifyParamDlg::BuildDrawPointEditor(RECORD* record, bool build)
{
    CStepFields fields;
    if (!fields.Read(record))
        return;
    NumberRow(wxS("X"), fields.floats[0], build);
    NumberRow(wxS("Y"), fields.floats[1], build);
    if (build)
        m_editable = true;
    else
        WritePayload(record, fields);
}
