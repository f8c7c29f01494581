/*
 * Reads, writes and assigns the kind 4 point method record, laid out as the kind 3 one.
 */
#include "garvel/piece/PgmCapObjLenCross.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapObjLenCross::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmCapObjLenCross& read) {
        // The crossing object's id takes the slot where kind 3 reads its point id.
        return LoadIdIdFlagNumber(file, read, read.objId, read.crossObjId, read.toStart, read.lenText, read.lenTable);
    });
}

bool pgmCapObjLenCross::Save(CMemFile* file) const
{
    return SaveIdIdFlagNumber(file, *this, objId, crossObjId, toStart, lenText, lenTable);
}

pgmCapObjLenCross& pgmCapObjLenCross::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}
