#include "shell/net/ServerAction.h"

namespace {
// The actions open on this thread, and whether one of their connects
// failed.
thread_local int t_open = 0;
thread_local bool t_givenUp = false;
} // namespace

CServerAction::CServerAction()
{
    ++t_open;
}

CServerAction::~CServerAction()
{
    if (--t_open == 0)
        t_givenUp = false;
}

bool CServerAction::GivenUp()
{
    return t_open > 0 && t_givenUp;
}

void CServerAction::GiveUp()
{
    if (t_open > 0)
        t_givenUp = true;
}
