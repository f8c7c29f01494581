// The construction commands whose steps are not built yet. Each fails its
// step, so that a history holding one replays up to it and stops there with
// the step's number; a re-fit leaves the payload as it is. A command moves
// out of this file into its own when it is built.
#include "garvel/history/ActionList.h"

bool CActionList::DoAlike(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDoubleDiv(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSplitPiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoCombinePiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoPlait(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoCutSlot(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoShiftCutSlot(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDeleteCutSlot(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSplitCutSlot(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMakeTemplate(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyTemplateName(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMakeTemplate2(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMakeTemplate3(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoCutSlot2(RECORD* record)
{
    return StepNotBuilt(record);
}
