#pragma once

#include <string>
#include <vector>

// The work file ("NESTING-WORK-FILE"): the folders, the marker file, the
// initial session and the actions to run in order.
class CWorkFile
{
public:
    struct ACTION
    {
        enum Kind
        {
            // The pieces of the layout so far stay where they are.
            FixNest,
            // The remaining pieces are laid once, quickly.
            NestQuick,
            // The remaining pieces are laid and the layout shortened for the
            // given minutes.
            NestComplete,
            // The whole layout is shortened for the given minutes.
            Pack
        } kind;
        double minutes = 0;
    };

    // False with "line N: what" when the bytes are not a work file.
    bool Parse(const std::string& bytes, std::string& error);
    bool Load(const std::string& path, std::string& error);

    std::string folder;
    std::string markerFolder;
    std::string sessionFolder;
    std::string markerFile;
    std::string initialSession;
    std::vector<ACTION> actions;
};
