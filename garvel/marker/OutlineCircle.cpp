/*
 * Defines the virtual destructor out of line.
 */
#include "garvel/marker/OutlineCircle.h"

COutlineCircle::~COutlineCircle() = default;
