#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The text that stands for a material in the name of a file written for it:
// the cut dialog's plot files ("<name>-<text>-<n>.plt") and the print's file
// of each marker ("<name>-<text>.pdf"). The material is given as the user
// reads it (CPiece::ShownMaterial).
class CMaterialFileName
{
public:
    // The material with every character that a file name cannot hold on one
    // of the usual systems (\ / : * ? " < > |) and every control character
    // turned into "_"; any other name as it is.
    static wxString Text(const wxString& material);
    // The texts of the materials of one output, one for each in its order,
    // no two alike, even without regard to letter case (a memory stick's
    // file system and many shares take "Cloth" and "cloth" for one name).
    // Each is the material's Text, except where materials give texts that
    // differ in letter case only: then the one whose name is its text keeps
    // it (without one, or with several, the first of them in the order of
    // their names), and each of the others, in the order of their names,
    // gets "(2)", "(3)" … added, the first number that gives a text no other
    // material of the output has. The same materials give the same texts in
    // whatever order they come.
    static wxArrayString Texts(const wxArrayString& materials);
    // The texts of the materials of one run, decided over all the
    // materials of its task (those of the run not among them added), so
    // that a material keeps its text whichever others are in the run.
    static wxArrayString Texts(const wxArrayString& materials, const wxArrayString& task);
};
