// The construction commands whose steps are not built yet. Each fails its
// step, so that a history holding one replays up to it and stops there with
// the step's number; a re-fit leaves the payload as it is. A command moves
// out of this file into its own when it is built.
#include "garvel/history/ActionList.h"

bool CActionList::DoMakePiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSetAvgEdge(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSetEdge(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSetCorner(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAddMulEdge(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoRemoveMulEdge(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDeleteFlag(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoExpandAvg(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoFrameDart(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDartHill(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoInnerDart(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoTransDart(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoTransDart2(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyPiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDeletePiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSetShrink(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAdjustPiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAddPieceInner(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoRemovePieceInner(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDrawCircle1(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDrawCircle2(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDrawCirque(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoOffsetPiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoResetSplinePointCount(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoCopyPiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoParallel(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoJoinObjs(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoPieceFill(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDeletePieceFill(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyPieceFill(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoBringPieceFillToBack(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSetLineType(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoWelt(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyGrain_Align(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyGrain(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoExpandExt(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDeleteAllPiece(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoRotate90(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoCopyConnect(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMirrorConnect(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoHorzVert(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSwapEdge(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSuture(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoEqualDivide(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSpecialCut(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoSetLineColor(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoPaste(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMeasureLength(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMeasure2PtDist(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoMeasureApeak(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAddNormalFlag(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyNormalFlag(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAddLabelFlag(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyLabelFlag(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAddObjDirFlag(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoAddCutFlag(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoModifyCutFlag(RECORD* record, bool)
{
    return StepNotBuilt(record);
}

bool CActionList::DoDeleteFlags(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoPointAlign(RECORD* record)
{
    return StepNotBuilt(record);
}

bool CActionList::DoLineAlign(RECORD* record)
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
