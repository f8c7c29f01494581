#pragma once

#include <string>
#include <vector>

#include "layrun/nest/NestProblem.h"

// One strip-packing instance of the benchmark files: a compact JSON object
// with the strip width, the items (quantity, allowed turns, polygon) and
// the results published for it.
class CNestingInstance
{
public:
    struct PUBLISHED
    {
        std::string method;
        double utilisation = 0;
        double length = 0;
    };

    // False with a reason when the file cannot be read or is not of that form.
    bool Load(const std::string& path, std::string& error);

    std::string name;
    CNestProblem problem;
    std::vector<PUBLISHED> published;
    // The best of the published results.
    PUBLISHED Best() const;
};
