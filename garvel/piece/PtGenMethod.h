#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"

class CGrid;
class CMemFile;
class pgmParam;

// How one point is constructed, so that the construction can be replayed in
// every size: a kind (0 none, 1 to 18 the constructions, see kinds below)
// and the parameter object of that kind's class, which the method owns.
// A method of kind 1 to 18 always holds its parameters; kind 0 and a kind
// read from a stream that names no construction hold none.
//
//   1 pgmFree            7 pgmDirLen         13 pgmDividerApeak
//   2 pgmCapPt           8 pgmParallel       14 pgmApeakFoot
//   3 pgmCapObjLen       9 pgmParallelFree   15 pgmApeak
//   4 pgmCapObjLenCross 10 pgmAngleLen       16 pgmApeakApeak
//   5 pgmCapObjScale    11 pgmRotate         17 pgmAngleLen2
//   6 pgmCross          12 pgmDivider        18 pgmRotate2
//
// The history evaluates methods into points; this class holds, streams and
// copies them.
class GARVEL_API CPtGenMethod
{
public:
    static constexpr int32_t KindCount = 18;
    // The kinds a direction or target method inside another method may have:
    // those that need no previous point.
    static constexpr int32_t FirstNestedKind = 2;
    static constexpr int32_t LastNestedKind = 6;

    // Brings one per-size table (second) in line with the size table (first).
    typedef void (*RepairFunc)(CGrid* sizeTable, CGrid* table);

    CPtGenMethod() = default;
    // Deep copies: nothing is shared with the source afterwards.
    CPtGenMethod(const CPtGenMethod& other);
    CPtGenMethod& operator=(const CPtGenMethod& other);
    ~CPtGenMethod();

    int32_t GetKind() const { return m_kind; }
    // Null for kind 0 and for a kind that names no construction.
    pgmParam* GetParam() const { return m_param; }
    // Frees the method and makes it one of the kind with default parameters,
    // which it returns for the caller to fill. A kind outside 1 to 18 is kept
    // with no parameters (null), as Load keeps it.
    pgmParam* SetKind(int32_t kind);
    // Kind 0, no parameters.
    void Free();

    // The int32 kind, then the parameters, if any. A kind 7 or 8 method whose
    // nested method LoadNested would refuse is not written at all (false):
    // nothing is saved that cannot be loaded again.
    bool Save(CMemFile* file) const;
    // False for a null stream, a record that ends early or is damaged (the
    // method is then left empty, kind 0), and for a kind outside 0 to 18,
    // which the method keeps, with no parameters, and after which nothing
    // more is read.
    bool Load(CMemFile* file);
    // A method inside another one: as Load, but only the kinds 2 to 6 and
    // the unset kind 0 (a direction or target not chosen yet) are taken; any
    // other kind fails before anything after it is read, so that a damaged
    // record cannot nest without end.
    bool LoadNested(CMemFile* file);

    // Calls repair(sizeTable, table) on every per-size table of the method,
    // those of a nested method first.
    void RepairYard(RepairFunc repair, CGrid* sizeTable);

    // A new parameter object of the kind's class; null outside 1 to 18.
    static pgmParam* NewParam(int32_t kind);

private:
    // Kind 0 (nothing more to read) and the kinds first to last.
    bool LoadKinds(CMemFile* file, int32_t first, int32_t last);
    // The kinds LoadNested takes.
    static bool IsNestedKind(int32_t kind) { return kind == 0 || (kind >= FirstNestedKind && kind <= LastNestedKind); }
    // The method inside a kind 7 or 8 method; null for the other kinds.
    const CPtGenMethod* Nested() const;

    int32_t m_kind = 0;
    pgmParam* m_param = nullptr;
};
