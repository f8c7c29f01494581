#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// The text that stands for a material in the name of a file written for it:
// the cut dialog's plot files ("<name>-<text>-<n>.plt") and the print's file
// of each marker ("<name>-<text>.pdf"). It is made of the material as the
// user reads it (CPiece::ShownMaterial), but decided for the material
// itself: two materials shown alike (a welt's "里料", shown "Lining
// material" in English, beside a user's own "Lining material") are two
// materials and get two texts.
class CMaterialFileName
{
public:
    // A material of an output: its name in the task and the text the user
    // reads for it.
    struct Material
    {
        wxString name;
        wxString shown;
    };

    // The material's shown text with every character that a file name
    // cannot hold on one of the usual systems (\ / : * ? " < > |) and every
    // control character turned into "_"; any other text as it is.
    static wxString Text(const wxString& shown);
    // The texts of the materials of one output, one for each in its order,
    // no two alike, even without regard to letter case (a memory stick's
    // file system and many shares take "Cloth" and "cloth" for one name).
    // Each is the Text of its shown text, except where materials give texts
    // that differ in letter case only: then the one whose own name is its
    // text keeps it (without one, or with several, the first of them in the
    // order of their shown texts and then of their names), and each of the
    // others, in that order, gets "(2)", "(3)" … added, the first number
    // that gives a text no other material of the output has. The same
    // materials give the same texts in whatever order they come.
    static wxArrayString Texts(const std::vector<Material>& materials);
    // The same for materials given by their names, each shown as
    // CPiece::ShownMaterial shows it.
    static wxArrayString Texts(const wxArrayString& names);
    // The texts of the materials of one run (by name), decided over all the
    // materials of its task (those of the run not among them added), so
    // that a material keeps its text whichever others are in the run.
    static wxArrayString Texts(const wxArrayString& run, const wxArrayString& task);
};
