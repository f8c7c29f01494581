#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "output/PolylineFBase.h"

class CDataManage;
class CDataObj;
class CMemFile;
class CPolylineFArray;

// The model's float polyline: the output library's polyline with the
// model's record, the path of a drawing object, lengthening and shortening
// at the ends, and the model's own wave line. It adds no data, so it is
// passed and stored by value like its base; the flag byte it stores is the
// base's cut mark.
class GARVEL_API CPolylineF : public CPolylineFBase
{
public:
    // A record written before the flag byte was stored starts with the
    // count; a later one of the older layout announces the byte with this.
    static constexpr int32_t OlderFlagMarker = 0x66778899;

    CPolylineF() = default;
    CPolylineF(const CPolylineF&) = default;
    ~CPolylineF() = default;
    CPolylineF& operator=(const CPolylineF&) = default;
    CPolylineF& operator=(const CPolylineFBase& other)
    {
        CPolylineFBase::operator=(other);
        return *this;
    }

    // Flag byte, int32 point count, then the points as float x, y pairs.
    // False only without a stream.
    bool Save(CMemFile* file) const;
    // Replaces the points and the flag byte by the record's. False without
    // a stream, for a count the remaining data cannot hold and for a point
    // that is not a model coordinate (CMathOp::IsCoordinate); the polyline
    // is then empty.
    bool Load(CMemFile* file);
    // The older layout: the flag byte is there only behind OlderFlagMarker;
    // without it the flag stays as it was.
    bool LoadCad1(CMemFile* file);

    // A list of polylines: the int32 count, then each record. False only
    // without a stream.
    static bool SaveArray(CMemFile* file, const CPolylineFArray& polylines);
    // Appends the list's polylines. A stream that ends before the count
    // gives none and true; a count the bytes left cannot hold, or a record
    // that cannot be read, is damage: false, the polylines read before it
    // stay.
    static bool LoadArray(CMemFile* file, CPolylineFArray& polylines);

    // The path of the store's object with that id; 0, and nothing changed,
    // when there is none.
    int FromVector(CDataManage* store, int id);
    // Replaces the points by the object's path and takes its cut flag:
    // a line's two points, a spline's samples, a circle sampled with 50 to
    // 500 segments (more for larger circles) and closed. Returns the point
    // count; 0 for an object of another kind or without its geometry, whose
    // flag is then not taken.
    int FromVector(CDataObj* obj);

    // Lengthens (positive) or shortens (negative) the polyline by the
    // amounts along its end segments, the start first. Shortening keeps the
    // part beyond the cut point, and only works while that point lies on the
    // end segment.
    void Extend(float atStart, float atEnd);

    // Appends one polyline: a smooth wave of amplitude wave / 2 that turns
    // every wave / 2 along this polyline, first to the left. A polyline not
    // longer than wave / 2 gives an empty polyline; a wave that is not a
    // positive length, or one too fine to show (more than 500 crests),
    // gives this polyline as it is.
    void MakeWaveLine(CPolylineFArray* out, float wave) override;
};
