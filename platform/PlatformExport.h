#pragma once

// The stand-ins for operating-system services are built into the Output
// shared library, which every program and library of the suite links.
#define PLATFORM_API __attribute__((visibility("default")))
