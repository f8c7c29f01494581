#pragma once

#include <atomic>

#include <wx/string.h>

#include "output/OutputExport.h"

// Told how much of a job is played, from 0 to 1, with the caller's pointer.
typedef void (*PLOTPROGRESS)(float fraction, void* user);

// Plays a spool file (CSpoolFile) on the device of this machine that its
// configuration names (FindDevicePort), with the HP-GL or DM/PL command set
// of its language. The job is turned by 90 degrees when the header says so,
// then mirrored when it says so, cut into blocks of the configuration's
// width and block length, and the header's blocks (first to last, counted
// from 0; out-of-range ends are taken to the grid's ends) are sent one
// after another along the paper. A job made for a cut-draw machine gets its
// knife lines extended, dashed and put after the drawing in each block.
//
// Progress goes to the callback (may be null) now and then, 1.0 last when
// the job was played whole. The cancel flag (may be null) is read between
// polylines and while the device holds the line; a cancel ends the job with
// the end command when the device takes it. True only when the file was
// read whole and every byte reached the device; a damaged file sends
// nothing. The file is not deleted.
//
// When the job is not played, `reason` (may be null) gets why, in the
// user's language, for a message: the file cannot be read, is damaged or
// too large to play, the device it was made for is not set up here, or the
// device's own error (the port does not open, a write fails). It is left
// empty when the job was played or cancelled: a cancel is no failure.
OUTPUT_API bool PlotterFileWithConfig(const wxString& path, std::atomic<bool>* cancel, PLOTPROGRESS progress,
                                      void* user, const wxString& hpgl, const wxString& dmpl,
                                      wxString* reason = nullptr);
