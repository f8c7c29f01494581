// The print server program's entry: the toolkit creates the application.
#include "server/ServerApp.h"

wxIMPLEMENT_APP(CServerApp);
