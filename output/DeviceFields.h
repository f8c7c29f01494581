#pragma once

#include <cstddef>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// The fields of the device records, described once: the same table names
// the keys of the device configuration file, builds the rows of the set-up
// dialogs and checks what the user typed.
enum class FieldKind
{
    Int,        // int32 within [min, max]
    Float,      // float within [min, max] (above min when minOpen)
    Text,       // a NUL-terminated GBK field of `size` bytes, not empty
    Flag,       // one byte, 0 or 1: a check box
    Choice,     // int32 index into `choices`
    IntChoice,  // int32 whose decimal text is one of `choices`
    Model,      // int32 index into the cutting machine's models
    Port        // the UTF-8 port text of a DEVICEPORT: "COM1".."COM15" or a path
};

struct DeviceField
{
    const char* key;        // the key in the file and the name of the control
    const char* label;      // message id of the label
    FieldKind kind;
    size_t offset;          // into the record
    size_t size;            // of a Text or Port field
    double min;
    double max;
    bool minOpen;
    std::vector<const char*> choices;
};

using DeviceFields = std::vector<DeviceField>;

// The field tables of the records.
const DeviceFields& PlotterFields();     // PLOTTERCONFIG
const DeviceFields& ScrollCutFields();   // SCROLLCUTCONFIG
const DeviceFields& CutFields();         // CUTCONFIG
const DeviceFields& LaserFields();       // LASERCONFIG
const DeviceFields& PortFields();        // DEVICEPORT
const DeviceFields& DigitFields();       // DIGITCONFIG

// The field's value as text: numbers in the C locale, floats in their
// shortest exact form.
wxString FieldToText(const void* record, const DeviceField& field);
// Sets the field from text. False, the record unchanged, when the text is
// not a value of the field (not a number, out of range, not one of the
// choices, an empty or over-long text).
bool FieldFromText(void* record, const DeviceField& field, const wxString& text);
