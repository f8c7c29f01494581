/*
 * Implements the shared readers and writers of point-method records: offsets, coordinate-checked
 * floats, length-checked texts, per-size tables and the id-id-flag-number layout. Each reader
 * stops with false at the first missing or invalid field. Readers with temporaries assign their
 * outputs only after all their own reads succeed. Together with LoadWhole in the subclasses, this
 * keeps a damaged record from changing an object.
 */
#include "garvel/piece/PgmParam.h"

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"

bool pgmParam::Load(CMemFile* file)
{
    // Both offsets change together or not at all, because ReadOffsets assigns them only after
    // reading both.
    return ReadOffsets(file, dx, dy);
}

bool pgmParam::Save(CMemFile* file) const
{
    return file && file->Write(dx) && file->Write(dy);
}

pgmParam& pgmParam::operator=(const pgmParam& other)
{
    dx = other.dx;
    dy = other.dy;
    return *this;
}

bool pgmParam::ReadOffsets(CMemFile* file, float& x, float& y)
{
    float a = 0;
    float b = 0;
    if (!ReadCoordinate(file, a) || !ReadCoordinate(file, b))
        return false;
    x = a;
    y = b;
    return true;
}

bool pgmParam::ReadCoordinate(CMemFile* file, float& v)
{
    float read = 0;
    if (!file || !file->Read(read) || !CMathOp::IsCoordinate(read))
        return false;
    v = read;
    return true;
}

bool pgmParam::ReadText(CMemFile* file, wxString& text)
{
    int32_t count = 0;
    if (!file || !file->Read(count))
        return false;
    // A writer never stores a negative count, and one beyond the end would
    // swallow the fields after the text.
    if (count < 0 || int64_t(count) > int64_t(file->GetLength()) - file->GetPos())
        return false;
    // The count was read only to check it. Stepping back four bytes lets CMemFile's text read take
    // the count again together with the text. For example, a count of 10 with 6 bytes left is
    // refused before any text is read.
    file->SeekFromCurrent(-4);
    wxString read;
    if (!file->Read(read))
        return false;
    text = read;
    return true;
}

bool pgmParam::ReadTable(CMemFile* file, CGrid& table)
{
    // CGrid::Load keeps the table whole when the record is damaged.
    return file && table.Load(file);
}

bool pgmParam::ReadNumber(CMemFile* file, wxString& text, CGrid& table)
{
    return ReadText(file, text) && ReadTable(file, table);
}

bool pgmParam::WriteNumber(CMemFile* file, const wxString& text, const CGrid& table)
{
    return file && file->Write(text) && table.Save(file);
}

bool pgmParam::LoadIdIdFlagNumber(CMemFile* file, pgmParam& param, int32_t& id1, int32_t& id2, bool& flag,
                                  wxString& text, CGrid& table)
{
    return file && ReadOffsets(file, param.dx, param.dy) && file->Read(id1) && file->Read(id2) && file->Read(flag) &&
           ReadNumber(file, text, table);
}

bool pgmParam::SaveIdIdFlagNumber(CMemFile* file, const pgmParam& param, int32_t id1, int32_t id2, bool flag,
                                  const wxString& text, const CGrid& table)
{
    // The qualified call writes only the offsets even when param is a subclass, where the virtual
    // Save would write the whole record; it also refuses a null file.
    return param.pgmParam::Save(file) && file->Write(id1) && file->Write(id2) && file->Write(flag) &&
           WriteNumber(file, text, table);
}
