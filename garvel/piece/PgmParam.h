#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"

class CGrid;
class CMemFile;

// The parameters of one point method: the base of one class per method kind.
// Every kind carries an offset that the evaluator adds to the constructed
// point (the free point ignores it). The fields are public: the capture code
// fills them, the step editor changes them and the history reads them.
//
// Load reads into a fresh object and takes its fields over only when the
// whole record was read (LoadWhole), so a damaged record leaves the object
// as it was; the stream is left where reading stopped.
class GARVEL_API pgmParam
{
public:
    pgmParam() = default;
    pgmParam(const pgmParam& other) = default;
    virtual ~pgmParam() = default;

    // The two offsets as float32.
    virtual bool Load(CMemFile* file);
    virtual bool Save(CMemFile* file) const;
    // Copies every field of a source of the same class; from another class
    // only the offsets, the one part the two share.
    virtual pgmParam& operator=(const pgmParam& other);

    float dx = 0;
    float dy = 0;

protected:
    // The body of every class's Load: reads with read(fresh) into a fresh
    // object of the class and takes it over only when the whole record was
    // read, so that a damaged record leaves self as it was.
    template <class T, class Read> static bool LoadWhole(T& self, CMemFile* file, Read read)
    {
        T fresh;
        if (!file || !read(fresh))
            return false;
        self = fresh;
        return true;
    }
    // The body of every class's operator=(const pgmParam&): every field from
    // a source of the same class, otherwise only the offsets.
    template <class T> static T& AssignFrom(T& self, const pgmParam& other)
    {
        if (const T* same = dynamic_cast<const T*>(&other))
            return self = *same;
        self.pgmParam::operator=(other);
        return self;
    }

    // Offsets, positions, lengths and angles are refused unless they are
    // model coordinates (CMathOp::IsCoordinate).
    static bool ReadOffsets(CMemFile* file, float& x, float& y);
    static bool ReadCoordinate(CMemFile* file, float& v);
    // A text whose byte count is checked against what the stream still
    // holds: a damaged count must fail, not read on at a wrong place.
    static bool ReadText(CMemFile* file, wxString& text);
    // A per-size table, into the table only when the record is whole.
    static bool ReadTable(CMemFile* file, CGrid& table);
    // A number as the records keep it: the text of its expression, then its
    // per-size table.
    static bool ReadNumber(CMemFile* file, wxString& text, CGrid& table);
    static bool WriteNumber(CMemFile* file, const wxString& text, const CGrid& table);

    // The layout that the length-along-an-object kinds and the dividers on a
    // perpendicular share: offsets, two ids, a flag, a text and a table. Load
    // reads into the fields as it goes: callers pass a fresh object.
    static bool LoadIdIdFlagNumber(CMemFile* file, pgmParam& param, int32_t& id1, int32_t& id2, bool& flag,
                                   wxString& text, CGrid& table);
    static bool SaveIdIdFlagNumber(CMemFile* file, const pgmParam& param, int32_t id1, int32_t id2, bool flag,
                                   const wxString& text, const CGrid& table);
};
