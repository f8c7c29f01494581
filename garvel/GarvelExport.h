/*
 * Gives declarations marked with it default symbol visibility, so the shared library exports them.
 */
#pragma once

#define GARVEL_API __attribute__((visibility("default")))
