#include "shell/DPClient.h"

namespace {
CDPClient* g_serverClient = nullptr;
} // namespace

void ReleaseServerClient()
{
    delete g_serverClient;
    g_serverClient = nullptr;
}
