#pragma once

#include <string>
#include <vector>

#include "layrun/exchange/SessionFile.h"
#include "layrun/nest/NestTypes.h"

// A work folder as the marker program fills it for one automatic marking:
// the marker file, the initial session, the work file and the status record,
// written line by line the way the marker program writes them.
class CWorkFolder
{
public:
    struct PIECE
    {
        std::string name;
        std::string size = "M";
        std::vector<NESTPOINT> vertices;
        int count = 1;
    };

    explicit CWorkFolder(std::string folder) : m_folder(std::move(folder)) {}

    std::string cloth = "Cotton";
    double width = 150;
    // The marker's piece space (the marker file carries half of it) and its
    // cloth space.
    double pieceSpace = 0.5;
    double clothSpace = 0;
    // 0 single, 1 double, 2 mirror direction.
    int direction = 1;
    std::vector<PIECE> pieces;
    std::vector<SESSIONPIECE> session;

    std::string MarkerText() const;
    std::string SessionText() const;
    // mode 1 quick, 2 pack, 3 complete; time is the text after TIME=.
    std::string WorkText(int mode, const std::string& time) const;
    // Writes the four files; the status record as the marker program
    // creates it (zeros, 1 at offset 20).
    void Write(int mode, const std::string& time) const;

    std::string Folder() const { return m_folder; }
    std::string File(const std::string& name) const { return m_folder + "/" + name; }
    // The first instance number of each piece, in order.
    long long InstanceBase(size_t piece) const;

private:
    std::string m_folder;
};
