#include "garvel/marker/OnePiece.h"

bool ONEPIECE::operator==(const ONEPIECE& other) const
{
    return file == other.file && size == other.size && name == other.name && mirrored == other.mirrored;
}
