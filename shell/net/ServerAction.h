#pragma once

// One action that asks the print server several things in a row, such as
// the eight command texts of a plot or cut file. While one is open on a
// thread, a connect of that thread that failed is not tried again: once the
// user has said No to trying again or given no address, or nobody could be
// asked (off the GUI thread), the server's getters called on that thread
// give their empty answers at once. So the user is asked at most once an
// action, and no further attempt waits out its time-out. Actions may nest;
// the outermost one's end lets the next action try afresh.
class CServerAction
{
public:
    CServerAction();
    ~CServerAction();
    CServerAction(const CServerAction&) = delete;
    CServerAction& operator=(const CServerAction&) = delete;

    // An action is open on this thread and a connect in it has failed.
    static bool GivenUp();
    // Notes that a connect failed; kept only while an action is open on
    // this thread.
    static void GiveUp();
};
