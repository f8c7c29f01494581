/*
 * Writes the script into the temporary folder and runs it through popen with its path and argument
 * shell-quoted. All of its output and its pclose status are gathered into a PythonResult.
 */
#include "tests/support/RunPython.h"

#include <stdio.h>

#include "tests/support/TempDir.h"

namespace {
// Within single quotes for the shell, a quote closes, is escaped and reopens.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
} // namespace

std::string PythonResult::Text() const
{
    return status == 0 ? output : output + "[exit status " + std::to_string(status) + "]";
}

PythonResult RunPython(const TempDir& dir, const std::string& script, const std::string& argument)
{
    PythonResult result;
    dir.Write("script.py", script);
    // With 2>&1, standard error goes into the same pipe, so both streams land in output in the
    // order they were written.
    const std::string command = "/usr/bin/python3 " + Quoted(dir.File("script.py")) + " " + Quoted(argument) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        result.output = "cannot start python";
        return result;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    // The status stays -1 only when popen fails.
    result.status = pclose(pipe);
    return result;
}
