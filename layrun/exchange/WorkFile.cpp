/*
 * Reads a work file line by line through a small state machine. After the header line come CHDIR
 * or BEGIN_TASK at the top, then folder settings and sub-blocks inside the task, then END_TASK and
 * END_WORK_FILE. The sub-blocks name at most one marker file and one initial session and list the
 * actions, which are kept in file order. Every rejection stops reading and reports the line's
 * number, and after the last line the required parts are checked.
 */
#include "layrun/exchange/WorkFile.h"

#include <cmath>

#include "layrun/exchange/ExchangeText.h"

namespace {
// The value of NAME=value among the words after the first; false when the
// word is missing or its value is not a number.
bool Setting(const std::vector<std::string_view>& words, const std::string& name, double& value, bool& present)
{
    // The first word whose upper-cased form starts with NAME= decides, so "pack time=30" gives 30
    // with present true. Without such a word the result is true with present false, which leaves
    // the caller to decide whether the setting is required.
    present = false;
    for (size_t i = 1; i < words.size(); ++i)
    {
        const std::string word = CExchangeText::Upper(words[i]);
        if (word.compare(0, name.size() + 1, name + "=") == 0)
        {
            present = true;
            // The value is taken from the original word, after the "NAME=" prefix.
            return CExchangeText::ToNumber(std::string_view(words[i]).substr(name.size() + 1), value);
        }
    }
    return true;
}
} // namespace

bool CWorkFile::Load(const std::string& path, std::string& error)
{
    std::string bytes;
    if (!CExchangeText::ReadFile(path, bytes, error))
        return false;
    if (!Parse(bytes, error))
    {
        // The path is put before the "line N:" message that Parse produced.
        error = "work file \"" + path + "\", " + error;
        return false;
    }
    return true;
}

bool CWorkFile::Parse(const std::string& bytes, std::string& error)
{
    *this = CWorkFile();
    // Clearing *this first means a failed or repeated Parse never keeps fields from an earlier
    // one.
    enum class Block
    {
        Top,
        Task,
        MarkerFile,
        SessionFile,
        Actions,
        AfterTask,
        Done
    } block = Block::Top;
    bool header = false;
    bool haveMarker = false;
    bool haveSession = false;
    // The count includes blank lines, so each message gives the line's place in the file.
    size_t number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    for (const std::string& raw : CExchangeText::SplitLines(bytes))
    {
        ++number;
        const std::string_view line = CExchangeText::Trim(raw);
        if (line.empty())
            continue;
        const std::vector<std::string_view> words = CExchangeText::Words(line);
        const std::string key = CExchangeText::Upper(words[0]);
        if (!header)
        {
            // The whole trimmed first line must be the header, in any case, so "nesting-work-file"
            // passes.
            if (CExchangeText::Upper(line) != "NESTING-WORK-FILE")
                return fail("not a work file (it does not start with NESTING-WORK-FILE)");
            header = true;
            continue;
        }
        switch (block)
        {
        case Block::Top:
            if (key == "CHDIR")
            {
                if (!CExchangeText::Quoted(line, folder))
                    return fail("CHDIR needs a folder in double quotes");
            }
            else if (key == "BEGIN_TASK")
                block = Block::Task;
            else
                return fail("unexpected \"" + std::string(line.substr(0, 40)) + "\"");
            break;
        case Block::Task:
            if (key == "MARKER_FILE_DIRECTORY" || key == "SESSION_FILE_DIRECTORY")
            {
                // The first letter of the key tells the two keys apart: 'M' fills markerFolder and
                // anything else fills sessionFolder.
                if (!CExchangeText::Quoted(line, key[0] == 'M' ? markerFolder : sessionFolder))
                    return fail(key + " needs a folder in double quotes");
            }
            else if (key == "BEGIN_MARKER_FILE")
                block = Block::MarkerFile;
            else if (key == "BEGIN_INITIAL_SESSION_FILE")
                block = Block::SessionFile;
            else if (key == "BEGIN_AUTOMATIC_ACTIONS")
                block = Block::Actions;
            else if (key == "END_TASK")
                block = Block::AfterTask;
            else
                return fail("unexpected \"" + std::string(line.substr(0, 40)) + "\"");
            break;
        case Block::MarkerFile:
        case Block::SessionFile:
        {
            const bool marker = block == Block::MarkerFile;
            if (key == (marker ? "END_MARKER_FILE" : "END_INITIAL_SESSION_FILE"))
            {
                block = Block::Task;
                break;
            }
            std::string name;
            if (!CExchangeText::Quoted(line, name) || name.empty())
                return fail("a file name in double quotes was expected");
            // The have flags outlive the block, so a second BEGIN_MARKER_FILE block naming another
            // file fails as well.
            if (marker ? haveMarker : haveSession)
                return fail("only one file is read here");
            (marker ? markerFile : initialSession) = name;
            (marker ? haveMarker : haveSession) = true;
            break;
        }
        case Block::Actions:
        {
            if (key == "END_AUTOMATIC_ACTIONS")
            {
                block = Block::Task;
                break;
            }
            // Kind is overwritten below, and minutes stays 0 for FIX_NEST and NEST_COMPLETE_QUICK.
            ACTION action{ACTION::FixNest, 0};
            if (key == "FIX_NEST")
                action.kind = ACTION::FixNest;
            else if (key == "NEST_COMPLETE_QUICK")
                action.kind = ACTION::NestQuick;
            else if (key == "NEST_COMPLETE" || key == "PACK")
            {
                action.kind = key == "PACK" ? ACTION::Pack : ACTION::NestComplete;
                bool present = false;
                if (!Setting(words, "TIME", action.minutes, present) || !present)
                    return fail(key + " needs TIME=minutes");
                // The comparison is negated so that a NaN TIME fails too; the upper bound is a
                // million minutes.
                if (!(action.minutes >= 0) || action.minutes > 1e6)
                    return fail("TIME must be minutes from 0");
            }
            else
                return fail("unknown action \"" + std::string(words[0].substr(0, 40)) + "\"");
            actions.push_back(action);
            break;
        }
        case Block::AfterTask:
            if (key == "END_WORK_FILE")
                block = Block::Done;
            else
                return fail("unexpected \"" + std::string(line.substr(0, 40)) + "\"");
            break;
        case Block::Done:
            return fail("text after END_WORK_FILE");
        }
    }
    // These are checked in order: an empty or all-blank file, a missing END_WORK_FILE, no marker
    // file, no action. The initial session and the folders may be missing.
    if (!header)
    {
        error = "not a work file (it is empty)";
        return false;
    }
    if (block != Block::Done)
    {
        error = "the file ends before END_WORK_FILE";
        return false;
    }
    if (!haveMarker)
    {
        error = "no marker file is named";
        return false;
    }
    if (actions.empty())
    {
        error = "no action is given";
        return false;
    }
    return true;
}
