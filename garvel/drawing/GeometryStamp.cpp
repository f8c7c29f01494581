/*
 * Defines the process-wide change count, which starts at one, above the zero stamps that searches
 * start with.
 */
#include "garvel/drawing/GeometryStamp.h"

std::atomic<uint64_t> CGeometryStamp::s_count{1};
