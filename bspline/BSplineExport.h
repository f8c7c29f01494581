/*
 * Marks the library's exported functions, such as apiCross and apiJoin.
 */
#pragma once

/* Default visibility keeps these symbols callable from outside the shared library. */
#define BSPLINE_API __attribute__((visibility("default")))
