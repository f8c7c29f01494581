/*
 * Gives the output API default symbol visibility under GCC and Clang.
 */
#pragma once

#define OUTPUT_API __attribute__((visibility("default")))
