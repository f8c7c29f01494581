#pragma once

#include <vector>

#include "garvel/GarvelExport.h"

class CGarment;
class CPiece;
class CPointF;
class CYardMethod;

// The grading rules of a garment, in order. So far what the geometry of a
// size needs: finding, making, copying, renumbering and turning rules.
class GARVEL_API CYardManage
{
public:
    explicit CYardManage(CGarment* garment = nullptr) : m_garment(garment) {}
    virtual ~CYardManage();
    CYardManage(const CYardManage&) = delete;
    CYardManage& operator=(const CYardManage&) = delete;

    void Destroy();
    int GetCount() const { return int(m_rules.size()); }
    CYardMethod* FromIndex(int i) const;
    // The first rule of the target, alignment rules skipped.
    CYardMethod* GetYard(int key) const;
    CYardMethod* GetYard(const CPointF* pt) const;
    CYardMethod* NewYard(const CPointF* pt);
    CYardMethod* GenYard(int pointId, int objectA, int objectB);
    CYardMethod* ForceGenYard(int pointId);
    CYardMethod* CopyYard(int from, int to);
    // With renumber and a flag key, the rules of later flags follow.
    bool DeleteYard(int key, bool renumber);
    bool DeleteYard(const CPointF* pt);
    void ReplacePt(int oldId, int newId);
    void ReplaceEdge(int oldId, int newId);
    void RotatePieceYard(CPiece* piece, float angle);
    void MirrorPieceYard(CPiece* piece, float ux, float uy);

private:
    CGarment* m_garment;
    std::vector<CYardMethod*> m_rules;
};
