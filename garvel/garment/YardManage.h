#pragma once

#include <vector>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CActionList;
class CDataManage;
class CFlagBase;
class CGarment;
class CGrid;
class CMemFile;
class CPiece;
class CPointF;
class CYardMethod;

// The grading rules of a garment, in the order in which they are applied
// (a rule may depend on the ones before it). Several rules share a target
// only when all but one are alignment rules; GetYard never returns an
// alignment rule.
class GARVEL_API CYardManage
{
public:
    explicit CYardManage(CGarment* garment = nullptr) : m_garment(garment) {}
    virtual ~CYardManage();
    // A copy holds copies of the rules, made for it, so that neither
    // manager frees the other's rules.
    CYardManage(const CYardManage& other);
    CYardManage& operator=(const CYardManage& other);

    CGarment* GetGarment() const { return m_garment; }
    void Destroy();
    int GetCount() const { return int(m_rules.size()); }
    // -1 when the rule is not in the list.
    int GetIndex(const CYardMethod* rule) const;
    CYardMethod* FromIndex(int i) const;
    // The list itself, in order; the manager owns what it holds.
    std::vector<CYardMethod*>& GetAllYards() { return m_rules; }

    // The first rule of the target, alignment rules skipped.
    CYardMethod* GetYard(int key) const;
    CYardMethod* GetYard(const CPointF* pt) const;
    // The target's rule, appended when there is none. Null for a flag
    // target whose flag is no notch or cut flag of the base size.
    CYardMethod* NewYard(int key);
    CYardMethod* NewYard(const CPointF* pt);
    // A new alignment rule of the target, also beside its other rules,
    // keeping the direction to ref (the target itself: its place only).
    CYardMethod* NewAlignYard(int key);
    CYardMethod* NewAlignYard(int key, int ref);
    // The target's rule; for a point without one, a new normal rule whose
    // offsets are read off the sizes: where objects a and b cross in each
    // size (when both exist and cross there), else where the point lies.
    CYardMethod* GenYard(int key, int objectA, int objectB);
    CYardMethod* GenYard(const CPointF* pt);
    // The rule of a notch or cut flag of the base size; for a flag without
    // one, a new segment-length rule from its edge's start, whose offsets
    // are read off the flag's place in the sizes. Null for other flags.
    CYardMethod* GenYard(CFlagBase* flag);
    // The target's normal rule: rules of other methods listed before it go;
    // without one, GenYard.
    CYardMethod* ForceGenYard(int key);
    CYardMethod* ForceGenYard(const CPointF* pt);
    CYardMethod* CopyYard(int from, int to);
    // Every rule of the target, alignment rules included. With renumber and
    // a flag key, the rules of later flags follow the flags down one index.
    bool DeleteYard(int key, bool renumber);
    bool DeleteYard(const CPointF* pt);
    // Each rule of the other manager, in order, is given to the rule of the
    // same target here (made when missing; skipped when it cannot be).
    void Append(CYardManage* other);
    void ReplacePt(int oldId, int newId);
    void ReplaceEdge(int oldId, int newId);
    void RotatePieceYard(CPiece* piece, float degrees);
    void MirrorPieceYard(CPiece* piece, float x, float y);
    void RepairYard(CGrid* sizeTable);
    void ChangeUnit(UNIT from, UNIT to);

    // Grades the whole garment: the rules applied in order, each seeing only
    // itself and the ones before it, then the seams of the graded pieces
    // rebuilt.
    void DoYard();

    // The rule block: a count, then the rule records. Load refuses (false,
    // no rules) a block whose count is more than its bytes can hold or
    // that holds a record of an unknown method or cut short.
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    // The block of an older document: its rules are read and dropped, and
    // rules are made anew from the base size's pieces and their flags.
    // Refused like Load.
    bool LoadCad1(CMemFile* file);

private:
    CActionList* GetHistory() const;
    CDataManage* GetBaseStore() const;
    // Reads the count and the rule records into the list (or drops them);
    // false for a damaged block.
    bool ReadRules(CMemFile* file, bool keep);
    // Puts the rule at the end of the list; returns it.
    CYardMethod* Add(CYardMethod* rule);
    // The step texts of a derived rule from the first size off the base
    // whose offset is not 0 (column 0 only, or both).
    static void SetStepTexts(CYardMethod* rule, int baseRow, bool vertical);
    // The flag of a key in the base size when it is a notch or a cut flag.
    CFlagBase* GradedFlag(int key) const;
    // Whether the rule's target lies on the piece.
    bool IsOnPiece(const CYardMethod* rule, const CPiece* piece) const;

    CGarment* m_garment;
    std::vector<CYardMethod*> m_rules;
};
