#pragma once

#include "design/app/DesignApp.h"
#include "tests/shell/AppFixture.h"

// Vurovi's application object in the test program itself (ShellAppTest).
class AppTest : public ShellAppTest<CDesignApp>
{
protected:
    AppTest() : ShellAppTest("Vurovi", "Pattara设计系统") {}
};
