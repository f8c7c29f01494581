#pragma once

#include <map>

#include <wx/string.h>

// The model's keyed containers. They iterate in key order so that a store
// saves its objects, points and pieces in the same order every time: a
// document saved, loaded and saved again gives the same bytes.
class CDataObj;
class CPointF;
class CPiece;

typedef std::map<int, int> CIIMap;
typedef std::map<int, CDataObj*> CIDMap;
typedef std::map<wxString, int> CSIMap;
typedef std::map<int, CPointF*> CIPMap;
// Name to piece: the pieces of one size, keyed by their exact name.
typedef std::map<wxString, CPiece*> CSPMap;
