#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/marker/PieceDataArray.h"

class CGarment;
class CMemFile;

// The marker-side pieces of one garment, every piece of every size, in
// generation or file order. They travel as the piece-data section, after
// the history in the garment document and once per garment in a marker
// project; a marker program knows a garment's pieces only from it.
class GARVEL_API CPieceDataManage
{
public:
    // The section's first 18 bytes: this text and a zero byte.
    static const char* const SectionTag;
    static constexpr int SectionTagSize = 18;
    // Written after the tag; read and not used.
    static constexpr int32_t SectionVersion = 1;
    // What a piece record takes at least (every text and list empty).
    static constexpr int MinRecordSize = 98;

    CPieceDataManage() = default;
    CPieceDataManage(const CPieceDataManage& other) = default;
    CPieceDataManage& operator=(const CPieceDataManage& other) = default;
    virtual ~CPieceDataManage();

    // Deletes every piece.
    void Destroy();

    // The section. Save is false without a stream or when it fails. Load
    // empties the set, then takes the tag (any letter case), the count and
    // the pieces, each stamped with the given garment file; false for
    // another tag (the set stays empty), and for a count the bytes left
    // cannot hold or a record cut short (the pieces before it stay).
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file, const wxString& garmentFile);

    // Every piece of every size of the garment, with seam lines, texts and
    // in centimetres, under a progress dialog; flagOption puts the cutter
    // marks on the seam line.
    void GenMarkData(CGarment* garment, bool flagOption);
    // The named pieces of the named sizes, in the order of the sizes and
    // then of the names, without any display.
    void GenData(CGarment* garment, const wxArrayString& pieceNames, const wxArrayString& sizeNames, bool sew,
                 bool exportFlag, bool flagOption);

    // The entries a marking task offers: every size once, in order of first
    // appearance, with the grain ("顺") and against it ("逆"). Returns how
    // many were appended.
    int GetSizes(wxArrayString* sizes) const;
    // The piece names once each, in order of first appearance.
    int GetNames(wxArrayString* names) const;

    // One walk at a time: null at the end (GetFirstData of an empty set
    // leaves the walk where it was).
    CPieceData* GetFirstData();
    CPieceData* GetNextData();
    int GetDataCount() const { return int(m_pieces.GetCount()); }
    CPieceData* GetDataAt(int index);
    // The first piece of that name and size (exact), or null.
    CPieceData* GetData(const wxString& name, const wxString& size);
    // The piece generated from the garment's piece or sewing template of
    // that name, in that size: the exact name, else the template's
    // (CPieceData::TemplateName); null when neither is there.
    CPieceData* GetPieceData(const wxString& pieceName, const wxString& size);

    // The union of the pieces' boxes, walked now (GetBoundBox) or cached
    // (GetBoundBox2); all 0 for an empty set.
    void GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const;
    void GetBoundBox2(float& minX, float& minY, float& maxX, float& maxY) const;
    // The first piece the point lies in, or null.
    CPieceData* HitPiece(float x, float y);

    // Appends a copy; returns the stored copy.
    CPieceData* AddPieceData(const CPieceData& piece);
    // Deletes the piece when it is one of this set's (the same object).
    bool DeletePiece(CPieceData* piece);

    bool IsExportFlag() const { return m_exportFlag; }
    bool IsSewMade() const { return m_sewMade; }

private:
    CPieceDataArray m_pieces;
    bool m_exportFlag = false;
    bool m_sewMade = false;
    int32_t m_cursor = 0;
};
