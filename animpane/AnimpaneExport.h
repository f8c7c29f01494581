/*
 * Gives ANIMPANE_API symbols default visibility, so the shared library exports them.
 */
#pragma once

#define ANIMPANE_API __attribute__((visibility("default")))
